/*
 * Fills the bank's slots with a product's rewards, pictures and price, and plays what happens when
 * one is bought or its time runs out. Each kind of slot runs the shared Initialize first, because
 * that finds the product template from which the rewards and id are read. On a purchase the icons
 * move out of the slot into the flight's container and fly from there, while the slot fades after
 * a short delay. A timed bundle also checks its offer every second and, once that is over, hides
 * and reports to its expiration handler.
 */
#include "shop/bank/BankSlots.h"

#include <stdexcept>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "progress/items/RewardHelper.h"
#include "progress/offers/OfferStateBase.h"
#include "session/GameSession.h"
#include "shop/bank/BankUI.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "ui/windows/UIUtils.h"

namespace Kavro {
namespace {

// In seconds. Hide itself takes 0.2 more, so a bought slot is gone after 0.8.
constexpr float BoughtSlotHideDelay = 0.6f;

// Takes icons out of their layouts without moving them on the screen. All are measured first, since each one that
// leaves shifts the others.
void MoveInto(Node& container, std::initializer_list<std::vector<Node*>> iconLists) {
    std::vector<std::pair<Node*, Vec3>> places;
    for (const auto& icons : iconLists) {
        for (Node* icon : icons) places.emplace_back(icon, icon->WorldPosition());
    }

    for (const auto& [icon, place] : places) {
        icon->SetParent(&container, true);
        icon->SetWorldPosition(place);
    }
}

// The flight belongs to the icon's container, since the slot may expire meanwhile.
void Fly(Node& icon, Vec3 target, const Callback<>& onArrival = {}) {
    // The icon's parent must already be the flight's container, so MoveInto has to run before
    // this.
    UIAnimationHelper::AnimateItemIconFlightWithRandomShift(icon.Parent(), icon, target, onArrival, true);
}

bool FlyRubies(const std::vector<Node*>& icons, const RubyFlight& flight) {
    // Only the first icon carries the callback, so it runs once however many rubies fly.
    for (Node* icon : icons) Fly(*icon, flight.Target, icon == icons.front() ? flight.OnRubiesComplete : Callback<>());
    return !icons.empty();
}

}  // namespace

KAVRO_COMPONENT(BankSingleSlot);
KAVRO_COMPONENT(BankBundleSlot);
KAVRO_COMPONENT(BankBundleTimerSlot);
KAVRO_COMPONENT(BankTwoSlotsHolder);
KAVRO_COMPONENT(BankUnfoldSlot);

BankSlotData::BankSlotData(const BankTemplate& row)
    : Name(row.Name),
      Icon(row.Icon),
      InAppProductId(row.InAppProductId),
      OfferType(row.OfferType),
      ShowInShortViewRequirements(row.ShowInShortViewRequirements) {}

// OfferType stays Default, which keeps both badges hidden, and the list of requirements stays
// empty. OfferPackId is what lets the factory choose the slot with a timer.
BankSlotData::BankSlotData(const OfferPackTemplate& pack)
    : Name(pack.Name), Icon(pack.Icon), InAppProductId(pack.InAppProductId), OfferPackId(pack.Id) {}

void BankSlotBase::Hide(float delay, bool animateRectSize, Action onCompleteAction) {
    constexpr float Seconds = 0.2f;
    Node& node = GetNode();

    Tweens::Fade(this, node, 0, Seconds).SetEase(Ease::InQuad).SetDelay(delay);
    if (animateRectSize) Tweens::Resize(this, node, {node.Size().x, 0}, Seconds).SetDelay(delay);
    // All the tweens share one delay and length and end together. The callback hangs on this one
    // because the resize is not always made. Nothing here switches the node off or destroys it;
    // that is left to the callback.
    Tweens::Scale(this, node, 0.5f, Seconds)
        .SetEase(Ease::InQuad)
        .SetDelay(delay)
        .OnComplete(std::move(onCompleteAction));
}

void BankSlotPurchaseBase::Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                                      SlotAction onBuyClickedAction) {
    _gameSession = &gameSession;
    _slotType = slotType;
    // Set before anything else that concerns the product, since ProductId, GetRewards and UsdPrice
    // all read through this pointer. It points into the game data, which must outlive the slot.
    _inAppTemplate = &gameSession.GameData.Templates().GetInAppProductTemplate(slotData.InAppProductId);
    GetNode().SetId(ProductId());
    GetNode().SetName(ProductId());

    if (_mostPopular) _mostPopular->SetActive(slotData.OfferType == BankOfferType::MostPopular);
    if (_bestPrice) _bestPrice->SetActive(slotData.OfferType == BankOfferType::BestPrice);

    // Hidden until Activate has a price to show. If the store lacks the product, Activate throws
    // before showing it, and the rest of a derived Initialize does not run.
    _buyButton->Hide();
    _buyButton->SetCallback(this, [this, onBuyClickedAction] { onBuyClickedAction(*this); });
    Activate();
}

