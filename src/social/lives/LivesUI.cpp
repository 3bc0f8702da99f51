/*
 * Runs the window for getting lives, which shows the count and timer, sells one pack, and leads to
 * friends who may be asked or sent lives. Each tick redraws the count and picks the pack again; a
 * click on the pack returns as an event and becomes a purchase, by way of the bank when the first
 * check refuses it. The friends path hides the window, logs in and loads gifts if needed, and
 * brings the window back afterwards. The window ends by telling its caller true after a purchase
 * or false when it is closed.
 */
#include "social/lives/LivesUI.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/network/Http.h"
#include "session/GameSession.h"
#include "shop/ShopEvents.h"
#include "shop/rubies/BuyShopOfferCommand.h"
#include "social/account/IFacebookManager.h"
#include "ui/messages/BlockerUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/Tooltips.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr char PurchaseReason[] = "need_more_live";

// A button, and the twin that takes its place and says why it cannot be used.
struct GiftButton {
    GiftMode mode;
    const char* id;
    const char* disabledId;
};

// Both the wiring of the buttons and their later switching walk this table, so a new row needs
// both of its nodes in the layout. DenyTextId takes every mode but AskGift for sending.
constexpr GiftButton GiftButtons[] = {
    {GiftMode::AskGift, "askButton", "askDisabled"},
    {GiftMode::SendGift, "sendButton", "sendDisabled"},
};

const char* DenyTextId(GiftMode mode) {
    return mode == GiftMode::AskGift ? TextId::LivesViralAskDeny : TextId::LivesViralSendDeny;
}

bool HasFriends(const IFacebookManager& account) {
    // The order matters: the friends list is dereferenced only once it is known to be loaded.
    return account.IsAuthenticated() && account.IsFriendsLoaded() && account.Friends()->Count() > 0;
}

}  // namespace

KAVRO_COMPONENT(BuyLiveSlot);
KAVRO_COMPONENT(LivesUI);

UILocalizedTextData LivesTimerText(const LivesState& lives) {
    if (lives.IsInfiniteLives()) {
        return UILocalizedTextData::CreateSimpleConstText(
            UIUtils::SecondsDurationToFormatTotalHourMinSec(lives.GetSecondsOfRemainInfinity()));
    }

    const std::int64_t seconds = lives.GetSecondsLeftToNextLife();
    // -1 means that no next life is due because the lives are full. It must be caught before the
    // formatting, which expects a duration.
    if (seconds == -1) return UILocalizedTextData(TextId::LivePanelFull);
    return UILocalizedTextData::CreateSimpleConstText(UIUtils::SecondsDurationToFormatMinSec(seconds));
}

// Runs again with every redraw of the window, so it sets each part anew, and hides the discount
// label when there is no discount.
void BuyLiveSlot::Initialize(GameSession& session, const ShopOfferTemplate& offerTemplate, bool discountAllowed) {
    const Price& basePrice = offerTemplate.Price;
    // The first reward of the offer is taken as its number of lives; an offer without rewards
    // makes at throw.
    BuyLiveClickedEvent click{offerTemplate.Id, offerTemplate.Rewards.at(0).Count};

    _liveRewardCount->SetText(std::to_string(click.LivesCount));
    _buyButton->SetIcon(session.GameData.Templates().GetItemTemplate(basePrice.ItemId).Icon);
    _buyButton->SetLabel(std::to_string(basePrice.Count));

    if (discountAllowed) {
        click.DiscountPrice = DiscountHelper::DefineDiscountPrice(PurchaseUILocation::BuyLives, basePrice,
                                                                  session.GameData, session.PlayerProgress());
    }
    if (click.DiscountPrice == DiscountHelper::NO_DISCOUNT) {
        _discountLabel->Hide();
    } else {
        _discountLabel->Initialize(*_buyButton->GetLabel(), basePrice, click.DiscountPrice);
    }

    // The click is copied into the callback, so the event carries the same discount price that the
    // label was last drawn with.
    _buyButton->SetCallback(this, [click] { GlobalEventManager::Publish(click); });
}

void LivesUI::Initialize(Callback<bool> completed) {
    _completed = std::move(completed);
    SetCloseAction([this] { Close(); });
    // The buttons are wired even when there is no gifts service; UpdateState then hides the whole
    // group.
    for (const GiftButton& button : GiftButtons) {
        _giftButtons->ById(button.id).Require<UniversalButton>().SetCallback(
            this, [this, mode = button.mode] { StartGiftFlow(mode); });
    }

    Show();
    UpdateLives();
    UpdateState();
    _ticking.Renew();
    MonoGameHelper::AddTikTakListener(&_ticking, [this] { UpdateLives(); });

    TweenIn();
    Analytics().SetVar(AnalyticsVar::DiscountSource, AnalyticsVar::DiscountSourceLives);
}

void LivesUI::UpdateLives() {
    const LivesState& lives = Session().PlayerProgress().LivesState;
    const int count = lives.GetCurrentLives();

    _amountText->SetText(std::to_string(count));
    _livesImage->SetActive(count > 0);
    _noLivesImage->SetActive(count <= 0);
    _infiniteLives->SetActive(lives.IsInfiniteLives());
    _finiteLives->SetActive(!lives.IsInfiniteLives());

    const bool isFull = lives.GetSecondsLeftToNextLife() == -1;
    _timerText->Initialize(LivesTimerText(lives));
    _descriptionText->SetTextId(isFull ? TextId::LivesViralDescriptionFull : TextId::LivesViralDescription);

    UpdatePurchaseSlot();
}

