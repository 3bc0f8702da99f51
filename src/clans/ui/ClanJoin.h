// How a player finds a clan and asks to join it: the join tab with the clans that the server offers, the search
// popup, and the row that both show, whose join button follows the player's request to that clan. A join press
// only publishes ClanJoinEvent: the open clan window checks and sends it.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/TextField.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "social/profile/AvatarLoader.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UIPopupBase.h"

namespace Kavro {

class AvatarLoader;
class ClansManager;
class GameSession;
class Image;
class Label;
class LocalizedText;
class TextField;
class UniversalButton;
struct ClanJoinPendingEvent;
struct ClanModel;
struct ClansSearchReceivedEvent;

/// The player's own card above a list: picture, leader's crown, name and clan level.
class ClanUserCard : public Component {
public:
    void InitializeUser(GameSession& gameSession);

private:
    Ref<Image> _defaultAvatar{this, "defaultAvatar"};
    Ref<AvatarLoader> _avatarLoader{this, "avatar"};
    Ref<Node> _leaderIcon{this, "leaderIcon", RefNeed::Optional};
    Ref<Label> _userText{this, "userName"};
    Ref<Label> _userLevel{this, "userLevel"};
};

class ClanJoinClanView : public RecycledView {
public:
    using ClanAction = Callback<const std::shared_ptr<ClanModel>&>;

    void Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& clan, ClanAction clickCallback,
                    ClanAction joinCallback);
    void OnPointerClick();
    void OnJoinClicked();
    void OnJoinTryClick();

private:
    Ref<Node> _ownClanFrame{this, "ownFrame", RefNeed::Optional};
    Ref<Node> _otherClanFrame{this, "otherFrame", RefNeed::Optional};
    Ref<Image> _logo{this, "logo"};
    Ref<Label> _nameText{this, "name"};
    Ref<LocalizedText> _membersText{this, "membersText"};
    Ref<Label> _membersValue{this, "membersValue"};
    Ref<UniversalButton> _joinButton{this, "join"};
    Ref<UniversalButton> _rowButton{this, "rowButton"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<ClanModel> _clanModel;
    ClansManager* _clansManager = nullptr;
    ClanAction _clickCallback, _joinCallback;
    bool _isOwnClan = false;
};

/// The join tab of the window of a player without a clan.
class ClanJoinPanel : public Component {
public:
    void Initialize(GameSession& gameSession);
    void PopulateList();
    void UpdateState() { PopulateList(); }
    void OnClickClan(const std::shared_ptr<ClanModel>& clan);
    void OnJoinClan(const std::shared_ptr<ClanModel>& clan);
    void OnSearchClicked();

private:
    void OnEnable() override {
        if (_gameSession) PopulateList();
    }

    Ref<RecycledScrollRect> _clans{this, "clans"};
    Ref<ClanUserCard> _userCard{this, "userCard"};
    Ref<UniversalButton> _searchButton{this, "search"};
    Ref<Node> _empty{this, "empty"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
};

class ClanSearchUI : public UIPopupBase,
                     public ISubscriber<ClansSearchReceivedEvent>,
                     public ISubscriber<ClanJoinPendingEvent> {
public:
    static constexpr int MinLength = 3;

    void Initialize();
    void UpdateState();
    void OnSearch();
    void Search(const std::string& text);
    void PopulateList(const std::vector<std::shared_ptr<ClanModel>>& clans);
    void OnClickClan(const std::shared_ptr<ClanModel>& clan);
    void OnJoinClan(const std::shared_ptr<ClanModel>& clan);
    bool OnValidateSearchInput(char32_t addedChar) const;

    void OnEvent(const ClansSearchReceivedEvent& e) override;
    void OnEvent(const ClanJoinPendingEvent&) override;

private:
    Ref<TextField> _searchText{this, "searchField"};
    Ref<UniversalButton> _searchButton{this, "searchButton"};
    Ref<RecycledScrollRect> _clansScroll{this, "results"};
    Ref<LocalizedText> _hintText{this, "hint"};
    Ref<LocalizedText> _noResultsText{this, "noResults"};
    Ref<Node> _loading{this, "loading"};
};

}  // namespace Kavro
