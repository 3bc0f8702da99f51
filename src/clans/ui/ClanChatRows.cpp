/*
 * Fills the rows of the clan chat from the entries bound to them and hands the player's clicks to
 * the clans manager. Message and life request rows share ShowAuthor, which calls the row's virtual
 * InitializeNameText; that is how the player's own rows get a fixed title in place of a name. Rows
 * that keep a manager and a model store both before any step that reads them. A row can be bound
 * again to another entry, so Initialize also clears what the last one left, such as open tooltips.
 */
#include "clans/ui/ClanChatRows.h"

#include <cmath>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanMainWindows.h"
#include "clans/ui/ClanUiText.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "town/settings/SettingsUI.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/Tooltips.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanChatMessageView);
KAVRO_COMPONENT(ClanChatIncomingMessageView);
KAVRO_COMPONENT(ClanChatOutgoingMessageView);
KAVRO_COMPONENT(ClanChatLifeMessageView);
KAVRO_COMPONENT(ClanChatLifeIncomingMessageView);
KAVRO_COMPONENT(ClanChatLifeOutgoingMessageView);
KAVRO_COMPONENT(ClanChatJoinMessageView);
KAVRO_COMPONENT(ClanChatSystemMessageView);

namespace {

// False when the player is in no clan. The test for an empty id keeps an author without an id from
// matching a clan whose Owner is empty too.
bool IsOwnerOfPlayersClan(const GameSession& session, const std::string& userId) {
    const auto clan = session.PlayerProgress().ClansState.ClanModel();
    return clan && !userId.empty() && clan->Owner == userId;
}

// Name, leader's marks, picture and age of a row written by `userId` at `createdAt`.
template <class View>
void ShowAuthor(View& view, GameSession& session, const ClansManager& manager, const std::string& userId,
                std::int64_t createdAt, Label& nameText, Label& leaderNameText, Node& leaderBadge,
                LocalizedText& timeText, Image& defaultAvatar, AvatarLoader& avatarLoader) {
    // May be null, for instance for an author the manager has no member data on. The row then
    // shows the raw user id as the name and passes an empty avatar to the loader.
    const auto member = manager.Members.Get(userId);
    const bool leader = IsOwnerOfPlayersClan(session, userId);
    // Exactly one of the two name labels is visible, and both are switched on every call because
    // the row may have shown a leader before.
    nameText.GetNode().SetActive(!leader);
    leaderNameText.GetNode().SetActive(leader);
    leaderBadge.SetActive(leader);
    view.InitializeNameText(nameText, leaderNameText, member && !member->Name.empty() ? member->Name : userId);
    ClansHelper::LoadClanUserAvatar(session.Managers.Get<AvatarsManager>(), userId, member ? member->Avatar : "",
                                    &avatarLoader, &defaultAvatar);
    // Both times are in milliseconds: an entry made 90,000 ms ago is passed on as 90 seconds. The
    // age is worked out when the row is bound and does not advance by itself.
    timeText.Initialize(TimeHelper::SecondsToDurationChat((manager.CurrentServerTimestamp() - createdAt) / 1000));
}

// Opens the tooltip that points towards the middle of the screen.
void OpenTowardsMiddle(const Node& row, TooltipUI& top, TooltipUI& bottom) {
    (ClanUiText::IsInUpperHalf(row) ? bottom : top).ShowTooltip();
}

}  // namespace

// Needs neither session nor author, since the height depends on the text and the width alone. The
// text has to be set before UpdateSize, which measures the label.
void ClanChatMessageView::PreInitialize(const ClanChatMessageModel& message, float desiredWidth) {
    _text->SetText(ClanUiText::Shown(message.Message));
    UpdateSize(desiredWidth);
}

void ClanChatMessageView::Initialize(GameSession& gameSession, const std::shared_ptr<ClanChatMessageModel>& message,
                                     float desiredWidth) {
    _text->SetText(ClanUiText::Shown(message->Message));
    auto& manager = gameSession.Managers.Get<ClansManager>();
    // `*this` is passed as the base type, but InitializeNameText is virtual, so an outgoing row
    // still fills in its own title.
    ShowAuthor(*this, gameSession, manager, message->UserId, message->CreatedAt, *_nameText, *_leaderNameText,
               *_leaderBadge, *_timeText, *_defaultAvatar, *_avatarLoader);
    UpdateSize(desiredWidth);
}

