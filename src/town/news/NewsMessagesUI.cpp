#include "town/news/NewsMessagesUI.h"

#include <algorithm>

#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/gifts/GiftCommands.h"
#include "town/news/INewsMessages.h"
#include "town/news/NewsGiftItems.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

bool HasClanLives(const PlayerProgress& progress) {
    return progress.ClansState.IsInClan() && progress.ClansState.GetLifeRespondsCountToAccept() > 0;
}

}  // namespace

KAVRO_COMPONENT(NewsTab);
KAVRO_COMPONENT(NewsMessagesUI);

void NewsTab::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    Subscribe();
    UpdateAlerts();
}

void NewsTab::SetState(SettingsTabState state) {
    UpdateAlerts();
    SettingsTab::SetState(state);
}

void NewsTab::OnEvent(const OfferStartedEvent& e) {
    if (e.Offer && e.Offer->Manifest.Type() == "news_message") UpdateAlerts();
}

void NewsTab::OnEvent(const OfferModelCreatedEvent& e) {
    const auto state = _gameSession ? _gameSession->PlayerProgress().OffersState.FindActiveOffer(e.OfferId) : nullptr;
    if (state && state->Manifest.Type() == "news_message") UpdateAlerts();
}

void NewsTab::UpdateAlerts() {
    if (!_gameSession) return;
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const auto* gifts = _gameSession->Managers.TryGet<GiftsManager>();
    const auto* messages = _gameSession->Managers.TryGet<INewsMessages>();

    const bool news = messages && messages->HasUnseenMessages();
    const bool withRewards = messages && messages->HasMessagesWithRewards();
    const bool gift = withRewards && !news;
    const bool lives = !news && !withRewards &&
                       ((gifts && gifts->GiftsCount() > 0) || progress.HasFreeLifeGift ||
                        progress.ClansState.GetLifeRespondsCountToAccept() > 0);
    _newsBadge->SetActive(news);
    _giftBadge->SetActive(gift);
    _livesBadge->SetActive(lives);
    if (news) TabIcon = NewsTabIcon::Alert;
    if (gift) TabIcon = NewsTabIcon::Gift;
    if (lives) TabIcon = NewsTabIcon::Lives;
}

void NewsMessagesUI::Initialize(GameSession& gameSession, SettingsTab&) {
    _gameSession = &gameSession;
    _gifts = gameSession.Managers.TryGet<GiftsManager>();
    _messages = gameSession.Managers.TryGet<INewsMessages>();
    for (Ref<Node>* hidden : {&_askedTemplate, &_sentTemplate, &_clanTemplate, &_noNewsPanel, &_newsPanel})
        (*hidden)->SetActive(false);
    _noNewsText->SetTextId(TextId::SettingsNoNewText);
}

void NewsMessagesUI::ShowList() {
    _isShown = true;
    Show();
    _scroll->StopMovement();
    _scroll->SetOffset(0);

    const bool hasSomething = (_messages && _messages->HasMessagesToShow()) || (_gifts && _gifts->HasReceivedGifts()) ||
                              HasClanLives(_gameSession->PlayerProgress());
    _newsPanel->SetActive(hasSomething);
    _noNewsPanel->SetActive(!hasSomething);
    if (hasSomething) Rebuild();
}

void NewsMessagesUI::Hide() {
    if (!std::exchange(_isShown, false)) return;
    SettingsTabContent::Hide();
}

template <class Item>
Item& NewsMessagesUI::AddItem(Ref<Node>& itemTemplate) {
    Node& node = itemTemplate->Clone(itemTemplate->Parent());
    node.SetActive(true);
    auto& item = node.Require<Item>();
    item.Removed.Add(this, [this] { CheckEmpty(); });
    return item;
}

void NewsMessagesUI::Rebuild() {
    Node& list = *_askedTemplate->Parent();
    for (Node* child : list.Children()) {
        if (child != &*_askedTemplate && child != &*_sentTemplate && child != &*_clanTemplate) child->Destroy();
    }

    if (HasClanLives(_gameSession->PlayerProgress()))
        AddItem<NewsClanSentYouGiftLivesItem>(_clanTemplate).Initialize(*_gameSession);

    if (_gifts && _gameSession->Managers.Get<IFacebookManager>().IsFacebookFeatureEnabled()) {
        auto asks = _gifts->GetFriendsRequestedGift();
        auto received = _gifts->GetAcceptGiftFriends();
        const bool anyLives = !asks.empty() || !received.empty();
        if (!asks.empty())
            AddItem<NewsFriendAskedGiftItem>(_askedTemplate).Initialize(*_gameSession, *_gifts, std::move(asks));
        if (!received.empty())
            AddItem<NewsFriendSentYouGiftItem>(_sentTemplate).Initialize(*_gameSession, *_gifts, std::move(received));
        if (anyLives) _gameSession->CommandProcessor().TryExecute(InboxLivesSeenCommand());
    }

    if (_messages) _messages->AddMessageItems(list, *_flightHolder);
}

Node* NewsMessagesUI::GetMessageItemById(const std::string& messageId) const {
    for (Node* child : _askedTemplate->Parent()->Children()) {
        if (child->IsActiveSelf() && child->Name() == messageId) return child;
    }
    return nullptr;
}

void NewsMessagesUI::ScrollToMessage(const std::string& messageId) {
    Node* item = GetMessageItemById(messageId);
    if (!item || !_messages) return;
    Node& list = *_askedTemplate->Parent();
    _scroll->StopMovement();
    // Measured in the view's own units, which the offset is given in: the panel is scaled to the screen.
    const Affine toView = _scroll->GetNode().LocalToWorld().Inverse();
    const float top = toView(list.WorldRect()).max.y - toView(item->WorldRect()).max.y - 20;
    _scroll->SetOffset(std::clamp(top, 0.0f, _scroll->MaxOffset()));
    _messages->OnScrolledTo(*item);
}

void NewsMessagesUI::CheckEmpty() {
    for (Node* child : _askedTemplate->Parent()->Children()) {
        if (child->IsActiveSelf()) return;
    }
    _newsPanel->SetActive(false);
    _noNewsPanel->SetActive(true);
}

}  // namespace Kavro
