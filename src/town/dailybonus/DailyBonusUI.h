// The window of the daily bonus: a clock face of rewards whose hand spins to the one that today's cycle has fixed.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/Reward.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Tween.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameData;

/// One slot of the wheel.
class DailyBonusRewardItemUI : public Component {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

    void Appear(float appearDelay, float appearDuration);
    void Highlight(float fadeDuration, float duration);

    Node& Amount() const { return _itemText->GetNode(); }

private:
    Ref<Image> _glowObject{this, "glow"};
    Ref<Image> _itemIcon{this, "icon"};
    Ref<LocalizedText> _itemText{this, "amount"};
};

/// It runs through its steps once. Nothing is paid before the player takes the reward, so a window that is closed
/// earlier leaves the bonus for later in the day.
class DailyBonusUI : public UIPopupBase {
public:
    /// Closes at once when no bonus can be taken.
    void Initialize();

private:
    void Configure(const TemplateElement& element) override;
    void InitializeRewards(const std::vector<Reward>& rewards);

    void Step1DayAnimation();
    void Step2RewardsAppear();
    void Step3UnlockSpinButton();
    void Step4ChooseReward();
    void Step5HighlightReward();
    void Step5FlyRewardToCenter();
    void Step6GetReward();
    void Step7NextDay();
    void Step8ComeTomorrow();

    void OnSkipAnimations();
    void DisableSkipAnimations();
    void OnSpin();
    void OnGetReward();
    void RewardFlyOut();
    void OnCloseWindow();
    void HandleDeviceExitButton() override { _blackVeil->HandleClick(); }

    void After(float seconds, void (DailyBonusUI::*step)());

    Ref<Animator> _animator{this, ""};
    Ref<UniversalButton> _popupButton{this, "popupButton"};
    Ref<UniversalButton> _spinButton{this, "spinButton"};
    Ref<Node> _spinButtonGlow{this, "spinGlow"};
    Ref<Node> _spinDisabledButton{this, "spinDisabled"};
    Ref<Node> _clockArrows{this, "arrows"};
    Ref<Node> _rewardsContainer{this, "slots"};
    Ref<Node> _rewardTemplate{this, "slotTemplate"};
    Ref<Node> _rewardGlow{this, "rewardGlow"};
    Ref<Node> _getRewardContainer{this, "getReward"};
    Ref<Node> _getRewardContainerBackground{this, "getRewardBackground"};
    Ref<Node> _comeTomorrow{this, "comeTomorrow"};
    Ref<Node> _comeTomorrowText{this, "comeTomorrowText"};

    // Set on the template, in seconds unless said otherwise.
    float _rewardsAppearDelay = 0.5f;
    float _rewardsElementAppearDelay = 0.08f;
    float _rewardsElementAppearDuration = 0.35f;
    float _spinDuration = 2.8f;
    float _spinButtonEnableDelay = 1.4f;
    float _showRewardsCanSkipDuration = 1.2f;
    float _showRewardDelay = 0.15f;
    float _showRewardDuration = 0.1f;
    float _moveRewardDelay = 0.7f;
    float _moveRewardDuration = 0.5f;
    float _rewardScale = 2.3f;      // a factor
    float _rewardTextScale = 0.8f;  // a factor
    float _getRewardDelay = 0.4f;
    float _rewardFlightOutDuration = 0.6f;
    float _nextDayDuration = 0.5f;
    float _spinButtonFadeDuration = 0.25f;
    float _showRewardFadeDuration = 0.25f;
    float _getRewardContainerFadeDuration = 0.25f;
    float _getRewardContainerBackgroundFadeDuration = 0.25f;
    float _comeTomorrowFadeDuration = 0.25f;

    int _day = 0;
    int _rewardIndex = 0;
    Reward _reward;
    Handle<Node> _rewardItem;
    bool _skipAnimations = false;
    std::int64_t _nextDailyBonusDay = 0;
    std::vector<Handle<DailyBonusRewardItemUI>> _rewardViews;

    /// Owns all that closing the window stops.
    Owner _steps;
};

}  // namespace Kavro