// Writes both labels, so the name is right whichever of them ShowAuthor has made visible.
void ClanChatMessageView::InitializeNameText(Label& nameText, Label& leaderNameText, const std::string& memberName) {
    nameText.SetText(ClanUiText::ShownName(memberName));
    leaderNameText.SetText(ClanUiText::ShownName(memberName));
}

// The label's margins are taken off the width before measuring and added to the height afterwards,
// so the bubble encloses the text with its margins. Bubble, node and _height must stay equal, as
// Height() reports the last one.
void ClanChatMessageView::UpdateSize(float desiredWidth) {
    const Insets& margin = _text->GetNode().Margin();
    const float textHeight = _text->PreferredSize(desiredWidth - margin.left - margin.right).y;
    // Rounded to a whole number after the minimum is applied. With margins of 20 above and below,
    // a text 150.4 high gives 190.4 and is raised to 240, while one 260.4 high gives 300.4 and
    // becomes 300.
    const float height = std::nearbyint(std::max(textHeight + margin.top + margin.bottom, MinHeight));
    _bubble->SetWidth(desiredWidth);
    _bubble->SetHeight(height);
    GetNode().SetHeight(height);
    _height = height;
}

// Takes over a height that is already known, without measuring the text. The width stays as it
// was.
void ClanChatMessageView::KeepHeight(float height) {
    _bubble->SetHeight(height);
    GetNode().SetHeight(height);
    _height = height;
}

// The manager and the model are set first because UpdateState reads both, and UpdateState runs
// before _reported decides whether the label for a sent report is shown.
void ClanChatIncomingMessageView::Initialize(GameSession& gameSession,
                                             const std::shared_ptr<ClanChatMessageModel>& message, float desiredWidth) {
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _chatMessageModel = message;
    ClanChatMessageView::Initialize(gameSession, message, desiredWidth);
    _complaintSent->SetTextId(TextId::ClanChatMessageReportSent);
    UpdateState();
    // A tooltip left open by the entry this row showed before would otherwise stay up over the new
    // one. Its text is empty; the report button is what it offers.
    for (TooltipUI* tooltip : {_topTooltip.Get(), _bottomTooltip.Get()}) {
        tooltip->HideImmediately();
        tooltip->Initialize(UILocalizedTextData::CreateSimpleConstText(""), std::nullopt);
    }
    for (UniversalButton* report : {_topTooltipButton.Get(), _bottomTooltipButton.Get()}) {
        report->SetLocalizedText(TextId::ClanChatMessageReportButton);
        report->SetCallback(this, [this] { OnComplaintButtonClicked(); });
    }
    _complaintSent->GetNode().SetActive(_reported);
    // The click is handled one frame later, so OnMessageClicked tests _reported as it stands then,
    // not as it was at the click.
    _messageButton->SetCallback(this,
                                [this] { MonoGameHelper::ExecuteInNextFrame(this, [this] { OnMessageClicked(); }); });
}

// The manager's set of reported ids is the source, so a report survives the row being bound to
// another entry and back. Without a model the row counts as not reported.
void ClanChatIncomingMessageView::UpdateState() {
    _reported = _chatMessageModel && _clansManager->ChatReportedMessages.contains(_chatMessageModel->Id);
}

// A message that is already reported opens no tooltip, which leaves no way to the report button.
void ClanChatIncomingMessageView::OnMessageClicked() {
    if (_reported) return;
    OpenTowardsMiddle(GetNode(), *_topTooltip, *_bottomTooltip);
}

// Without a connection nothing changes and the tooltip stays, so the player can try again.
// Otherwise the row shows the report as sent at once, before the manager is called, and does not
// wait for an answer.
void ClanChatIncomingMessageView::OnComplaintButtonClicked() {
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    _reported = true;
    _complaintSent->GetNode().SetActive(true);
    _topTooltip->HideImmediately();
    _bottomTooltip->HideImmediately();
    _clansManager->ReportChatMessage(_chatMessageModel);
}

void ClanChatOutgoingMessageView::InitializeNameText(Label& nameText, Label& leaderNameText, const std::string&) {
    nameText.SetText(Localization::GetText(TextId::ClanChatMessageYouTitle));
    leaderNameText.SetText(Localization::GetText(TextId::ClanChatMessageYouTitle));
}

