/*
 * Shows a race's standings in a window with a global tab and a friends tab. The window hands each
 * tab its rows, and the tab clones a prefab for each one. The player's row is special: its clone
 * is left as an empty placeholder in the list, and a separate renderer is laid over it and moved
 * in LateUpdate. Without a Facebook login the friends tab offers a connect panel instead, and
 * connecting runs through an internet probe, the login, a board refresh and a rebuild of that tab.
 * Initialize must come first on each part, since it stores the session that later calls use.
 */
#include "tournaments/train/TROLeaderboard.h"

#include <algorithm>

#include "core/events/CoreEvents.h"
#include "core/network/NetUtils.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "progress/player/ProfileSettingsHelper.h"
#include "server/client/GameServer.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "social/profile/AvatarLoader.h"
#include "tournaments/TOWindowParts.h"
#include "tournaments/train/TROManager.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(TROLeaderBoardRenderer);
KAVRO_COMPONENT(TROOwnLeaderboardRenderer);
KAVRO_COMPONENT(TROLeaderboardTab);
KAVRO_COMPONENT(TROLeaderboardFriendsTab);
KAVRO_COMPONENT(TROLeaderboardUI);

namespace {

// Folds two cases into one null: no account manager, and a manager that is not logged in. Code
// that starts a login therefore fetches the manager directly instead of calling this.
const IFacebookManager* Account(GameSession& session) {
    const auto* account = session.Managers.TryGet<IFacebookManager>();
    return account && account->IsAuthenticated() ? account : nullptr;
}

}  // namespace

void TROLeaderBoardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<LeaderBoardItemData> data, int place,
                                        int score) {
    // The data and the session are stored before the name and avatar are set, because the avatar
    // code reads the session. From here on the row is read through _itemData, as the parameter has
    // been moved from.
    _itemData = std::move(data);
    _gameSession = &gameSession;
    InitNameAndAvatar(*_itemData);
    SetPlace(place);
    SetScore(score);
}

// A photo address takes precedence; the local avatar is used when there is none.
void TROLeaderBoardRenderer::InitNameAndAvatar(const LeaderBoardItemData& data) {
    if (!data.PhotoURL.empty()) {
        _avatar->GetNode().SetActive(true);
        _avatar->LoadAvatarPicture(data.InternalId, data.PhotoURL, true);
    } else {
        SetLocalAvatar(data.AvatarId());
    }
    UserNameText->InitializeConstant(data.Name);
}

// Leaves the pictures as they are when the id is "-1", there is no session or no sprite is found.
// The loaded picture is hidden only once a replacement has been set.
void TROLeaderBoardRenderer::SetLocalAvatar(const std::string& avatarId) {
    if (avatarId == "-1" || !_gameSession) return;
    Sprite sprite;
    if (!AvatarsHelper::TryGetAvatarSprite(_gameSession->GameData, avatarId, sprite)) return;
    _defaultAvatarBack->SetSprite(sprite);
    _avatar->GetNode().SetActive(false);
}

// Child i of the icons stands for place i + 1. With three icons, place 2 lights the second and
// hides the number, while place 5 lights none and shows "5". There may be fewer borders than
// icons, or none.
void TROLeaderBoardRenderer::SetPlace(int place) {
    _place = place;
    bool shown = false;
    const auto icons = TopPositionIcons->Children();
    const auto borders = AvatarBorders ? AvatarBorders->Children() : std::vector<Node*>{};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const bool mine = place == static_cast<int>(i) + 1;
        icons[i]->SetActive(mine);
        if (i < borders.size()) borders[i]->SetActive(mine);
        shown = shown || mine;
    }
    PositionText->GetNode().SetActive(!shown);
    if (!shown) PositionText->InitializeConstant(std::to_string(place));
}

void TROLeaderBoardRenderer::SetScore(int score) {
    _score = score;
    ScoreText->InitializeConstant(std::to_string(score));
}

void TROLeaderBoardRenderer::HideContent() {
    _wrapper->SetActive(false);
}

