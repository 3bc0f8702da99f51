// The two full-screen tabbed clan windows: one for a player without a clan (create, join, ratings) and one for a
// member (chat, my clan, ratings). Each has two headers, one laid out for tall screens and one for wide ones. Also the
// clans' introduction popup.
#pragma once

#include "clans/manager/ClanMainWindow.h"
#include "clans/ui/ClanChatPanel.h"
#include "clans/ui/ClanEditForms.h"
#include "clans/ui/ClanJoin.h"
#include "clans/ui/ClanListPanels.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "social/profile/AvatarLoader.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class ClanChatPanel;
class ClanCreatePanel;
class ClanJoinPanel;
class ClanMyClanPanel;
class ClanRatingsPanel;
class ClansManager;
class GameSession;
class Image;
class Label;
class LocalizedText;
class UniversalButton;
struct ClanChatMessageNoticeEvent;
struct ClanChatUpdatedEvent;
struct ClanJoinEvent;
struct ClanJoinPendingEvent;
struct ClanLeaveEvent;
struct ClanLoadingLockerChangeEvent;
struct ClanMembersUpdatedEvent;
struct ClanProfileIdChangedEvent;
struct ClanRatingReceivedEvent;
struct ClanRequestErrorEvent;
struct ClanRequestStatusChangedEvent;
struct ClanUpdatedEvent;
struct ClansListChangedEvent;

/// What both headers share: the close buttons, three tabs with their markers and the rating filter.
class ClanMainHeaderPanel : public Component {
public:
    Signal<> Closed;
    // Carries the tab number that the derived headers pass in. The number means something only
    // together with its window: 0 is create for a player without a clan and chat for a member,
    // while 2 is ratings in both.
    Signal<int> TabChanged;
    Signal<int> RatingsFilterChanged;

    void SelectTab(int tab);
    void WorldRatings();
    void LocalRatings();
    void HandleOrientation();

protected:
    // Protected, so a header is set up through the Initialize of its derived class and not by
    // calling this from outside.
    void InitializeHeader();

private:
    Ref<UniversalButton> _closeButton{this, "headerClose"};
    // Optional, like the two close nodes below, so a header may be laid out without them and code
    // has to check before using them. The plain close button, the tabs and the rating buttons are
    // not marked so.
    Ref<UniversalButton> _closeHorizontalButton{this, "headerCloseHorizontal", RefNeed::Optional};
    Ref<Node> _closeVertical{this, "closeVertical", RefNeed::Optional};
    Ref<Node> _closeHorizontal{this, "closeHorizontal", RefNeed::Optional};
    // Markers and buttons are numbered like the tabs, from 0, the same numbers that TabChanged
    // carries.
    Ref<Node> _tab0{this, "tab0Marker"};
    Ref<Node> _tab1{this, "tab1Marker"};
    Ref<Node> _tab2{this, "tab2Marker"};
    Ref<UniversalButton> _button0{this, "tab0"};
    Ref<UniversalButton> _button1{this, "tab1"};
    Ref<UniversalButton> _button2{this, "tab2"};
    Ref<UniversalButton> _worldRatingsButton{this, "worldRatings"};
    Ref<UniversalButton> _localRatingsButton{this, "countryRatings"};
};

/// Tabs create (0), join (1) and ratings (2), and a busy overlay.
class ClanNotJoinedMainHeaderPanel : public ClanMainHeaderPanel {
public:
    // The session is not kept: unlike the member's header, this one holds no pointer to it and
    // needs only the shared setup.
    void Initialize(GameSession&) { InitializeHeader(); }
    void LoadingLockerChanged(bool isLoadingNow);
    // These three only raise the signal with a fixed number and change nothing in the header
    // themselves. The numbers must agree with what the window's OnTabChanged expects, so a new tab
    // order has to be made in both places.
    void CreateTab() { TabChanged(0); }
    void JoinTab() { TabChanged(1); }
    void RatingsTab() { TabChanged(2); }

private:
    Ref<Node> _loadingLocker{this, "loadingLocker"};
};