// A player with no lives at all is offered the last pack, and anyone else the first.
void LivesUI::UpdatePurchaseSlot() {
    const int count = Session().PlayerProgress().LivesState.GetCurrentLives();
    const ShopOfferTemplate *shown = nullptr, *dearest = nullptr;

    for (const ShopOfferTemplate& offer : Session().GameData.Templates().GetAllShopOffers()) {
        if (offer.Type != ShopOfferType::Lives) continue;
        // With lives left, the first pack is set once and kept. With none, each pack overwrites
        // the one before, so the last remains.
        if (!shown || count <= 0) shown = &offer;
        // On equal prices the later pack wins. For prices 10, 30 and 30, a player without lives
        // sees the third, which is also the dearest, and may get a discount; a player with two
        // lives sees the first and gets none. A single pack is always both.
        if (!dearest || offer.Price.Count >= dearest->Price.Count) dearest = &offer;
    }

    _purchaseSlot->SetShown(shown && count < Constants::MaxLives);
    // The slot is shown only if a pack was found, so this test also guards the dereference.
    if (_purchaseSlot->IsShown()) _purchaseSlot->Initialize(Session(), *shown, shown == dearest);
}

void LivesUI::OnEvent(const BuyLiveClickedEvent& e) {
    const BuyShopOfferCommand command(e.OfferTemplateId, e.DiscountPrice, AnalyticsVar::SpentForLive, PurchaseReason);
    if (Session().CommandProcessor().CheckFast(command)) return Buy(command);

    TweenOutAndHide();
    Analytics().SetVar(AnalyticsVar::BankPopupSource, PurchaseReason);

    const auto afterBank = [this, command](bool hasPurchased) {
        // A purchase in the bank may still not cover the pack, so the command is checked again.
        // Otherwise the window returns and the caller is told nothing yet.
        if (!hasPurchased || !Session().CommandProcessor().CheckFast(command)) return TweenIn();
        Buy(command);
    };
    GlobalEventManager::Publish(OpenBankClickedEvent{{this, afterBank}});
}

// Both callers have passed CheckFast first. The command runs before the redraw, so that the
// closing window shows the new count.
void LivesUI::Buy(const BuyShopOfferCommand& command) {
    Session().CommandProcessor().Execute(command);
    CloseWithLives();
}

void LivesUI::CloseWithLives() {
    UpdateLives();
    _completed(true);
    TweenOutAndClose();
}

void LivesUI::Close() {
    _completed(false);
    TweenOutAndClose();
    GlobalEventManager::Publish(BuyLivesCanceledEvent{});
}

// Null without a gifts service. The gift flow dereferences it unchecked, because its buttons are
// hidden in that case.
ILifeGifts* LivesUI::Gifts() const {
    return Session().Managers.TryGet<ILifeGifts>();
}

void LivesUI::UpdateState() {
    _giftButtons->SetActive(Gifts() != nullptr);
    if (!Gifts()) return;

    const bool hasFriends = HasFriends(Session().Managers.Get<IFacebookManager>());
    for (const GiftButton& button : GiftButtons) {
        // Without a loaded list of friends the button stays usable, since a tap can lead to the
        // login. The twin appears only when there are friends but none is available now.
        const bool isDenied = hasFriends && !Gifts()->HasFriendsFor(button.mode);
        Node& twin = _giftButtons->ById(button.disabledId);

        _giftButtons->ById(button.id).SetActive(!isDenied);
        twin.SetActive(isDenied);
        if (isDenied) twin.GetInChildren<TooltipUI>()->Initialize(DenyTextId(button.mode));
    }
}

void LivesUI::StartGiftFlow(GiftMode mode) {
    auto& account = Session().Managers.Get<IFacebookManager>();
    if (!account.IsFacebookFeatureEnabled()) return;

    const auto afterLogin = [this, mode](bool isLoggedIn) {
        if (!isLoggedIn) return TweenIn();

        // The session owns the wait, so that the spinner goes even if the window has.
        BlockerUIHelper::ShowSpinner();
        const Callback<> showFriends(this, [this, mode] { ShowFriends(mode); });
        Gifts()->WaitForLoadGifts({&Session(), [showFriends] {
                                       BlockerUIHelper::Hide();
                                       showFriends();
                                   }});
    };

    TweenOut([this, &account, mode, afterLogin] {
        Hide();
        // A player who is logged in still takes the longer way when no friend is available, since
        // the gifts may not have been loaded yet.
        if (account.IsAuthenticated() && Gifts()->HasFriendsFor(mode)) return ShowFriends(mode);
        account.LoginAndLoadUserData(true, {this, afterLogin});
    });
}

void LivesUI::ShowFriends(GiftMode mode) {
    // The window is hidden by now, so every branch below must hand on this callback or the window
    // would not return. UpdateState follows because the visit may have used up the last available
    // friend.
    const Callback<> comeBack(this, [this] {
        TweenIn();
        UpdateState();
    });

    if (!Http::IsNetworkReachable()) return GlobalEventManager::Publish(NoInternetEvent{comeBack});
    // Asked again here because this can also be reached after a load, which may have left no
    // friend available.
    if (Gifts()->HasFriendsFor(mode)) return Gifts()->OpenFriendsPopup(mode, comeBack);

    const bool hasFriends = HasFriends(Session().Managers.Get<IFacebookManager>());
    UiManager::GetOrCreateUi<CommonMessageUI>(Session()).Initialize(
        UILocalizedTextData(hasFriends ? DenyTextId(mode) : TextId::NoFriendsGiftsAvailableText),
        {.MainButtonCallback = comeBack, .CloseButtonCallback = comeBack});
}

}  // namespace Kavro
