/*
 * Runs the daily bonus window as a chain of timed steps: the wheel appears, the spin button wakes,
 * the hand stops at a slot, the won reward flies out and the closing message shows. The winner is
 * fixed when the window is filled; the spin only displays it. The delayed steps are tied to
 * _steps, which OnCloseWindow renews. What a tap does depends on the callbacks of the popup button
 * and the veil, which the steps replace as they go. The reward is granted in OnGetReward, so
 * closing earlier leaves the bonus untaken.
 */
#include "town/dailybonus/DailyBonusUI.h"

#include <cmath>
#include <map>
#include <numbers>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/random/RandomUtils.h"
#include "core/sound/SoundManager.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "town/dailybonus/DailyBonus.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {

KAVRO_COMPONENT(DailyBonusRewardItemUI);
KAVRO_COMPONENT(DailyBonusUI);

namespace {

constexpr int DaysInWeek = 7;
// Nine slots fill the circle, 9 x 40 = 360. A tenth would lie on top of the first.
constexpr float DegreesPerSlot = 40;
constexpr float WheelRadius = 352;
constexpr int RewardSortingOrder = 51;

void Play(SoundIds sound) {
    SoundManager::Instance().Play(sound);
}

/// The boosters have pictures of their own for the wheel.
std::string WheelIconOf(const std::string& icon) {
    static const std::map<std::string, std::string, std::less<>> alternativeIcons = {
        {"blast", "blast_daily"}, {"star", "star_daily"}, {"lightning", "lightning_daily"}};
    const auto found = alternativeIcons.find(icon);
    return found == alternativeIcons.end() ? icon : found->second;
}

/// The rewards spring onto the wheel further past their size than the standard out-back ease takes them.
const Curve& AppearEase() {
    static const Curve curve = [] {
        constexpr float Overshoot = 2.5f;
        constexpr int Points = 32;
        std::vector<Vec2> points;
        for (int i = 0; i <= Points; ++i) {
            const float t = static_cast<float>(i) / Points, u = t - 1;
            // At t = 0, u is -1 and the value is 1 - 3.5 + 2.5 = 0. At t = 0.5 it is 1 - 0.4375 +
            // 0.625 = 1.1875, well past full size, and at t = 1 it is 1. A larger Overshoot raises
            // the peak.
            points.emplace_back(t, 1 + (Overshoot + 1) * u * u * u + Overshoot * u * u);
        }
        return Curve::Smooth(points);
    }();
    return curve;
}

/// Rubies and lives leave towards their counters. A fraction of the screen's width.
float FlyOutTarget(const Reward& reward) {
    if (reward.Type == RewardType::Item && reward.Id == Constants::RubyItemId) return 0;
    if (reward.Type == RewardType::Life || reward.Type == RewardType::InfiniteLives) return 1;
    return RandomUtils::RandomFromRange(GlobalRandom(), 0.2f, 0.8f);
}

}  // namespace

void DailyBonusRewardItemUI::Initialize(const GameData& gameData, const Reward& reward) {
    constexpr auto Short = RewardHelper::RewardDescriptionType::SHORT;

    const std::string icon = WheelIconOf(RewardHelper::GetRewardDescription(gameData, reward, Short).Icon);
    _itemIcon->SetSprite(ResourcesHelper::LoadSprite(icon, Constants::IconsAtlasPath));
    _itemText->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, reward, "x", Short));
}

void DailyBonusRewardItemUI::Appear(float appearDelay, float appearDuration) {
    // A tap to skip can call this while an earlier Appear is still running, so the old tween is
    // stopped before the new one starts.
    Tweens::Kill(&GetNode());
    GetNode().SetActive(true);
    Tweens::Scale(this, GetNode(), 1, appearDuration).SetDelay(appearDelay).SetEase(AppearEase());
}

void DailyBonusRewardItemUI::Highlight(float fadeDuration, float duration) {
    _glowObject->GetNode().SetActive(true);
    _glowObject->SetColor(Color::White().WithAlpha(0));
    // The glow begins to fade out at duration and does not end there: with a fade of 0.2 and a
    // duration of 1 it rises for 0.2, holds for 0.8 and is gone at 1.2. A fade longer than the
    // duration would make the interval negative.
    Sequence(this)
        .Append(Tweens::Fade(this, *_glowObject, 1, fadeDuration))
        .AppendInterval(duration - fadeDuration)
        .Append(Tweens::Fade(this, *_glowObject, 0, fadeDuration));
}

