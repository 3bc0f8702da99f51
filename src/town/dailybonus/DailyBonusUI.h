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

    Node& Plate() const { return *_plate; }
    Node& Amount() const { return _itemText->GetNode(); }

private:
    Ref<Node> _glowObject{this, "glow"};
    Ref<Node> _plate{this, "plate"};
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
    void InitializeRewards(const std::vector<Reward>& rewards);

    void Step1DayAnimation();
    void Step2RewardsAppear(bool atOnce);
    void Step3UnlockSpinButton(bool atOnce);
    void Step4ChooseReward();
    void Step5HighlightReward();
    void Step5FlyRewardToCenter();
    void Step6GetReward();
    void Step7NextDay();
    void Step8ComeTomorrow();

    void OnSkipAnimations();
    void OnSpin();
    void OnGetReward();
    void RewardFlyOut();
    void OnCloseWindow();
    void HandleDeviceExitButton() override { _blackVeil->HandleClick(); }

    void After(float seconds, void (DailyBonusUI::*step)());
    DailyBonusRewardItemUI& WonView() const { return *_rewardViews.at(_rewardIndex); }
    Node& DayTick(int dayOfWeek) const { return _days->Child(dayOfWeek).ById("tick"); }

    Ref<Animator> _animator{this, ""};
    Ref<UniversalButton> _popupButton{this, "popupButton"};
    Ref<UniversalButton> _spinButton{this, "spinButton"};
    Ref<Node> _spinButtonGlow{this, "spinGlow"};
    Ref<Node> _spinDisabledButton{this, "spinDisabled"};
    Ref<Node> _days{this, "days"};
    Ref<Node> _clockArrows{this, "arrows"};
    Ref<Node> _rewardsContainer{this, "slots"};
    Ref<Node> _rewardTemplate{this, "slotTemplate"};
    Ref<Node> _rewardGlow{this, "rewardGlow"};
    Ref<Node> _getRewardContainer{this, "getReward"};
    Ref<Node> _comeTomorrow{this, "comeTomorrow"};
    Ref<Node> _comeTomorrowText{this, "comeTomorrowText"};

    int _day = 0;
    int _rewardIndex = 0;
    Reward _reward;
    std::int64_t _nextDailyBonusDay = 0;
    std::vector<Handle<DailyBonusRewardItemUI>> _rewardViews;

    /// Owns the delays that a tap skips.
    Owner _opening;
    /// Owns all that closing the window stops.
    Owner _steps;
};

}  // namespace Kavro
