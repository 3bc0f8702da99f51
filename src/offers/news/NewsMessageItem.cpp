#include "offers/news/NewsMessageItem.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "offers/OfferTextKeys.h"
#include "offers/news/NMManager.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Tween.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "server/texts/LocaleManager.h"
#include "session/GameSession.h"
#include "ui/rewards/RewardPanels.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(NewsMessageItem);

namespace {

// Room kept beyond the text when it unfolds.
constexpr float UnfoldRoom = 50;
constexpr float FoldSeconds = 0.25f;
constexpr float FlightSeconds = 0.8f;

NewsButtonFacts ButtonFacts(const NMStateData& state, NMModel& model, bool isPostUpdate) {
    const NewsType type = state.Type();
    return {.HasRewardToCollect = model.HasRewardToCollect(),
            .Type = type,
            .IsInSE = UiManager::CurrentContext == UIContext::SE,
            .IsOfferActive = type == NewsType::Offer && model.IsOfferActive(),
            .IsPostUpdate = isPostUpdate};
}

bool ShowsRewards(const NMStateData& state, const std::vector<Reward>& rewards) {
    return !state.IsRewardCollected() && !rewards.empty();
}

}  // namespace

// Every input of Initialize that can change the item's size: its texts (the bundle, the language and whether it
// tells of an installed update), the new mark beside the title, the rewards it shows and the button it offers.
std::string NewsMessageItem::SizeKey(GameSession& gameSession, const std::string& messageId) {
    const auto state = gameSession.PlayerProgress().OffersState.GetActiveOffer<NMStateData>(messageId);
    const auto* manager = gameSession.Managers.TryGet<NMManager>();
    const auto model = manager ? manager->GetModel(messageId) : nullptr;
    if (!state || !model) return {};
    const bool isPostUpdate = NMOfferHelper::IsNMInPostUpdateState(*state);
    const NewsButtonFacts facts = ButtonFacts(*state, *model, isPostUpdate);
    const NewsButton button = ChooseNewsButton(facts);
    std::string key =
        fmt::format("{}|{}|{}|{}|{}|{}", state->Manifest.BundleId(), isPostUpdate, NMOfferHelper::IsSeen(*state),
                    static_cast<int>(button), static_cast<int>(LocaleManager::Instance().CurrentLanguage),
                    button == NewsButton::Reward && NMOfferHelper::IsNMUpdateType(*state));
    const std::vector<Reward> rewards = model->TypedConfig()->GetRewards();
    if (ShowsRewards(*state, rewards)) {
        for (const Reward& reward : rewards) key += "|" + reward.Serialize();
    }
    return key;
}

void NewsMessageItem::Initialize(GameSession& gameSession, Node& iconsAnimationContainer,
                                 const std::string& messageId) {
    _gameSession = &gameSession;
    _iconsAnimationContainer = &iconsAnimationContainer;
    _offerId = messageId;
    _state = gameSession.PlayerProgress().OffersState.GetActiveOffer<NMStateData>(messageId);
    const auto* manager = gameSession.Managers.TryGet<NMManager>();
    _model = manager ? manager->GetModel(messageId) : nullptr;
    if (!_state || !_model) throw std::logic_error("The news message " + messageId + " is not active");
    _isPostUpdate = NMOfferHelper::IsNMInPostUpdateState(*_state);

    InitIcon();
    InitTexts();
    InitRewards();
    InitButton();
    CalcFoldingHeights();
    _foldButton->SetCallback(this, [this] { ToggleFold(); });
}

void NewsMessageItem::InitIcon() {
    Node& icon = _isPostUpdate ? _model->GetNMPostUpdateIcon() : _model->GetNMIcon();
    icon.SetParent(&*_iconContainer);
    icon.SetPosition(Vec2(0));
    icon.SetScale(Vec2(1));
}

