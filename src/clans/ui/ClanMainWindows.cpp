/*
 * Runs the main clan windows, one for a player without a clan and one for a member, with their
 * headers, and an intro popup. Each window owns a vertical and a horizontal header, keeps both in
 * the same state, and shows the one that suits the screen's shape. A press in a header only raises
 * an event; the window handles it and then sets the tab or filter on both headers and on its
 * panels. Game events reach the window through OnEvent, which refreshes the panels concerned or
 * passes a request to ClansManager.
 */
#include "clans/ui/ClanMainWindows.h"

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanChatPanel.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanEditForms.h"
#include "clans/ui/ClanJoin.h"
#include "clans/ui/ClanListPanels.h"
#include "clans/ui/ClanUiText.h"
#include "core/device/DeviceHelper.h"
#include "core/events/CoreEvents.h"
#include "core/utils/Strings.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanNotJoinedMainHeaderPanel);
KAVRO_COMPONENT(ClanJoinedMainHeaderPanel);
KAVRO_COMPONENT(ClanNotJoinedMainUI);
KAVRO_COMPONENT(ClanJoinedMainUI);
KAVRO_COMPONENT(ClanInfoUI);

namespace {

// Below this width over height the header for tall screens is shown.
constexpr float WideHeaderAspect = 1.4f;
// One millisecond short of 15 minutes. As the comparison includes the limit, activity 899,999 ms
// ago still counts and 900,000 ms ago doesn't.
constexpr std::int64_t ActiveWithinMs = 899'999;

}  // namespace

// The handlers only report the press, as tab 0 to 2 or as filter 0 for world and 1 for local. The
// header doesn't switch itself: the window calls back into both headers, so the hidden one stays
// in step.
void ClanMainHeaderPanel::InitializeHeader() {
    _closeButton->SetCallback(this, [this] { Closed(); });
    // This button may be missing from a layout, so it is tested before use.
    if (_closeHorizontalButton) _closeHorizontalButton->SetCallback(this, [this] { Closed(); });
    _button0->SetCallback(this, [this] { TabChanged(0); });
    _button1->SetCallback(this, [this] { TabChanged(1); });
    _button2->SetCallback(this, [this] { TabChanged(2); });
    _worldRatingsButton->SetLocalizedText(TextId::ClanRatingWorld);
    _localRatingsButton->SetLocalizedText(TextId::ClanRatingLocal);
    _worldRatingsButton->SetCallback(this, [this] { RatingsFilterChanged(0); });
    _localRatingsButton->SetCallback(this, [this] { RatingsFilterChanged(1); });
}

// Expects 0 to 2; any other value would turn all three marks off. Both windows check the range
// before they call this.
void ClanMainHeaderPanel::SelectTab(int tab) {
    _tab0->SetActive(tab == 0);
    _tab1->SetActive(tab == 1);
    _tab2->SetActive(tab == 2);
    // The rating filter belongs to the ratings tab.
    _worldRatingsButton->SetShown(tab == 2);
    _localRatingsButton->SetShown(tab == 2);
}

void ClanMainHeaderPanel::WorldRatings() {
    // The button of the rating on show is disabled, which leaves only the other one to press.
    _worldRatingsButton->SetButtonEnabled(false);
    _localRatingsButton->SetButtonEnabled(true);
}

void ClanMainHeaderPanel::LocalRatings() {
    _worldRatingsButton->SetButtonEnabled(true);
    _localRatingsButton->SetButtonEnabled(false);
}

void ClanMainHeaderPanel::HandleOrientation() {
    // The two close buttons are swapped only when the layout has both, so a header with one
    // doesn't lose it.
    if (!_closeVertical || !_closeHorizontal) return;
    const bool landscape = DeviceHelper::Orientation() == MobileOrientation::Landscape;
    _closeVertical->SetActive(!landscape);
    _closeHorizontal->SetActive(landscape);
}

void ClanNotJoinedMainHeaderPanel::LoadingLockerChanged(bool isLoadingNow) {
    _loadingLocker->SetActive(isLoadingNow);
}

void ClanJoinedMainHeaderPanel::Initialize(GameSession& gameSession) {
    InitializeHeader();
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    // The session and manager must be set by now, since both refreshes read them.
    RefreshClanInfo();
    RefreshNotice();
}

