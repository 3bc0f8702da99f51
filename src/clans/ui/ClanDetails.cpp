/*
 * Shows a clan and its members in two windows, one for a clan the player may join and one for the
 * player's own, with a shared prompt for yes or no. The first window draws the members it has,
 * asks the manager for them and draws the list again when the matching event arrives. Windows do
 * not join or leave by themselves: they publish an event, for leaving only after the prompt is
 * confirmed. Stored callbacks are taken out of their fields before they are called, so each runs
 * once at most per Initialize.
 */
#include "clans/ui/ClanDetails.h"

#include <fmt/format.h>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanEditForms.h"
#include "clans/ui/ClanUiText.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanMyClanUserView);
KAVRO_COMPONENT(ClanMyClanOwnUserView);
KAVRO_COMPONENT(ClanAboutLines);
KAVRO_COMPONENT(ClanDetailsUI);
KAVRO_COMPONENT(ClanJoinedDetailsUI);
KAVRO_COMPONENT(ClanPromptUI);

namespace {

// In seconds: with a fade at each end, a tooltip lasts 0.25 + 3 + 0.25 = 3.5.
constexpr float TooltipFade = 0.25f, TooltipShown = 3;

// 12 members with a capacity of 50 give "12/50".
std::string MembersOf(int count, int capacity) {
    return fmt::format("{}/{}", count, capacity);
}

}  // namespace

namespace ClanWindows {

void ShowMessage(GameSession& gameSession, const UILocalizedTextData& text) {
    UiManager::GetOrCreateUi<CommonMessageUI>(gameSession).Initialize(text);
}

// Counts the listed ids whose member data the manager holds, so the result can be below the length
// of the list: 10 ids with 7 of them known give 7.
int KnownMemberCount(const ClansManager& manager, const ClanModel& clan) {
    int count = 0;
    for (const std::string& id : clan.Members) count += manager.Members.Get(id) ? 1 : 0;
    return count;
}

}  // namespace ClanWindows

// `index` is the zero-based place in the list. `madeLeader` may be empty, which hides the promote
// buttons. The clan, the member and both actions are stored first, because the tooltip buttons use
// them long after this call.
void ClanMyClanUserView::Initialize(GameSession& gameSession, int index, const std::shared_ptr<ClanModel>& clan,
                                    const std::shared_ptr<ClanMemberModel>& member, MemberAction removed,
                                    MemberAction madeLeader) {
    _gameSession = &gameSession;
    _clanModel = clan;
    _clanMemberModel = member;
    _removed = std::move(removed);
    _madeLeader = std::move(madeLeader);
    const ClansState& state = gameSession.PlayerProgress().ClansState;
    _isMemberClanOwner = clan->Owner == member->Id;
    // Being in a clan is required as well, so a stored user id alone does not bring up the
    // leader's tools.
    _isLocalUserClanOwner = state.IsInClan() && clan->Owner == state.UserId.value_or("");

    ClansHelper::LoadClanMemberAvatar(gameSession.Managers.Get<AvatarsManager>(), member.get(), _avatarLoader.Get(),
                                      _defaultAvatar.Get());
    _leader->SetActive(_isMemberClanOwner);
    // The two borders exclude each other, so a row used again for an ordinary member loses the
    // leader's border.
    _leaderAvatarBorder->SetActive(_isMemberClanOwner);
    _avatarBorder->SetActive(!_isMemberClanOwner);
    _nameText->SetText(ClanUiText::ShownName(ClanUiText::MemberName(member.get(), member->Id)));
    InitializePlace(index);
    // The leader's kick and promote are for the others: the clan's server refuses a leader who kicks himself, and the
    // own row would strike him from the members shown.
    InitializeTooltips(_isLocalUserClanOwner && member->Id != state.UserId.value_or(""));
    _helpText->SetTextId(TextId::ClanMemberHelpText);
    _helpValue->SetText(std::to_string(member->Lives));
    _levelText->SetTextId(TextId::ClanMemberLevelText);
    _levelValue->SetText(std::to_string(member->Level));
}

