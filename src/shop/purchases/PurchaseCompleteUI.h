// The popups that thank the player for a purchase and list what it gave.
#pragma once

#include <span>
#include <string>

#include "platform/draw/Image.h"
#include "shop/bank/BankRewardsPanel.h"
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

// One reward of InappCompleteUI: its icon, and its amount as the reward's description writes it.
class InappCompleteRewardSlot : public UIElement {
public:
    void Initialize(const GameData& gameData, const Reward& reward);

private:
    Ref<Image> _icon{this, "icon"};
    Ref<LocalizedText> _value{this, "value"};
};

// A plainer one, with a slot for each reward.
class InappCompleteUI : public UIPopupBase {
public:
    void Initialize(std::span<const Reward> rewards);

private:
    Ref<LocalizedText> _mainText{this, "mainText"};
    Ref<UniversalButton> _mainButton{this, "mainButton"};
    // Hidden; its copies stand beside it.
    Ref<Node> _slotTemplate{this, "slotTemplate"};
};

}  // namespace Kavro
