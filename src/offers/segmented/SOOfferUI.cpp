#include "offers/segmented/SOOfferUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "offers/OfferTextKeys.h"
#include "platform/templates/Template.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(SOOfferRewardSlot);
KAVRO_COMPONENT(SOOfferUI);
KAVRO_COMPONENT(IconSlotSO);

namespace {

int FirstCount(const std::vector<Reward>& rewards) {
    return rewards.empty() ? 0 : rewards.front().Count;
}

}  // namespace

void SOOfferRewardSlot::Initialize(int oldReward, int newReward) {
    // What the pack gives without the offer is struck through, as a sale strikes its old price.
    _oldCountText->InitializeConstant("<s>" + std::to_string(oldReward) + "</s>");
    _newCountText->InitializeConstant(std::to_string(newReward));
}

void SOOfferRewardSlot::InitializeBuyButton(std::function<void(const std::string&, const SOOfferInApp&)> buyCallback,
                                            SOOfferInApp offerInApp, const std::string& priceString) {
    _offerInApp = std::move(offerInApp);
    _priceText->InitializeConstant(priceString);
    _buyBtn->SetCallback(
        this, [this, buyCallback = std::move(buyCallback)] { buyCallback(_offerInApp.InAppId, _offerInApp); });
}

void SOOfferUI::Initialize(std::string offerId, SOOfferVariant offerVariant) {
    _offerVariant = std::move(offerVariant);
    _soState = Session().PlayerProgress().OffersState.GetActiveOffer<SOStateData>(offerId);
    _inappManager = &Session().Managers.Get<InAppPurchaseGameManager>();
    if (!_soState) throw std::logic_error("The segmented offer " + offerId + " is not active");
    _rewardMultiplier = _offerVariant->Multiplier();

    CloseOnDismiss();
    InitTitle();
    InitTimeText();
    InitTimer();
    InitMultiplier();
    InitializeRewardSlots();

    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_soState->Id));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _soState->Id, Cohort(), false, true);
}

std::string SOOfferUI::Cohort() const {
    const auto& packs = _offerVariant->OfferInApps();
    return packs.empty() ? "" : packs.back().InAppId;
}

void SOOfferUI::InitTitle() {
    if (_title) _title->SetTextId(WithOfferId(TextId::OfferTitle, _soState->Manifest.BundleId()));
}

void SOOfferUI::InitTimeText() {
    if (_timeTextDescription)
        _timeTextDescription->SetTextId(WithOfferId(TextId::OfferTimeDescription, _soState->Manifest.BundleId()));
}

void SOOfferUI::InitTimer() {
    _timer = Owner();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
}

void SOOfferUI::UpdateTimer() {
    const std::int64_t remaining = std::max<std::int64_t>(0, _soState->GetExpireTime() - TimeHelper::NowTotalSeconds());
    _timeText->Initialize(TimeHelper::SecondsToDurationTimer72Hour(remaining, false));
}

void SOOfferUI::InitMultiplier() {
    _miltiplierText->InitializeConstant(fmt::format("x{}", _rewardMultiplier));
}

void SOOfferUI::InitializeRewardSlots() {
    std::vector<SOOfferInApp> packs = _offerVariant->OfferInApps();
    std::ranges::stable_sort(packs, {}, [](const SOOfferInApp& pack) { return FirstCount(pack.GetRewards()); });
    if (packs.size() < 2) return;
    InitializeRewardSlot(packs[0], *_lowRewardSlot);
    InitializeRewardSlot(packs[1], *_highRewardSlot);
}

void SOOfferUI::InitializeRewardSlot(const SOOfferInApp& offerInApp, SOOfferRewardSlot& rewardSlot) {
    const auto& product = Session().GameData.Templates().GetInAppProductTemplate(offerInApp.InAppId);
    rewardSlot.Initialize(FirstCount(product.Rewards), FirstCount(offerInApp.GetRewards()));
    const IInAppData* storeProduct = _inappManager->GetProductById(offerInApp.InAppId);
    rewardSlot.InitializeBuyButton([this](const std::string& id, const SOOfferInApp& pack) { OnBuyClicked(id, pack); },
                                   offerInApp, storeProduct ? storeProduct->GetPrice() : "");
}

void SOOfferUI::OnBuyClicked(const std::string& productId, const SOOfferInApp& offerInApp) {
    AnalyticsHelper::OnOfferBuy(_soState->Id, Cohort(), false);
    Buy(BuyInAppClickedEvent{.InappId = productId,
                             .Referrer = _soState->Id,
                             .ReferrerType = "so",
                             .RewardsToOverride = offerInApp.GetRewards()});
}

void SOOfferUI::OnPurchased() {
    AnalyticsHelper::OnOfferPurchased(_soState->Id, Cohort(), false);
}

bool SOOfferUI::SellsProduct(const std::string& productId) const {
    const auto& packs = _offerVariant->OfferInApps();
    return std::ranges::any_of(packs, [&](const SOOfferInApp& pack) { return pack.InAppId == productId; });
}

}  // namespace Kavro