void ClanJoinedMainHeaderPanel::RefreshClanInfo() {
    const auto clan = _gameSession->PlayerProgress().ClansState.ClanModel();
    // Without a clan there is nothing to show, so the header keeps its earlier texts.
    if (!clan) return;
    _clanName->SetText(ClanUiText::ShownName(clan->Name));
    ClanUiText::ShowLogo(*_clanLogoImage, clan->LogoId);
    _clanLogo->SetCallback(this, [this] { OnLogoClicked(); });

    // Read once, so that all members are measured against the same moment.
    const std::int64_t now = _clansManager->CurrentServerTimestamp();
    int active = 0;
    for (const std::string& id : clan->Members) {
        const auto member = _clansManager->Members.Get(id);
        // A member without a loaded model is not counted as active but is still part of the total.
        // Five ids with one not loaded and two recently active give 2 for {n} and 5 for {m}.
        if (member && now - member->LastActivity <= ActiveWithinMs) ++active;
    }
    _chatUsersText->Initialize(
        UILocalizedTextData(LocalizedTextData(TextId::ClanChatActiveUsersText),
                            {ReplaceTextDataConst("{n}", std::to_string(active)),
                             ReplaceTextDataConst("{m}", std::to_string(clan->Members.size()))}));
}

void ClanJoinedMainHeaderPanel::RefreshNotice() {
    _chatNotice->SetActive(_clansManager->ClanChatMessageNotice());
}

void ClanJoinedMainHeaderPanel::OnLogoClicked() {
    UiManager::GetOrCreateUi<ClanJoinedDetailsUI>(*_gameSession).Initialize();
}

void ClanBaseMainUI::OnCloseFromHeader() {
    // Set before the closing starts, so that it already holds for whatever runs as the window
    // closes.
    _closedByUser = true;
    TweenOutAndClose();
}

// Called for both headers, so a press takes the same path whichever one is on show.
void ClanBaseMainUI::WireHeader(ClanMainHeaderPanel& header) {
    header.Closed.Add(this, [this] { OnCloseFromHeader(); });
    header.TabChanged.Add(this, [this](int tab) { OnTabChanged(tab); });
    header.RatingsFilterChanged.Add(this, [this](int filter) { OnRatingsFilterChanged(filter); });
}

bool ClanBaseMainUI::LayOut(ClanMainHeaderPanel& vertical, ClanMainHeaderPanel& horizontal, Node& content) {
    const Vec2 size = Screen::Size();
    // A width of 1920 and a height of 1080 give 1.78 and the horizontal header; 1024 by 768 gives
    // 1.33 and the vertical one. A zero height counts as 1, which avoids the division and picks
    // the vertical header.
    const float aspect = size.y > 0 ? size.x / size.y : 1;
    const bool tallHeader = aspect < WideHeaderAspect;
    vertical.GetNode().SetActive(tallHeader);
    horizontal.GetNode().SetActive(!tallHeader);
    // The tabs' content starts below whichever header is shown.
    Insets margin = content.Margin();
    ClanMainHeaderPanel& shown = tallHeader ? vertical : horizontal;
    // A height set for the header wins over its current size. Only the top is changed, so the
    // content keeps its other margins.
    margin.top = shown.GetNode().GivenHeight().value_or(shown.GetNode().Size().y);
    content.SetMargin(margin);
    vertical.HandleOrientation();
    horizontal.HandleOrientation();
    return tallHeader;
}

// Also the way a join goes out: when the check passes and mayJoin is true, the request is sent.
// With mayJoin false a passed check does nothing, and a refused one shows its reason in both
// cases, if it has one.
void ClanBaseMainUI::ShowRefusal(const ClanJoinEvent& e, bool mayJoin) {
    if (!e.ClanModel) return;
    std::optional<UILocalizedTextData> reason;
    if (ClansHelper::CheckIfCanJoinClan(Session(), *e.ClanModel, reason)) {
        if (mayJoin) Session().Managers.Get<ClansManager>().JoinClan(e.ClanModel);
        return;
    }
    if (reason) ClanWindows::ShowMessage(Session(), *reason);
}

void ClanBaseMainUI::OnConnectionError(const ClanRequestErrorEvent& e) {
    // Other request errors are dropped here; only a lost connection is passed on for the rest of
    // the game to handle.
    if (e.IsConnectionError) GlobalEventManager::Publish(NoInternetEvent{});
}

