// Two tabs of the clan windows: the members of the player's clan, best level first, with the leader's promote and
// kick; and the clans of the world's or the country's rating, ranked by level, with the player's own clan always
// shown.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clans/models/ClanModels.h"
#include "clans/ui/ClanJoin.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "social/profile/AvatarLoader.h"
#include "ui/scrolling/RecycledScrollRect.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"

namespace Kavro {

class ClansManager;
class ClanUserCard;
class GameSession;
class Image;
class Label;
class LocalizedText;
class UniversalButton;

// Needs Initialize before any fill, as the session pointer is null until then. Member changes go
// to ClansManager, and the list follows only when it is filled again.
class ClanMyClanPanel : public Component {
public:
    void Initialize(GameSession& gameSession);
    void PopulateList();
    // A full rebuild is enough for any clan change, because the fill reads the clan from the
    // player's state again.
    void UpdateClanState() { PopulateList(); }
    void OnInfoClicked();
    void UserRemoved(const ClanMemberModel& member);
    void UserAssignedLeader(const ClanMemberModel& member);

private:
    void OnEnable() override {
        // The panel can be enabled before Initialize has run, and a fill would then follow a null
        // pointer.
        if (_gameSession) PopulateList();
    }
    void CreateUser(int index, const std::shared_ptr<ClanMemberModel>& member);

    Ref<RecycledScrollRect> _usersScroll{this, "members"};
    Ref<LocalizedText> _usersText{this, "membersCount"};
    Ref<UniversalButton> _infoButton{this, "info"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
    // Replaced on each fill and null while the player has no clan.
    std::shared_ptr<ClanModel> _clanModel;
};

// One ranked row. The click handler uses the session and the clan without a test, so it must not
// run before Initialize.
class ClanRatingsClanView : public RecycledView {
public:
    void Initialize(GameSession& gameSession, int index, const std::shared_ptr<ClanModel>& clan);
    void InitializePlace(int index);
    void OnPointerClick();

private:
    Ref<Node> _firstPlace{this, "firstPlace"};
    Ref<Node> _secondPlace{this, "secondPlace"};
    Ref<Node> _thirdPlace{this, "thirdPlace"};
    Ref<Node> _otherPlaces{this, "otherPlaces"};
    Ref<Image> _logo{this, "logo"};
    Ref<Label> _numberText{this, "number"};
    Ref<Label> _nameText{this, "name"};
    Ref<LocalizedText> _membersText{this, "membersText"};
    Ref<Label> _membersValue{this, "membersValue"};
    Ref<LocalizedText> _scoreText{this, "scoreText"};
    Ref<Label> _scoreValue{this, "scoreValue"};
    Ref<UniversalButton> _rowButton{this, "rowButton"};
    GameSession* _gameSession = nullptr;
    std::shared_ptr<ClanModel> _clanModel;
};

/// The player's clan in the ratings: its own look.
class ClanRatingsOwnClanView : public ClanRatingsClanView {};

// Shows one rating at a time. The choice stays in the panel while it is hidden, and both ratings
// go through the same fill.
class ClanRatingsPanel : public Component {
public:
    // Ranked order of the last fill. The player's own clan is not in it when it was only added at
    // the end of the list.
    static std::vector<std::shared_ptr<ClanModel>> SortedClansCache;
    // Levels by clan id, cleared and refilled together with the order above.
    static std::map<std::string, int> ClanLevelsCache;

    void Initialize(GameSession& gameSession);
    void InitializeUser();
    // Pass true to refresh the rating on show without moving the list, false to start from the top
    // after a switch or on opening.
    void PopulateList(bool restoreScrollValue);
    void WorldRatings();
    void LocalRatings();
    void UpdateRatingState(ClanRatingType type);
    void OnSearchClicked();
    void OnInfoClicked();

    ClanRatingType SelectedRatingType() const { return _selectedRatingType; }

private:
    void OnEnable() override;
    void OnDestroy() override;
    void CreateClan(int index, const std::shared_ptr<ClanModel>& clan, bool isOwn);

    Ref<RecycledScrollRect> _clans{this, "clans"};
    Ref<ClanUserCard> _userCard{this, "userCard"};
    Ref<UniversalButton> _searchButton{this, "search"};
    Ref<UniversalButton> _infoButton{this, "info"};
    GameSession* _gameSession = nullptr;
    ClansManager* _clansManager = nullptr;
    // Taken once in Initialize and used to recognise the player's clan by id among the ranked
    // ones.
    std::shared_ptr<ClanModel> _userClanModel;
    // Matches the filter that both main windows select when they open.
    ClanRatingType _selectedRatingType = ClanRatingType::Local;
};

}  // namespace Kavro
