/*
 * Runs the offer window from opening to closing. Initialize loads the model, state, config and
 * variant, then fills the pack slots, the final reward and the timer from them. A buy click locks
 * the window and publishes a purchase request; the answer comes back as events matched by
 * _pendingProductId. After a success the window stays locked until the purchase popup closes and
 * the slot's sold animation ends, and then it either unlocks or, if the offer has finished,
 * closes.
 */
#include "offers/blackfriday/BFOfferUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/templates/EconomyTemplates.h"
#include "offers/OfferTextKeys.h"
#include "offers/blackfriday/BFManager.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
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

KAVRO_COMPONENT(BFRewardItem);
KAVRO_COMPONENT(BFTooltip);
KAVRO_COMPONENT(BFOfferRewardSlot);
KAVRO_COMPONENT(BFOfferUI);
KAVRO_COMPONENT(IconSlotBF);

namespace {

using RewardHelper::RewardDescriptionType;

// The slot's animation: a pack bought before the window opened is shown sold at once, one bought now turns sold.
constexpr char SoldImmediateTrigger[] = "SoldImmediate";
constexpr char NormalToSoldTrigger[] = "NormalToSold";
// Awake compares this with the names the animator fires. If they stopped matching, the completion
// handlers would not run and the window would stay locked after a purchase.
constexpr char PurchaseAnimationCompleteEvent[] = "PurchaseAnimationComplete";
constexpr float TooltipSeconds = 4;

// Gives the count of the first "ruby" reward, or 0 for a product without one, so such packs sort
// behind those with rubies.
int RubiesOf(const InAppProductTemplate& product) {
    const auto ruby = std::ranges::find(product.Rewards, std::string("ruby"), &Reward::Id);
    return ruby == product.Rewards.end() ? 0 : ruby->Count;
}

}  // namespace

void BFRewardItem::Initialize(const GameData& gameData, const Reward& reward) {
    const auto description = RewardHelper::GetRewardDescription(gameData, reward);
    _icon->SetSprite(ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath));
    _icon->SetNativeSize();
    _text->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, reward, "x", RewardDescriptionType::SHORT));
}

// The layout fixes the number of items. With three items and two rewards, the third is hidden;
// rewards beyond the last item are not shown.
void BFTooltip::Initialize(const GameData& gameData, const std::vector<Reward>& rewards) {
    const std::vector<BFRewardItem*> items = _bubble->GetAllInChildren<BFRewardItem>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->SetShown(i < rewards.size());
        if (i < rewards.size()) items[i]->Initialize(gameData, rewards[i]);
    }
    if (_triggerButton) _triggerButton->SetCallback(this, [this] { TriggerTooltip(); });
    _bubble->SetActive(false);
}

void BFTooltip::TriggerTooltip() {
    // Replacing the owner drops the hide scheduled by an earlier press. Otherwise, opening at 0 s,
    // closing at 1 s and reopening at 2 s would let the first timer hide the bubble at 4 s rather
    // than 6 s.
    _pendingHide = Owner();
    // Each press toggles the bubble, and only the press that opens it schedules a hide.
    _bubble->SetActive(!_bubble->IsActiveSelf());
    if (_bubble->IsActiveSelf())
        MonoGameHelper::ExecuteAfter(&_pendingHide, TooltipSeconds, [this] { _bubble->SetActive(false); });
}

void BFOfferRewardSlot::Initialize(const GameData& gameData, const InAppProductTemplate& inAppTemplate,
                                   const std::string& offerId, int discountPercent, bool isSold) {
    _inAppProductId = inAppTemplate.Id;
    _offerId = offerId;
    const auto& rewards = inAppTemplate.Rewards;
    if (const auto ruby = std::ranges::find(rewards, std::string("ruby"), &Reward::Id); ruby != rewards.end())
        _rubiesCountText->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, *ruby, "x"));
    // The slot has room for one reward besides rubies, so the first other one is taken. Without
    // one, both the icon and its count are hidden.
    const auto item = std::ranges::find_if(rewards, [](const Reward& r) { return r.Id != "ruby"; });
    _itemIcon->GetNode().SetActive(item != rewards.end());
    _itemCountText->GetNode().SetActive(item != rewards.end());
    if (item != rewards.end()) {
        const auto description = RewardHelper::GetRewardDescription(gameData, *item);
        _itemCountText->Initialize(RewardHelper::GetRewardLocalizedTextData(gameData, *item, "x"));
        _itemIcon->SetSprite(ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath));
        _itemIcon->SetNativeSize();
    }
    // The percentage is expected as a positive number: 30 is shown as "-30%".
    _discountText->InitializeConstant(fmt::format("-{}%", discountPercent));
    _ribbon1Text->SetTextId(WithOfferId(TextId::BlackFridayRibbon2, offerId));
    _ribbon2Text->SetTextId(WithOfferId(TextId::BlackFridayRibbon2, offerId));
    // A pack already bought can't be clicked, and its animator jumps straight to the sold look.
    _buyBtn->SetButtonEnabled(!isSold);
    if (isSold) _animator->SetTrigger(SoldImmediateTrigger);
}