void ClanNotJoinedMainUI::Initialize() {
    _clansManager = &Session().Managers.Get<ClansManager>();
    // Both headers are set up, not just the one on show, because a change of screen shape can swap
    // them at any time.
    for (ClanNotJoinedMainHeaderPanel* header : {verticalHeader.Get(), horizontalHeader.Get()}) {
        header->Initialize(Session());
        WireHeader(*header);
    }
    // Uses the same path as the header's close button, so _closedByUser is set this way too.
    SetCloseAction([this] { OnCloseFromHeader(); });
    _createPanel->Initialize(Session());
    _joinPanel->Initialize(Session());
    _ratingsPanel->Initialize(Session());
    // Comes after the panels' Initialize, so that a panel switched on here already has its
    // session. The window opens on the join tab.
    OnTabChanged(1);
    // The ratings tab is hidden at this point, so its panel only remembers the local rating and
    // fills the list when it is opened.
    OnRatingsFilterChanged(1);
    TweenIn();
    HandleOrientation();
    HandleLoadingLocker();
    if (_clansManager->KickedFromClanNotice()) {
        // Marked as seen before the message is shown, so the notice doesn't come up again the next
        // time the window opens.
        _clansManager->KickedFromClanNoticeSeen();
        ClanWindows::ShowMessage(Session(), UILocalizedTextData(TextId::ClanAlertYouKicked));
    }
}

void ClanNotJoinedMainUI::OnTabChanged(int tab) {
    // An unknown index is ignored and the current tab stays, where otherwise all three panels
    // would be switched off.
    if (tab < 0 || tab > 2) return;
    verticalHeader->SelectTab(tab);
    horizontalHeader->SelectTab(tab);
    _createPanel->GetNode().SetActive(tab == 0);
    _joinPanel->GetNode().SetActive(tab == 1);
    _ratingsPanel->GetNode().SetActive(tab == 2);
}

void ClanNotJoinedMainUI::OnRatingsFilterChanged(int filter) {
    // Any value but 0 means local. The headers and the panel change together, so the disabled
    // button matches the list.
    if (filter != 0) {
        verticalHeader->LocalRatings();
        horizontalHeader->LocalRatings();
        _ratingsPanel->LocalRatings();
    } else {
        verticalHeader->WorldRatings();
        horizontalHeader->WorldRatings();
        _ratingsPanel->WorldRatings();
    }
}

void ClanNotJoinedMainUI::HandleOrientation() {
    LayOut(*verticalHeader, *horizontalHeader, *_content);
    // Runs after LayOut, when the content already has the margin for the header on show.
    _createPanel->HandleOrientation();
}

void ClanNotJoinedMainUI::HandleLoadingLocker() {
    const bool locked = _clansManager->IsLoadingLocker();
    verticalHeader->LoadingLockerChanged(locked);
    horizontalHeader->LoadingLockerChanged(locked);
}

void ClanNotJoinedMainUI::OnEvent(const ClanJoinEvent& e) {
    // The player has no clan in this window, so a passed check may go on to send the request.
    ShowRefusal(e, true);
}

void ClanNotJoinedMainUI::OnEvent(const ClanJoinPendingEvent&) {
    // The rows work out their button state while they are built, so the list is rebuilt to show
    // the request as registered.
    _joinPanel->PopulateList();
    ClanWindows::ShowMessage(Session(), UILocalizedTextData(TextId::ClansJoinRequestSentAlert));
}

void ClanNotJoinedMainUI::OnEvent(const ClansListChangedEvent&) {
    _joinPanel->PopulateList();
}

void ClanNotJoinedMainUI::OnEvent(const ClanRequestStatusChangedEvent&) {
    _joinPanel->PopulateList();
}

void ClanNotJoinedMainUI::OnEvent(const ClanRatingReceivedEvent& e) {
    // A failed answer leaves the list as it is, and the panel itself ignores a rating that is not
    // on show.
    if (e.Success) _ratingsPanel->UpdateRatingState(e.Type);
}

void ClanJoinedMainUI::Initialize() {
    for (ClanJoinedMainHeaderPanel* header : {verticalHeader.Get(), horizontalHeader.Get()}) {
        header->Initialize(Session());
        WireHeader(*header);
    }
    SetCloseAction([this] { OnCloseFromHeader(); });
    _chatPanel->Initialize(Session());
    _clanPanel->Initialize(Session());
    _ratingsPanel->Initialize(Session());
    // Opens on the chat tab; as in the other window, the panels need their session before one of
    // them is switched on.
    OnTabChanged(0);
    OnRatingsFilterChanged(1);
    TweenIn();
    HandleOrientation();
}

