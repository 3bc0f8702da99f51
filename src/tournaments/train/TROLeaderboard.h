// The train race's leaderboard window: a global and a friends tab, each a list of rows over which the player's own row
// floats so that it stays in sight.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "social/profile/AvatarLoader.h"
#include "tournaments/LeaderBoardData.h"
#include "tournaments/TOEvents.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIElement.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class GameSession;
class TROModel;

class TROLeaderBoardRenderer : public UIElement {
public:
    virtual void Initialize(GameSession& gameSession, std::shared_ptr<LeaderBoardItemData> data, int place, int score);
    virtual void InitNameAndAvatar(const LeaderBoardItemData& data);
    virtual void SetScore(int score);
    void SetPlace(int place);
    void SetLocalAvatar(const std::string& avatarId);
    void HideContent();

    const std::shared_ptr<LeaderBoardItemData>& ItemData() const { return _itemData; }
    int Place() const { return _place; }
    int Score() const { return _score; }

protected:
    Ref<Node> _wrapper{this, "wrapper"};
    Ref<LocalizedText> UserNameText{this, "userName"};
    Ref<LocalizedText> PositionText{this, "position"};
    // One picture for each top place, and the avatar's border for it, in the same order.
    Ref<Node> TopPositionIcons{this, "topIcons"};
    Ref<Node> AvatarBorders{this, "avatarBorders", RefNeed::Optional};
    Ref<Image> _defaultAvatarBack{this, "defaultAvatar"};
    Ref<AvatarLoader> _avatar{this, "avatar"};
    Ref<LocalizedText> ScoreText{this, "score"};
    std::shared_ptr<LeaderBoardItemData> _itemData;
    int _place = 0;
    int _score = 0;
    GameSession* _gameSession = nullptr;
};

class TROOwnLeaderboardRenderer : public TROLeaderBoardRenderer,
                                  public ISubscriber<FBAuthCompleteEvent>,
                                  public ISubscriber<TOLeaderWinAnimationEvent> {
public:
    void Initialize(GameSession& gameSession, std::shared_ptr<LeaderBoardItemData> data, int place, int score) override;
    void InitNameAndAvatar(const LeaderBoardItemData& data) override;
    void OnEvent(const FBAuthCompleteEvent&) override { UpdateFacebookButton(); }
    // The row's appearance plays once it stands in its list.
    void OnEvent(const TOLeaderWinAnimationEvent&) override;
    // Follows `source` until the list scrolls it out of sight.
    void Attach(Node* source);
    Node* Source() const { return Constraint.Get(); }
    // The social network's button shows while the player is not logged in there.
    void UpdateFacebookButton();
    void OnFBClickHandler();
    void SetAvatar(const std::string& url);
    void AvatarLoadedHandler(const std::string& uid);
    void SetUserName(const std::string& userName);

    std::function<void()> OnFBClickEvent;
    // The row of the list that this one stands over.
    Handle<Node> Constraint;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<UniversalButton> _fbConnectButton{this, "fbConnectButton", RefNeed::Optional};
    // Shows the social network's button ("show_facebook") and plays the row's appearance ("initialized").
    Ref<Animator> _animator{this, "", RefNeed::Optional};
    Owner _avatarListener;
};

class TROLeaderboardTab : public UIElement {
public:
    void Initialize(GameSession& gameSession, const std::string& offerId, const LeaderBoardRows& main,
                    const LeaderBoardRows* detached);
    virtual void InitLeaderboard(const LeaderBoardRows& main, const LeaderBoardRows* detached);
    void ShowTab();
    void HideTab();
    // The player's row takes the first name and the picture of the social network's profile.
    void UpdateOwnItemFromFB();
    // Brings a row of the list into view, two rows below the list's top edge where the list allows it.
    void Scroll(const Node& row);
    // The list's background takes the pointer, or lets it through to what lies under it.
    void EnableScroll(bool enabled);
    // Where `Scroll` puts the list for the row at `index` of `count` rows `rowHeight` high in a view `viewHeight` high.
    static float ScrollOffsetForRow(int index, int count, float rowHeight, float viewHeight);

    std::function<void(TROLeaderboardTab&)> OnTabClicked;

protected:
    void BuildRows(const LeaderBoardRows& rows);
    void LateUpdate() override;

    Ref<TROLeaderBoardRenderer> _leaderBoardItemPrefab{this, "rowTemplate"};
    Ref<Node> _spinner{this, "spinner", RefNeed::Optional};
    Ref<Node> _dotsDelimiter{this, "dots"};
    Ref<ScrollView> _scroller{this, "scroller"};
    Ref<TROOwnLeaderboardRenderer> _ownRenderer{this, "ownRow"};
    Ref<UniversalButton> _tabButton{this, "tabButton"};
    // The list's background; without one, the list's own picture.
    Ref<Image> _scrollerBack{this, "scrollerBack", RefNeed::Optional};
    Handle<Node> _ownRendererTarget;
    GameSession* _gameSession = nullptr;
    std::string _offerId;
};

class TROLeaderboardFriendsTab : public TROLeaderboardTab {
public:
    void InitLeaderboard(const LeaderBoardRows& main, const LeaderBoardRows* detached) override;
    void ShowConnectPanel();
    void HideConnectPanel();

    std::function<void()> OnFBConnectClicked;

private:
    Ref<Node> _connectContainer{this, "connectPanel"};
    Ref<LocalizedText> _connectText{this, "connectText"};
    Ref<UniversalButton> _connectBtn{this, "connectButton"};
};

class TROLeaderboardUI : public UIPopupBase {
public:
    void Initialize(const std::string& offerId, std::shared_ptr<LeaderBoardData> data);

protected:
    void HandleDeviceExitButton() override { TweenOutAndClose(); }

private:
    void SwitchTab(TROLeaderboardTab& pressed);
    void Connect();
    void OnConnectionChecked(bool online);

    Ref<TROLeaderboardTab> _tabGlobal{this, "tabGlobal"};
    Ref<TROLeaderboardFriendsTab> _tabFriends{this, "tabFriends"};
    TROLeaderboardTab* _hiddenTab = nullptr;
    std::shared_ptr<TROModel> _troModel;
};

}  // namespace Kavro
