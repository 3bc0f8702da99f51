/*
 * Runs the window that opens a tournament's reward chest, together with the steps shared by the
 * prize windows. Init asks the model for the reward type and its rewards, picks the matching
 * chest, and starts the opening and the reveal on timers taken from the chest's clip. The window
 * cannot be closed until OnBoxOpened sets _closable; OnClose clears it again and hands over to the
 * closing animation. The click and completion actions are taken out of their members when used, so
 * neither runs twice.
 */
#include "tournaments/TOWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "platform/controls/ScrollView.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UiManager.h"

#include "tournaments/TOWindowParts.h"

namespace Kavro {

KAVRO_COMPONENT(TORewardChestPanel);
KAVRO_COMPONENT(TORewardUI);

using namespace TOWindowParts;

// --- Rewards

void TORewardChestPanel::Initialize(TournamentRewardTypes chestType) {
    // Emptied first, so that initializing the panel again does not list the same chests twice.
    _chests.clear();
    for (int i = 0; i < _chestsRoot->ChildCount(); ++i) {
        Node& chest = _chestsRoot->Child(i);
        chest.SetActive(false);
        for (int type = 0; type <= static_cast<int>(TournamentRewardTypes::Initial); ++type) {
            const auto rewardType = static_cast<TournamentRewardTypes>(type);
            // Chests are matched by node id, such as "chest_Wood"; a child with another id is
            // hidden and never chosen. The loop ends at Initial, so a reward type placed after it
            // in the enum would not be looked up.
            if (chest.Id() == std::string("chest_") + std::string(EnumName(rewardType)))
                _chests.push_back({rewardType, &chest, chest.Get<Animator>()});
        }
    }
    // Taken only once the list is complete: the pointer leads into _chests, and a later push_back
    // could move its elements.
    _currentChest = GetChest(chestType);
    if (_currentChest) _currentChest->Chest->SetActive(true);
    _shine->SetActive(false);
}

const TORewardChestPanel::TORewardChestInstance* TORewardChestPanel::GetChest(TournamentRewardTypes type) const {
    const auto of = [this](TournamentRewardTypes kind) -> const TORewardChestInstance* {
        for (const TORewardChestInstance& chest : _chests)
            if (chest.RewardType == kind) return &chest;
        return nullptr;
    };
    const TORewardChestInstance* chest = of(type);
    // A type without a chest of its own shows the wooden one; the result is null only when that is
    // missing too.
    return chest ? chest : of(TournamentRewardTypes::Wood);
}

float TORewardChestPanel::GetCurrentAnimationDuration() const {
    const Animator* animator = _currentChest ? _currentChest->Graphic : nullptr;
    return animator ? animator->ClipLength("open") : 0;
}

void TORewardChestPanel::AnimateOpen(Action onComplete) {
    // Drops the callbacks of an earlier opening, so its completion and shine cannot reach this
    // one.
    _opening.Renew();
    const float duration = GetCurrentAnimationDuration();
    if (Animator* animator = _currentChest ? _currentChest->Graphic : nullptr)
        animator->Play("open", &_opening, std::move(onComplete));
    else
        RunNextFrame(&_opening, std::move(onComplete));
    // For a clip of 2 seconds the shine appears after 0.8; without an animator the duration is 0
    // and there is no delay.
    RunAfter(&_opening, 0.4f * duration, [this] { ActivateShine(); });
}

void TORewardChestPanel::ActivateShine() {
    _shine->SetActive(true);
}

void TORewardChestPanel::AnimateClose(float duration) {
    Tweens::Fade(this, GetNode(), 0, duration);
    Tweens::Scale(this, GetNode(), 0.0f, duration);
}

void TORewardUI::InitializeAsInitialReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(Session().Managers.Get<TOManager>().GetModel(toId), std::move(onClick), std::move(onComplete));
}

void TORewardUI::InitializeAsResultReward(const std::string& toId, Action onClick, Action onComplete) {
    Init(Session().Managers.Get<TOManager>().GetModel(toId), std::move(onClick), std::move(onComplete));
}

void TORewardUI::Init(std::shared_ptr<TOModelBase> toModel, Action onClick, Action onComplete) {
    if (!toModel) throw std::logic_error("The tournament of this reward is gone");
    _toModel = std::move(toModel);
    // Asked once and used for both the chest and the prizes, so the two cannot differ if the flow
    // state changes in between.
    const TournamentRewardTypes type = _toModel->GetRewardType();
    _chestPanel->Initialize(type);
    OpenPrize(_toModel->GetRewardByType(type), std::move(onClick), std::move(onComplete));
    _chestPanel->AnimateOpen([this] { OnChestOpenCompleted(); });
    // Must follow the panel's Initialize, which picks the chest whose clip is measured. For a clip
    // of 2 seconds the prizes come at 0.6, ahead of the shine at 0.8.
    RunAfter(this, 0.3f * _chestPanel->GetCurrentAnimationDuration(), [this] { ShowReward(); });
}

void TORewardUI::CloseBox() {
    _chestPanel->AnimateClose(TweenDuration());
}

void TORewardUI::OnCloseCompleted() {
    ClearVeilAndClose(*this, _blackVeil ? _blackVeil->GetNode() : GetNode(), std::exchange(_onCompleteAction, {}),
                      VeilCleared::CompleteThenClose);
}

// --- What every prize window does

void TOPrizeWindowBase::OpenPrize(std::span<const Reward> rewards, Action onClick, Action onComplete) {
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    _rewardsPanel->Initialize(Session().GameData, rewards);
    if (_title) _title->SetTextId(TextId::DailyBonusRewardTitle);
    _continueText->SetTextId(TextId::TapToGetReward);
    _continueText->GetNode().SetAlpha(0);
    _closable = false;
    // The flag is read at the time of the tap, so taps during the opening are ignored, and the
    // same action works once OnBoxOpened has run.
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
}

void TOPrizeWindowBase::ShowReward() {
    _rewardsPanel->OnOpenClicked();
    // Taken out of the member before it is called, so a second ShowReward does not repeat the
    // click action.
    if (_onClickAction) std::exchange(_onClickAction, {})();
}

void TOPrizeWindowBase::OnBoxOpened() {
    Tweens::Fade(this, _continueText->GetNode(), 1, TweenDuration());
    _closable = true;
}

void TOPrizeWindowBase::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOPrizeWindowBase::OnClose() {
    // Cleared first, so another tap or the device's exit button cannot start a second closing
    // while the animation runs.
    _closable = false;
    CloseRewardWindow(
        *this, *_rewardsPanel, [this] { CloseBox(); }, [this] { OnCloseCompleted(); });
}

void TOPrizeWindowBase::OnCloseCompleted() {
    ClearVeilAndClose(*this, _blackVeil ? _blackVeil->GetNode() : GetNode(), std::exchange(_onCompleteAction, {}));
}

}  // namespace Kavro