// The model has to be stored before UpdateLives, which reads its responses.
void ClanChatLifeMessageView::Initialize(GameSession& gameSession,
                                         const std::shared_ptr<ClanLifeRequestModel>& request) {
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _lifeRequestModel = request;
    _descriptionText->SetTextId(TextId::ClanChatIncomeLifeRequestTitle);
    ShowAuthor(*this, gameSession, *_clansManager, request->UserId, request->CreatedAt, *_nameText, *_leaderNameText,
               *_leaderBadge, *_timeText, *_defaultAvatar, *_avatarLoader);
    UpdateLives();
}

void ClanChatLifeMessageView::InitializeNameText(Label& nameText, Label& leaderNameText,
                                                 const std::string& memberName) {
    nameText.SetText(ClanUiText::ShownName(memberName));
    leaderNameText.SetText(ClanUiText::ShownName(memberName));
}

// Draws the bar as the share of lives already given: 2 responses out of 5 give 0.4, so a container
// 300 wide gets a fill of 120.
void ClanChatLifeMessageView::UpdateLives() {
    // At least 1, so that a limit of zero cannot lead to a division by zero.
    const int maxLives = std::max(1, _clansManager->ClanRequestMaxLives());
    const float share = static_cast<float>(_lifeRequestModel->Responses.size()) / static_cast<float>(maxLives);
    _progressFill->SetWidth(share * _progressContainer->Size().x);
}

void ClanChatLifeIncomingMessageView::Initialize(GameSession& gameSession,
                                                 const std::shared_ptr<ClanLifeRequestModel>& request) {
    ClanChatLifeMessageView::Initialize(gameSession, request);
    _sendLifeButton->SetLocalizedText(TextId::ClanChatIncomeLifeRequestButton);
    _sendLifeButton->SetCallback(this, [this] { OnSendLifeClicked(); });
    UpdateState();
}

// The bar and the button both depend on the responses, so they are renewed together.
void ClanChatLifeIncomingMessageView::RefreshView() {
    UpdateLives();
    UpdateState();
}

// The button is offered while the request still runs, has room for another life and holds no
// response of the player. The deadline itself still counts as running. With a limit of 5, a fifth
// response hides the button for everybody.
void ClanChatLifeIncomingMessageView::UpdateState() {
    const ClanLifeRequestModel& request = *_lifeRequestModel;
    const std::string& me = _clansManager->ProfileId();
    const bool answered =
        std::ranges::any_of(request.Responses, [&me](const ClanLifeResponseModel& r) { return r.UserId == me; });
    _sendLifeButton->SetShown(_clansManager->CurrentServerTimestamp() <= request.RespondUntil &&
                              static_cast<int>(request.Responses.size()) < _clansManager->ClanRequestMaxLives() &&
                              !answered);
}

void ClanChatLifeIncomingMessageView::OnSendLifeClicked() {
    // Checked again at the click, because time passes without a refresh: a request that was open
    // when the row was drawn may have run out since.
    UpdateState();
    if (!_sendLifeButton->IsShown()) return;
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    _clansManager->SendChatLife(_lifeRequestModel);
    // Hidden right after sending, without waiting for the response to appear in the model, so that
    // a second click cannot send another life.
    _sendLifeButton->Hide();
}

void ClanChatLifeOutgoingMessageView::Initialize(GameSession& gameSession,
                                                 const std::shared_ptr<ClanLifeRequestModel>& request) {
    _gameSession = &gameSession;
    ClanChatLifeMessageView::Initialize(gameSession, request);
    // Both tooltips are prepared alike, because which one opens is decided only at the click, from
    // where the row then stands on the screen.
    for (TooltipUI* tooltip : {_topTooltip.Get(), _bottomTooltip.Get()}) {
        tooltip->HideImmediately();
        tooltip->Initialize(TextId::ClanLifeRequestTooltipText, std::nullopt);
    }
    for (UniversalButton* button : {_topTooltipButton.Get(), _bottomTooltipButton.Get()}) {
        button->SetLocalizedText(TextId::ClanLifeRequestTooltipButton);
        button->SetCallback(this, [this] { OnTooltipButton(); });
    }
    _infoButton->SetCallback(this, [this] {
        MonoGameHelper::ExecuteInNextFrame(this,
                                           [this] { OpenTowardsMiddle(GetNode(), *_topTooltip, *_bottomTooltip); });
    });
}

void ClanChatLifeOutgoingMessageView::InitializeNameText(Label& nameText, Label& leaderNameText, const std::string&) {
    nameText.SetText(Localization::GetText(TextId::ClanChatMessageYouTitle));
    leaderNameText.SetText(Localization::GetText(TextId::ClanChatMessageYouTitle));
}

