/*
 * Connects a town's buildings and camera with the town's core. Presses and drags that reach this
 * root go on to the camera as its child listener, while a tap on a building comes back through
 * OnTownClickAction and is sent to the core by the kind of building. The core is linked only while
 * the town is in use, so handlers check it first.
 */
#include "town/map/TownController.h"

#include "core/log/GameLogger.h"
#include "platform/templates/Template.h"
#include "town/screen/TownCore.h"

namespace Kavro {

KAVRO_COMPONENT(TownController);

void TownController::Initialize(GameSession& gameSession, TownCore& townCore) {
    RefreshTownCoreLink(townCore);
    // Set before the buildings get this object as their listener, so that a drag begun on one
    // reaches the camera.
    childListener = _camController.Get();
    _camController->Initialize();

    for (BaseTownBuildingView* view : GetNode().GetAllInChildren<BaseTownBuildingView>()) {
        _buildings.emplace_back(view);
        view->Initialize(gameSession, *this);
        Listen(*view);
    }
}

void TownController::RefreshTownCoreLink(TownCore& townCore) {
    _townCore = townCore;
}

void TownController::Listen(BaseTownBuildingView& view) {
    view.OnTownClickAction = {this, [this](BaseTownBuildingView& tapped) { OnBuildingClickHandler(tapped); }};
}

BaseTownBuildingView* TownController::FindBuilding(std::string_view id) const {
    const auto found = std::ranges::find_if(_buildings, [id](const auto& view) { return view->Id() == id; });
    return found == _buildings.end() ? nullptr : found->Get();
}

// The view is not added to _buildings, so FindBuilding does not look at it.
void TownController::AddMarathonBuilding(BaseTownBuildingView& view) {
    _marathonBuildingView = view;
    view.childListener = this;
    view.GetNode().SetParent(_marathonBuildingContainer.Get());
    view.GetNode().SetLocalPosition(Vec3(0));
    Listen(view);
}

void TownController::RemoveMarathonBuilding() {
    if (!_marathonBuildingView) return;
    _marathonBuildingView->childListener = nullptr;
    _marathonBuildingView->GetNode().Destroy();
}

void TownController::OnBuildingClickHandler(BaseTownBuildingView& view) {
    GameLogger::Log("Building clicked id: " + view.Id());
    if (!_townCore) return;

    // Compared by identity before the gate's type is tried, so the marathon's building goes to its
    // own handler whatever its class.
    if (_marathonBuildingView == &view) {
        _townCore->OnMarathonBuildingClick(view.Id());
    } else if (const auto* gate = dynamic_cast<TownGateBuildingView*>(&view)) {
        _townCore->OnTownGateClicked(gate->ToTownId());
    } else {
        _townCore->OnBuildingClick(view.Id(), true);
    }
}

void TownController::OnPointerClick(const PointerEvent& e) {
    EventSystemListener::OnPointerClick(e);
    if (!e.dragging) GlobalEventManager::Publish(ShowBuildingArrowEvent{});
}

void TownController::OnDrag(const PointerEvent& e) {
    EventSystemListener::OnDrag(e);
    if (_townCore) _townCore->ResetPreviousJumpBuilding();
}

}  // namespace Kavro
