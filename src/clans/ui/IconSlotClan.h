// The clan button of the town's main screen: the player's clan logo, a badge for unread chat or a removal from the
// clan, and the way into the clan windows. It also swaps the two clan windows when the player joins or leaves.
#pragma once

#include "platform/draw/Image.h"
#include "town/icons/IconSlots.h"

namespace Kavro {

class ClansManager;
class GameSession;
class Image;
class TownMainUI;
class UiBase;
struct ClanChatMessageNoticeEvent;
struct ClanJoinedEvent;
struct ClanKickedNoticeEvent;
struct ClanLeftEvent;
struct ClanUpdatedEvent;
struct ClansUnlockedEvent;

class IconSlotClan : public IconSlotBase,
                     public ISubscriber<ClansUnlockedEvent>,
                     public ISubscriber<ClanJoinedEvent>,
                     public ISubscriber<ClanLeftEvent>,
                     public ISubscriber<ClanUpdatedEvent>,
                     public ISubscriber<ClanKickedNoticeEvent>,
                     public ISubscriber<ClanChatMessageNoticeEvent> {
public:
    /// The tutorial's bubble over the icon, while it is open: a tap on the icon closes it and does no more.
    static Handle<UiBase>& TutorialOverlay();

    int Order() const override { return 2147483647; }
    void Initialize(GameSession& gameSession);
    void UpdateState() override;
    /// True when a clan window opened.
    bool TryOpenClansUi();

    void OnEvent(const ClansUnlockedEvent& e) override;
    void OnEvent(const ClanJoinedEvent&) override { UpdateState(); }
    void OnEvent(const ClanLeftEvent&) override { UpdateState(); }
    void OnEvent(const ClanUpdatedEvent&) override { UpdateState(); }
    void OnEvent(const ClanKickedNoticeEvent&) override { RefreshNotice(); }
    void OnEvent(const ClanChatMessageNoticeEvent&) override { RefreshNotice(); }

private:
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }
    void RefreshNotice();
    void OnClicked();

    Ref<Image> _image{this, "clanLogo"};
    Ref<Node> _noticeBadge{this, "notice"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
    bool _isUnlocked = false;
};

/// Puts the clan button into the town screen's spot for it, once.
void InitializeClans(GameSession& gameSession, TownMainUI& townMainUI);

}  // namespace Kavro