void BFOfferRewardSlot::Awake() {
    // The animator may fire other events too, so only the completion one is passed on.
    _animator->EventFired.Add(this, [this](const std::string& event) {
        if (event == PurchaseAnimationCompleteEvent) PurchaseAnimationCompleteHandler();
    });
}

void BFOfferRewardSlot::InitializeBuyButton(
    std::function<void(const std::string&, const BFOfferReward&, int)> buyCallback, BFOfferReward offerReward,
    const std::string& price, int index) {
    // Stored before the callback is set, because the click dereferences _offerReward. The callback
    // reads the members at click time, so a later call with another pack replaces both.
    _offerReward = std::move(offerReward);
    _index = index;
    _priceText->InitializeConstant(price);
    _buyBtn->SetCallback(this, [this, buyCallback = std::move(buyCallback)] {
        buyCallback(_offerReward->ProductId(), *_offerReward, _index);
    });
}

// The button is disabled first so that the pack can't be bought again while the animation plays or
// after it.
void BFOfferRewardSlot::AnimatePurchase() {
    _buyBtn->SetButtonEnabled(false);
    _animator->SetTrigger(NormalToSoldTrigger);
}

void BFOfferRewardSlot::PurchaseAnimationCompleteHandler() {
    // The handlers are moved out before they run, so each fires once. A handler may also add a new
    // one or start closing the window without disturbing the list being walked.
    const auto handlers = std::exchange(OnPurchaseAnimationComplete, {});
    for (const auto& handler : handlers) handler();
}

// The order matters. InitializeOfferData supplies the state, config and variant that the later
// steps read, and the last chance is tried before the time texts because they depend on whether it
// is active.
void BFOfferUI::Initialize(std::string offerId) {
    _offerId = std::move(offerId);
    _offerSuccessfullyFinished = false;
    _inappManager = &Session().Managers.Get<InAppPurchaseGameManager>();
    InitializeOfferData();
    SetCloseAction([this] { OnCancelClicked(); });

    TryInitLastChance();
    InitTitle();
    InitTimeText();
    InitTimer();
    InitializeRewardSlots();
    InitializeFinalReward();
    InitializeTooltip();
    TweenIn();

    CommandProcessor& commands = Session().CommandProcessor();
    // Read after TryInitLastChance, so a window that has just entered its last chance is recorded
    // as opened in that mode and not as a normal opening.
    if (IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_offerId));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(_offerId));
    }
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _offerId, Cohort(), IsUsingLastChance(), true);
}

// Throws std::logic_error when the offer has no model, no active state or no matching variant, so
// the later steps can use these members without checks.
void BFOfferUI::InitializeOfferData() {
    const auto* manager = Session().Managers.TryGet<BFManager>();
    _offerModel = manager ? manager->GetModel(_offerId) : nullptr;
    _offerState = Session().PlayerProgress().OffersState.GetActiveOffer<BFStateData>(_offerId);
    if (!_offerModel || !_offerState) throw std::logic_error("The black-friday offer " + _offerId + " is not active");
    _config = _offerModel->TypedConfig();
    // Points into _config, whose shared pointer is held by this window and keeps the variant
    // alive.
    _offerVariant = _config->GetCurrentOfferVariant(*_offerState);
    if (!_offerVariant) throw std::logic_error("The black-friday offer " + _offerId + " has no variant");
}

bool BFOfferUI::IsUsingLastChance() const {
    return _offerState && _offerState->LastChanceData.IsUsingLastChance();
}

// Built from the variant's uid, not its place in the list: uid 7 gives "offer7".
std::string BFOfferUI::Cohort() const {
    return "offer" + std::to_string(_offerVariant->Uid());
}

// True only if the command ran. Initialize ignores the result, while UpdateTimer uses it to decide
// whether to start counting again.
bool BFOfferUI::TryInitLastChance() {
    return Session().CommandProcessor().TryExecute(ActivateOfferLastChanceMode(_offerId));
}

void BFOfferUI::InitTitle() {
    if (_title) _title->SetTextId(WithOfferId(TextId::OfferTitle, _offerId));
}