void TROOwnLeaderboardRenderer::Initialize(GameSession& gameSession, std::shared_ptr<LeaderBoardItemData> data,
                                           int place, int score) {
    TROLeaderBoardRenderer::Initialize(gameSession, std::move(data), place, score);
    if (_fbConnectButton) _fbConnectButton->SetCallback(this, [this] { OnFBClickHandler(); });
}

// The player's own profile outranks the board's entry, which fills in whatever the profile lacks.
// Reads _gameSession unchecked, so it must already be set.
void TROOwnLeaderboardRenderer::InitNameAndAvatar(const LeaderBoardItemData& data) {
    const ProfileState& profile = _gameSession->PlayerProgress().ProfileState;
    if (profile.GetUseFBProfilePicture()) {
        _avatar->GetNode().SetActive(true);
        _avatar->LoadAvatarPicture(data.InternalId, profile.GetAvatar().value_or(data.PhotoURL), false);
    } else {
        SetLocalAvatar(profile.IsEmpty() ? data.AvatarId() : profile.GetAvatar().value_or(data.AvatarId()));
    }
    SetUserName(profile.IsEmpty() ? data.Name : profile.GetNickname().value_or(data.Name));
    UpdateFacebookButton();
}

// The login state may have changed while the row was disabled, so the button is brought up to date
// here.
void TROOwnLeaderboardRenderer::OnEnable() {
    Subscribe();
    UpdateFacebookButton();
}

void TROOwnLeaderboardRenderer::OnDisable() {
    Unsubscribe();
    _avatarListener = Owner();
}

void TROOwnLeaderboardRenderer::UpdateFacebookButton() {
    // OnEnable can come before Initialize has set the session, so both pointers are checked.
    if (_animator && _gameSession) _animator->SetBool("show_facebook", !Account(*_gameSession));
}

void TROOwnLeaderboardRenderer::OnFBClickHandler() {
    if (OnFBClickEvent) OnFBClickEvent();
}

void TROOwnLeaderboardRenderer::SetAvatar(const std::string& url) {
    // Renewing the owner first keeps repeated calls from piling up handlers. The handler is added
    // before the load starts, so that a picture which is ready at once is not missed.
    _avatarListener = Owner();
    AvatarLoader::OnImageLoadedEvent().Add(&_avatarListener,
                                           [this](const std::string& uid) { AvatarLoadedHandler(uid); });
    _avatar->LoadAvatarPicture(_itemData ? _itemData->InternalId : "", url, false);
}

// Serves a single event: it renews the owner, then shows the picture that SetLocalAvatar may have
// hidden.
void TROOwnLeaderboardRenderer::AvatarLoadedHandler(const std::string& /*uid*/) {
    _avatarListener = Owner();
    _avatar->GetNode().SetActive(true);
}

void TROOwnLeaderboardRenderer::SetUserName(const std::string& userName) {
    UserNameText->InitializeConstant(userName);
}

void TROOwnLeaderboardRenderer::OnEvent(const TOLeaderWinAnimationEvent&) {
    if (_animator) _animator->SetBool("initialized", true);
}

// Places the row once; following the list afterwards is the work of TROLeaderboardTab::LateUpdate.
// A null source clears the constraint and leaves the position alone.
void TROOwnLeaderboardRenderer::Attach(Node* source) {
    Constraint = Handle<Node>(source);
    if (source) GetNode().SetWorldPosition(source->WorldPosition());
}

