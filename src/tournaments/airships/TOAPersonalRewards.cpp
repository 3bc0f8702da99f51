/*
 * Shows the personal rewards of an airship race, both as markers on a progress bar and in a window
 * that hands one over. The bar places markers by their share of the highest step score, and
 * SetScore moves the fill and passes the same score on to the markers, so Init has to come first.
 * When a reward window opens and closes, the bar turns the matching marker to its gained look, and
 * once all steps are taken it gives way to the final panel. The reward window ignores attempts to
 * close it until its opening time has passed.
 */
#include "tournaments/airships/TOAWindows.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/defeat/PreDefeatUI.h"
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
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAManager.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TOALeaderboardProgressBar);
KAVRO_COMPONENT(TOALeaderboardProgressReward);
KAVRO_COMPONENT(TOAPersonalRewardUI);

using namespace TOWindowParts;

// --- One reward on the bar

void TOALeaderboardProgressReward::Init(int id, int score, std::vector<Reward> rewards, float maxScore,
                                        std::function<void(TOALeaderboardProgressReward&)> clickCallback) {
    _rewardId = id;
    _rewards = std::move(rewards);
    _rewardScore = score;
    // The marker sits at its share of the bar: with a maxScore of 50, a score of 10 gives 0.2 and
    // 50 gives 1.0. A maxScore of 0 puts it at the start instead of dividing by zero.
    const float at = maxScore > 0 ? static_cast<float>(score) / maxScore : 0.0f;
    // Both anchors get the same x and the position is zeroed, so the marker stays at that share
    // whatever the width of its parent.
    GetNode().SetAnchors(Vec2(at, GetNode().AnchorMin().y), Vec2(at, GetNode().AnchorMax().y));
    GetNode().SetPosition(Vec2(0));
    // The Show methods for the first two looks return early when the state already matches.
    // Resetting it to None makes the next call draw the marker in full.
    _state = VisualState::None;
    _clickCallback = std::move(clickCallback);
    _tooltipBtn->SetCallback(this, [this] {
        // The state is read at the moment of the click, so the tooltip opens only while the reward
        // is still out of reach.
        if (_state == VisualState::NotGained && _clickCallback) _clickCallback(*this);
    });
}

void TOALeaderboardProgressReward::ShowAsNotGained() {
    // The text is set before the early return, because Init may have changed the score while the
    // look stays the same.
    _score->InitializeConstant(std::to_string(_rewardScore));
    if (_state == VisualState::NotGained) return;
    _animator->SetEnabled(false);
    _animator->GetNode().SetScale(1.0f);
    _checkmark->GetNode().SetActive(false);
    _gained->SetActive(false);
    _glow->SetActive(false);
    _active->SetActive(true);
    _score->GetNode().SetActive(true);
    // ShowAsReadyToGain may have shrunk the label to 0, so its scale has to be restored here.
    _score->GetNode().SetScale(1.0f);
    _state = VisualState::NotGained;
}

void TOALeaderboardProgressReward::ShowAsReadyToGain() {
    if (_state == VisualState::ReadyToGain) return;
    _checkmark->GetNode().SetActive(false);
    _gained->SetActive(false);
    _glow->SetActive(true);
    _active->SetActive(true);
    // Only a marker that was just showing its score shrinks the label away over half a second. One
    // that starts out ready, with the state still None, hides it at once.
    if (_state == VisualState::NotGained) {
        _score->GetNode().SetActive(true);
        Tweens::Scale(this, _score->GetNode(), 0.0f, 0.5f).SetEase(Ease::Linear);
    } else {
        _score->GetNode().SetActive(false);
    }
    _animator->SetEnabled(true);
    _animator->Play(_animPrefix + "_full");
    _state = VisualState::ReadyToGain;
}

