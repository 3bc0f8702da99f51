// The popups that thank the player for a purchase and list what it gave.
#pragma once

#include <span>
#include <string>

#include "shop/bank/BankRewardsPanel.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

// The purchase flow's: the rewards are grouped as in the bank.
class PurchaseCompleteUI : public UIPopupBase {
public:
    // Closing it calls `completed`, then publishes PurchaseCompletePopupClosedEvent.
    void Initialize(std::string productId, std::span<const Reward> rewards, Callback<> completed = {});

private:
    void OnCloseClicked();

    Ref<BankRewardsPanel> _rewardsPanel{this, "rewards"};
    Ref<UniversalButton> _continueButton{this, "continueButton"};

    std::string _productId;
    Callback<> _completed;
};

// A plainer one, with a slot for each reward.
class InappCompleteUI : public UIPopupBase {
public:
    void Initialize(std::span<const Reward> rewards);

private:
    Ref<SimpleRewardsPanel> _slots{this, "rewards"};
    Ref<UniversalButton> _mainButton{this, "mainButton"};
};

}  // namespace Kavro