void DailyBonusUI::Configure(const TemplateElement& element) {
    UIPopupBase::Configure(element);
    element.Read("rewardsAppearDelay", _rewardsAppearDelay);
    element.Read("rewardsElementAppearDelay", _rewardsElementAppearDelay);
    element.Read("rewardsElementAppearDuration", _rewardsElementAppearDuration);
    element.Read("spinDuration", _spinDuration);
    element.Read("spinButtonEnableDelay", _spinButtonEnableDelay);
    element.Read("showRewardsCanSkipDuration", _showRewardsCanSkipDuration);
    element.Read("showRewardDelay", _showRewardDelay);
    element.Read("showRewardDuration", _showRewardDuration);
    element.Read("moveRewardDelay", _moveRewardDelay);
    element.Read("moveRewardDuration", _moveRewardDuration);
    element.Read("rewardScale", _rewardScale);
    element.Read("rewardTextScale", _rewardTextScale);
    element.Read("getRewardDelay", _getRewardDelay);
    element.Read("rewardFlightOutDuration", _rewardFlightOutDuration);
    element.Read("nextDayDuration", _nextDayDuration);
    element.Read("spinButtonFadeDuration", _spinButtonFadeDuration);
    element.Read("showRewardFadeDuration", _showRewardFadeDuration);
    element.Read("getRewardContainerFadeDuration", _getRewardContainerFadeDuration);
    element.Read("getRewardContainerBackgroundFadeDuration", _getRewardContainerBackgroundFadeDuration);
    element.Read("comeTomorrowFadeDuration", _comeTomorrowFadeDuration);
}

void DailyBonusUI::Initialize() {
    // A filled window is left as it is: a second pass would clone from a template that
    // InitializeRewards has destroyed.
    if (!_rewardViews.empty()) return;

    // The icon that opens this window may be stale, when the clock or the time zone has moved.
    if (!Session().CommandProcessor().TryExecute(UpdateDailyBonusStateCommand())) return CloseUI();

    // Read after the command, which may have reset the day and changed the cycle.
    const PlayerProgress& progress = Session().PlayerProgress();
    _day = progress.DailyBonusState.Day;
    // Fixed at opening: a window opened on day 100 stores 101 even if the reward is claimed after
    // midnight.
    _nextDailyBonusDay = DailyBonusState::Today() + 1;

    const std::vector<Reward> rewards = DailyBonusHelper::DailyBonusRewards(Session().GameData, progress, _day);
    _rewardIndex = DailyBonusHelper::DailyBonusRewardIndex(Session().GameData, progress);
    _reward = rewards.at(_rewardIndex);
    InitializeRewards(rewards);

    SetCloseAction([this] { OnCloseWindow(); });
    _popupButton->SetCallback(this, [this] { OnSkipAnimations(); });

    Step1DayAnimation();
    TweenIn();
    Play(SoundIds::DailyBonus1);
}

void DailyBonusUI::InitializeRewards(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) {
        // The number of cards made so far is the slot's index. Slot 0 sits at (0, 352); slot 2 is
        // turned by 80 degrees and sits at about (347, 61).
        const float angle = static_cast<float>(_rewardViews.size()) * DegreesPerSlot * std::numbers::pi_v<float> / 180;

        Node& slot = _rewardTemplate->Clone(_rewardsContainer.Get());
        slot.SetName(reward.Id);
        slot.SetPosition(WheelRadius * Vec2(std::sin(angle), std::cos(angle)));
        slot.SetScale(0);
        _rewardViews.emplace_back(slot.Require<DailyBonusRewardItemUI>())->Initialize(Session().GameData, reward);
    }
    _rewardTemplate->Destroy();
}

void DailyBonusUI::After(float seconds, void (DailyBonusUI::*step)()) {
    RunAfter(&_steps, seconds, [this, step] { (this->*step)(); });
}

void DailyBonusUI::Step1DayAnimation() {
    // The animator's days run from 1 to 7: day 0 gives 1, day 6 gives 7 and day 7 gives 1 again.
    _animator->SetInteger("Day", _day % DaysInWeek + 1);
    // The three delays all count from now and do not wait for one another, so the configured
    // values set the order.
    After(_showRewardsCanSkipDuration, &DailyBonusUI::DisableSkipAnimations);
    After(_rewardsAppearDelay, &DailyBonusUI::Step2RewardsAppear);
    After(_spinButtonEnableDelay, &DailyBonusUI::Step3UnlockSpinButton);
}

void DailyBonusUI::DisableSkipAnimations() {
    _popupButton->SetCallback(this, {});
}

// The delayed steps of the opening find the skip done, and leave what it did alone.
void DailyBonusUI::OnSkipAnimations() {
    _rewardsAppearDelay = _rewardsElementAppearDelay = _rewardsElementAppearDuration = 0;
    Step2RewardsAppear();
    _spinButtonFadeDuration = 0;
    Step3UnlockSpinButton();
    // Set last, since both steps called above return at once when it is set.
    _skipAnimations = true;
    _animator->SetTrigger("Skip");
}