void TOALeaderboardProgressReward::ShowAsGained(bool withCheckmark, bool withCheckmarkAnim, Action callback) {
    _glow->SetActive(false);
    _active->SetActive(false);
    _score->GetNode().SetActive(false);
    _gained->SetActive(true);
    _animator->SetEnabled(false);
    // The animator may stop in the middle of a clip, so the scale is put back to 1 by hand.
    _animator->GetNode().SetScale(1.0f);
    _checkmark->GetNode().SetActive(withCheckmark);
    // The callback is kept only when the checkmark is animated; in the other cases it is dropped
    // without being run.
    if (withCheckmark && withCheckmarkAnim) {
        _checkmark->SetTrigger("Play");
        _checkmarkAnimCallback = std::move(callback);
    }
    _state = VisualState::Gained;
    _checkmarkTimer.Renew();
    RunAfter(&_checkmarkTimer, CHECKMARK_ANIM_DURATION, [this] {
        // The callback is emptied before it runs, so it runs once and may itself ask for another
        // animation.
        if (_checkmarkAnimCallback) std::exchange(_checkmarkAnimCallback, {})();
    });
}

// --- Progress bar

void TOALeaderboardProgressBar::Init(std::shared_ptr<TOAModel> model, GameSession& gameSession) {
    _model = std::move(model);
    _gameSession = &gameSession;
    _propellerAnimPlayed = false;
    // The full width is measured before SetScore, which scales the fill from it.
    _fullWidth = _bar->Size().x;
    // The markers come before SetScore: taken ones are then already in the Gained state, and
    // UpdateScoreRewards keeps the checkmark of those.
    InitScoreRewards();
    SetScore(static_cast<float>(_model->TypedState().SeenScore), false);
    _lblConquest->SetTextId(TextId::GetTOAProgressFinal(_model->BundleId()));
}

// Takes the highest score whatever the order of the steps. Without steps the result is 0, which
// the callers check before they divide.
float TOALeaderboardProgressBar::MaxScore() const {
    float max = 0;
    for (const auto& step : _model->TypedConfig().ScoreRewards()) max = std::max(max, static_cast<float>(step.Score()));
    return max;
}

void TOALeaderboardProgressBar::InitScoreRewards() {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    const TOAStateData& state = _model->TypedState();
    const float maxScore = MaxScore();
    for (int i = 0; i < _markers->ChildCount(); ++i) _markers->Child(i).SetActive(false);
    // Stops at the shorter of the two lists, so spare marker nodes stay hidden and steps beyond
    // the last node get no marker. Rewards are looked up by position, but whether they are taken
    // by step id.
    for (int i = 0; i < _markers->ChildCount() && i < static_cast<int>(steps.size()); ++i) {
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        Node& node = _markers->Child(i);
        node.SetActive(true);
        auto& marker = node.Require<TOALeaderboardProgressReward>();
        marker.Init(step.Id(), step.Score(), _model->GetPersonalRewards(i), maxScore,
                    [this](TOALeaderboardProgressReward& target) { ShowRewardTooltip(target); });
        if (state.IsPersonalRewardTaken(step.Id()))
            marker.ShowAsGained(true, false);
        else if (state.SeenScore < step.Score())
            marker.ShowAsNotGained();
        else
            marker.ShowAsReadyToGain();
    }
    for (int i = 0; i < _rewardsMarks->ChildCount(); ++i) _rewardsMarks->Child(i).SetActive(false);
    // The last step gets no division mark. The size is cast before the subtraction, so an empty
    // list gives -1 and no pass, not a huge unsigned number.
    for (int i = 0; i < _rewardsMarks->ChildCount() && i < static_cast<int>(steps.size()) - 1; ++i) {
        Node& mark = _rewardsMarks->Child(i);
        const float at = maxScore > 0 ? static_cast<float>(steps[static_cast<std::size_t>(i)].Score()) / maxScore : 0;
        mark.SetActive(true);
        mark.SetAnchors(Vec2(at, mark.AnchorMin().y), Vec2(at, mark.AnchorMax().y));
        mark.SetPosition(Vec2(0));
    }
    CheckFinalProgress(false);
}

