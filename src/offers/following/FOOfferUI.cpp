/*
 * Fills and runs the window that sells a pack after a purchase. FOOfferUI chooses the layout by
 * whether the rewards hold a mate, and the chosen panel sorts the rewards into FORewardsList rows.
 * Initialize must come before any click, since the handlers read the pack unchecked; it also
 * resets what an earlier showing left. Refusing takes two steps: the first attempt asks for
 * confirmation, a later one closes at once.
 */
#include "offers/following/FOOfferUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/time/TimeHelper.h"
#include "offers/OfferResources.h"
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

KAVRO_COMPONENT(FORewardsList);
KAVRO_COMPONENT(FORewardsPanelMate);
KAVRO_COMPONENT(FORewardsPanelNoMate);
KAVRO_COMPONENT(FOOfferUI);

namespace {

using RewardHelper::RewardDescriptionType;

constexpr auto DogId = "dog";
constexpr auto RubyId = "ruby";

// Returns a pointer into the given vector, or null when the id is absent. With several rewards of
// one id only the first is seen, so its count alone reaches the label.
const Reward* FirstWithId(const std::vector<Reward>& rewards, std::string_view id) {
    const auto found = std::ranges::find(rewards, id, &Reward::Id);
    return found == rewards.end() ? nullptr : &*found;
}

}  // namespace

void FORewardsList::Configure(const TemplateElement& element) {
    UIElement::Configure(element);
    element.Read("itemsCountByDesign", ItemsCountByDesign);
    element.Read("useBundleIcons", _useBundleIcons);
    element.Read("alwaysShowCount", _alwaysShowCount);
}

void FORewardsList::Initialize(GameSession& gameSession, const std::vector<Reward>& rewards,
                               const std::string& offerId) {
    if (rewards.empty()) return Hide();
    Show();
    _iconTemplate->SetActive(false);
    _lifeIconTemplate->SetActive(false);
    Node* parent = _iconTemplate->Parent();
    for (Node* old : parent->Children()) {
        // Clears the icons of an earlier call. Everything under this parent except the two
        // templates and the label is destroyed, so nothing else may be placed there.
        if (old != &*_iconTemplate && old != &*_lifeIconTemplate && old != &_labelText->GetNode()) old->Destroy();
    }

    const GameData& gameData = gameSession.GameData;
    for (const Reward& reward : rewards) {
        const auto description = RewardHelper::GetRewardDescription(gameData, reward, RewardDescriptionType::SHORT);
        Sprite sprite;
        if (_useBundleIcons) {
            const auto state = gameSession.PlayerProgress().OffersState.GetActiveOffer<FOStateData>(offerId);
            sprite =
                OfferResources::GetIconSprite(gameSession, state ? state->Manifest.BundleId() : "", description.Icon);
        } else if (ResourcesHelper::SpriteExists(description.Icon, Constants::IconsAtlasPath)) {
            sprite = ResourcesHelper::LoadSprite(description.Icon, Constants::IconsAtlasPath);
        }
        // Life rewards, finite or infinite, are cloned from their own template; all others share
        // the common one.
        const bool isLife = reward.Type == RewardType::Life || reward.Type == RewardType::InfiniteLives;
        Node& icon = (isLife ? *_lifeIconTemplate : *_iconTemplate).Clone(parent);
        icon.SetActive(true);
        // When no sprite was found, the clone keeps the image that the template came with.
        if (Image* image = icon.GetInChildren<Image>(); image && sprite) {
            image->SetSprite(sprite);
            image->SetNativeSize();
        }
    }
    // Keeps the label behind the new icons in the order of siblings.
    _labelText->GetNode().SetAsLastSibling();

    // The one label speaks for the first reward only: counts of 3 and 1 give "x3". A first count
    // of 1 shows no label unless _alwaysShowCount is set. For an infinite reward the count is a
    // number of seconds and is shown as a duration.
    const Reward& first = rewards.front();
    const auto description = RewardHelper::GetRewardDescription(gameData, first, RewardDescriptionType::SHORT);
    if (description.IsInfinite) {
        _labelText->GetNode().SetActive(true);
        _labelText->Initialize(TimeHelper::SecondsToDurationRewardShort(first.Count));
    } else {
        const bool shown = _alwaysShowCount || first.Count > 1;
        _labelText->GetNode().SetActive(shown);
        if (shown) _labelText->InitializeConstant(fmt::format("x{}", first.Count));
    }
}

void FORewardsPanel::Initialize(GameSession& gameSession, const std::vector<Reward>& rewards,
                                const std::string& offerId) {
    // Must be set before InitializeRewards, whose overrides dereference it.
    _gameSession = &gameSession;
    // Rubies have a text of their own here, which is why both layouts leave them out of their
    // rows. Without rubies the text is left as it was.
    if (const Reward* rubies = FirstWithId(rewards, RubyId))
        _rubiesCountText->InitializeConstant(fmt::format("x{}", rubies->Count));
    _discountText->SetTextId(TextId::GetFOSaleTextId(offerId));
    InitializeRewards(rewards, offerId);
}