void BFOfferUI::InitTimeText() {
    _timeDescriptionText->SetTextId(WithOfferId(TextId::OfferTimeDescription, _offerId));
    _lastChanceTimeText->GetNode().SetActive(IsUsingLastChance());
}

void BFOfferUI::InitTimer() {
    // A new owner ends the previous repeating timer, so a restart for the last chance doesn't
    // leave two running. The direct update fills the texts without waiting for the first tick.
    _timer = Owner();
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });
}

void BFOfferUI::UpdateTimer() {
    // Negative only once the expiry second has passed: expiry 1000 at time 1000 gives 0 and still
    // counts as running, while 1001 gives -1.
    std::int64_t remaining = _offerState->GetExpireTime() - TimeHelper::NowTotalSeconds();
    if (remaining < 0) {
        // The last chance begins once the time is up. An offer that can't take it (one that has just finished,
        // while the window leaves) is asked once only.
        if (_offerState->LastChanceData.HasUnusedLastChance() && !std::exchange(_lastChanceAsked, true) &&
            TryInitLastChance()) {
            InitTimeText();
            return InitTimer();
        }
        // Keeps the texts at zero instead of showing negative time when no last chance takes over.
        remaining = 0;
    }
    const auto text = TimeHelper::SecondsToDurationTimer72Hour(remaining, IsUsingLastChance());
    _timeText->Initialize(text);
    _lastChanceTimeText->Initialize(text);
}

void BFOfferUI::InitializeRewardSlots() {
    const auto& templates = Session().GameData.Templates();
    // Sorts a copy, most rubies first. Packs with 100, 500 and 100 rubies appear as 500, then the
    // two 100s in config order. The config's own order must stay as it is, because AirPurchased
    // positions refer to it.
    std::vector<BFOfferReward> packs = _offerVariant->OfferRewards();
    std::ranges::stable_sort(packs, std::greater{}, [&](const BFOfferReward& pack) {
        return RubiesOf(templates.GetInAppProductTemplate(pack.ProductId()));
    });
    const std::vector<BFOfferRewardSlot*> slots = _offerRewardSlotsRoot->GetAllInChildren<BFOfferRewardSlot>();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]->SetShown(i < packs.size());
        // The index passed on is the place after sorting, so the position reported with a purchase
        // is the one the player saw.
        if (i < packs.size()) InitializeRewardSlot(packs[i], *slots[i], static_cast<int>(i));
    }
}

// Sold or not comes from the saved state. The store product may be null, for instance when the
// offer was spawned before the store was ready, so its price is read only after a check.
void BFOfferUI::InitializeRewardSlot(const BFOfferReward& offerReward, BFOfferRewardSlot& rewardSlot, int index) {
    const auto& product = Session().GameData.Templates().GetInAppProductTemplate(offerReward.ProductId());
    const bool isSold = _offerState->IsOfferRewardInAppPurchased(offerReward.ProductId());
    const IInAppData* storeProduct = _inappManager->GetProductById(offerReward.ProductId());
    rewardSlot.Initialize(Session().GameData, product, _offerId, offerReward.Discount(), isSold);
    rewardSlot.InitializeBuyButton(
        [this](const std::string& id, const BFOfferReward& pack, int slot) { OnBuyClicked(id, pack, slot); },
        offerReward, storeProduct ? storeProduct->GetPrice() : "", index);
}

void BFOfferUI::InitializeFinalReward() {
    const std::vector<Reward> finalRewards = _config->GetFinalRewards();
    // Rewards for which IsMate is true get no icon slot here; InitMateCount shows the first of
    // them in its own label. The full list is passed there for that reason.
    std::vector<Reward> shown;
    std::ranges::copy_if(finalRewards, std::back_inserter(shown),
                         [](const Reward& r) { return !RewardHelper::IsMate(r); });
    const std::vector<BFRewardItem*> slots = _finalRewardSlotsRoot->GetAllInChildren<BFRewardItem>();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i]->SetShown(i < shown.size());
        if (i < shown.size()) slots[i]->Initialize(Session().GameData, shown[i]);
    }
    InitMateCount(finalRewards);
}

void BFOfferUI::InitMateCount(const std::vector<Reward>& finalRewards) {
    if (!_mateCountLabel) return;
    const auto mate = std::ranges::find_if(finalRewards, &RewardHelper::IsMate);
    _mateCountLabel->GetNode().SetActive(mate != finalRewards.end());
    if (mate != finalRewards.end())
        _mateCountLabel->Initialize(
            RewardHelper::GetRewardLocalizedTextData(Session().GameData, *mate, "x", RewardDescriptionType::SHORT));
}

