/*
 * Picks the visit that fits the player at start, marks it pending, and queues the gift's window
 * when the town is entered while a gift waits. The pending visit lives in the player's progress
 * and not in the manager, so a gift left untaken can be offered on a later entry.
 */
#include "town/returnvisit/ReturnVisitManager.h"

#include "platform/device/Unicode.h"
#include "session/GameSession.h"
#include "town/returnvisit/ReturnVisitCommands.h"
#include "town/returnvisit/ReturnVisitRewardUI.h"
#include "town/screen/TownState.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

ReturnVisitManager::ReturnVisitManager(GameSession& session) : _session(session) {
    // With the feature off nothing is subscribed, so a gift left pending from before is not
    // offered.
    if (!session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::ReturnVisit)) return;

    Subscribe();
    TrySetPendingReturnVisit();
}

void ReturnVisitManager::TrySetPendingReturnVisit() {
    if (!_session.PlayerProgress().TutorialsState.IntroTutorialCompleted) return;

    const ReturnVisitTemplate* visit = ReturnVisitHelper::GetReturnVisitTemplate(_session.CommandProcessor().Context());
    // Taken from the template chosen now, not from the pending visit, so a gift left over from an
    // earlier start still gives NONE here.
    _sessionType = visit ? visit->Type : ReturnVisitType::NONE;
    if (visit) _session.CommandProcessor().TryExecute(SetPendingReturnVisitCommand(*visit));
}

void ReturnVisitManager::TryApplyPendingReturnVisitReward() {
    TownActionQueueManager& queue = TownActionQueueManager::Instance();
    // The command's precondition doubles as the test for a waiting gift.
    if (!_session.CommandProcessor().CheckFast(ApplyReturnVisitRewardCommand()) ||
        queue.HasAction<ReturnVisitRewardPopupQueueAction>())
        return;

    if (const ReturnVisitTemplate* visit =
            ReturnVisitHelper::GetPendingTemplate(_session.GameData, _session.PlayerProgress())) {
        QueueInTown<ReturnVisitRewardPopupQueueAction>(_session, *visit);
    } else {
        // There is nothing to show, and the command drops such a visit.
        _session.CommandProcessor().Execute(ApplyReturnVisitRewardCommand());
    }
}

void ReturnVisitManager::ClearEnqueuedAction() {
    TownActionQueueManager::Instance().RemoveAction<ReturnVisitRewardPopupQueueAction>();
}

std::string ReturnVisitManager::GetReturnVisitType() const {
    return Unicode::ToLower(EnumName(_sessionType));
}

void ReturnVisitManager::OnEvent(const OnGameStateEnterEvent& e) {
    // The town itself, not the maps that share its queue.
    if (dynamic_cast<TownState*>(e.GameState)) TryApplyPendingReturnVisitReward();
}

}  // namespace Kavro