void TROLeaderboardTab::Initialize(GameSession& gameSession, const std::string& offerId, const LeaderBoardRows& main,
                                   const LeaderBoardRows* detached) {
    _gameSession = &gameSession;
    _offerId = offerId;
    // The prefab, the delimiter and the player's row start out hidden. Building the rows then
    // turns on what the data calls for.
    _leaderBoardItemPrefab->GetNode().SetActive(false);
    _dotsDelimiter->SetActive(false);
    _ownRenderer->GetNode().SetActive(false);
    _tabButton->SetCallback(this, [this] {
        if (OnTabClicked) OnTabClicked(*this);
    });
    // A login from the player's own row refreshes just that row's name, avatar and button. The
    // list is not rebuilt.
    _ownRenderer->OnFBClickEvent = [this] {
        auto* account = _gameSession->Managers.TryGet<IFacebookManager>();
        if (!account) return;
        account->LoginAndLoadUserData(true, Callback<bool>(this, [this](bool success) {
                                          if (success) UpdateOwnItemFromFB();
                                      }));
    };
    GetNode().SetActive(true);
    InitLeaderboard(main, detached);
}

void TROLeaderboardTab::InitLeaderboard(const LeaderBoardRows& main, const LeaderBoardRows* detached) {
    if (_spinner) _spinner->SetActive(true);
    Node& content = _scroller->Content();
    // Clears the rows of an earlier build. The prefab and the delimiter are spared because they
    // are used again.
    for (Node* child : content.Children()) {
        if (child != &_leaderBoardItemPrefab->GetNode() && child != _dotsDelimiter.Get()) child->Destroy();
    }
    BuildRows(main);
    if (!detached || detached->empty()) return;
    // The delimiter marks a real gap in the places. If the main list ends at 10, a second list
    // from 11 follows on directly, while one from 57 gets the dots between them.
    if (!main.empty() && detached->front()->Place - main.back()->Place > 1) {
        _dotsDelimiter->SetActive(true);
        // Comes after the main rows and before the detached ones, since each new row is also put
        // last.
        _dotsDelimiter->SetAsLastSibling();
    }
    BuildRows(*detached);
}

void TROLeaderboardTab::BuildRows(const LeaderBoardRows& rows) {
    if (_spinner) _spinner->SetActive(false);
    Node& content = _scroller->Content();
    for (const auto& row : rows) {
        Node& copy = _leaderBoardItemPrefab->GetNode().Clone(&content);
        copy.SetAsLastSibling();
        copy.SetActive(true);
        auto& renderer = copy.Require<TROLeaderBoardRenderer>();
        renderer.Initialize(*_gameSession, row, row->Place, row->Score);
        if (!row->IsPlayer) continue;
        // The clone keeps its space in the list while its content is hidden, which gives the
        // player's own renderer a place to follow. If several rows were marked as the player's,
        // the last one built would be followed.
        renderer.HideContent();
        _ownRendererTarget = Handle<Node>(&copy);
        _ownRenderer->Initialize(*_gameSession, row, row->Place, row->Score);
        _ownRenderer->Attach(&copy);
        // The renderer subscribes in OnEnable, so it is activated before the event that sets its
        // animator's "initialized" flag is published.
        _ownRenderer->GetNode().SetActive(true);
        GlobalEventManager::Publish(TOLeaderWinAnimationEvent{_offerId});
    }
}

// Does nothing until a player's row has been built and its renderer is active.
void TROLeaderboardTab::LateUpdate() {
    Node* target = _ownRendererTarget.Get();
    if (!target || !_ownRenderer->GetNode().IsActiveSelf()) return;
    // The player's row keeps to its place in the list. When the list takes that place away, it rests on the list's
    // edge on that side, inside the list, so that the player always sees it.
    const Rect view = _scroller->GetNode().WorldRect(), row = target->WorldRect();
    Node& own = _ownRenderer->GetNode();
    Vec3 at = own.WorldPosition();
    // The edges are measured from the node's position, so the sums hold even if that is not the
    // middle of the row. With a view from 0 to 500 and an 80 high row centred at 540, the top is
    // at 580, so the row is placed at 500 - 40 = 460.
    const float centre = target->WorldPosition().y;
    if (row.max.y > view.max.y) {
        at.y = view.max.y - (row.max.y - centre);
    } else if (row.min.y < view.min.y) {
        at.y = view.min.y + (centre - row.min.y);
    } else {
        at.y = centre;
    }
    own.SetWorldPosition(Vec3(target->WorldPosition().x, at.y, at.z));
}

