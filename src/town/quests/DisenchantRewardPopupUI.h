// The chest that opens on rewards which have been paid already: a quest's, a puzzle's, a collection's.
#pragma once

#include <span>

#include "platform/motion/Animator.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class DisenchantRewardPopupUI : public UIPopupBase {
public:
    void Initialize(const GameData& gameData, std::span<const Reward> rewards);

private:
    void OnCloseClicked();

    Ref<RewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<Animator> _rewardBoxAnimator{this, ""};
};

}  // namespace Kavro
