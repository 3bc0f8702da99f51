/*
 * Picks the mark on the tab button from events and session state, and fills the panel's list with
 * lives rows and news messages. When there is something to show, opening the panel clears the old
 * rows, adds the lives rows, measures the messages and puts one spacer in place of them all.
 * Updates then swap the parts of spacers near the view for real items, leaving smaller spacers on
 * either side. Message ids, size keys and pending runs share the same indices, so they must be
 * reset together.
 */
#include "town/news/NewsMessagesUI.h"

#include <algorithm>
#include <utility>

#include "platform/controls/Layout.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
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
    // The tab listens from its first initialization for as long as it lives; the panel initializes it at every opening.
    if (!std::exchange(_gameSession, &gameSession)) Subscribe();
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
    // The offer is looked up by id among the active ones, so an event that comes before the first
    // initialization or finds no active offer changes nothing.
    const auto state = _gameSession ? _gameSession->PlayerProgress().OffersState.FindActiveOffer(e.OfferId) : nullptr;
    if (state && state->Manifest.Type() == "news_message") UpdateAlerts();
}

void NewsTab::UpdateAlerts() {
    if (!_gameSession) return;
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const auto* gifts = _gameSession->Managers.TryGet<GiftsManager>();
    const auto* messages = _gameSession->Managers.TryGet<INewsMessages>();

    // The marks exclude one another: unseen messages win over rewards, and rewards over lives.
    // With unseen messages and rewards at once only the news mark shows.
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
    // The templates sit in the same list as the rows cloned from them. CheckEmpty and
    // GetMessageItemById go by active children, so the templates must stay inactive.
    for (Ref<Node>* hidden : {&_askedTemplate, &_sentTemplate, &_clanTemplate, &_noNewsPanel, &_newsPanel})
        (*hidden)->SetActive(false);
    _noNewsText->SetTextId(TextId::SettingsNoNewText);
}

void NewsMessagesUI::ShowList() {
    _isShown = true;
    Show();
    // The scroll goes back to the top before the rebuild, because the view's place over the list
    // decides which messages get items.
    _scroll->StopMovement();
    _scroll->SetOffset(0);

    const bool hasSomething = (_messages && _messages->HasMessagesToShow()) || (_gifts && _gifts->HasReceivedGifts()) ||
                              HasClanLives(_gameSession->PlayerProgress());
    _newsPanel->SetActive(hasSomething);
    _noNewsPanel->SetActive(!hasSomething);
    if (hasSomething) Rebuild();
}

void NewsMessagesUI::Hide() {
    // The flag makes a repeated call do nothing, so the base class hides once for each showing.
    if (!std::exchange(_isShown, false)) return;
    SettingsTabContent::Hide();
}

template <class Item>
Item& NewsMessagesUI::AddItem(Ref<Node>& itemTemplate) {
    Node& node = itemTemplate->Clone(itemTemplate->Parent());
    node.SetActive(true);
    auto& item = node.Require<Item>();
    // When a row goes, this lets the panel switch to its no-news state if nothing else is left.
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
        // Noted before the vectors are moved into their rows, since afterwards they can't tell
        // whether they had entries. The seen command runs only if a friend row was added.
        const bool anyLives = !asks.empty() || !received.empty();
        if (!asks.empty())
            AddItem<NewsFriendAskedGiftItem>(_askedTemplate).Initialize(*_gameSession, *_gifts, std::move(asks));
        if (!received.empty())
            AddItem<NewsFriendSentYouGiftItem>(_sentTemplate).Initialize(*_gameSession, *_gifts, std::move(received));
        if (anyLives) _gameSession->CommandProcessor().TryExecute(InboxLivesSeenCommand());
    }

    if (_messages) AddMessages(list);
}