void NewsMessageItem::InitTexts() {
    _newMark->SetActive(!NMOfferHelper::IsSeen(*_state));
    const std::string bundleId = _state->Manifest.BundleId();
    _title->SetTextId(WithOfferId(_isPostUpdate ? TextId::NMPostUpdateTitle : TextId::NMTitle, bundleId));
    _mainText->SetTextId(
        WithOfferId(_isPostUpdate ? TextId::NMPostUpdateDescription : TextId::NMDescription, bundleId));
}

void NewsMessageItem::InitRewards() {
    _giftIcon->SetActive(false);
    _rewardsPanel->GetNode().SetActive(false);
    const std::vector<Reward> rewards = _model->TypedConfig()->GetRewards();
    if (!ShowsRewards(*_state, rewards)) return;
    _giftIcon->SetActive(true);
    _rewardsPanel->GetNode().SetActive(true);
    _rewardsPanel->Initialize(_gameSession->GameData, rewards);
}

void NewsMessageItem::InitButton() {
    for (UniversalButton* button : {&*_button, &*_buttonFacebook, &*_buttonWeibo}) button->GetNode().SetActive(false);
    const auto show = [this](UniversalButton& button, std::string_view label, std::function<void()> click) {
        button.GetNode().SetActive(true);
        button.SetLocalizedText(label);
        button.SetCallback(this, std::move(click));
        _hasButton = true;
    };
    const auto linkButton = [&] {
        const bool chinese = LocaleManager::Instance().CurrentLanguage == Language::ZH;
        show(chinese ? *_buttonWeibo : *_buttonFacebook, TextId::NM_BUTTON_LINK, [this] { _model->OpenLink(); });
    };

    const NewsButtonFacts facts = ButtonFacts(*_state, *_model, _isPostUpdate);
    if (facts.Type == NewsType::Direct)
        GameLogger::Log(fmt::format("NewsMessageItem.InitDirectButton() News message type:{}", EnumName(facts.Type)));
    if (facts.Type == NewsType::Offer)
        GameLogger::Log(fmt::format("NewsMessageItem.InitOfferButton() isOfferActive:{}, isInSE:{}",
                                    facts.IsOfferActive, facts.IsInSE));

    switch (ChooseNewsButton(facts)) {
        case NewsButton::Reward:
            show(*_button, TextId::NM_BUTTON_REWARD, [this] { ClaimReward(); });
            _buttonHighlight->SetActive(NMOfferHelper::IsNMUpdateType(*_state) && !NMOfferHelper::IsSeen(*_state));
            break;
        case NewsButton::Offer: show(*_button, TextId::NM_BUTTON_LINK, [this] { _model->OpenOfferOrLink(); }); break;
        case NewsButton::Link: linkButton(); break;
        case NewsButton::Update: show(*_button, TextId::NM_BUTTON_UPDATE, [this] { _model->OpenStore(); }); break;
        case NewsButton::None:
            // An offer's message on an event's map leads nowhere.
            _button->SetCallback(this, {});
            break;
    }
}

NewsButton ChooseNewsButton(const NewsButtonFacts& facts) {
    if (facts.HasRewardToCollect) return NewsButton::Reward;
    switch (facts.Type) {
        case NewsType::Direct: return NewsButton::Link;
        case NewsType::Offer:
            if (facts.IsInSE) return NewsButton::None;
            return facts.IsOfferActive ? NewsButton::Offer : NewsButton::Link;
        case NewsType::Update: return facts.IsPostUpdate ? NewsButton::None : NewsButton::Update;
        default: return NewsButton::None;
    }
}

// The text area is as high as the layout gives it while folded, and grows by the text's overflow when unfolded. A
// text that fits is shown whole at once. The card lays the buttons out below the text in a row of their own, so the
// heights here are the text's alone and need no room added for a button.
void NewsMessageItem::CalcFoldingHeights() {
    Node& area = *_unfoldingContentSize;
    if (_foldedItemHeight == 0) _foldedItemHeight = area.GivenHeight().value_or(area.Size().y);
    const float content = TextHeight();
    _foldingHeightDelta = content - _foldedItemHeight;
    _isFoldable = _foldingHeightDelta > 0;
    _unfoldedItemHeight = _foldedItemHeight + _foldingHeightDelta + UnfoldRoom;
    _foldButton->GetNode().SetActive(_isFoldable);
    _foldButton->SetLocalizedText(_isUnfolded ? TextId::NM_DESCRIPTION_COLLAPSE : TextId::NM_DESCRIPTION_EXPAND);
    area.SetHeight(_isFoldable ? (_isUnfolded ? _unfoldedItemHeight : _foldedItemHeight) : content);
    FitTextToFold(_isFoldable && !_isUnfolded);
}

