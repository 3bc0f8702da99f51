/*
 * Shows the window of one unique pack and sells it, either for rubies or through the store.
 * Initialize stores the ids and the variant, and InitBase builds the view from them. InitBase can
 * run again while the window is open, when the timer runs out and a last chance begins, so it has
 * to stay repeatable. Ruby purchases are carried out here with BuyUPForRubiesCommand, while store
 * purchases are handed on through Buy, with OnPurchased reporting the sale.
 */
#include "offers/uniquepack/UPOfferUI.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "offers/uniquepack/UPManager.h"
#include "platform/templates/Template.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/purchases/PurchaseCompleteUI.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(UPOffeRewardSlot);
KAVRO_COMPONENT(UPOfferUI);
KAVRO_COMPONENT(IconSlotUP);

void UPOffeRewardSlot::Initialize(const GameData& gameData, const Reward& reward) {
    const RewardDescriptionStruct description = RewardHelper::GetRewardDescription(gameData, reward);
    _icon->SetSprite(ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath));
    if (description.Count) {
        _count->Initialize(*description.Count);
    } else {
        // Blanks the text for a reward without a count, so that nothing from the cloned template
        // stays visible.
        _count->InitializeConstant("");
    }
}

void UPOfferUI::Initialize(std::string offerId, std::string bundleId, InAppOfferVariant offerVariant) {
    // The variant and the bundle id must be set before InitBase, which reads both for the texts,
    // rewards and buttons.
    _offerVariant = std::move(offerVariant);
    _offerId = std::move(offerId);
    _bundleId = std::move(bundleId);
    // Reset for each showing, so a reused window may ask for the last chance once again.
    _lastChanceAsked = false;
    InitBase(_offerId);
    SetCloseAction([this] { OnCancelClicked(); });
    TweenIn();

    CommandProcessor& commands = Session().CommandProcessor();
    // This has to follow InitBase, which loads _upState and may switch the pack to its last
    // chance. The normal and the last-chance showing are recorded by different commands, and
    // AutoOpenWindowIfNeeded tests a separate flag for each.
    if (IsUsingLastChance()) {
        commands.TryExecute(SetOfferLastChanceWindowWasOpened(_upState->Id));
    } else {
        commands.TryExecute(SetOfferWindowWasOpened(_offerId));
    }
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _offerId, _offerVariant->GetRealProductID(),
                                  IsUsingLastChance(), true);
}

bool UPOfferUI::IsUsingLastChance() const {
    return _upState && _upState->LastChanceData.IsUsingLastChance();
}

void UPOfferUI::InitBase(const std::string& offerId) {
    _upState = Session().PlayerProgress().OffersState.GetActiveOffer<UPStateData>(offerId);
    _inappManager = &Session().Managers.Get<InAppPurchaseGameManager>();
    // The window can't be built without an active state. StartOfferAndShowPopup tests for one
    // before it opens the window.
    if (!_upState) throw std::logic_error("The unique pack " + offerId + " is not active");

    Session().CommandProcessor().TryExecute(ActivateOfferLastChanceMode(_upState->Id));
    if (!_inappManager->IsInited()) _inappManager->StartInitialize();

    // Read after the activation attempt above, since that may just have begun the last chance; an
    // earlier value would build the normal view for it.
    const bool lastChance = IsUsingLastChance();
    _lastChanceLabelText->SetTextId(TextId::GetUniquePackTitleLastChanceTextId(_bundleId));
    Config().SetViewState(lastChance ? "last_chance_true" : "last_chance_false");
    _lastChanceRoot->SetActive(lastChance);
    _timerRoot->SetActive(!lastChance);
    if (_title) _title->SetTextId(TextId::GetUniquePackOfferTitleTextId(_bundleId));
    if (_descriptionText)
        _descriptionText->SetTextId(lastChance ? TextId::GetUniquePackDescriptionLastChanceTextId(_bundleId)
                                               : TextId::GetUniquePackDescriptionTextId(_bundleId));

    _timer = Owner();
    // Fills the time texts at once instead of leaving them until the timer first fires. If the
    // time is already up, this call can itself enter InitBase again; _lastChanceAsked limits that
    // to once per Initialize.
    UpdateTimer();
    MonoGameHelper::AddTimer(&_timer, 1, [this] { UpdateTimer(); });

    Config().SetViewState(_offerVariant->GetViewStateId());
    // Removes the slots of an earlier run, or a second InitBase would show the rewards twice. The
    // template must survive, as the clones below are made from it.
    for (Node* old : _rewards->Children())
        if (old != &*_slotTemplate) old->Destroy();
    _slotTemplate->SetActive(false);
    for (const Reward& reward : _offerVariant->GetRewards()) {
        Node& slot = _slotTemplate->Clone(&*_rewards);
        // The template stays hidden, so each clone is switched on by itself.
        slot.SetActive(true);
        slot.Require<UPOffeRewardSlot>().Initialize(Session().GameData, reward);
    }

    if (UPOfferHelper::IsUPForRubies(*_offerVariant)) {
        _buyBtn->SetLocalizedText(UILocalizedTextData::CreateConstReplace1SimpleIdText(
            TextId::GetUPBuyRubiesButtonLabel(_bundleId), ReplacePriceSubstring,
            std::to_string(_offerVariant->GetPriceRubies())));
        _buyBtn->SetCallback(this, [this] { OnRubyBuyClicked(); });
    } else {
        _buyBtn->SetCallback(this, [this] { OnInappBuyClicked(_offerVariant->GetRealProductID(), *_offerVariant); });
    }

    if (_priceText) {
        if (UPOfferHelper::IsUPForRubies(*_offerVariant)) {
            _priceText->GetNode().SetActive(false);
        } else {
            const IInAppData* product = _inappManager->GetProductById(_offerVariant->GetRealProductID());
            // A price text can't be filled without the store's product, so a failed lookup throws
            // instead of leaving it blank. Ruby packs never reach this lookup.
            if (!product) throw std::runtime_error("Invalid productId: " + _offerVariant->GetRealProductID());
            _priceText->InitializeConstant(product->GetPrice());
        }
    }
    if (_saleLabelText) _saleLabelText->SetTextId(TextId::GetUniquePackSaleTextId(_bundleId));
}