// May be called again at any time after Initialize; each call reads the price anew.
void BankSlotPurchaseBase::Activate() {
    const IInAppData* product = _gameSession->Managers.Get<InAppPurchaseGameManager>().GetProductById(ProductId());
    if (!product) throw std::runtime_error("Product id " + ProductId() + " not exists in platform console!");

    _buyButton->Show();
    _buyButton->SetLabel(product->GetPrice());
}

int BankSlotPurchaseBase::RubiesAmount() const {
    return Reward::GetTotalAmountOfItemsInList(GetRewards(), Constants::RubyItemId);
}

void BankSingleSlot::Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                                SlotAction onBuyClickedAction) {
    BankSlotPurchaseBase::Initialize(gameSession, slotData, slotType, std::move(onBuyClickedAction));

    // The flying rubies are copies of a hidden picture of the first reward.
    _rubyIconForFlight->GetNode().SetActive(false);
    const Sprite picture = Sprite::Find("bank/" + slotData.Icon);
    const std::vector<Reward>& rewards = GetRewards();
    // Without a reward there is no icon to fall back on, and the flight picture gets no sprite.
    if (rewards.empty()) {
        _countText->SetText("");
        _rubyIcon->SetSprite(picture);
        return;
    }
    const Reward& reward = rewards.front();
    _countText->SetText(std::to_string(reward.Count));

    const RewardDescriptionStruct description =
        RewardHelper::GetRewardDescription(gameSession.GameData, reward, RewardHelper::RewardDescriptionType::SHORT);
    const Sprite icon = ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath);
    _rubyIconForFlight->SetSprite(icon);
    // The picture named in the bank's data wins; the reward's own icon stands in when it is not
    // found.
    _rubyIcon->SetSprite(picture ? picture : icon);
}

bool BankSingleSlot::StartPurchaseAnimation(const RubyFlight& flight) {
    constexpr int IconCount = 4;

    // Hidden icons have no size to copy: the model is shown for the copies, and hidden again once they are away.
    _rubyIconForFlight->GetNode().SetActive(true);
    std::vector<Node*> icons;
    for (int i = 0; i < IconCount; ++i) icons.push_back(&CopyIcon(*_rubyIconForFlight));
    MoveInto(flight.Container, {icons});
    _rubyIconForFlight->GetNode().SetActive(false);
    FlyRubies(icons, flight);

    // The picture and count vanish at once, as the copies have taken their place; the rest of the
    // slot fades after the delay.
    _rubyIcon->GetNode().SetActive(false);
    _countText->GetNode().SetActive(false);
    Hide(BoughtSlotHideDelay, false);
    // Four icons are always made, so there is always a first one to carry the callback.
    return true;
}