// The first three places have a mark each and all others share one, negative indexes included. The
// number counts from one: index 3 shows the shared mark and "4".
void ClanMyClanUserView::InitializePlace(int index) {
    _firstPlace->SetActive(index == 0);
    _secondPlace->SetActive(index == 1);
    _thirdPlace->SetActive(index == 2);
    _otherPlaces->SetActive(index > 2 || index < 0);
    _numberText->SetText(std::to_string(index + 1));
}

void ClanMyClanUserView::InitializeTooltips(bool canEditUsers) {
    // Starts from a click that does nothing, so that a row used earlier with the tools does not
    // keep the old handler when this call returns early.
    _itemButton->SetCallback(this, [] {});
    // Rows may come without tooltips. ShowTooltip dereferences both, so its callback is set only
    // once this check has passed.
    if (!_topTooltip || !_bottomTooltip) return;
    _topTooltip->HideImmediately();
    _bottomTooltip->HideImmediately();
    _topTooltip->GetNode().SetActive(canEditUsers);
    _bottomTooltip->GetNode().SetActive(canEditUsers);
    if (!canEditUsers) return;

    _topTooltip->Initialize(UILocalizedTextData::CreateSimpleConstText(""));
    _bottomTooltip->Initialize(UILocalizedTextData::CreateSimpleConstText(""));
    // The own row has no promote button: a leader cannot hand the lead to himself.
    for (Ref<UniversalButton>* promote : {&_makeLeadButton1, &_makeLeadButton2}) {
        if (!*promote) continue;
        (*promote)->SetLocalizedText(TextId::ClanMemberPromoteButton);
        (*promote)->SetCallback(this, [this] { MakeLead(); });
        (*promote)->SetShown(static_cast<bool>(_madeLeader));
    }
    // The buttons may be missing from a row, hence the check for each. The pairs exist because
    // both tooltips carry the same tools.
    for (Ref<UniversalButton>* kick : {&_removeUserButton1, &_removeUserButton2}) {
        if (!*kick) continue;
        (*kick)->SetLocalizedText(TextId::ClanMemberKickButton);
        (*kick)->SetCallback(this, [this] { RemoveUser(); });
    }
    _itemButton->SetCallback(this, [this] { ShowTooltip(); });
}

// Opens towards the middle of the screen: below a row in the upper half, above one in the lower.
void ClanMyClanUserView::ShowTooltip() {
    TooltipUI& tooltip = ClanUiText::IsInUpperHalf(GetNode()) ? *_bottomTooltip : *_topTooltip;
    tooltip.ShowTooltip();
}

void ClanMyClanUserView::MakeLead() {
    // The prompt is answered later, when this row may already show somebody else. The copies make
    // sure that the member promoted is the one the prompt named, and they keep the model alive
    // until then.
    const auto member = _clanMemberModel;
    const MemberAction madeLeader = _madeLeader;
    UiManager::GetOrCreateUi<ClanPromptUI>(*_gameSession)
        .Initialize(TextId::ClanPromoteMemberAlertTitle,
                    ClanUiText::WithPlayerText(TextId::ClanPromoteMemberAlertText, "{community_member_name}",
                                               ClanUiText::MemberName(member.get(), member->Id)),
                    {this, [madeLeader, member] { madeLeader(*member); }}, {}, TextId::ClansLeaveYes,
                    TextId::ClansLeaveNo);
}

void ClanMyClanUserView::RemoveUser() {
    // Copied for the same reason as in MakeLead: the answer must apply to the member named in the
    // question, whatever the row's fields hold by then.
    const auto member = _clanMemberModel;
    const MemberAction removed = _removed;
    UiManager::GetOrCreateUi<ClanPromptUI>(*_gameSession)
        .Initialize(TextId::ClanKickMemberAlertTitle,
                    ClanUiText::WithPlayerText(TextId::ClanKickMemberAlertText, "{community_member_name}",
                                               ClanUiText::MemberName(member.get(), member->Id)),
                    {this, [removed, member] { removed(*member); }}, {}, TextId::ClansLeaveYes, TextId::ClansLeaveNo);
}

