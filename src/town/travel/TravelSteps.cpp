/*
 * Runs two steps of the town's action queue. The first picks which ferry window to open, from
 * whether the journey is unlocked and whether the town is loaded. The second plays a timed
 * fly-over: it takes the camera and the input, starts the animation, and gives both back in
 * Finish, which also completes the action.
 */
#include "town/travel/TravelSteps.h"

#include "core/Constants.h"
#include "platform/scene/Routine.h"
#include "session/GameSession.h"
#include "town/map/TownController.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownHelper.h"
#include "ui/messages/BlockerUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float OverviewSeconds = 13.7f;
constexpr char OverviewName[] = "No name";

}  // namespace

void NewTownPopupAction::DoExecute() {
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    const bool isUnlocked =
        TownHelper::IsTownSeen(progress, _townId) || TownHelper::IsTownCompleted(_gameSession.GameData, progress);

    // A locked town gets NewTownUI even when it is not loaded, because that window then points at
    // the building to finish. The loading window is only for a journey that is unlocked but still
    // waits for content.
    if (isUnlocked && !TownHelper::IsTownLoaded(_gameSession, _townId)) {
        UiManager::GetOrCreateUi<NewTownLoadingUI>(_gameSession).Initialize(_townId);
    } else {
        UiManager::GetOrCreateUi<NewTownUI>(_gameSession).Initialize(isUnlocked, _townId);
    }
}

NewTownOverviewAction::NewTownOverviewAction(GameSession& session, TownCore& townCore)
    : BaseQueueAction(session), _townCore(townCore) {}

void NewTownOverviewAction::DoExecute() {
    const TownController& town = _townCore->GetTownController();
    // The blocker and the camera are taken before anything can end the step, so each way out from
    // here has to pass through Finish to release them.
    BlockerUIHelper::ShowInvisibleBlocker();
    town.CamController().SetControlledByAnimation(true);

    if (const auto* gate = town.FindBuilding(Constants::TownGateInBuildingId)) {
        if (auto* ferry = gate->GetNode().Get<Animator>()) ferry->SetTrigger("intro");
    }

    Animator* animator = town.GetAnimator();
    // With no animator there is no timer to wait for, so the step ends at once and the queue moves
    // on.
    if (!animator) return Finish();

    animator->SetEnabled(true);
    animator->SetTrigger("overview");
    RunAfter(this, OverviewSeconds, [this] { Finish(); });
    GlobalEventManager::Publish(UIOverlayHideEvent{{true, true, true, 0}, OverviewName});
}

void NewTownOverviewAction::Finish() {
    // The town may be gone when the timer fires 13.7 seconds later. The overlay, the blocker and
    // the queue are still put right without it.
    if (_townCore) {
        const TownController& town = _townCore->GetTownController();
        town.CamController().SetControlledByAnimation(false);
        if (Animator* animator = town.GetAnimator()) animator->SetEnabled(false);
    }

    GlobalEventManager::Publish(UIOverlayShowEvent{{true, true, true}, OverviewName});
    BlockerUIHelper::Hide();
    Complete();
}

}  // namespace Kavro
