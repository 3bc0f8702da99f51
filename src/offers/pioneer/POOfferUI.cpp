/*
 * Fills and runs a shop window that offers one discounted product. POOfferUI::Initialize gives the
 * same offer id and variant to a portrait and a landscape panel, so turning the device swaps the
 * visible one without filling anything again. A panel reports clicks through two callbacks that
 * InitPanel points back at the window, which handles purchase, refusal and analytics. The offer
 * must be active before Initialize, since the panels read its state.
 */
#include "offers/pioneer/POOfferUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "offers/OfferTextKeys.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(POOfferPanel);
KAVRO_COMPONENT(POOfferUI);

namespace {

// An unknown product gives an empty text rather than a failure; the old price is then an empty
// pair of strike tags.
std::string PriceOf(const InAppPurchaseGameManager& purchases, const std::string& productId) {
    const IInAppData* product = purchases.GetProductById(productId);
    return product ? product->GetPrice() : "";
}

}  // namespace

void POOfferPanel::Initialize(GameSession& gameSession, const std::string& offerId, const POOfferVariant& variant) {
    _gameSession = &gameSession;
    _offerId = offerId;
    _offerVariant = variant;
    _poState = gameSession.PlayerProgress().OffersState.GetActiveOffer<POStateData>(offerId);
    _inappManager = &gameSession.Managers.Get<InAppPurchaseGameManager>();
    // The title below reads the manifest through _poState, so a missing state has to stop here.
    if (!_poState) throw std::logic_error("The pioneer offer " + offerId + " is not active");
    if (_closeBtn) {
        // The buttons look up OnCancelClicked and OnBuyClicked when pressed, not now, which lets
        // InitPanel assign them after this returns. A press with nothing assigned does nothing.
        _closeBtn->SetCallback(this, [this] {
            if (OnCancelClicked) OnCancelClicked();
        });
    }

    if (_title) _title->SetTextId(WithOfferId(TextId::OfferTitle, _poState->Manifest.BundleId()));
    _newPriceText->InitializeConstant(PriceOf(*_inappManager, variant.ProductId()));
    _oldPriceText->InitializeConstant("<s>" + PriceOf(*_inappManager, variant.OldProductId()) + "</s>");
    _discountText->InitializeConstant(fmt::format("-{}%", variant.Discount()));

    const GameData& gameData = gameSession.GameData;
    const std::vector<Reward>& rewards = gameData.Templates().GetInAppProductTemplate(variant.ProductId()).Rewards;
    if (const auto mate = std::ranges::find(rewards, std::string("dog"), &Reward::Id); mate != rewards.end())
        _mateDurationText->Initialize(TimeHelper::SecondsToDurationRewardShort(mate->Count));
    if (const auto ruby = std::ranges::find(rewards, std::string("ruby"), &Reward::Id); ruby != rewards.end())
        _rubiesCountText->InitializeConstant(fmt::format("x{}", ruby->Count));

    // A panel has the icons its layout gives; boosters beyond them show their duration only.
    const std::vector<Image*> icons = _boosterIcons->GetAllInChildren<Image>();
    std::size_t position = 0;
    for (const Reward& reward : rewards) {
        // The dog has its duration in _mateDurationText, so it neither takes an icon nor
        // overwrites the boosters' duration. The boosters share one text, which ends up with the
        // duration of the last of them.
        if (reward.Type != RewardType::InfiniteItem || reward.Id == "dog") continue;
        _boostersDurationText->Initialize(TimeHelper::SecondsToDurationRewardShort(reward.Count));
        // With two icons and three boosters, positions 0 and 1 get sprites and position 2 fails
        // this test, which keeps the index inside the vector.
        if (position < icons.size()) {
            const auto description = RewardHelper::GetRewardDescription(gameData, reward);
            icons[position]->SetSprite(ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath));
            icons[position]->SetNativeSize();
        }
        ++position;
    }

    _buyButton->SetLocalizedText(TextId::GetPOBuyBtnTextId(offerId));
    _buyButton->SetCallback(this, [this] {
        if (OnBuyClicked) OnBuyClicked();
    });
}

void POOfferUI::Initialize(std::string offerId, const POOfferVariant& variant) {
    _offerId = std::move(offerId);
    _groupId = variant.Uid();
    // SellsProduct compares against this id, so it must be the product whose price the panels
    // show.
    _productId = variant.ProductId();

    InitPanel(*_verticalPanel, _offerId, variant);
    InitPanel(*_horizontalPanel, _offerId, variant);
    // A bundle made before the panels' Nos had a name of their own calls them "closeButton": every one of them refuses
    // the offer. The veil takes no part in closing; a panel's No and the back key do.
    for (UniversalButton* button : GetNode().GetAllInChildren<UniversalButton>()) {
        if (button->GetNode().Id() == "closeButton") button->SetCallback(this, [this] { OnCancelClicked(); });
    }
    HandleOrientation();

    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_offerId));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _offerId, _groupId, false, true);
}

void POOfferUI::InitPanel(POOfferPanel& panel, const std::string& offerId, const POOfferVariant& variant) {
    panel.Initialize(Session(), offerId, variant);
    panel.OnBuyClicked = [this] { OnBuyClicked(); };
    panel.OnCancelClicked = [this] { OnCancelClicked(); };
}

void POOfferUI::HandleOrientation() {
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _verticalPanel->SetShown(!landscape);
    _horizontalPanel->SetShown(landscape);
}

void POOfferUI::OnBuyClicked() {
    // The flag tells analytics whether the player went for the purchase after a first refusal.
    AnalyticsHelper::OnOfferBuy(_offerId, _groupId, _hasTriedToRefuse);
    Buy(BuyInAppClickedEvent{
        .InappId = _productId, .Referrer = _offerId, .ReferrerType = "po", .Segmentation = _groupId});
}

void POOfferUI::OnPurchased() {
    AnalyticsHelper::OnOfferPurchased(_offerId, _groupId, _hasTriedToRefuse);
}

// The flag is set before the prompt appears, and staying with the offer leaves it set. So
// refusing, staying and refusing again closes the window with no second question, while confirming
// the prompt closes it through OnCloseConfirmClicked.
void POOfferUI::OnCancelClicked() {
    if (_hasTriedToRefuse) return TweenOutAndClose();
    _hasTriedToRefuse = true;
    UiManager::GetOrCreateUi<PromptUI>(Session()).Initialize(
        TextId::GetPOConfirmLocalizedData(_offerId), false, {this, [this] { OnCloseConfirmClicked(); }},
        {this, [this] { OnCloseCancelClicked(); }}, PromptButtonType::Red);
}

}  // namespace Kavro