// The caller supplies members, score and lives because the two windows take them from different
// places: the window for joining reads the totals of the clan model, the one for the player's own
// clan works them out from its members.
void ClanAboutLines::Show(const ClanModel& clan, const std::string& members, int score, int lives) {
    ClanUiText::ShowLogo(*_logo, clan.LogoId);
    _name->SetText(ClanUiText::ShownName(clan.Name));
    _description->SetText(ClanUiText::Shown(clan.Description, ClanUiText::DescriptionLimit));
    _participantsAmount->SetText(members);
    _typeValue->SetTextId(clan.IsPrivate ? TextId::ClanPrivate : TextId::ClanPublic);
    _levelValue->SetText(std::to_string(clan.MinLevel));
    _scoreValue->SetText(std::to_string(score));
    _helpValue->SetText(std::to_string(lives));
}

void ClanDetailsUI::Initialize(const std::shared_ptr<ClanModel>& clan, Callback<> closed, Callback<> joined) {
    _clanModel = clan;
    _clansManager = &Session().Managers.Get<ClansManager>();
    _closed = std::move(closed);
    _joined = std::move(joined);
    _title->SetTextId(TextId::ClansDetailsTitle);
    _lines->Show(*clan, MembersOf(clan->MembersCount, _clansManager->ClanMembersCapacity()), clan->Level, clan->Lives);
    HideTooltip();
    SetCloseAction([this] { OnClosedClicked(); });

    _button->SetCallback(this, [this] { OnJoinClicked(); });
    // A second handler on pressing down, so that a disabled button can still tell the player why
    // it does not work.
    _button->SetMouseDownCallBack(this, [this] { OnJoinTryClick(); });
    const ClanRequestStatus status = ClansHelper::GetOutcomeRequestStatus(Session(), clan.get());
    // Only the Expired status leaves the button enabled. Pending and Accepted change its text to
    // say that the request is registered; any other status keeps the usual text on a disabled
    // button.
    _button->SetButtonEnabled(status == ClanRequestStatus::Expired);
    _button->SetLocalizedText(status == ClanRequestStatus::Pending || status == ClanRequestStatus::Accepted
                                  ? TextId::ClansJoinRequestRegisteredAlert
                                  : TextId::ClansJoinRequestButton);

    _usersScroll->Initialize();
    // Draws what is already known, or the spinner, before the manager is asked below. The scroll
    // has to be initialized first, and the reply leads back here through ClanMembersReceivedEvent.
    PopulateList();
    TweenIn();
    _clansManager->GetClanMembers(clan);
}

// Can be called any number of times, as the list is emptied first.
void ClanDetailsUI::PopulateList() {
    _usersScroll->Clear();
    const ClanModel& clan = *_clanModel;
    // The list counts as incomplete while the clan's stated count and its ids disagree, such as 12
    // members with 10 ids, or while the data is marked outdated. The spinner is shown then in
    // place of a partial list.
    const bool incomplete = clan.MembersCount != static_cast<int>(clan.Members.size()) || clan.MembersDataOutdated;
    _loadingSpinner->SetActive(incomplete);
    if (incomplete) return;
    for (int index = 0; index < static_cast<int>(clan.Members.size()); ++index) {
        // An id without member data is skipped but keeps its place: if the second of three is
        // unknown, the rows show 1 and 3.
        if (const auto member = _clansManager->Members.Get(clan.Members[index])) CreateClanMember(index, member);
    }
}

void ClanDetailsUI::CreateClanMember(int index, const std::shared_ptr<ClanMemberModel>& member) {
    GameSession& session = Session();
    const auto clan = _clanModel;
    // The view is filled through this function, so clan and member are held by value and stay
    // alive with it. The session is held by reference and must outlive the list. Both actions are
    // empty, as this window only displays members.
    _usersScroll->AddItem<ClanMyClanUserView>([&session, index, clan, member](ClanMyClanUserView& view) {
        view.Initialize(session, index, clan, member, {}, {});
    });
}

void ClanDetailsUI::OnClosedClicked() {
    // Taken out of the field before the call, so that closing again cannot report it twice.
    const Callback<> closed = std::exchange(_closed, {});
    closed();
    TweenOutAndClose();
}