void BankBundleSlot::Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                                SlotAction onBuyClickedAction) {
    BankSlotPurchaseBase::Initialize(gameSession, slotData, slotType, std::move(onBuyClickedAction));

    _titleText->SetTextId(slotData.Name);
    _rewardsPanel->Initialize(gameSession.GameData, GetRewards());

    // Downloaded design data may name a picture that this client lacks; the bundle can be sold without it.
    if (const Template picture = ResourcesHelper::LoadUIAsset("Bank/" + slotData.Icon))
        picture.Instantiate(_iconContainer.Get());
}

bool BankBundleSlot::StartPurchaseAnimation(const RubyFlight& flight) {
    using UIUtils::ScreenPercentToWorldPosition;

    const auto rubies = _rewardsPanel->GetAllRubyIcons();
    const auto lives = _rewardsPanel->GetAllLifeIcons();
    const auto others = _rewardsPanel->GetAllOtherItemsIcons();
    // All three lists go in one call: with a call for each, moving the rubies could shift the
    // lives and others before they were measured.
    MoveInto(flight.Container, {rubies, lives, others});

    // Lives leave just past the screen's top right corner, and all else just under its bottom edge.
    for (Node* icon : lives) Fly(*icon, ScreenPercentToWorldPosition(1, 1) + Vec3(-1, 1, 0));
    for (Node* icon : others) {
        // A random place from 0 to 1 along the width spreads the icons over the bottom edge.
        const auto across = static_cast<float>(GlobalRandom().NextDouble());
        Fly(*icon, ScreenPercentToWorldPosition(across, 0) + Vec3(0, -1, 0));
    }

    // Only now, when the icons have left the panel; earlier they would have been hidden with it.
    _rewardsPanel->Hide();
    Hide(BoughtSlotHideDelay, false);
    // Lives and other items carry no callback, so a bundle without rubies returns false even
    // though its icons fly.
    return FlyRubies(rubies, flight);
}

void BankBundleTimerSlot::Initialize(GameSession& gameSession, const BankSlotData& slotData, BankSlotType slotType,
                                     SlotAction onBuyClickedAction) {
    BankBundleSlot::Initialize(gameSession, slotData, slotType, std::move(onBuyClickedAction));

    // A finished run of the same pack may precede the active one.
    const OffersState& offers = gameSession.PlayerProgress().OffersState;
    // Reading the id needs a slot made from an offer pack; GetSlotTypeFor gives BundleTimer to no
    // other.
    _offerState = offers.FindActiveOffer(*slotData.OfferPackId);
    if (!_offerState) _offerState = offers.FindOffer(*slotData.OfferPackId);
    UpdateTimer();
}

void BankBundleTimerSlot::UpdateTimer() {
    // An offer that was not found counts as having no time left, so its slot hides at once.
    const std::int64_t secondsLeft = _offerState ? _offerState->GetExpireTime() - TimeHelper::NowTotalSeconds() : 0;
    // This can happen within Initialize, before CreateSlot has set the handler. The handler is
    // read only when the 0.2 second hide has ended, and by then it is there. Returning here also
    // ends the chain of calls: with 1 second left the time is shown once more, and the next call
    // hides the slot.
    if (secondsLeft <= 0) return Hide(0, true, [this] { _expirationHandler(*this); });

    _timerText->SetText(TimeHelper::SecondsToDurationTime(secondsLeft));
    RunAfter(this, 1, [this] { UpdateTimer(); });
}

void BankTwoSlotsHolder::Initialize(BankSlotBase& slot1, BankSlotBase& slot2) {
    // A slot outlives its holders, so this may also take it out of one made for an earlier view.
    slot1.GetNode().SetParent(&GetNode());
    slot2.GetNode().SetParent(&GetNode());
}

void BankUnfoldSlot::Initialize() {
    // BankUI is looked up on the click, not here, so the button needs it among its parents only by
    // then.
    _button->SetCallback(this, [this] { GetNode().GetInParents<BankUI>()->OnUnfoldButtonClickedHandler(); });
}

}  // namespace Kavro