void BFOfferUI::InitializeTooltip() {
    // The tooltip receives the unfiltered list, mates included, unlike the icon row.
    if (_tooltip) _tooltip->Initialize(Session().GameData, _config->GetFinalRewards());
}

void BFOfferUI::OnBuyClicked(const std::string& productId, const BFOfferReward& offerInApp, int slotIndex) {
    _purchasedOffer = offerInApp;
    AnalyticsHelper::OnOfferBuy(_offerId, Cohort(), IsUsingLastChance());
    std::string segmentation;
    const auto& variants = _config->OfferVariants();
    // The group is the variant's 1-based place in the config, not its uid. With uids 10, 20, 30, a
    // state on 20 and the first slot, this gives "group_2;position_1".
    if (const auto found = std::ranges::find(variants, _offerState->OfferVariantUid, &BFOfferVariant::Uid);
        found != variants.end())
        segmentation = fmt::format("group_{};position_{}", found - variants.begin() + 1, slotIndex + 1);
    // Set before publishing: a refusal delivered during Publish is matched against this id, and
    // without it the window would stay locked.
    _pendingProductId = productId;
    SetInteractable(false);
    // Position is zero-based here, unlike the one in the segmentation text.
    GlobalEventManager::Publish(BuyInAppClickedEvent{.InappId = productId,
                                                     .Referrer = _offerId,
                                                     .ReferrerType = "bf",
                                                     .Segmentation = segmentation,
                                                     .Position = slotIndex,
                                                     .LastChance = _offerState->IsInLastChanceCooldownTime()});
}

void BFOfferUI::OnEvent(const InAppPurchaseFinishedEvent& e) {
    // A purchase that another window started, and that the store finished late, leaves this one as it is.
    if (!e.Result.Product || e.Result.Product->GetID() != _pendingProductId) return;
    // Cleared for success and failure alike, so a repeated event for the same purchase is ignored.
    _pendingProductId.clear();
    if (e.Result.IsSuccess) {
        // The purchase's complete window covers this one; the sold look plays once it closes.
        AnalyticsHelper::OnOfferPurchased(_offerId, Cohort(), IsUsingLastChance());
        return;
    }
    // Only a failure unlocks the window here. The connection message is skipped when the user
    // cancelled, as nothing went wrong then.
    SetInteractable(true);
    if (!e.Result.IsUserCancelled) UiManager::GetOrCreateUi<NoConnectionUI>(Session()).Initialize();
}

void BFOfferUI::OnEvent(const PurchaseCompletePopupClosedEvent& e) {
    BFOfferRewardSlot* slot = GetRewardSlotByProductId(e.ProductId);
    if (!slot) return;
    // Registered before the animation starts, so its completion can't be missed. Products that no
    // visible slot holds are ignored.
    slot->OnPurchaseAnimationComplete.push_back([this] { OnSlotPurchasedAnimationComplete(); });
    slot->AnimatePurchase();
}

BFOfferRewardSlot* BFOfferUI::GetRewardSlotByProductId(const std::string& productId) {
    for (BFOfferRewardSlot* slot : _offerRewardSlotsRoot->GetAllInChildren<BFOfferRewardSlot>()) {
        // Hidden slots are skipped because InitializeRewardSlots doesn't fill them, so their
        // product id can't be relied on.
        if (slot->IsShown() && slot->InAppProductId() == productId) return slot;
    }
    return nullptr;
}

// The end of a purchase's locked phase: with the offer finished there is nothing left to buy, so
// the window closes, otherwise it can be used again.
void BFOfferUI::OnSlotPurchasedAnimationComplete() {
    if (_offerSuccessfullyFinished) return TweenOutAndClose();
    SetInteractable(true);
}

void BFOfferUI::OnEvent(const OfferFinishedEvent& e) {
    // Only notes the finish, so that the last pack's sold animation can still play before the
    // window goes.
    if (e.Offer && e.Offer->Id == _offerId) _offerSuccessfullyFinished = true;
}

// Shared by the close action and the device's exit button, so both ways out use up the last
// chance.
void BFOfferUI::OnCancelClicked() {
    TrySetLastChanceAsUsed();
    TweenOutAndClose();
}

void BFOfferUI::TrySetLastChanceAsUsed() {
    // The result is ignored: if the command can't run, the window closes all the same.
    Session().CommandProcessor().TryExecute(SetOfferLastChanceModeUsed(_offerId));
}

}  // namespace Kavro