void ClanDetailsUI::OnJoinClicked() {
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    std::optional<UILocalizedTextData> reason;
    // Checked anew at the click, since the answer may differ from when the window opened. A
    // refusal with no reason given shows nothing.
    if (ClansHelper::CheckIfCanJoinClan(Session(), *_clanModel, reason)) {
        const Callback<> joined = std::exchange(_joined, {});
        joined();
        // The event gets its own reference to the clan, so what it carries does not depend on this
        // window, which is closing by then.
        const auto clan = _clanModel;
        TweenOutAndClose();
        GlobalEventManager::Publish(ClanJoinEvent{clan});
    } else if (reason) {
        ShowTooltip(*reason);
    }
}

void ClanDetailsUI::OnJoinTryClick() {
    // An enabled button is left to OnJoinClicked; without this, one press would run the check and
    // show the reason twice.
    if (_button->Enabled()) return;
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    std::optional<UILocalizedTextData> reason;
    if (!ClansHelper::CheckIfCanJoinClan(Session(), *_clanModel, reason) && reason) ShowTooltip(*reason);
}

// Showing it again while it is visible starts the whole run over with the new text. Alpha is zero
// before the node is switched on, so that it fades in instead of flashing up.
void ClanDetailsUI::ShowTooltip(const UILocalizedTextData& text) {
    HideTooltip();
    _tooltip->SetAlpha(0);
    _tooltip->SetActive(true);
    _tooltipText->Initialize(text);
    _tooltipTime = 0;
}

void ClanDetailsUI::HideTooltip() {
    // An empty time means that no tooltip is running, which is what makes Update return at once.
    _tooltipTime.reset();
    _tooltip->SetActive(false);
}

// Drives the tooltip through fade in, full display and fade out. The time is advanced last, so the
// first update after ShowTooltip draws it at zero.
void ClanDetailsUI::Update() {
    if (!_tooltipTime) return;
    const float t = *_tooltipTime;
    if (t >= 2 * TooltipFade + TooltipShown) {
        HideTooltip();
        return;
    }
    const float fadeOut = t - TooltipFade - TooltipShown;
    // The factor 4 is 1 / TooltipFade and must change with it. At 0.1 s alpha is 0.4, from 0.25 to
    // 3.25 s it is 1, and at 3.35 s fadeOut is 0.1, which gives 0.6.
    _tooltip->SetAlpha(t < TooltipFade ? 4 * t : fadeOut > 0 ? 1 - 4 * fadeOut : 1);
    *_tooltipTime += Time.deltaTime;
}

// Closes without running the _closed callback, which is kept for the player's own closing. The
// same holds for a changed profile id below.
void ClanDetailsUI::OnEvent(const ClanJoinedEvent&) {
    TweenOutAndClose();
}

void ClanDetailsUI::OnEvent(const ClanProfileIdChangedEvent&) {
    CloseUI();
}

// Replies for other clans are ignored, and so is one that comes before Initialize has set a clan.
void ClanDetailsUI::OnEvent(const ClanMembersReceivedEvent& e) {
    if (_clanModel && e.ClanId == _clanModel->Id) PopulateList();
}

void ClanJoinedDetailsUI::Initialize(Callback<> closed, Callback<> actionClicked) {
    _closed = std::move(closed);
    _actionClicked = std::move(actionClicked);
    _clansManager = &Session().Managers.Get<ClansManager>();
    const ClansState& state = Session().PlayerProgress().ClansState;
    _clanModel = state.ClanModel();
    _userId = state.UserId.value_or("");
    // An empty clan stands in when the player has none, so the code below and the button handlers
    // can dereference the model without a check.
    if (!_clanModel) _clanModel = std::make_shared<ClanModel>();
    _isUserClanOwner = _clanModel->Owner == _userId;

    // A member gets a single button for leaving; the owner gets the pair for editing and leaving
    // instead.
    _button1Leave->SetShown(!_isUserClanOwner);
    _button2Change->SetShown(_isUserClanOwner);
    _button2Leave->SetShown(_isUserClanOwner);
    _title->SetTextId(TextId::ClansDetailsTitle);
    const ClanModel& clan = *_clanModel;
    // The members are counted from the list of ids here, not from MembersCount as in the window
    // for joining.
    _lines->Show(clan, MembersOf(static_cast<int>(clan.Members.size()), _clansManager->ClanMembersCapacity()),
                 GetSummaryLevel(clan, _clansManager->Members), GetSummaryLives(clan, _clansManager->Members));

    SetCloseAction([this] { OnClosedClicked(); });
    for (Ref<UniversalButton>* leave : {&_button1Leave, &_button2Leave}) {
        (*leave)->SetLocalizedText(TextId::ClansDetailsLeave);
        (*leave)->SetCallback(this, [this] { OnLeaveClicked(); });
    }
    _button2Change->SetLocalizedText(TextId::ClansDetailsChange);
    _button2Change->SetCallback(this, [this] { OnEditClicked(); });
    TweenIn();
}

