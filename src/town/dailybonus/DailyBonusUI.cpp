#include "town/dailybonus/DailyBonusUI.h"

#include <cmath>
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
constexpr float DegreesPerSlot = 40;
constexpr float WheelRadius = 352;
constexpr float RewardScale = 2.3f;
constexpr float RewardTextScale = 0.8f;

// In seconds. The spin clip of the template lasts SpinDuration.
constexpr float RewardsAppearDelay = 0.5f;
constexpr float RewardAppearStagger = 0.08f;
constexpr float RewardAppearDuration = 0.35f;
constexpr float CanSkipDuration = 1.2f;
constexpr float SpinButtonEnableDelay = 1.4f;
constexpr float SpinDuration = 2.8f;
constexpr float ShowRewardDelay = 0.15f;
constexpr float MoveRewardDelay = 0.7f;
constexpr float ShowRewardDuration = 0.1f;
constexpr float MoveRewardDuration = 0.5f;
constexpr float GetRewardDelay = 0.4f;
constexpr float RewardFlightOutDuration = 0.6f;
constexpr float NextDayDuration = 0.5f;
constexpr float FadeDuration = 0.25f;

void Play(SoundIds sound) {
    SoundManager::Instance().Play(sound);
}

/// The boosters have pictures of their own for the wheel.
std::string WheelIconOf(const std::string& icon) {
    const bool isBooster = icon == Constants::BoosterBlastItemId || icon == Constants::BoosterStarItemId ||
                           icon == Constants::BoosterLightningItemId;
    return isBooster ? icon + "_daily" : icon;
}