// The same three header tabs as in the window without a clan, but here 0 is the chat, 1 the
// members and 2 the ratings.
void ClanJoinedMainUI::OnTabChanged(int tab) {
    if (tab < 0 || tab > 2) return;
    verticalHeader->SelectTab(tab);
    horizontalHeader->SelectTab(tab);
    _chatPanel->GetNode().SetActive(tab == 0);
    _clanPanel->GetNode().SetActive(tab == 1);
    _ratingsPanel->GetNode().SetActive(tab == 2);
}

void ClanJoinedMainUI::OnRatingsFilterChanged(int filter) {
    if (filter != 0) {
        verticalHeader->LocalRatings();
        horizontalHeader->LocalRatings();
        _ratingsPanel->LocalRatings();
    } else {
        verticalHeader->WorldRatings();
        horizontalHeader->WorldRatings();
        _ratingsPanel->WorldRatings();
    }
}

void ClanJoinedMainUI::HandleOrientation() {
    LayOut(*verticalHeader, *horizontalHeader, *_content);
    _chatPanel->HandleOrientation();
}

void ClanJoinedMainUI::OnEvent(const ClanLeaveEvent&) {
    // Only sends the request; the window is not closed here.
    Session().Managers.Get<ClansManager>().LeaveClan();
}

void ClanJoinedMainUI::OnEvent(const ClanUpdatedEvent&) {
    // The name, logo and active count stand in both headers, so both are refreshed along with the
    // member list.
    verticalHeader->RefreshClanInfo();
    horizontalHeader->RefreshClanInfo();
    _clanPanel->PopulateList();
}

void ClanJoinedMainUI::OnEvent(const ClanMembersUpdatedEvent&) {
    _clanPanel->PopulateList();
}

void ClanJoinedMainUI::OnEvent(const ClanRatingReceivedEvent& e) {
    if (e.Success) _ratingsPanel->UpdateRatingState(e.Type);
}

void ClanJoinedMainUI::OnEvent(const ClanChatUpdatedEvent&) {
    _chatPanel->PopulateList();
}

void ClanJoinedMainUI::OnEvent(const ClanChatMessageNoticeEvent&) {
    // The mark for new messages is kept in three places, and all are updated together so that they
    // don't disagree.
    verticalHeader->RefreshNotice();
    horizontalHeader->RefreshNotice();
    _chatPanel->RefreshNotice();
}

// One popup with two states: a player who has clans unlocked is greeted by name and can go on,
// while others read how many levels they still need and find the button disabled.
void ClanInfoUI::Initialize() {
    CloseOnDismiss();
    _title->SetTextId(TextId::ClansIntroTitle);
    _description1->SetTextId(TextId::ClansIntroDescription1);
    _description2->SetTextId(TextId::ClansIntroDescription2);
    _description3->SetTextId(TextId::ClansIntroDescription3);
    const auto& manager = Session().Managers.Get<ClansManager>();
    const bool unlocked = manager.IsClansUnlocked();
    if (unlocked) {
        const std::string name = ClanUiText::Shown(manager.PlayerName());
        _description->Initialize(UILocalizedTextData(LocalizedTextData(TextId::ClansTutorialIcon),
                                                     {ReplaceTextDataConst("/player_name", name)}));
    } else {
        // With a requirement of 10 and a level of 7 the text says 3. The lower bound of 0 keeps a
        // negative number out of it if the level is already reached while clans are still locked.
        _description->Initialize(UILocalizedTextData::CreateConstReplace1SimpleIdText(
            TextId::ClansIntroRequirement, "{0}",
            std::to_string(std::max(0, manager.ClansUnlockLevelRequirement() - manager.ClansUserLevel()))));
    }
    _play->SetLocalizedText(TextId::ClansIntroPlay);
    _play->SetButtonEnabled(unlocked);
    // Follows the same flag as the button, so a disabled button doesn't glow.
    _playGlow->SetActive(unlocked);
    _play->SetCallback(this, [this] { OnPlayClicked(); });
    TweenIn();
}

}  // namespace Kavro
