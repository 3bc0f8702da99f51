#include "offers/regular/ROOfferUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/templates/Template.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/rewards/RewardSlot.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(ROOfferUI);
KAVRO_COMPONENT(IconSlotRO);
KAVRO_COMPONENT(ROConvertingOfferUI);

namespace {

std::string PriceOf(const InAppPurchaseGameManager& purchases, const std::string& productId) {
    const IInAppData* product = purchases.GetProductById(productId);
    return product ? product->GetPrice() : "";
}

}  // namespace

void ROOfferUI::Initialize(std::string offerId, ROOfferVariant offer) {
    _offer = std::move(offer);
    _offerState = Session().PlayerProgress().OffersState.GetActiveOffer<ROStateData>(offerId);
    _inAppManager = &Session().Managers.Get<InAppPurchaseGameManager>();
    if (!_offerState) throw std::logic_error("The regular offer " + offerId + " is not active");

    SetCloseAction([this] { OnCancelClicked(); });
    _buyBtn->SetCallback(this, [this] { OnBuyClicked(); });
    _buyBtn->SetLocalizedText(TextId::BuyNow);

    const std::string bundleId = _offerState->Manifest.BundleId();
    if (_title) _title->SetTextId(TextId::GetROTitle(bundleId));
    _lbl_LastChance->SetTextId(TextId::GetROLastChance(bundleId));

    InitBase();
    TryInitLastChance();

    TweenIn();
    CommandProcessor& commands = Session().CommandProcessor();
    if (IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_offerState->Id));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(_offerState->Id));
    }
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _offerState->Id, Cohort(), IsUsingLastChance(), true);
}

void ROOfferUI::InitBase() {
    // The old price is struck through.
    _lbl_PriceOld->InitializeConstant("<s>" + PriceOf(*_inAppManager, _offer->OldProductId()) + "</s>");
    _lbl_PriceNew->InitializeConstant(PriceOf(*_inAppManager, _offer->NewProductId()));
    _lbl_Discount->InitializeConstant(fmt::format("-{}", _offer->Discount()));
    const std::vector<Reward> rewards = _offer->GetRewards();
    const auto ruby = std::ranges::find(rewards, std::string("ruby"), &Reward::Id);
    _lbl_RubyAmount->InitializeConstant(fmt::format("x{}", ruby == rewards.end() ? 0 : ruby->Count));
}

void ROConvertingOfferUI::InitBase() {
    ROOfferUI::InitBase();
    std::vector<Reward> others;
    std::ranges::copy_if(Offer().GetRewards(), std::back_inserter(others),
                         [](const Reward& r) { return r.Id != "ruby"; });
    const std::vector<RORewardSlot*> slots = _rewardSlotsRoot->GetAllInChildren<RORewardSlot>();
    const std::size_t shown = std::min(slots.size(), others.size());
    if (shown < _stateView->States().size()) _stateView->SetState(_stateView->States()[shown]);
    for (std::size_t i = 0; i < shown; ++i) slots[i]->Initialize(Session().GameData, others[i]);
}

bool ROOfferUI::IsUsingLastChance() const {
    return _offerState && _offerState->LastChanceData.IsUsingLastChance();
}

std::string ROOfferUI::Cohort() const {
    return _offerState->BlockID + ":" + _offerState->GroupID + ":" + _offerState->OfferID;
}

void ROOfferUI::TryInitLastChance() {
    Session().CommandProcessor().TryExecute(ActivateOfferLastChanceMode(_offerState->Id));
    StartTimer();
}

void ROOfferUI::StartTimer() {
    _timer = Owner();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
    _lastChanceRoot->SetActive(IsUsingLastChance());
}

void ROOfferUI::UpdateTimer() {
    std::int64_t remaining = _offerState->GetExpireTime() - TimeHelper::NowTotalSeconds();
    if (remaining < 0) {
        // The last chance begins once the time is up. An offer that can't take it (one that has just finished,
        // while the window leaves) is asked once only.
        if (_offerState->LastChanceData.HasUnusedLastChance() && !std::exchange(_lastChanceAsked, true) &&
            Session().CommandProcessor().TryExecute(ActivateOfferLastChanceMode(_offerState->Id)))
            return StartTimer();
        if (IsUsingLastChance()) remaining = 0;
    }
    if (IsUsingLastChance())
        _lbl_LastChanceTimer->Initialize(TimeHelper::SecondsToDurationTimer72Hour(remaining, true));
}

void ROOfferUI::OnBuyClicked() {
    AnalyticsHelper::OnOfferBuy(_offerState->Id, Cohort(), IsUsingLastChance());
    GlobalEventManager::Publish(BuyInAppClickedEvent{.InappId = _offer->NewProductId(),
                                                     .Referrer = _offerState->Id,
                                                     .ReferrerType = "ro",
                                                     .RewardsToOverride = _offer->GetRewards()});
}

void ROOfferUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    if (!e.Result.IsSuccess) return;
    AnalyticsHelper::OnOfferPurchased(_offerState->Id, Cohort(), IsUsingLastChance());
    TweenOutAndClose();
}

void ROOfferUI::OnEvent(const OfferFinishedEvent& e) {
    if (e.Offer && _offerState && e.Offer->Id == _offerState->Id) TweenOutAndClose();
}

void ROOfferUI::OnCancelClicked() {
    TweenOutAndClose();
    TrySetLastChanceAsUsed();
}

void ROOfferUI::TrySetLastChanceAsUsed() {
    Session().CommandProcessor().TryExecute(SetOfferLastChanceModeUsed(_offerState->Id));
}

}  // namespace Kavro