void ClanJoinedDetailsUI::OnClosedClicked() {
    const Callback<> closed = std::exchange(_closed, {});
    closed();
    TweenOutAndClose();
}

// Only asks; leaving starts with the event published on yes. An owner with others in the clan is
// told who takes over, an owner who is alone that the clan will be deleted, and anybody else gets
// the plain question.
void ClanJoinedDetailsUI::OnLeaveClicked() {
    const Callback<> actionClicked = std::exchange(_actionClicked, {});
    actionClicked();
    TweenOutAndClose();

    const ClanModel& clan = *_clanModel;
    UILocalizedTextData text;
    if (_isUserClanOwner && clan.Members.size() > 1) {
        // The successor is the first id in the list that is not the player's: for an owner A and
        // the list A, B, C it is B. More than one member is needed for the search to find anybody,
        // which the condition above provides if the ids are distinct.
        const auto successorId = std::ranges::find_if(clan.Members, [this](const auto& id) { return id != _userId; });
        const auto successor = _clansManager->Members.Get(*successorId);
        if (!successor) return;
        text = UILocalizedTextData(
            LocalizedTextData(TextId::ClansLeaveAsLeadText),
            {ReplaceTextDataConst("{community_member_name}", ClanUiText::ShownName(successor->Name)),
             ReplaceTextDataConst("{community_name}", ClanUiText::ShownName(clan.Name))});
    } else {
        text = ClanUiText::WithPlayerText(_isUserClanOwner ? TextId::ClansLeaveAndDeleteText : TextId::ClansLeaveText,
                                          "{community_name}", clan.Name);
    }
    // The answer is bound to the session, not to this window, which is already closing when the
    // prompt appears.
    UiManager::GetOrCreateUi<ClanPromptUI>(Session()).Initialize(
        TextId::ClansLeaveTitle, text, {&Session(), [] { GlobalEventManager::Publish(ClanLeaveEvent{}); }}, {},
        TextId::ClansLeaveYes, TextId::ClansLeaveNo);
}

void ClanJoinedDetailsUI::OnEditClicked() {
    // Repeats the rule behind the button's visibility, so that the edit window opens for the owner
    // alone.
    if (!_isUserClanOwner) return;
    const Callback<> actionClicked = std::exchange(_actionClicked, {});
    actionClicked();
    CloseUI();
    UiManager::GetOrCreateUi<ClanEditUI>(Session()).Initialize();
}

// The prompt is fetched with GetOrCreateUi, so everything an earlier question may have set, from
// texts to both callbacks, is replaced here. `no` may be empty, as in the prompts opened in these
// windows.
void ClanPromptUI::Initialize(std::string_view title, const UILocalizedTextData& text, Callback<> yes, Callback<> no,
                              std::string_view yesTextId, std::string_view noTextId) {
    _yes = std::move(yes);
    _no = std::move(no);
    _title->SetTextId(title);
    _text->Initialize(text);
    CloseOnDismiss();
    _yesButton->SetLocalizedText(yesTextId);
    _yesButton->SetCallback(this, [this] { OnYes(); });
    _noButton->SetLocalizedText(noTextId);
    _noButton->SetCallback(this, [this] { OnNo(); });
    TweenIn();
}

// Both callbacks are cleared before the answer runs, so only one answer counts. The handler comes
// last: if it opens the prompt again, the callbacks it sets are not wiped afterwards.
void ClanPromptUI::OnYes() {
    const Callback<> yes = std::exchange(_yes, {});
    _no = {};
    TweenOutAndClose();
    yes();
}

// Mirrors OnYes, with the same order of clearing, closing and calling.
void ClanPromptUI::OnNo() {
    const Callback<> no = std::exchange(_no, {});
    _yes = {};
    TweenOutAndClose();
    no();
}

}  // namespace Kavro
