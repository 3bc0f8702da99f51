/*
 * Runs the queue steps that bring the season's windows up one after another. DoExecute opens a
 * window or plays a cutscene through the model, and the step then waits. The steps built straight
 * on BaseQueueAction call Complete themselves, from a closing window, a callback, or at once when
 * there is nothing to show; the others leave their ending to WindowQueueAction. Steps that open
 * over the main pass window tween it out first and must tween it back in when their own window
 * closes.
 */
#include "battlepass/BPQueueSteps.h"

#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "battlepass/map/BPTutorialSteps.h"
#include "battlepass/ui/BPWindows.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/collections/CollectionUnlockUI.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/messages/BlockerUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

BPAutoOpenPopupAction::BPAutoOpenPopupAction(GameSession& session, const std::string& offerId)
    : BaseQueueAction(session) {
    // Without a manager, or without a model for the offer, _model stays null and DoExecute
    // completes the step at once.
    const auto* manager = session.Managers.TryGet<BPManager>();
    _model = manager ? manager->GetModel(offerId) : nullptr;
}

bool BPAutoOpenPopupAction::CheckPrecondition() {
    return UiManager::GetUI<TownMainUI>() != nullptr;
}

// IsIcon is a function that may be unset, so it is tested before the call, as is e.Ui before it is
// dereferenced.
void BPAutoOpenPopupAction::OnEvent(const UIClosedEvent& e) {
    const auto& isIcon = BPTutorialSteps::Instance().IsIcon;
    if (e.As<TownMainUI>() || (e.Ui && isIcon && isIcon(*e.Ui))) Complete();
}

void BPAutoOpenPopupAction::DoExecute() {
    // The local copy keeps the model alive through the call, even if completing the step lets go
    // of it.
    const std::shared_ptr<BPModel> model = _model;
    // Without a pointer at the icon after the welcome, nothing closes that the step could wait for.
    const std::weak_ptr<BaseQueueAction> step = weak_from_this();
    // The callback may outlive the step. Holding it weakly makes a late call do nothing.
    const auto nothingMore = [step] {
        if (const auto alive = step.lock()) alive->Complete();
    };
    // The tests run left to right, and the first that fails ends the step. If the welcome does
    // start, the step stays open until nothingMore, the tutorial event or a closing window
    // completes it.
    if (!model || !model->CanOpenWindow() || !model->TryShowWelcomeCutsceneAndTutorial(nothingMore)) Complete();
}

void BPGoldPassSalePopupAction::DoExecute() {
    Analytics().SetVar("[an]bpsrc", "auto_open");
    _model->GetBPGoldPassUI().Initialize(_gameSession.GameData, _model, false, true);
    // The sale counts as seen once its window opens, bought or not. The slots are told after the
    // command, so that they refresh against the new state.
    _gameSession.CommandProcessor().Execute(BPSetGoldPassSaleSeenCommand(_model->OfferId()));
    GlobalEventManager::Publish(OffersSlotChanged{});
}

void BPCompletedPopupAction::DoExecute() {
    if (_model->TypedState()->GoldPassPurchased) return ShowRewards();
    Analytics().SetVar("[an]bpsrc", "auto_open");
    // Set before the window opens, so that the closing of this gold-pass window is recognised.
    _waitsForGoldPass = true;
    _model->GetBPGoldPassUI().Initialize(_gameSession.GameData, _model, true, false);
}

void BPCompletedPopupAction::OnEvent(const UIClosedEvent& e) {
    if (_waitsForGoldPass && e.As<BPGoldPassUI>()) {
        // Cleared first, so that a later closing of a gold-pass window cannot run the rewards a
        // second time.
        _waitsForGoldPass = false;
        ShowRewards();
    }
}

void BPCompletedPopupAction::OnEvent(const CollectionUnlockedEvent& e) {
    QueueInTown<UnlockCollectionQueueAction>(_gameSession, e.CollectionId, QueueActionPriority::Immediate, 0);
}

void BPCompletedPopupAction::ShowRewards() {
    // The list is read before the command completes the season, and the same list goes to the
    // command and the window. The command runs for an empty list too.
    const std::vector<Reward> rewards = _model->WaitingRewards();
    _gameSession.CommandProcessor().TryExecute(CompleteBPCommand(_model, rewards));
    if (rewards.empty()) return Complete();
    // The callback owns the step, which therefore lives until the window lets go of it.
    _model->GetBPSeasonRewardUI().Initialize(_model->OfferId(), _model->TypedState()->GoldPassPurchased, rewards,
                                             [self = shared_from_this()] { self->Complete(); });
}

void BPTakeRewardPopupAction::DoExecute() {
    if (auto* window = UiManager::GetUI<BPMainUI>()) window->TweenOut();
    std::vector<Reward> shown;
    for (const Reward& reward : _rewards) {
        // Collections are left out here because they get their own windows afterwards. Coins plus
        // a collection leave one reward, which goes to the single-reward window.
        if (reward.Type != RewardType::UnlockCollection) shown.push_back(reward);
    }
    // A level of nothing but collections opens the empty chest and goes straight on to their unlocks.
    if (shown.size() == 1)
        _model->GetBPRewardUI().Initialize(_gameSession.GameData, _model->OfferId(), shown.front());
    else
        UiManager::GetOrCreateUi<DisenchantRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, shown);
}

void BPTakeRewardPopupAction::OnEvent(const UIClosedEvent& e) {
    if (!e.As<BPRewardUI>() && !e.As<DisenchantRewardPopupUI>()) return;
    // Each collection that the level gave is unlocked in a window of its own, in the level's order.
    for (const Reward& reward : _rewards) {
        if (Constants::IsCollection(reward.Id))
            BPActionQueueManager::Instance().AddAction(
                std::make_shared<BPUnlockCollectionQueueAction>(_gameSession, reward.Id));
    }
    // The unlocks are already in the pass's queue when this step completes; each of them tweens
    // the pass window out again for itself.
    if (auto* window = UiManager::GetUI<BPMainUI>()) window->TweenIn();
    Complete();
}

void BPUnlockCollectionQueueAction::DoExecute() {
    UiManager::GetOrCreateUi<CollectionUnlockUI>(_gameSession).Initialize(_collectionId);
    if (auto* window = UiManager::GetUI<BPMainUI>()) window->TweenOut();
}

void BPUnlockCollectionQueueAction::OnEvent(const UIClosedEvent& e) {
    if (!e.As<CollectionUnlockUI>()) return;
    if (auto* window = UiManager::GetUI<BPMainUI>()) window->TweenIn();
    Complete();
}

void BPGoldPassPopupAction::DoExecute() {
    Analytics().SetVar("[an]bpsrc", "reward");
    _model->GetBPGoldPassUI().Initialize(_gameSession.GameData, _model, false, false);
}

void BPWinPopupAction::DoExecute() {
    // The closing cutscene differs for owners of the gold pass.
    const std::string key = _model->TypedState()->GoldPassPurchased ? "finish_on" : "finish_off";
    // While the car drives out to the end of the road, a second passes before the window comes.
    _model->PlayCutscene(key, {this, [this] {
                                   // Covers the wait between cutscene and window, and is hidden
                                   // again just before the window opens.
                                   BlockerUIHelper::ShowInvisibleBlocker();
                                   MonoGameHelper::ExecuteAfter(this, WindowDelaySeconds, [this] {
                                       BlockerUIHelper::Hide(false);
                                       _model->GetBPWinUI().Initialize(_model->TypedState());
                                   });
                               }});
}

}  // namespace Kavro
