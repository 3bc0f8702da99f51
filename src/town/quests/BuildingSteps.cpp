/*
 * Carries out the town's queued steps: DoExecute opens a window or publishes an event, and the
 * step lasts until it calls Complete. The window steps complete when their window reports that it
 * has closed, the blocking map step when the camera arrives, and the others right after
 * publishing.
 */
#include "town/quests/BuildingSteps.h"

#include "core/Constants.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/TownEvents.h"
#include "session/GameSession.h"
#include "town/collections/CollectionUnlockUI.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "town/quests/DisenchantUI.h"
#include "ui/messages/BlockerUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

// DisenchantUI::Initialize takes the current quest without testing for one, so the building must
// still be enchanted and have a quest left when the step's turn comes.
bool DisenchantPopupAction::CheckPrecondition() {
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    return progress.Buildings.GetEnchantState(_buildingId) == BuildingsEnchantState::Enchanted &&
           !BuildingsHelper::IsAllQuestsCompleted(_gameSession.GameData, progress, _buildingId);
}

void DisenchantPopupAction::DoExecute() {
    UiManager::GetOrCreateUi<DisenchantUI>(_gameSession).Initialize(_buildingId);
}

void DisenchantPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<DisenchantUI>()) Complete();
}

void DisenchantBuildingGetRewardQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<DisenchantRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, _rewards);
}

void DisenchantBuildingGetRewardQueueAction::OnEvent(const UIClosedEvent& e) {
    if (!e.As<DisenchantRewardPopupUI>()) return;

    // Queued before Complete, so that the announcements are already waiting when this step ends.
    for (const Reward& reward : _rewards) {
        if (Constants::IsCollection(reward.Id))
            QueueInTown<UnlockCollectionQueueAction>(_gameSession, reward.Id, QueueActionPriority::Immediate);
    }
    Complete();
    AnalyticsHelper::OnDisenchantRewardTaken(_buildingId);
}

void DisenchantBuildingQueueAction::DoExecute() {
    GlobalEventManager::Publish(DisenchantBuildingEvent{_buildingId});
    Complete();
}

void ShowBuildingArrowQueueAction::DoExecute() {
    GlobalEventManager::Publish(ShowBuildingArrowEvent{_buildingId});
    Complete();
}

void ShowBuildingOnMapQueueAction::DoExecute() {
    const auto arrive = [this] {
        BlockerUIHelper::Hide();
        Complete();
    };
    // The blocker goes up before the event: if the camera had no way to go and arrive ran at once,
    // Hide would otherwise come before Show and the input would stay blocked.
    BlockerUIHelper::ShowInvisibleBlocker();
    GlobalEventManager::Publish(FindBuildingOnMapEvent{_buildingId, {this, arrive}});
}

void ShowBuildingOnMapImmediateQueueAction::DoExecute() {
    GlobalEventManager::Publish(FindBuildingOnMapEvent{_buildingId});
    Complete();
}

}  // namespace Kavro