void UPOfferUI::UpdateTimer() {
    if (!_upState) return;
    // Seconds left: an expiry time of 1000 gives 60 at 940 and -1 at 1001. At exactly 1000 the
    // result is 0, which does not yet count as run out below.
    std::int64_t remaining = _upState->GetExpireTime() - TimeHelper::NowTotalSeconds();
    // The order of the tests below matters. The flag is set only once the pack is active with an
    // unused last chance, and before the command runs, so a refusal is remembered too. On success
    // InitBase redraws everything, including this timer, hence the early return.
    if (remaining < 0) {
        // The last chance begins once the time is up. A pack that can't take it is asked once only: showing the
        // window anew for a last chance that did not start would ask again at once, without end.
        if (_upState->IsActive() && _upState->LastChanceData.HasUnusedLastChance() &&
            !std::exchange(_lastChanceAsked, true) &&
            Session().CommandProcessor().TryExecute(ActivateOfferLastChanceMode(_upState->Id)))
            return InitBase(_upState->Id);
        // Keeps the last-chance timer at zero instead of letting it count below.
        if (_upState->LastChanceData.IsUsingLastChance()) remaining = 0;
    }
    const auto text = TimeHelper::SecondsToDurationTimer72Hour(remaining, IsUsingLastChance());
    _timeText->Initialize(text);
    _lastChanceTimeText->Initialize(text);
}

void UPOfferUI::OnCancelClicked() {
    // Closing by hand also asks to mark the last chance as used. BuyUPForRuby calls
    // TweenOutAndClose directly and leaves this request out.
    TrySetLastChanceAsUsed();
    TweenOutAndClose();
}

void UPOfferUI::TrySetLastChanceAsUsed() {
    if (_upState) Session().CommandProcessor().TryExecute(SetOfferLastChanceModeUsed(_upState->Id));
}

void UPOfferUI::OnRubyBuyClicked() {
    const auto* manager = Session().Managers.TryGet<UPManager>();
    const auto model = manager ? manager->GetModel(_offerId) : nullptr;
    // Without a live model the config is null, which the command accepts: the segmentation is then
    // empty, and the purchase itself does not depend on it.
    const BuyUPForRubiesCommand command(_offerId, *_offerVariant, model ? model->TypedConfig() : nullptr);
    const auto results = command.CheckPreconditions(Session().CommandProcessor().Context());

    // The preconditions are read here to single out a lack of rubies, which leads to the bank.
    // With any other outcome the command goes on to Execute.
    if (std::ranges::find(results, RequirementCheckResult::NotEnoughItems) == results.end())
        return BuyUPForRuby(command);

    // Hidden, not closed, so that ShowBack can bring the same window back after the bank. The
    // callback ignores its bool, so the window returns whichever value it gets.
    TweenOutAndHideWhileAway();
    Analytics().SetVar(AnalyticsVar::BankPopupSource, "need_more_ruby");
    GlobalEventManager::Publish(OpenBankClickedEvent{{this, [this](bool) { ShowBack(); }}});
}

void UPOfferUI::BuyUPForRuby(const BuyUPForRubiesCommand& command) {
    // These values are copied before Execute finishes the pack and the window closes, because the
    // reports and the completion window need them as they were at the sale.
    const bool lastChance = IsUsingLastChance();
    const std::string productId = _offerVariant->GetRealProductID();
    const std::vector<Reward> rewards = _offerVariant->GetRewards();
    AnalyticsHelper::OnOfferBuy(_offerId, productId, lastChance);
    AnalyticsHelper::OnOfferPurchased(_offerId, productId, lastChance);
    GameSession& session = Session();
    session.CommandProcessor().Execute(command);
    TweenOutAndClose();
    UiManager::GetOrCreateUi<PurchaseCompleteUI>(session).Initialize(productId, rewards);
}

void UPOfferUI::OnInappBuyClicked(const std::string& productId, const InAppOfferVariant& variant) {
    const auto* manager = Session().Managers.TryGet<UPManager>();
    const auto model = manager ? manager->GetModel(_offerId) : nullptr;
    // The position is for analytics: the second variant of the config gives "1", and without a
    // live model the text is empty.
    const std::string segmentation =
        UPOfferHelper::VariantPosition(model ? model->TypedConfig().get() : nullptr, variant);

    AnalyticsHelper::OnOfferBuy(_offerId, productId, IsUsingLastChance());
    Buy(BuyInAppClickedEvent{.InappId = productId,
                             .Referrer = _offerId,
                             .ReferrerType = "up",
                             .RewardsToOverride = variant.GetRewards(),
                             .Segmentation = segmentation,
                             .Position = std::nullopt,
                             .LastChance = false});
}

void UPOfferUI::OnPurchased() {
    // On the store path the two reports are split: OnOfferBuy goes out at the click and
    // OnOfferPurchased from here. BuyUPForRuby sends both itself.
    AnalyticsHelper::OnOfferPurchased(_offerId, _offerVariant->GetRealProductID(), IsUsingLastChance());
}

}  // namespace Kavro