void NewsMessagesUI::AddMessages(Node& list) {
    _messageIds = _messages->MessagesToShow();
    _sizeKeys.clear();
    _itemHeights.clear();
    _pending.clear();
    _itemsMade = 0;
    if (_messageIds.empty()) return;

    // Measured as the column measures its items: across its width within the padding, with its slack.
    const auto* layout = list.Get<Layout>();
    _gap = layout ? layout->Gap().y : 0;
    const float width = list.Size().x - (layout ? layout->Padding().Total().x : 0) + 0.01f;
    for (const std::string& id : _messageIds) {
        std::string key = _messages->ItemSizeKey(id);
        // One item per distinct size key is built, measured and thrown away; messages with the
        // same key reuse its height. With 40 messages and 3 keys, 3 items are made here, and they
        // count in _itemsMade.
        if (!_itemHeights.contains(key)) {
            Node& item = _messages->AddMessageItem(list, *_flightHolder, id);
            ++_itemsMade;
            const Vec2 margin = item.Margin().Total();
            _itemHeights[key] = item.Measure(width - margin.x).y + margin.y;
            item.SetActive(false);
            item.Destroy();
        }
        _sizeKeys.push_back(std::move(key));
    }
    const int end = list.ChildCount();
    // All messages start as a single run behind one spacer at the end of the list; the next call
    // gives items to those near the view.
    _pending.push_back({0, _messageIds.size(), MakeSpacer(list, 0, _messageIds.size(), end)});
    MakeItemsNearView();
}

float NewsMessagesUI::PendingHeight(size_t first, size_t last) const {
    float height = 0;
    // Three items of 100, 120 and 100 with a gap of 10 give 340. The run must not be empty,
    // because last - first - 1 is unsigned and would wrap.
    for (size_t i = first; i < last; ++i) height += _itemHeights.at(_sizeKeys[i]);
    return height + _gap * static_cast<float>(last - first - 1);
}

Node& NewsMessagesUI::MakeSpacer(Node& list, size_t first, size_t last, int siblingIndex) {
    Node& spacer = Node::Create("pendingNews", &list);
    spacer.SetHeight(PendingHeight(first, last));
    spacer.SetSiblingIndex(siblingIndex);
    return spacer;
}

Node& NewsMessagesUI::MakeItems(size_t run, size_t first, size_t last) {
    // The range must be non-empty and lie inside the run, as the first item is dereferenced at the
    // end. Run [0, 10) asked for 4 to 6 becomes two items between the runs [0, 4) and [6, 10), and
    // the total height stays the same if the items are as high as measured.
    const Pending was = _pending[run];
    Node& list = *_askedTemplate->Parent();
    int at = was.spacer->SiblingIndex();
    was.spacer->SetActive(false);
    was.spacer->Destroy();

    std::vector<Pending> left;
    if (was.first < first) left.push_back({was.first, first, MakeSpacer(list, was.first, first, at++)});
    Node* firstItem = nullptr;
    for (size_t i = first; i < last; ++i) {
        Node& item = _messages->AddMessageItem(list, *_flightHolder, _messageIds[i]);
        item.SetSiblingIndex(at++);
        ++_itemsMade;
        if (!firstItem) firstItem = &item;
    }
    if (last < was.last) left.push_back({last, was.last, MakeSpacer(list, last, was.last, at++)});
    _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(run));
    _pending.insert(_pending.begin() + static_cast<std::ptrdiff_t>(run), left.begin(), left.end());
    return *firstItem;
}

