/*
 * Fills the popup that sells a trick or a booster, carries the sale through, and fills the popup
 * that presents a booster. Both public Initialize overloads of the first record what pricing and
 * analytics need, then pass on to the private overload, which writes the texts and the price. A
 * press on the button builds a command that goes to BuyItem at once or after a visit to the bank;
 * if that visit does not make the purchase possible, the popup comes back instead.
 */
#include "match3/screens/purchase/BuyTrickUI.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "match3/screens/common/ScreenParts.h"
#include "match3/screens/purchase/Paying.h"
#include "platform/templates/Template.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "shop/rubies/BuyShopOfferCommand.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(BuyTrickUI);
KAVRO_COMPONENT(NewBoosterUI);

BuyTrickUI::BuyTrickUI() : _buyBtn(this, "buyButton") {}

void BuyTrickUI::Initialize(const BoosterTemplate& booster) {
    _spentFor = AnalyticsVar::SpentForBonus;
    // Has to be set before the private overload runs, because that hands it to the price button to
    // look up the discount, and BuyItem reads it again later.
    _purchaseLocation = PurchaseUILocation::BuyBonus;
    Analytics().SetVar(AnalyticsVar::DiscountSource, AnalyticsVar::DiscountSourceBonus);
    Initialize(booster.ItemId, booster.ShopOffer, booster.Description);
}

void BuyTrickUI::Initialize(const TrickTemplate& trick) {
    // Tricks are told apart in the spending analytics by item id, while all boosters share one
    // value.
    _spentFor = AnalyticsVar::SpentForTrickPrefix + trick.ItemId;
    _purchaseLocation = PurchaseUILocation::BuyTrick;
    Analytics().SetVar(AnalyticsVar::DiscountSource, AnalyticsVar::DiscountSourceTrick);
    Initialize(trick.ItemId, trick.ShopOfferId, trick.Description);
}

void BuyTrickUI::Initialize(const std::string& itemId, const std::string& offerId, const std::string& descriptionKey) {
    const TemplatesData& templates = Session().GameData.Templates();
    const ItemTemplate& item = templates.GetItemTemplate(itemId);
    const ShopOfferTemplate& offer = templates.GetShopOfferTemplate(offerId);
    // Only the first reward of the offer is described: a count of 3 there puts "3" into the
    // description.
    const std::string quantity = std::to_string(offer.Rewards.at(0).Count);
    _purchaseReason = AnalyticsVar::PurchaseSourcePrefix + itemId;

    _title->SetTextId(item.Name);
    _icon->SetSprite(LoadIcon(item.Icon));
    _description->Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText(
        descriptionKey, Constants::SubstringToReplace_Quantity, quantity));

    CloseOnDismiss();
    _buyBtn->Initialize(Session(), TextId::PopupButtonBuyFor, offer.Price, _purchaseLocation);
    // The offer is captured by reference and used at each press, so it must outlive the popup; it
    // belongs to the template data, not to this call.
    _buyBtn->Button().SetCallback(this, [this, &offer] { TryBuyItem(offer); });
    TweenIn();
}

void BuyTrickUI::TryBuyItem(const ShopOfferTemplate& offer) {
    // Made at the press with the discount fixed when the popup was filled, so the player pays the
    // price on show. It is shared because a visit to the bank outlasts this call.
    const auto command =
        std::make_shared<BuyShopOfferCommand>(offer.Id, _buyBtn->DiscountPrice(), _spentFor, _purchaseReason);
    BuyOrVisitBank(
        *this, command, _purchaseReason, [this, command] { BuyItem(*command); }, [this] { TweenIn(); });
}

void BuyTrickUI::BuyItem(const BaseCommand& command) {
    // The popup closes whether or not the command succeeds; the result matters only for the report
    // below.
    const bool isBought = Session().CommandProcessor().Execute(command);
    TweenOutAndClose();

    // Only tricks count towards the rubies spent in a level. The price reported is the one paid:
    // with a base price of 50 and a discount price of 40, it is 40.
    if (isBought && _purchaseLocation == PurchaseUILocation::BuyTrick)
        ReportLevelPurchase(Session(), _buyBtn->PriceToPay(), false);
}

void NewBoosterUI::Initialize(BoosterId boosterId) {
    const TemplatesData& templates = Session().GameData.Templates();
    const BoosterTemplate& booster = *templates.GetBoosterTemplate(boosterId);
    const std::string& name = templates.GetItemTemplate(booster.ItemId).Name;

    _title->SetTextId(name);
    // The name is itself a text id, as the title shows, so it goes in as localized text and not as
    // a constant like the quantity in BuyTrickUI.
    _itemText->Initialize(
        UILocalizedTextData::CreateLocReplace1SimpleIdText(TextId::NewBoosterDescription, "{type}", name));
    ShowBoosterAnimation(booster, *_boosterIcon);

    _okBtn->SetCallback(this, [this] { TweenOutAndClose(); });
    CloseOnDismiss();
    TweenIn();
}

}  // namespace Kavro