void DailyBonusUI::Step2RewardsAppear() {
    if (_skipAnimations) return;
    if (_rewardsElementAppearDuration > 0) Play(SoundIds::DailyBonus2);

    _rewardsContainer->SetActive(true);
    for (std::size_t i = 0; i < _rewardViews.size(); ++i) {
        _rewardViews[i]->GetNode().SetActive(true);
        // With a delay of 0.1 the card in slot 3 starts 0.3 after the first.
        _rewardViews[i]->Appear(_rewardsElementAppearDelay * static_cast<float>(i), _rewardsElementAppearDuration);
    }
}

void DailyBonusUI::Step3UnlockSpinButton() {
    if (_skipAnimations) return;
    // From now on a tap on the veil closes the window, and the bonus stays untaken.
    _blackVeil->SetCallback(this, [this] { OnCloseWindow(); });
    _popupButton->SetCallback(this, {});

    // The spin button gets its callback only when the disabled one has faded out, so an early tap
    // starts nothing.
    Tweens::Fade(&_steps, *_spinDisabledButton, 0, _spinButtonFadeDuration).SetEase(Ease::InOutQuad).OnComplete([this] {
        _spinButton->SetCallback(this, [this] { OnSpin(); });
        _spinButton->GetNode().SetInteractable(true);
        _spinDisabledButton->SetActive(false);
        _spinButtonGlow->SetActive(true);
    });
}

// From the spin until the reward is shown nothing closes the window: its close button stays, and takes no taps.
void DailyBonusUI::OnSpin() {
    Play(SoundIds::DailyBonus3);
    _spinButtonGlow->SetActive(false);

    SetCloseAction({});
    // Cleared at once, so that a second tap cannot start another spin.
    _spinButton->SetCallback(this, {});
    _spinButton->GetNode().SetInteractable(false);
    if (_closeBtn) _closeBtn->GetNode().SetInteractable(false);
    Step4ChooseReward();
}

void DailyBonusUI::Step4ChooseReward() {
    // The clip adds whole turns to this, which is all that decides where the hand stops.
    Tweens::Rotate(&_steps, *_clockArrows, -DegreesPerSlot * static_cast<float>(_rewardIndex), _spinDuration * 0.5f)
        .SetDelay(_spinDuration * 0.1f)
        .SetEase(Ease::InOutQuad);
    _animator->SetTrigger("Spin");

    _spinDisabledButton->SetActive(true);
    Tweens::Fade(&_steps, *_spinDisabledButton, 1, _spinButtonFadeDuration).SetEase(Ease::InQuad);
    After(_spinDuration + _showRewardDelay, &DailyBonusUI::Step5HighlightReward);
}

void DailyBonusUI::Step5HighlightReward() {
    Play(SoundIds::DailyBonus4);
    // The glow begins to fade just as the next step starts, because both use _moveRewardDelay.
    _rewardViews.at(_rewardIndex)->Highlight(_showRewardFadeDuration, _moveRewardDelay);
    After(_moveRewardDelay, &DailyBonusUI::Step5FlyRewardToCenter);
}

// Moves nothing yet: it takes the won card out of the list and waits. The flight to the centre is
// in Step6GetReward.
void DailyBonusUI::Step5FlyRewardToCenter() {
    Play(SoundIds::DailyBonus5);
    const auto won = _rewardViews.begin() + _rewardIndex;
    // Kept before the erase, which makes the iterator invalid. With the winner gone, the next step
    // can fade out all that remains in the list; _rewardIndex no longer fits it from here on.
    _rewardItem = (*won)->GetNode();
    _rewardViews.erase(won);
    After(_showRewardDuration, &DailyBonusUI::Step6GetReward);
}