// A login can be in place without user data, so both are checked before the row is changed.
void TROLeaderboardTab::UpdateOwnItemFromFB() {
    const IFacebookManager* account = Account(*_gameSession);
    if (!account || !account->User()) return;
    _ownRenderer->SetUserName(account->User()->FirstName());
    _ownRenderer->SetAvatar(account->User()->GetAvatarUri());
    _ownRenderer->UpdateFacebookButton();
}

// Aims to leave two rows visible above the wanted one. With 20 rows of 100 in a view of 600, row 5
// starts at 500 and gives 300. Row 2 is too near the top and gives 0. Row 18 starts at 1800,
// within the last two rows, and gives the end of the list, 2000 - 600 = 1400. A list shorter than
// the view gives 0 there.
float TROLeaderboardTab::ScrollOffsetForRow(int index, int count, float rowHeight, float viewHeight) {
    if (count <= 0) return 0;
    const float total = rowHeight * static_cast<float>(count);
    const float at = total * static_cast<float>(index) / static_cast<float>(count);
    if (at > 2 * rowHeight && at < total - 2 * rowHeight) return at - 2 * rowHeight;
    if (at <= 2 * rowHeight) return 0;
    return total >= viewHeight ? total - viewHeight : 0;
}

// The row is found by address among the direct children of the content; any other node leaves the
// list where it is.
void TROLeaderboardTab::Scroll(const Node& row) {
    const Node& content = _scroller->Content();
    const auto children = content.Children();
    const auto found = std::ranges::find(children, &row);
    if (found == children.end()) return;
    _scroller->SetOffset(ScrollOffsetForRow(static_cast<int>(found - children.begin()),
                                            static_cast<int>(children.size()), row.Size().y,
                                            _scroller->GetNode().Size().y));
    // Ends movement left over from an earlier drag, which could carry the list away from the row.
    _scroller->StopMovement();
}

// Switches the background image that catches the pointer, not the scroller itself. Without a
// separate background the scroller's own image is used, and without either nothing happens.
void TROLeaderboardTab::EnableScroll(bool enabled) {
    Image* back = _scrollerBack ? _scrollerBack.Get() : _scroller->GetNode().Get<Image>();
    if (back) back->SetHitTarget(enabled);
}

// Tabs are switched by transparency and input, not by deactivating their nodes, so a hidden tab
// keeps its rows. The list position is not kept: it is reset at each showing.
void TROLeaderboardTab::ShowTab() {
    GetNode().SetAlpha(1);
    GetNode().SetInteractable(true);
    GetNode().SetBlocksInput(true);
    _scroller->SetNormalizedPosition(1);
}

// The hidden tab lies over the one in view: the pointer passes through it to the list that the player sees.
void TROLeaderboardTab::HideTab() {
    GetNode().SetAlpha(0);
    GetNode().SetInteractable(false);
    GetNode().SetBlocksInput(false);
}

// Without a login the rows passed in are not used. After connecting, TROLeaderboardUI calls this
// again with a fresh board, and the login then leads to the list.
void TROLeaderboardFriendsTab::InitLeaderboard(const LeaderBoardRows& main, const LeaderBoardRows* detached) {
    if (Account(*_gameSession)) {
        _connectContainer->SetActive(false);
        _scroller->GetNode().SetActive(true);
        TROLeaderboardTab::InitLeaderboard(main, detached);
        return;
    }
    _scroller->GetNode().SetActive(false);
    _connectContainer->SetActive(true);
    _connectText->SetTextId(TextId::FBOfferFacebook);
    _connectBtn->SetLocalizedText(TextId::FBConnectButtonText);
    _connectBtn->SetCallback(this, [this] {
        if (OnFBConnectClicked) OnFBConnectClicked();
    });
    if (_spinner) _spinner->SetActive(false);
}

void TROLeaderboardFriendsTab::ShowConnectPanel() {
    _connectContainer->SetActive(true);
    if (_spinner) _spinner->SetActive(false);
}