// Folded, the text is cut to the area, so that it ends in an ellipsis rather than in the middle of a line; the whole
// text stands behind the area while it unfolds and while it is open.
void NewsMessageItem::FitTextToFold(bool folded) {
    _mainText->GetNode().SetHeight(folded ? _foldedItemHeight : TextHeight());
    _mainText->SetCutOnPurpose(folded);
}

// The whole text's height at the area's width, asked of the label itself: the node, once given the folded height,
// would answer with that.
float NewsMessageItem::TextHeight() {
    return _mainText->PreferredSize(_unfoldingContentSize->Size().x).y;
}

void NewsMessageItem::ToggleFold() {
    _model->SetSeen();
    _newMark->SetActive(!NMOfferHelper::IsSeen(*_state));
    if (!_isFoldable) return;
    _isUnfolded = !_isUnfolded;
    _foldButton->SetLocalizedText(_isUnfolded ? TextId::NM_DESCRIPTION_COLLAPSE : TextId::NM_DESCRIPTION_EXPAND);
    if (_isUnfolded) FitTextToFold(false);
    Tweens::Value(this, _unfoldingContentSize->Size().y, _isUnfolded ? _unfoldedItemHeight : _foldedItemHeight,
                  FoldSeconds,
                  [this](float height) {
                      _unfoldingContentSize->SetHeight(height);
                      if (Node* list = GetNode().Parent()) list->InvalidateLayout();
                  })
        .OnComplete([this] { FitTextToFold(!_isUnfolded); });
}

// Taking the reward is not reading the message: a long one is read by opening it, a short one once it is in sight.
void NewsMessageItem::ClaimReward() {
    _model->ApplyReward();
    FlyRewardIcons();
    _giftIcon->SetActive(false);
    _button->GetNode().SetActive(false);
    _buttonHighlight->SetActive(false);
    CalcFoldingHeights();
}

// The rewards fly from the item to the screen's top left corner, where the counters are, wherever the panel stands.
void NewsMessageItem::FlyRewardIcons() {
    const Node& holder = *_iconsAnimationContainer;
    const Vec2 topLeft = holder.LocalToWorld()(ScreenToLocal(holder, Vec2(0, Screen::Size().y)));
    const Vec2 target = topLeft + Vec2(-1, 1);
    for (const Handle<RewardSlot>& icon : _rewardsPanel->GetAllIcons()) {
        if (!icon) continue;
        Node& node = icon->GetNode();
        node.SetParent(_iconsAnimationContainer, true);
        const Vec2 start = Vec2(node.WorldPosition());
        const Vec2 bend = Vec2(start.x, target.y);
        Tweens::Value(&node, 0.0f, 1.0f, FlightSeconds, [&node, start, bend, target](float t) {
            // A quadratic curve through the corner above the start.
            const Vec2 a = glm::mix(start, bend, t), b = glm::mix(bend, target, t);
            node.SetWorldPosition(glm::mix(a, b, t));
        }).OnComplete([&node] { node.Destroy(); });
    }
    _rewardsPanel->GetNode().SetActive(false);
}

void NewsMessageItem::Update() {
    if (!_state || _isFoldable || NMOfferHelper::IsSeen(*_state) || !GetNode().IsActiveInHierarchy()) return;
    // Seen once its middle is anywhere on the screen, under the list's header too.
    const Rect screen{Vec2(0), Screen::Size()};
    if (screen.Contains(ScreenRect(GetNode()).Center())) {
        _model->SetSeen();
        _newMark->SetActive(!NMOfferHelper::IsSeen(*_state));
    }
}

}  // namespace Kavro