void TOALeaderboardProgressBar::SetScore(float score, bool isAnim) {
    const float max = MaxScore();
    const std::string shown = std::to_string(static_cast<int>(std::lround(score)));
    // Without steps the highest score is 0, so a score of 0 already counts as full.
    const bool full = score >= max;
    _scoreLabel->GetNode().SetActive(!full);
    _scoreLabelCompleted->GetNode().SetActive(full);
    _barCompleted->SetActive(full);
    if (full) {
        _scoreLabelCompleted->InitializeConstant(shown);
    } else {
        // The fill is left alone when the bar is full, since _barCompleted is shown then.
        // Otherwise 20 of 50 on a 500 wide bar gives a fill of 200.
        _fill->SetSize(Vec2(std::clamp(max > 0 ? score / max : 0.0f, 0.0f, 1.0f) * _fullWidth, _fill->Size().y));
        _scoreLabel->InitializeConstant(shown);
        // The score rides at the end of the fill, but never out of the bar.
        Node& label = _scoreLabel->GetNode();
        const float labelWidth = label.Size().x;
        // With a fill of 200 and a label 40 wide this gives 228. At a fill of 490 it would give
        // 518, and the limit of 500 - 20 holds the label at 480.
        const float wanted = _fill->Size().x + labelWidth / 2 + 8;
        label.SetPosition(Vec2(std::min(wanted, _fullWidth - labelWidth / 2), label.Position().y));
    }
    // The markers get the same rounded score as the label, so a marker at 10 turns ready when the
    // label first reads 10, even at 9.5.
    UpdateScoreRewards(static_cast<int>(std::lround(score)));
    // SetScore runs for each step of the score animation, so the flag lets the propeller clip
    // start once per Init.
    if (isAnim && !_propellerAnimPlayed) {
        _propellerAnimator->Play("propeller");
        _propellerAnimPlayed = true;
    }
}

void TOALeaderboardProgressBar::UpdateScoreRewards(std::optional<int> score) {
    const TOAStateData& state = _model->TypedState();
    // Without a score the one last shown to the player, as saved, is used.
    const int shown = score.value_or(state.SeenScore);
    const auto& steps = _model->TypedConfig().ScoreRewards();
    for (int i = 0; i < _markers->ChildCount() && i < static_cast<int>(steps.size()); ++i) {
        auto* marker = _markers->Child(i).Get<TOALeaderboardProgressReward>();
        if (!marker) continue;
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        if (state.IsPersonalRewardTaken(step.Id()))
            marker->ShowAsGained(marker->State() == TOALeaderboardProgressReward::VisualState::Gained, false);
        else if (shown < step.Score())
            marker->ShowAsNotGained();
        else
            marker->ShowAsReadyToGain();
    }
}

TOALeaderboardProgressReward* TOALeaderboardProgressBar::RewardOf(int rewardId) const {
    for (int i = 0; i < _markers->ChildCount(); ++i) {
        auto* marker = _markers->Child(i).Get<TOALeaderboardProgressReward>();
        // Hidden markers are passed over, because their id may be unset or left from an earlier
        // Init.
        if (marker && _markers->Child(i).IsActiveSelf() && marker->RewardId() == rewardId) return marker;
    }
    return nullptr;
}

void TOALeaderboardProgressBar::OnRewardWindowOpened(int rewardId) {
    // While the window is open the marker is gained but has no checkmark yet; that follows when
    // the window closes.
    if (auto* marker = RewardOf(rewardId)) marker->ShowAsGained(false, false);
}

void TOALeaderboardProgressBar::OnRewardWindowClosed(int rewardId) {
    auto* marker = RewardOf(rewardId);
    if (!marker) return;
    marker->ShowAsGained(true, true);
    // Waits as long as the checkmark animation takes, so the bar does not start to shrink before
    // the tick has played.
    RunAfter(this, TOALeaderboardProgressReward::CHECKMARK_ANIM_DURATION, [this] { CheckFinalProgress(true); });
}

void TOALeaderboardProgressBar::CheckFinalProgress(bool useAnim) {
    const auto& steps = _model->TypedConfig().ScoreRewards();
    // Reads the saved state, so a reward has to be recorded as taken before this runs. An empty
    // list of steps counts as all taken.
    const bool all = std::ranges::all_of(steps, [this](const TournamentScoreReward& step) {
        return _model->TypedState().IsPersonalRewardTaken(step.Id());
    });
    if (!all) {
        _finalProgressRoot->SetActive(false);
        _bar->SetActive(true);
        // The animated finish shrinks the bar to 0, so a bar that is needed again must get its
        // scale back.
        _bar->SetScale(1.0f);
        return;
    }
    _finalProgressRoot->SetActive(true);
    if (!useAnim) {
        _bar->SetActive(false);
        return;
    }
    _finalProgressAnimator->SetTrigger("Play");
    // The bar stays active while it shrinks, or the tween would not be seen, and is hidden
    // afterwards.
    Tweens::Scale(this, *_bar, 0.0f, 0.7f).OnComplete([this] { _bar->SetActive(false); });
}