// Splits the rewards over two rows. Given a mate for 3600 seconds, 100 rubies, infinite lives and
// 2 boosters, the mate goes to the duration text, the lives to the unlimited row and the boosters
// to the other row, while the rubies were already shown by the base panel.
void FORewardsPanelMate::InitializeRewards(const std::vector<Reward>& rewards, const std::string& offerId) {
    if (const Reward* mate = FirstWithId(rewards, DogId))
        _mateDurationText->Initialize(TimeHelper::SecondsToDurationRewardShort(mate->Count));
    std::vector<Reward> unlimited, finite;
    for (const Reward& reward : rewards) {
        const auto description =
            RewardHelper::GetRewardDescription(_gameSession->GameData, reward, RewardDescriptionType::SHORT);
        if (description.IsInfinite) {
            if (!RewardHelper::IsMate(reward)) unlimited.push_back(reward);
        } else if (reward.Id != RubyId) {
            finite.push_back(reward);
        }
    }
    // Both rows are initialized even when their list is empty, because an empty list hides the row
    // and so removes what an earlier showing left in it.
    _unlimRewardsList->Initialize(*_gameSession, unlimited, offerId);
    _rewardsList->Initialize(*_gameSession, finite, offerId);
}

// The layout holds several ready-made rows, and the one designed for exactly this number of
// rewards is filled. With rows for 2 and 3 items, three rewards use the second; four would match
// none and leave every row hidden.
void FORewardsPanelNoMate::InitializeRewards(const std::vector<Reward>& rewards, const std::string& offerId) {
    std::vector<Reward> shown;
    std::ranges::copy_if(rewards, std::back_inserter(shown), [](const Reward& r) { return r.Id != RubyId; });
    const std::vector<FORewardsList*> lists = GetNode().GetAllInChildren<FORewardsList>();
    // All rows are hidden first, since an earlier pack of another size may have left a different
    // one visible.
    for (FORewardsList* list : lists) list->Hide();
    const auto fits = std::ranges::find(lists, static_cast<int>(shown.size()), &FORewardsList::ItemsCountByDesign);
    if (fits != lists.end()) (*fits)->Initialize(*_gameSession, shown, offerId);
}

void FOOfferUI::Initialize(std::string offerId, FOOfferVariantGroup pack, std::vector<Reward> rewards) {
    _offerId = std::move(offerId);
    _inAppData = std::move(pack);
    _rewards = std::move(rewards);
    _hasTriedToRefuse = false;
    _foState = Session().PlayerProgress().OffersState.GetActiveOffer<FOStateData>(_offerId);
    _inappManager = &Session().Managers.Get<InAppPurchaseGameManager>();
    // The title below needs the state's manifest, so an inactive offer stops here, before the
    // window is tweened in.
    if (!_foState) throw std::logic_error("The following offer " + _offerId + " is not active");
    SetCloseAction([this] { OnCancelClicked(); });

    if (_title) _title->SetTextId(WithOfferId(TextId::OfferTitle, _foState->Manifest.BundleId()));

    const bool withMate = FirstWithId(_rewards, DogId) != nullptr;
    // Both panels are hidden before one is shown, so a window used again with the other layout
    // does not show the two at once.
    _rewardsPanelMate->Hide();
    _rewardsPanelNoMate->Hide();
    FORewardsPanel& panel = withMate ? *_rewardsPanelMate : *_rewardsPanelNoMate;
    panel.Show();
    panel.Initialize(Session(), _rewards, _offerId);

    // The store may not know the product; the button then carries no price.
    const IInAppData* product = _inappManager->GetProductById(_inAppData->ProductId);
    _buyButton->SetLocalizedText(UILocalizedTextData::CreateSimpleConstText(product ? product->GetPrice() : ""));
    _buyButton->SetCallback(this, [this] { OnBuyClicked(); });

    TweenIn();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(_offerId));
    AnalyticsHelper::OnOfferShown(Session().PlayerProgress(), _offerId, _inAppData->CohortId, false, true);
}

void FOOfferUI::OnBuyClicked() {
    AnalyticsHelper::OnOfferBuy(_offerId, _inAppData->CohortId, _hasTriedToRefuse);
    // The purchase carries the very rewards shown in the window, which are the followed product's
    // and the added ones together, and not just the id of the product.
    Buy(BuyInAppClickedEvent{.InappId = _inAppData->ProductId,
                             .Referrer = _offerId,
                             .ReferrerType = "fo",
                             .RewardsToOverride = _rewards,
                             .Segmentation = _inAppData->CohortId});
}

void FOOfferUI::OnPurchased() {
    // The flag is cleared only by Initialize, so a purchase made after backing out of a refusal is
    // still reported as one that followed an attempt to refuse.
    AnalyticsHelper::OnOfferPurchased(_offerId, _inAppData->CohortId, _hasTriedToRefuse);
}

void FOOfferUI::OnCancelClicked() {
    // The flag is set before the prompt appears. A player who dismisses the prompt returns to the
    // offer, and the next cancel closes it without asking again.
    if (_hasTriedToRefuse) return TweenOutAndClose();
    _hasTriedToRefuse = true;
    UiManager::GetOrCreateUi<PromptUI>(Session()).Initialize(TextId::GetPOConfirmLocalizedData(_offerId), false,
                                                             {this, [this] { TweenOutAndClose(); }}, {},
                                                             PromptButtonType::Red);
}

}  // namespace Kavro
