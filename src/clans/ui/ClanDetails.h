// The popups that describe one clan and act on its members: another clan's details with its members and a join
// button, the player's own clan with Leave and, for its leader, Change; the member row with the leader's promote and
// kick; and the yes-or-no prompt behind leave, kick and promote.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/text/UILocalizedTextData.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "progress/clans/ClanModel.h"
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
class TooltipUI;
class UniversalButton;
struct ClanJoinedEvent;
struct ClanMemberModel;
struct ClanMembersReceivedEvent;
struct ClanModel;
struct ClanProfileIdChangedEvent;

/// A member of a clan, with its place, leader's badge, lives given and level.
class ClanMyClanUserView : public RecycledView {
public:
    using MemberAction = Callback<const ClanMemberModel&>;

    void Initialize(GameSession& gameSession, int index, const std::shared_ptr<ClanModel>& clan,
                    const std::shared_ptr<ClanMemberModel>& member, MemberAction removed, MemberAction madeLeader);
    void InitializePlace(int index);
    void InitializeTooltips(bool canEditUsers);
    void ShowTooltip();
    void MakeLead();
    void RemoveUser();

private:
    Ref<Node> _firstPlace{this, "firstPlace"};
    Ref<Node> _secondPlace{this, "secondPlace"};
    Ref<Node> _thirdPlace{this, "thirdPlace"};
    Ref<Node> _otherPlaces{this, "otherPlaces"};
    Ref<Node> _leader{this, "leader"};
    Ref<AvatarLoader> _avatarLoader{this, "avatar"};
    Ref<Image> _defaultAvatar{this, "defaultAvatar"};
    Ref<Node> _avatarBorder{this, "avatarBorder"};
    Ref<Node> _leaderAvatarBorder{this, "leaderAvatarBorder"};
    Ref<Label> _numberText{this, "number"};
    Ref<Label> _nameText{this, "name"};
    Ref<LocalizedText> _helpText{this, "helpText"};
    Ref<Label> _helpValue{this, "helpValue"};
    Ref<LocalizedText> _levelText{this, "levelText"};
    Ref<Label> _levelValue{this, "levelValue"};
    Ref<TooltipUI> _topTooltip{this, "topTooltip", RefNeed::Optional};
    Ref<TooltipUI> _bottomTooltip{this, "bottomTooltip", RefNeed::Optional};
    Ref<UniversalButton> _makeLeadButton1{this, "promoteTop", RefNeed::Optional};
    Ref<UniversalButton> _removeUserButton1{this, "kickTop", RefNeed::Optional};
    Ref<UniversalButton> _makeLeadButton2{this, "promoteBottom", RefNeed::Optional};
    Ref<UniversalButton> _removeUserButton2{this, "kickBottom", RefNeed::Optional};
    Ref<UniversalButton> _itemButton{this, "rowButton"};

    GameSession* _gameSession = nullptr;
    std::shared_ptr<ClanModel> _clanModel;
    std::shared_ptr<ClanMemberModel> _clanMemberModel;
    bool _isMemberClanOwner = false;
    bool _isLocalUserClanOwner = false;
    MemberAction _removed, _madeLeader;
};

/// The player's own row in the list of the clan's members: its own look.
class ClanMyClanOwnUserView : public ClanMyClanUserView {};

/// Fills the lines that both details popups show.
class ClanAboutLines : public Component {
public:
    void Show(const ClanModel& clan, const std::string& members, int score, int lives);

private:
    Ref<Image> _logo{this, "logo"};
    Ref<Label> _name{this, "name"};
    Ref<Label> _description{this, "description"};
    Ref<Label> _participantsAmount{this, "membersValue"};
    Ref<LocalizedText> _typeValue{this, "typeValue"};
    Ref<Label> _levelValue{this, "levelValue"};
    Ref<Label> _scoreValue{this, "scoreValue"};
    Ref<Label> _helpValue{this, "helpValue"};
};

class ClanDetailsUI : public UIPopupBase,
                      public ISubscriber<ClanJoinedEvent>,
                      public ISubscriber<ClanProfileIdChangedEvent>,
                      public ISubscriber<ClanMembersReceivedEvent> {
public:
    void Initialize(const std::shared_ptr<ClanModel>& clan, Callback<> closed = {}, Callback<> joined = {});
    void PopulateList();
    void OnClosedClicked();
    void OnJoinClicked();
    void OnJoinTryClick();
    void ShowTooltip(const UILocalizedTextData& text);
    void HideTooltip();

    void OnEvent(const ClanJoinedEvent&) override;
    void OnEvent(const ClanProfileIdChangedEvent&) override;
    void OnEvent(const ClanMembersReceivedEvent& e) override;

private:
    void Update() override;
    void CreateClanMember(int index, const std::shared_ptr<ClanMemberModel>& member);

    Ref<ClanAboutLines> _lines{this, "about"};
    Ref<RecycledScrollRect> _usersScroll{this, "members"};
    Ref<Node> _tooltip{this, "joinTooltip"};
    Ref<LocalizedText> _tooltipText{this, "joinTooltipText"};
    Ref<UniversalButton> _button{this, "joinButton"};
    Ref<Node> _loadingSpinner{this, "spinner"};

    std::shared_ptr<ClanModel> _clanModel;
    ClansManager* _clansManager = nullptr;
    Callback<> _closed, _joined;
    // The fading reason why the join button is grey: none while hidden.
    std::optional<float> _tooltipTime;
};

class ClanJoinedDetailsUI : public UIPopupBase, public ISubscriber<ClanProfileIdChangedEvent> {
public:
    void Initialize(Callback<> closed = {}, Callback<> actionClicked = {});
    void OnClosedClicked();
    void OnLeaveClicked();
    void OnEditClicked();

    void OnEvent(const ClanProfileIdChangedEvent&) override { CloseUI(); }

private:
    Ref<ClanAboutLines> _lines{this, "about"};
    Ref<UniversalButton> _button1Leave{this, "leaveButton"};
    Ref<UniversalButton> _button2Change{this, "ownerChangeButton"};
    Ref<UniversalButton> _button2Leave{this, "ownerLeaveButton"};

    Callback<> _closed, _actionClicked;
    ClansManager* _clansManager = nullptr;
    std::shared_ptr<ClanModel> _clanModel;
    std::string _userId;
    bool _isUserClanOwner = false;
};

/// Yes or no, with the title, the question and both labels given as texts.
class ClanPromptUI : public UIPopupBase {
public:
    void Initialize(std::string_view title, const UILocalizedTextData& text, Callback<> yes, Callback<> no,
                    std::string_view yesTextId, std::string_view noTextId);
    void OnYes();
    void OnNo();

private:
    Ref<LocalizedText> _text{this, "text"};
    Ref<UniversalButton> _yesButton{this, "yesButton"};
    Ref<UniversalButton> _noButton{this, "noButton"};
    Callback<> _yes, _no;
};

namespace ClanWindows {
/// A common message with the text, a close and an OK button, over the veil.
void ShowMessage(GameSession& gameSession, const UILocalizedTextData& text);
/// The members that the repository knows, of those the clan lists.
int KnownMemberCount(const ClansManager& manager, const ClanModel& clan);
}  // namespace ClanWindows

}  // namespace Kavro