/// Tabs chat (0), my clan (1) and ratings (2), with the clan's logo, name and who is online.
class ClanJoinedMainHeaderPanel : public ClanMainHeaderPanel {
public:
    void Initialize(GameSession& gameSession);
    void RefreshClanInfo();
    void RefreshNotice();
    void OnLogoClicked();
    // The same signal as in the other header, but 0 and 1 stand for other tabs here, so a handler
    // written for one window does not fit the other.
    void ChatTab() { TabChanged(0); }
    void ClanTab() { TabChanged(1); }
    void RatingsTab() { TabChanged(2); }

private:
    Ref<UniversalButton> _clanLogo{this, "clanLogo"};
    Ref<Image> _clanLogoImage{this, "clanLogoImage"};
    Ref<Label> _clanName{this, "clanName"};
    Ref<LocalizedText> _chatUsersText{this, "onlineMembers"};
    Ref<Node> _chatNotice{this, "chatNotice"};
    // Both pointers start null and are plain, so the header owns neither object. Code that uses
    // them must run after they have been set.
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
};

// Common ground of both windows. The base handles closing, orientation changes, refusals and
// connection errors, while the derived window supplies its own tabs, rating filter and layout
// through the three pure virtual methods. The base knows the two headers only by their shared
// type, so what is special to one header stays in the derived window.
class ClanBaseMainUI : public UIPopupBase, public IClanMainWindow {
public:
    // Lets other code tell a close asked for by the player from one made by the program. The flag
    // is private without a setter, so derived windows can read it but not change it.
    bool ClosedByUser() const { return _closedByUser; }
    void OnCloseFromHeader();

    // Tabs run from 0 to 2, and each window gives them its own meaning, the one documented at its
    // header class.
    virtual void OnTabChanged(int tab) = 0;
    virtual void OnRatingsFilterChanged(int filter) = 0;
    virtual void HandleOrientation() = 0;

protected:
    // The device's exit button takes the same path as the header's close, so both count as the
    // same kind of closing.
    void HandleDeviceExitButton() override { OnCloseFromHeader(); }
    // The new orientation is dropped. HandleOrientation takes no argument and therefore has to
    // work out the layout from the screen, which is what LayOut does.
    void OnOrientationChange(MobileOrientation) override { HandleOrientation(); }
    /// Scales and chooses the header by the screen; true when the tall screen's header is shown.
    bool LayOut(ClanMainHeaderPanel& vertical, ClanMainHeaderPanel& horizontal, Node& content);
    void WireHeader(ClanMainHeaderPanel& header);
    // The member's window passes false for mayJoin, because its player already has a clan.
    void ShowRefusal(const ClanJoinEvent& e, bool mayJoin);
    // Both windows hand their ClanRequestErrorEvent here unchanged, so a failed request is treated
    // alike in either.
    void OnConnectionError(const ClanRequestErrorEvent& e);

private:
    bool _closedByUser = false;
};

// Window of a player without a clan. Each ISubscriber base is paired with one OnEvent override
// below, so an event is added or removed in both places.
class ClanNotJoinedMainUI : public ClanBaseMainUI,
                            public ISubscriber<ClanJoinEvent>,
                            public ISubscriber<ClanJoinPendingEvent>,
                            public ISubscriber<ClansListChangedEvent>,
                            public ISubscriber<ClanRequestStatusChangedEvent>,
                            public ISubscriber<ClanProfileIdChangedEvent>,
                            public ISubscriber<ClanRatingReceivedEvent>,
                            public ISubscriber<ClanRequestErrorEvent>,
                            public ISubscriber<ClanLoadingLockerChangeEvent> {
public:
    // Takes no session, since IconSlotClan hands that to UiManager::GetOrCreateUi and calls this
    // right afterwards.
    void Initialize();
    bool IsClanJoinedMainUI() const override { return false; }
    void OnTabChanged(int tab) override;
    void OnRatingsFilterChanged(int filter) override;
    void HandleOrientation() override;
    // Takes no state, and the event that leads here is dropped too, so whether something is
    // loading has to be read anew on each call.
    void HandleLoadingLocker();

    void OnEvent(const ClanJoinEvent& e) override;
    void OnEvent(const ClanJoinPendingEvent&) override;
    void OnEvent(const ClansListChangedEvent&) override;
    void OnEvent(const ClanRequestStatusChangedEvent&) override;
    // Closes directly instead of through OnCloseFromHeader, which is the path of a player's own
    // close.
    void OnEvent(const ClanProfileIdChangedEvent&) override { CloseUI(); }
    void OnEvent(const ClanRatingReceivedEvent& e) override;
    void OnEvent(const ClanRequestErrorEvent& e) override { OnConnectionError(e); }
    void OnEvent(const ClanLoadingLockerChangeEvent&) override { HandleLoadingLocker(); }

private:
    // Both headers belong to the window at once and LayOut chooses which one is shown. Whatever a
    // header displays has to reach both, or be set again after a turn of the screen.
    Ref<ClanNotJoinedMainHeaderPanel> verticalHeader{this, "verticalHeader"};
    Ref<ClanNotJoinedMainHeaderPanel> horizontalHeader{this, "horizontalHeader"};
    Ref<Node> _content{this, "content"};
    // The panels stand in tab order: create 0, join 1, ratings 2.
    Ref<ClanCreatePanel> _createPanel{this, "createPanel"};
    Ref<ClanJoinPanel> _joinPanel{this, "joinPanel"};
    Ref<ClanRatingsPanel> _ratingsPanel{this, "ratingsPanel"};
    ClansManager* _clansManager = nullptr;
};