void ClanChatLifeOutgoingMessageView::OnTooltipButton() {
    // The lives that the clan sends are collected in the side panel's news.
    if (auto* window = UiManager::GetUI<ClanJoinedMainUI>()) window->TweenOutAndClose();
    // Opened after the clan window has been told to close. Either window may be absent, and its
    // step is then skipped.
    if (auto* settings = UiManager::GetUI<SettingsUI>()) settings->Unfold(SettingsTabType::News);
}

// A request without member data still gets a row, with level 0 and an empty name handed to
// ShownName.
void ClanChatJoinMessageView::Initialize(GameSession& gameSession,
                                         const std::shared_ptr<ClanIncomeRequestModel>& request) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _requestModel = request;
    const ClanMemberModel* member = request->MemberModel.get();
    // The level first, so that nothing in the name can stand for it.
    _text->Initialize(
        UILocalizedTextData(LocalizedTextData(TextId::ClanChatJoinRequestTitle),
                            {ReplaceTextDataConst("{level}", std::to_string(member ? member->Level : 0)),
                             ReplaceTextDataConst("{name}", ClanUiText::ShownName(member ? member->Name : ""))}));
    _acceptButton->SetLocalizedText(TextId::ClanChatJoinRequestAccept);
    _acceptButton->SetCallback(this, [this] { OnAccept(); });
    _rejectButton->SetLocalizedText(TextId::ClanChatJoinRequestDecline);
    _rejectButton->SetCallback(this, [this] { OnReject(); });
}

// The clan may have filled up since the request came in, so the count is compared at the click: 50
// members with a capacity of 50 bring up the message and the request stays unanswered. If no clan
// model is at hand, the check is skipped and the manager gets the call.
void ClanChatJoinMessageView::OnAccept() {
    const auto clan = _gameSession->PlayerProgress().ClansState.ClanModel();
    if (clan && clan->MembersCount >= _clansManager->ClanMembersCapacity()) {
        ClanWindows::ShowMessage(*_gameSession, UILocalizedTextData(TextId::ClansCannotJoinFullMembers));
        return;
    }
    _clansManager->AcceptJoinRequest(_requestModel->Id);
}

void ClanChatJoinMessageView::OnReject() {
    _clansManager->DeclineJoinRequest(_requestModel->Id);
}

// No name means a text without a marker. An empty name is still a name and goes through the
// replacement, so the marker does not remain in the text.
void ClanChatSystemMessageView::FillLocalizedText(LocalizedText& label, std::string_view textId,
                                                  std::optional<std::string_view> name) {
    label.Initialize(name ? ClanUiText::WithPlayerText(textId, "{name}", *name) : UILocalizedTextData(textId));
    label.GetNode().SetActive(true);
}

void ClanChatSystemMessageView::Initialize(const ClanMemberStatusModel& memberStatus) {
    const ClanMemberModel* member = memberStatus.MemberModel.get();
    // Falls back from the name to the member's id, and to an empty string when the entry carries
    // no member.
    const std::string name = member ? (!member->Name.empty() ? member->Name : member->Id) : "";
    // Both labels are hidden first and FillLocalizedText shows the one it fills; otherwise a row
    // that announced a joining member could keep that line beside the new one.
    _joinText->GetNode().SetActive(false);
    _leaveText->GetNode().SetActive(false);
    switch (memberStatus.Status) {
        case ClanMemberStatus::Joined: FillLocalizedText(*_joinText, TextId::ClanChatSystemJoinedMessage, name); break;
        // Leaving and being removed share one label and differ in the text key.
        case ClanMemberStatus::Left: FillLocalizedText(*_leaveText, TextId::ClanChatSystemLeftMessage, name); break;
        case ClanMemberStatus::Kicked: FillLocalizedText(*_leaveText, TextId::ClanChatSystemKickedMessage, name); break;
        // A status without a text of its own leaves both labels hidden.
        default: break;
    }
}

// Borrows the label used for leaving. The model is not read, since the line does not give the new
// name.
void ClanChatSystemMessageView::Initialize(const ClanSystemRenameModel&) {
    _joinText->GetNode().SetActive(false);
    FillLocalizedText(*_leaveText, TextId::ClanChatSystemRenameMessage, std::nullopt);
}

}  // namespace Kavro