void DailyBonusUI::Step6GetReward() {
    _animator->SetTrigger("ShowReward");

    // The won reward is drawn above the rest of the window, its reward panel too.
    Node& won = *_rewardItem;
    won.SetSortingOrder(RewardSortingOrder);
    _rewardGlow->SetParent(&won);
    _rewardGlow->SetAsFirstSibling();
    _rewardGlow->SetPosition(Vec2(0));
    // The glow is now a child of the card that grows to _rewardScale, and the inverse cancels
    // that: at a scale of 2 it gets 0.5 and ends at its full size.
    _rewardGlow->SetScale(1 / _rewardScale);
    _rewardGlow->SetActive(true);

    for (const auto& view : _rewardViews) {
        Tweens::Fade(&_steps, view->GetNode(), 0, _moveRewardDuration)
            .SetDelay(_moveRewardDuration / 2)
            .SetEase(Ease::InOutQuad);
    }
    Tweens::Move(&_steps, won, Vec2(0), _moveRewardDuration).SetEase(Ease::InOutQuad);
    Tweens::Scale(&_steps, won, _rewardScale, _moveRewardDuration).SetEase(Ease::InOutQuad);
    Tweens::Scale(&_steps, won.Require<DailyBonusRewardItemUI>().Amount(), _rewardTextScale, _moveRewardDuration)
        .SetEase(Ease::InOutQuad);

    _getRewardContainer->SetActive(true);
    _getRewardContainer->SetAlpha(0);
    Tweens::Fade(&_steps, *_getRewardContainer, 1, _getRewardContainerFadeDuration)
        .SetDelay(_getRewardDelay)
        .SetEase(Ease::InOutQuad)
        .OnComplete([this] {
            // The button over the popup takes no more taps: a tap anywhere reaches the veil.
            _popupButton->GetNode().SetInteractable(false);
            _panelRoot->SetBlocksInput(false);
            _blackVeil->SetCallback(this, [this] { OnGetReward(); });
        });
    // The background fades in on its own, back to the alpha that the template gives it.
    Node& background = *_getRewardContainerBackground;
    // Read before the alpha is set to zero, or there would be nothing to fade back to.
    const float backgroundAlpha = background.Alpha();
    background.SetAlpha(0);
    Tweens::Fade(&_steps, background, backgroundAlpha, _getRewardContainerBackgroundFadeDuration)
        .SetDelay(_getRewardDelay)
        .SetEase(Ease::InOutQuad);
}

void DailyBonusUI::OnGetReward() {
    // Taken away first, so that a second tap cannot claim again.
    _blackVeil->SetCallback(this, {});
    _rewardGlow->SetActive(false);
    RewardFlyOut();
    Tweens::Fade(&_steps, *_getRewardContainer, 0, _getRewardContainerFadeDuration)
        .SetEase(Ease::InOutQuad)
        .OnComplete([this] {
            _getRewardContainer->SetActive(false);
            Step7NextDay();
        });

    const DailyBonusState& state = Session().PlayerProgress().DailyBonusState;
    // This and the reward are read before the command runs: it sets AlternativeBonusTaken and
    // moves Day on, and state is a reference that shows those changes.
    const bool isFirstEver = !state.AlternativeBonusTaken;
    const Reward reward = DailyBonusHelper::DailyBonusReward(Session().GameData, Session().PlayerProgress(), state.Day);
    Session().CommandProcessor().TryExecute(ApplyDailyBonusCommand(_nextDailyBonusDay));

    // The index comes from _day, as the command moves state.Day on. It leaves the cycle as it was,
    // so that can still be read from the state.
    Analytics().SendEvent({"getDailyBonus",
                           {{"route", state.DailyBonusTemplate},
                            {"index", _day},
                            {"item", reward.GetIdString()},
                            {"amount", reward.Count},
                            {"alt", isFirstEver ? 1 : 0}}},
                          AnalyticsApiTypes::Standard);
}

void DailyBonusUI::RewardFlyOut() {
    Node& won = *_rewardItem;
    const Vec2 target = UIUtils::GetCanvasPositionPercent(won, FlyOutTarget(_reward), 1.1f);

    Tweens::Scale(&_steps, won, 1, _rewardFlightOutDuration);
    // X and Y are separate tweens so that Y can have an ease of its own, which bends the path.
    Tweens::MoveX(&_steps, won, target.x, _rewardFlightOutDuration);
    Tweens::MoveY(&_steps, won, target.y, _rewardFlightOutDuration).SetEase(Ease::InQuad);
    RunAfter(&_steps, _rewardFlightOutDuration, [this] {
        if (_rewardItem) _rewardItem->SetActive(false);
    });
}

void DailyBonusUI::Step7NextDay() {
    _animator->SetTrigger("EndDay");
    After(_nextDayDuration, &DailyBonusUI::Step8ComeTomorrow);
}

// From here only the veil closes the window: the popup itself takes its taps again.
void DailyBonusUI::Step8ComeTomorrow() {
    _comeTomorrow->SetActive(true);
    _comeTomorrow->SetAlpha(0.5f);
    Tweens::Fade(&_steps, *_comeTomorrow, 1, _comeTomorrowFadeDuration);
    _comeTomorrowText->SetScale(0.5f);
    Tweens::Scale(&_steps, *_comeTomorrowText, 1, _comeTomorrowFadeDuration).SetEase(Ease::OutBack);
    _panelRoot->SetBlocksInput(true);
    // OnSpin and OnGetReward took the earlier ways of closing away; without this callback the
    // window would stay open.
    _blackVeil->SetCallback(this, [this] { OnCloseWindow(); });
}

void DailyBonusUI::OnCloseWindow() {
    // The taps are cut off before the window tweens out, so that it is not closed twice.
    _blackVeil->SetCallback(this, {});
    _popupButton->SetCallback(this, {});
    _steps.Renew();
    TweenOutAndClose();
}

}  // namespace Kavro
