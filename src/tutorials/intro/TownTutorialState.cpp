/*
 * Holds the town map on one building while a tutorial step waits for a tap, and clears or fills
 * the town queue's arrow and camera actions. FocusOn switches camera input off and OnExit restores
 * the earlier setting, so an override of OnExit has to call this one.
 */
#include "tutorials/intro/TownTutorialState.h"

#include "progress/town/TownEvents.h"
#include "town/map/TownBuildingView.h"
#include "town/map/TownController.h"
#include "town/quests/BuildingSteps.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownState.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

TownCore* TutorialTown::CoreOf(const GameStateBase* state) {
    // A null state gives null as well, since dynamic_cast passes null through.
    const auto* town = dynamic_cast<const TownState*>(state);
    return town ? &town->GetTownCore() : nullptr;
}

void TutorialTown::ClearBuildingArrow() {
    TownActionQueueManager::Instance().RemoveAction<ShowBuildingArrowQueueAction>();
    GlobalEventManager::Publish(ShowBuildingArrowEvent{});
}

void TutorialTown::RemoveQueuedCameraMoves() {
    TownActionQueueManager::Instance().RemoveAction<ShowBuildingOnMapImmediateQueueAction>();
}

void TutorialTown::QueueCameraMove(GameSession& session, const std::string& buildingId) {
    TownActionQueueManager::Instance().AddAction(std::make_shared<ShowBuildingOnMapImmediateQueueAction>(
        session, buildingId, QueueActionPriority::ShowCurrentQuestBuilding));
}

TutorialCue BuildingTutorialState::FocusOn(const std::string& buildingId, std::string text) {
    auto* building = _townCore->FindBuildingById(buildingId);
    // Thrown before the camera is touched, so a wrong id leaves its input as it was.
    if (!building) throw std::logic_error("The town has no building " + buildingId);

    _town = _townCore->GetTownController();
    // Read before the input is switched off, so that OnExit does not enable a camera that was
    // already disabled.
    _wasCameraEnabled = _town->CamController().Enabled();
    _town->CamController().SetInputEnabled(false);

    return {.Text = std::move(text), .Target = &building->GetNode(), .PointerTarget = &building->ArrowSlot()};
}

void BuildingTutorialState::OnExit() {
    // Empty if the step never pointed at a building, and then there is nothing to restore.
    if (_town) _town->CamController().SetInputEnabled(_wasCameraEnabled);
    BaseTutorialState::OnExit();
}

}  // namespace Kavro
