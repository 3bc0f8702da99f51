// The lives window: how many the player has, when the next comes, and the ways to get more.
#pragma once

#include <string>

#include "gamedata/templates/EconomyTemplates.h"
#include "shop/rubies/RubiesDiscountLabel.h"
#include "social/lives/ILifeGifts.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class BuyShopOfferCommand;
class LivesState;

// The time left of unlimited lives, or the time to the next life, or the word for "full".
UILocalizedTextData LivesTimerText(const LivesState& lives);

struct BuyLiveClickedEvent {
    std::string OfferTemplateId;
    int LivesCount = 0;
    int DiscountPrice = 0;
};

struct BuyLivesCanceledEvent {};

// One offer of lives, with its price.
class BuyLiveSlot : public UIElement {
public:
    void Initialize(GameSession& session, const ShopOfferTemplate& offerTemplate, bool discountAllowed);

private:
    Ref<UniversalButton> _buyButton{this, "buyButton"};
    Ref<Label> _liveRewardCount{this, "rewardCount"};
    Ref<RubiesDiscountLabel> _discountLabel{this, "discountLabel"};
};

class LivesUI : public UIPopupBase, public ISubscriber<BuyLiveClickedEvent>, public ISubscriber<GiftsUpdateEvent> {
public:
    // `completed` gets true after a purchase, and false when the player closes the window.
    void Initialize(Callback<bool> completed = {});

    void OnEvent(const BuyLiveClickedEvent& e) override;
    void OnEvent(const GiftsUpdateEvent&) override { UpdateState(); }

private:
    void UpdateLives();
    void UpdatePurchaseSlot();
    void Buy(const BuyShopOfferCommand& command);
    void CloseWithLives();
    void Close();

    // The buttons that ask friends for lives and send them some.
    void UpdateState();
    void StartGiftFlow(GiftMode mode);
    void ShowFriends(GiftMode mode);
    ILifeGifts* Gifts() const;

    Ref<BuyLiveSlot> _purchaseSlot{this, "purchaseSlot"};
    Ref<Label> _amountText{this, "amount"};
    Ref<LocalizedText> _timerText{this, "timer"};
    Ref<LocalizedText> _descriptionText{this, "description"};
    Ref<Node> _livesImage{this, "livesImage"};
    Ref<Node> _noLivesImage{this, "noLivesImage"};
    Ref<Node> _infiniteLives{this, "infiniteLives"};
    Ref<Node> _finiteLives{this, "finiteLives"};
    Ref<Node> _giftButtons{this, "giftButtons"};

    Callback<bool> _completed;
    Owner _ticking;
};

}  // namespace Kavro