// Window of a clan member. Its events also cover the chat and the member list, and as in the other
// window each ISubscriber base has its own OnEvent override.
class ClanJoinedMainUI : public ClanBaseMainUI,
                         public ISubscriber<ClanLeaveEvent>,
                         public ISubscriber<ClanUpdatedEvent>,
                         public ISubscriber<ClanMembersUpdatedEvent>,
                         public ISubscriber<ClanRatingReceivedEvent>,
                         public ISubscriber<ClanChatUpdatedEvent>,
                         public ISubscriber<ClanChatMessageNoticeEvent>,
                         public ISubscriber<ClanProfileIdChangedEvent>,
                         public ISubscriber<ClanJoinEvent>,
                         public ISubscriber<ClanRequestErrorEvent> {
public:
    void Initialize();
    bool IsClanJoinedMainUI() const override { return true; }
    void OnTabChanged(int tab) override;
    void OnRatingsFilterChanged(int filter) override;
    void HandleOrientation() override;

    void OnEvent(const ClanLeaveEvent&) override;
    void OnEvent(const ClanUpdatedEvent&) override;
    void OnEvent(const ClanMembersUpdatedEvent&) override;
    void OnEvent(const ClanRatingReceivedEvent& e) override;
    void OnEvent(const ClanChatUpdatedEvent&) override;
    void OnEvent(const ClanChatMessageNoticeEvent&) override;
    void OnEvent(const ClanProfileIdChangedEvent&) override { CloseUI(); }
    // A join event cannot lead to a join from here, so it serves only to show a refusal, with
    // mayJoin false.
    void OnEvent(const ClanJoinEvent& e) override { ShowRefusal(e, false); }
    void OnEvent(const ClanRequestErrorEvent& e) override { OnConnectionError(e); }

private:
    Ref<ClanJoinedMainHeaderPanel> verticalHeader{this, "verticalHeader"};
    Ref<ClanJoinedMainHeaderPanel> horizontalHeader{this, "horizontalHeader"};
    Ref<Node> _content{this, "content"};
    // Again in tab order: chat 0, my clan 1, ratings 2.
    Ref<ClanChatPanel> _chatPanel{this, "chatPanel"};
    Ref<ClanMyClanPanel> _clanPanel{this, "clanPanel"};
    Ref<ClanRatingsPanel> _ratingsPanel{this, "ratingsPanel"};
};

/// What clans are, and when they open.
class ClanInfoUI : public UIPopupBase {
public:
    void Initialize();
    // Only closes the popup and opens no clan window. IconSlotClan shows this popup while clans
    // are still locked.
    void OnPlayClicked() { TweenOutAndClose(); }

private:
    Ref<LocalizedText> _description1{this, "description1"};
    Ref<LocalizedText> _description2{this, "description2"};
    Ref<LocalizedText> _description3{this, "description3"};
    Ref<LocalizedText> _description{this, "description"};
    Ref<UniversalButton> _play{this, "play"};
    Ref<Node> _playGlow{this, "playGlow"};
};

}  // namespace Kavro