/// The rewards spring onto the wheel further past their size than the standard out-back ease takes them.
const Curve& AppearEase() {
    static const Curve curve = [] {
        constexpr float Overshoot = 2.5f;
        constexpr int Points = 32;
        std::vector<Vec2> points;
        for (int i = 0; i <= Points; ++i) {
            const float t = static_cast<float>(i) / Points, u = t - 1;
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
    Tweens::Kill(&GetNode());
    GetNode().SetActive(true);
    Tweens::Scale(this, GetNode(), 1, appearDuration).SetDelay(appearDelay).SetEase(AppearEase());
}

void DailyBonusRewardItemUI::Highlight(float fadeDuration, float duration) {
    Sequence(this)
        .Append(Tweens::Fade(this, *_glowObject, 1, fadeDuration))
        .AppendInterval(duration - fadeDuration)
        .Append(Tweens::Fade(this, *_glowObject, 0, fadeDuration));
}

void DailyBonusUI::Initialize() {
    if (!_rewardViews.empty()) return;

    // The icon that opens this window may be stale, when the clock or the time zone has moved.
    if (!Session().CommandProcessor().TryExecute(UpdateDailyBonusStateCommand())) return CloseUI();

    const PlayerProgress& progress = Session().PlayerProgress();
    _day = progress.DailyBonusState.Day;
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
        const float angle = static_cast<float>(_rewardViews.size()) * DegreesPerSlot * std::numbers::pi_v<float> / 180;

        Node& slot = _rewardTemplate->Clone(_rewardsContainer.Get());
        slot.SetName(reward.Id);
        slot.SetPosition(WheelRadius * Vec2(std::sin(angle), std::cos(angle)));
        slot.SetScale(0);
        _rewardViews.emplace_back(slot.Require<DailyBonusRewardItemUI>())->Initialize(Session().GameData, reward);
    }
}

void DailyBonusUI::After(float seconds, void (DailyBonusUI::*step)()) {
    RunAfter(&_steps, seconds, [this, step] { (this->*step)(); });
}

void DailyBonusUI::Step1DayAnimation() {
    const int dayOfWeek = _day % DaysInWeek;
    _animator->SetInteger("Day", dayOfWeek + 1);
    for (int day = 0; day < dayOfWeek; ++day) DayTick(day).SetActive(true);

    RunAfter(&_opening, RewardsAppearDelay, [this] { Step2RewardsAppear(false); });
    RunAfter(&_opening, CanSkipDuration, [this] { _popupButton->SetCallback(this, {}); });
    RunAfter(&_opening, SpinButtonEnableDelay, [this] { Step3UnlockSpinButton(false); });
}

void DailyBonusUI::OnSkipAnimations() {
    _opening.Renew();
    Step2RewardsAppear(true);
    Step3UnlockSpinButton(true);
    _animator->SetTrigger("Skip");
}

void DailyBonusUI::Step2RewardsAppear(bool atOnce) {
    if (!atOnce) Play(SoundIds::DailyBonus2);

    const float pace = atOnce ? 0 : 1;
    for (std::size_t i = 0; i < _rewardViews.size(); ++i) {
        _rewardViews[i]->Appear(pace * RewardAppearStagger * static_cast<float>(i), pace * RewardAppearDuration);
    }
}

void DailyBonusUI::Step3UnlockSpinButton(bool atOnce) {
    _popupButton->SetCallback(this, {});

    Tweens::Fade(&_steps, *_spinDisabledButton, 0, atOnce ? 0 : FadeDuration)
        .SetEase(Ease::InOutQuad)
        .OnComplete([this] {
            _spinButton->SetCallback(this, [this] { OnSpin(); });
            _spinButton->GetNode().SetInteractable(true);
            _spinButtonGlow->SetActive(true);
        });
}

void DailyBonusUI::OnSpin() {
    Play(SoundIds::DailyBonus3);
    _spinButtonGlow->SetActive(false);

    SetCloseAction({});
    _spinButton->GetNode().SetInteractable(false);
    _closeBtn->Hide();
    Step4ChooseReward();
}

void DailyBonusUI::Step4ChooseReward() {
    // The clip adds whole turns to this, which is all that decides where the hand stops.
    Tweens::Rotate(&_steps, *_clockArrows, -DegreesPerSlot * static_cast<float>(_rewardIndex), SpinDuration * 0.5f)
        .SetDelay(SpinDuration * 0.1f)
        .SetEase(Ease::InOutQuad);
    _animator->SetTrigger("Spin");

    Tweens::Fade(&_steps, *_spinDisabledButton, 1, FadeDuration).SetEase(Ease::InQuad);
    After(SpinDuration + ShowRewardDelay, &DailyBonusUI::Step5HighlightReward);
}

void DailyBonusUI::Step5HighlightReward() {
    Play(SoundIds::DailyBonus4);
    WonView().Highlight(FadeDuration, MoveRewardDelay);
    After(MoveRewardDelay, &DailyBonusUI::Step5FlyRewardToCenter);
}

void DailyBonusUI::Step5FlyRewardToCenter() {
    Play(SoundIds::DailyBonus5);
    After(ShowRewardDuration, &DailyBonusUI::Step6GetReward);
}

void DailyBonusUI::Step6GetReward() {
    _animator->SetTrigger("ShowReward");

    Node& won = WonView().GetNode();
    won.SetAsLastSibling();
    _rewardGlow->SetParent(&won);
    _rewardGlow->SetAsFirstSibling();
    _rewardGlow->SetScale(1 / RewardScale);
    _rewardGlow->SetActive(true);

    for (const auto& view : _rewardViews) {
        if (view == &WonView()) continue;
        Tweens::Fade(&_steps, view->GetNode(), 0, MoveRewardDuration)
            .SetDelay(MoveRewardDuration / 2)
            .SetEase(Ease::InOutQuad);
    }
    Tweens::Move(&_steps, won, Vec2(0), MoveRewardDuration).SetEase(Ease::InOutQuad);
    Tweens::Scale(&_steps, won, RewardScale, MoveRewardDuration).SetEase(Ease::InOutQuad);
    Tweens::Scale(&_steps, WonView().Amount(), RewardTextScale, MoveRewardDuration).SetEase(Ease::InOutQuad);
    Tweens::Fade(&_steps, WonView().Plate(), 0, MoveRewardDuration).SetEase(Ease::InOutQuad);

    _getRewardContainer->SetActive(true);
    Tweens::Fade(&_steps, *_getRewardContainer, 1, FadeDuration)
        .SetDelay(GetRewardDelay)
        .SetEase(Ease::InOutQuad)
        .OnComplete([this] {
            // From here on a tap anywhere reaches the veil.
            _panelRoot->SetBlocksInput(false);
            _blackVeil->SetCallback(this, [this] { OnGetReward(); });
        });
}

void DailyBonusUI::OnGetReward() {
    _blackVeil->SetCallback(this, {});
    _rewardGlow->SetActive(false);
    RewardFlyOut();
    Tweens::Fade(&_steps, *_getRewardContainer, 0, FadeDuration).SetEase(Ease::InOutQuad).OnComplete([this] {
        _getRewardContainer->SetActive(false);
        Step7NextDay();
    });

    const DailyBonusState& state = Session().PlayerProgress().DailyBonusState;
    const bool isFirstEver = !state.AlternativeBonusTaken;
    const Reward reward = DailyBonusHelper::DailyBonusReward(Session().GameData, Session().PlayerProgress(), state.Day);
    Session().CommandProcessor().TryExecute(ApplyDailyBonusCommand(_nextDailyBonusDay));

    Analytics().SendEvent({"getDailyBonus",
                           {{"route", state.DailyBonusTemplate},
                            {"index", _day},
                            {"item", reward.GetIdString()},
                            {"amount", reward.Count},
                            {"alt", isFirstEver ? 1 : 0}}},
                          AnalyticsApiTypes::Standard);
}

void DailyBonusUI::RewardFlyOut() {
    Node& won = WonView().GetNode();
    const Vec2 target = UIUtils::GetCanvasPositionPercent(won, FlyOutTarget(_reward), 1.1f);

    Tweens::Scale(&_steps, won, 1, RewardFlightOutDuration);
    Tweens::MoveX(&_steps, won, target.x, RewardFlightOutDuration);
    Tweens::MoveY(&_steps, won, target.y, RewardFlightOutDuration).SetEase(Ease::InQuad).OnComplete([&won] {
        won.SetActive(false);
    });
}

void DailyBonusUI::Step7NextDay() {
    _animator->SetTrigger("EndDay");
    DayTick(_day % DaysInWeek).SetActive(true);
    After(NextDayDuration, &DailyBonusUI::Step8ComeTomorrow);
}

void DailyBonusUI::Step8ComeTomorrow() {
    _comeTomorrow->SetActive(true);
    Tweens::Fade(&_steps, *_comeTomorrow, 1, FadeDuration);
    Tweens::Scale(&_steps, *_comeTomorrowText, 1, FadeDuration).SetEase(Ease::OutBack);
    // The spin hid the close button; with the day's gift taken it comes back, and a tap on the message closes the
    // window as one on the veil does.
    _panelRoot->SetBlocksInput(true);
    if (_closeBtn) {
        _closeBtn->Show();
        _closeBtn->GetNode().SetInteractable(true);
    }
    SetCloseAction([this] { OnCloseWindow(); });
    _popupButton->GetNode().SetInteractable(true);
    _popupButton->SetCallback(this, [this] { OnCloseWindow(); });
}

void DailyBonusUI::OnCloseWindow() {
    SetCloseAction({});
    _popupButton->SetCallback(this, {});
    _opening.Renew();
    _steps.Renew();
    TweenOutAndClose();
}

}  // namespace Kavro