void TOALeaderboardProgressBar::ShowRewardTooltip(TOALeaderboardProgressReward& targetReward) {
    // The work is put off to the next frame, when the marker may be gone; the handle lets the
    // callback notice that and return.
    const Handle<TOALeaderboardProgressReward> target(targetReward);
    RunNextFrame(this, [this, target] {
        auto* tooltip = _rewardsTooltip->GetInChildren<TooltipWithRewardsUI>();
        if (!target || !tooltip) return;
        _rewardsTooltip->SetWorldPosition(target->TooltipRoot().WorldPosition());
        tooltip->Initialize(
            _gameSession->GameData, target->Rewards(),
            TooltipText(UILocalizedTextData(LocalizedTextData(TextId::GetTOATooltipScore(_model->BundleId())),
                                            {ReplaceTextDataConst("{count}", std::to_string(target->RewardScore()))})));
        tooltip->ShowTooltip();
    });
}

// --- Presents and chests

void TOAPersonalRewardUI::Initialize(const std::string& toId, int rewardInd, Action onClick, Action onComplete) {
    _model = TOAModelOf(Session(), toId);
    // Counts from 1: reward 1 reads entry 0 of the model's rewards and shows present box 0.
    _rewardInd = rewardInd;
    Init(std::move(onClick), std::move(onComplete), std::nullopt);
}

void TOAPersonalRewardUI::InitializeAsBoobyReward(const std::string& toId, const std::vector<Reward>& rewards,
                                                  Action onClick, Action onComplete) {
    _model = TOAModelOf(Session(), toId);
    // Selects the third present box. The contents come from the caller's list, so this number does
    // not pick any rewards here.
    _rewardInd = 3;
    Init(std::move(onClick), std::move(onComplete), rewards);
}

void TOAPersonalRewardUI::Init(Action onClick, Action onComplete, std::optional<std::vector<Reward>> rewards) {
    if (!_model) throw std::logic_error("The airship race of this present is gone");
    _onClickAction = std::move(onClick);
    _onCompleteAction = std::move(onComplete);
    // A list that was passed in wins even when it is empty; only its absence leads to the model's
    // rewards.
    const std::vector<Reward> shown = rewards ? *rewards : _model->GetPersonalRewards(_rewardInd - 1);
    _rewardsPanel->Initialize(Session().GameData, shown);
    if (_title) _title->SetTextId("daily.bonus.reward.title");
    _continueText->SetTextId("popup.tap_to_get_reward");
    _continueText->GetNode().SetAlpha(0);
    // With three boxes, a reward number of 5 falls back to the last box. The inner max keeps the
    // upper limit from dropping below the lower one when there are no boxes, which std::clamp does
    // not allow.
    ShowOnly(*_presentBoxes, std::clamp(_rewardInd - 1, 0, std::max(0, _presentBoxes->ChildCount() - 1)));
    _closable = false;
    SetCloseAction([this] {
        if (_closable) OnClose();
    });
    TweenIn();
    RunAfter(this, SHOW_REWARD_DELAY, [this] {
        _rewardsPanel->OnOpenClicked();
        // Despite its name, the click action runs on this delay without a tap, and at most once.
        if (_onClickAction) std::exchange(_onClickAction, {})();
    });
    RunAfter(this, OPEN_ANIM_DURATION, [this] {
        Tweens::Fade(this, _continueText->GetNode(), 1, TweenDuration());
        _closable = true;
    });
}

void TOAPersonalRewardUI::HandleDeviceExitButton() {
    if (_closable) OnClose();
}

void TOAPersonalRewardUI::OnClose() {
    // Locks the window first, so a second tap during the closing animation cannot start it again.
    _closable = false;
    CloseRewardWindow(
        *this, *_rewardsPanel,
        [this] {
            Tweens::Fade(this, *_presentBoxes, 0, TweenDuration());
            Tweens::Scale(this, *_presentBoxes, 0.0f, TweenDuration());
        },
        [this] {
            // Without a veil the whole window is faded instead. The completion action is moved
            // out, so it cannot be handed on twice.
            ClearVeilAndClose(*this, _blackVeil ? _blackVeil->GetNode() : GetNode(),
                              std::exchange(_onCompleteAction, {}));
        });
}

}  // namespace Kavro