// Items are made as far beyond the view as the screen reaches, and a view's height at least: a message counts as seen
// once the middle of its item is anywhere on the screen.
void NewsMessagesUI::MakeItemsNearView() {
    if (_pending.empty()) return;
    const Node& view = _scroll->GetNode();
    // Everything is compared in the list's own coordinates, where y grows upwards and max.y is the
    // upper edge.
    const Affine toList = _askedTemplate->Parent()->LocalToWorld().Inverse();
    const Rect shown = toList(view.WorldRect());
    const Rect onScreen = ScreenRect(view);
    // List units per screen pixel; the floor of one pixel keeps the division valid for a view
    // without height. If the view is 800 units or 400 pixels high, with 500 pixels above it and
    // 100 below, items reach 1000 units up and 800 down.
    const float perPixel = shown.Height() / std::max(onScreen.Height(), 1.0f);
    const float top = shown.max.y + std::max(shown.Height(), (Screen::Size().y - onScreen.max.y) * perPixel);
    const float bottom = shown.min.y - std::max(shown.Height(), onScreen.min.y * perPixel);

    struct Wanted {
        size_t run, first, last;
    };
    // Ranges are collected first, because MakeItems rewrites _pending and would upset the loop
    // over it.
    std::vector<Wanted> wanted;
    for (size_t run = 0; run < _pending.size(); ++run) {
        const Pending& pending = _pending[run];
        const Rect rect = toList(pending.spacer->WorldRect());
        if (rect.min.y > top || rect.max.y < bottom) continue;
        // Starts as an empty range that the first near message opens. y walks down from the
        // spacer's top edge by the measured heights, so messages are tested without having nodes.
        size_t first = pending.last, last = pending.first;
        float y = rect.max.y;
        for (size_t i = pending.first; i < pending.last && y >= bottom; ++i) {
            const float height = _itemHeights.at(_sizeKeys[i]);
            if (y - height <= top) {
                first = std::min(first, i);
                last = i + 1;
            }
            y -= height + _gap;
        }
        if (first < last) wanted.push_back({run, first, last});
    }
    // From the end, so that the runs before keep their places in the list.
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) MakeItems(it->run, it->first, it->last);
}

void NewsMessagesUI::Update() {
    if (_isShown && !_pending.empty()) MakeItemsNearView();
}

Node* NewsMessagesUI::GetMessageItemById(const std::string& messageId) const {
    for (Node* child : _askedTemplate->Parent()->Children()) {
        // A message still behind a spacer has no node of its own, so it gives null here.
        if (child->IsActiveSelf() && child->Name() == messageId) return child;
    }
    return nullptr;
}

void NewsMessagesUI::ScrollToMessage(const std::string& messageId) {
    if (!_messages) return;
    const auto index = static_cast<size_t>(std::ranges::find(_messageIds, messageId) - _messageIds.begin());
    // An unknown id gives an index equal to the number of messages, which no run contains. A
    // pending message gets just its own item here; its neighbours follow once the view has moved.
    for (size_t run = 0; run < _pending.size(); ++run) {
        if (_pending[run].first <= index && index < _pending[run].last) {
            MakeItems(run, index, index + 1);
            break;
        }
    }
    Node* item = GetMessageItemById(messageId);
    if (!item) return;
    Node& list = *_askedTemplate->Parent();
    _scroll->StopMovement();
    // Measured in the view's own units, which the offset is given in: the panel is scaled to the screen.
    const Affine toView = _scroll->GetNode().LocalToWorld().Inverse();
    // Leaves 20 units above the item: one that starts 500 units down the list gives offset 480.
    // The clamp holds items near either end within the scroll's range.
    const float top = toView(list.WorldRect()).max.y - toView(item->WorldRect()).max.y - 20;
    _scroll->SetOffset(std::clamp(top, 0.0f, _scroll->MaxOffset()));
    // Fills the surroundings of the new position without waiting for an update. Only spacers are
    // replaced, so item is still valid for the call after it.
    MakeItemsNearView();
    _messages->OnScrolledTo(*item);
}

void NewsMessagesUI::CheckEmpty() {
    // A removed row that is still an active child at this moment counts, and keeps the news panel
    // open.
    for (Node* child : _askedTemplate->Parent()->Children()) {
        if (child->IsActiveSelf()) return;
    }
    _newsPanel->SetActive(false);
    _noNewsPanel->SetActive(true);
}

}  // namespace Kavro