// The spinner takes the panel's place while connecting. It goes off again when rows are built or
// when ShowConnectPanel brings the panel back after a failure.
void TROLeaderboardFriendsTab::HideConnectPanel() {
    _connectContainer->SetActive(false);
    if (_spinner) _spinner->SetActive(true);
}

void TROLeaderboardUI::Initialize(const std::string& offerId, std::shared_ptr<LeaderBoardData> data) {
    const auto* manager = Session().Managers.TryGet<TROManager>();
    // The model may be missing. The standings are still shown then, but the title is left alone
    // and a later login cannot refresh the board.
    _troModel = manager ? manager->GetModel(offerId) : nullptr;
    if (_title && _troModel) _title->SetTextId(TextId::GetTOLeaderboardTitle(_troModel->BundleId()));
    SetCloseAction([this] { TweenOutAndClose(); });

    const LeaderBoardRows none;
    // The tabs read these lists during the call and keep no reference to them, so the temporary
    // lists may end with it.
    _tabGlobal->Initialize(Session(), offerId, data->Leaderboard.value_or(none),
                           data->SecondLeaderboard.empty() ? nullptr : &data->SecondLeaderboard);
    _tabFriends->Initialize(Session(), offerId, data->FBAppFriends.value_or(none), nullptr);
    _tabGlobal->OnTabClicked = [this](TROLeaderboardTab& tab) { SwitchTab(tab); };
    _tabFriends->OnTabClicked = [this](TROLeaderboardTab& tab) { SwitchTab(tab); };
    _tabFriends->OnFBConnectClicked = [this] { Connect(); };
    _tabGlobal->ShowTab();
    _tabFriends->HideTab();
    // Must name the tab hidden just above, because SwitchTab relies on it to know which one to
    // bring back.
    _hiddenTab = _tabFriends.Get();
    TweenIn();
}

// Acts on a press from the tab in view: that tab is hidden and the other one shown. A press from
// the hidden tab, or one before Initialize, changes nothing.
void TROLeaderboardUI::SwitchTab(TROLeaderboardTab& pressed) {
    if (!_hiddenTab || &pressed == _hiddenTab) return;
    _hiddenTab->ShowTab();
    pressed.HideTab();
    _hiddenTab = &pressed;
}

void TROLeaderboardUI::Connect() {
    _tabFriends->HideConnectPanel();
    // A network that the device reports can still lead nowhere: the probe asks the web itself.
    NetUtils::CheckInternetAvailable(
        this, [this](bool online) { OnConnectionChecked(online); }, GameServer::Config().GetReachabilityProbeUri());
}

void TROLeaderboardUI::OnConnectionChecked(bool online) {
    auto* account = Session().Managers.TryGet<IFacebookManager>();
    // A missing account manager is treated like a missing connection: the panel comes back, so
    // that the player can try again.
    if (!account || !online) {
        _tabFriends->ShowConnectPanel();
        GlobalEventManager::Publish(NoInternetEvent{});
        return;
    }
    // Keeps the player from pressing anything during the login. The callback lifts the block
    // first, before it looks at the result, so a failed login does not leave the window locked.
    SetInteractable(false);
    account->LoginAndLoadUserData(true, Callback<bool>(this, [this](bool success) {
                                      SetInteractable(true);
                                      if (!success || !_troModel) return _tabFriends->ShowConnectPanel();
                                      _troModel->UpdateLeaderBoard([this] {
                                          const auto& board = _troModel->LeaderBoard();
                                          if (!board) return;
                                          // Calls InitLeaderboard and not Initialize, so the
                                          // callbacks set earlier stay in place. The global tab
                                          // needs no new rows, just the player's name and avatar.
                                          _tabFriends->InitLeaderboard(board->FBAppFriends.value_or(LeaderBoardRows{}),
                                                                       nullptr);
                                          _tabGlobal->UpdateOwnItemFromFB();
                                      });
                                  }));
}

}  // namespace Kavro
