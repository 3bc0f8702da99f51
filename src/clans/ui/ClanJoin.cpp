/*
 * Fills the lists through which a player finds a clan, and turns presses in them into callbacks,
 * windows or events. The join panel and the search popup work alike: they clear a scroll list, add
 * one row builder per known clan, and give the row two callbacks, one for the row itself and one
 * for its join button. A row therefore knows nothing of the list that holds it. The panel reads
 * clans that ClansManager already has, while the popup sends its text to ClansManager and fills
 * its list when ClansSearchReceivedEvent comes in.
 */
#include "clans/ui/ClanJoin.h"

#include <fmt/format.h>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanUiText.h"
#include "core/utils/Strings.h"
#include "platform/controls/TextField.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "social/profile/AvatarLoader.h"
#include "social/profile/AvatarsManager.h"
#include "ui/texts/LocalizedText.h"
#include "ui/texts/TextId.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanUserCard);
KAVRO_COMPONENT(ClanJoinClanView);
KAVRO_COMPONENT(ClanJoinPanel);
KAVRO_COMPONENT(ClanSearchUI);

namespace {

// Counts UTF-8 characters, not bytes, by leaving out continuation bytes, whose top two bits are
// 10. The text "añb" is the four bytes 61 C3 B1 62; B1 & C0 gives 80 and is left out, so the
// result is 3. Counting bytes would let short text in many alphabets reach the minimum search
// length too early.
int CodePoints(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// Reads the name, level, picture and leadership at the time of the call and subscribes to nothing,
// so a later change shows only after another call.
void ClanUserCard::InitializeUser(GameSession& gameSession) {
    const PlayerProgress& progress = gameSession.PlayerProgress();
    const ClansState& state = progress.ClansState;
    const auto& manager = gameSession.Managers.Get<ClansManager>();
    ClansHelper::LoadClanUserAvatar(gameSession.Managers.Get<AvatarsManager>(), state.UserId.value_or(""),
                                    manager.ProfileAvatar().value_or(""), _avatarLoader.Get(), _defaultAvatar.Get());
    if (_leaderIcon) {
        const auto clan = state.ClanModel();
        // Both the clan and the user id must exist before the owner is compared. A player without
        // a clan gets the icon switched off, not left as it was.
        _leaderIcon->SetActive(clan && state.UserId && clan->Owner == *state.UserId);
    }
    _userText->SetText(ClanUiText::ShownName(manager.PlayerName()));
    // The inner call fills {lvl} and the outer one {txt}. With the format "{txt} {lvl}", level 7
    // and the word "Level", the label reads "Level 7".
    _userLevel->SetText(Strings::Replace(
        Strings::Replace(TextId::ClanMemberLevelFormat, "{lvl}", std::to_string(manager.ClansUserLevel())), "{txt}",
        Localization::GetText(TextId::ClanMemberLevelText)));
}

// Binds the row to one clan, which must not be null; the lists here skip null models first. A
// recycled row may have served another clan, so the texts, callbacks and button state are all set
// again on each call.
void ClanJoinClanView::Initialize(GameSession& gameSession, const std::shared_ptr<ClanModel>& clan,
                                  ClanAction clickCallback, ClanAction joinCallback) {
    _gameSession = &gameSession;
    _clanModel = clan;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _clickCallback = std::move(clickCallback);
    _joinCallback = std::move(joinCallback);
    const auto own = gameSession.PlayerProgress().ClansState.ClanModel();
    _isOwnClan = own && own->Id == clan->Id;

    ClanUiText::ShowLogo(*_logo, clan->LogoId);
    _nameText->SetText(ClanUiText::ShownName(clan->Name));
    // The two frames are switched only as a pair, so a layout that has just one of them keeps it
    // as designed.
    if (_ownClanFrame && _otherClanFrame) {
        _ownClanFrame->SetActive(_isOwnClan);
        _otherClanFrame->SetActive(!_isOwnClan);
    }
    _membersText->SetTextId(TextId::ClansMembers);
    _membersValue->SetText(fmt::format("{}/{}", clan->MembersCount, _clansManager->ClanMembersCapacity()));

    _joinButton->SetCallback(this, [this] { OnJoinClicked(); });
    // Mouse down is handled apart from the click so that a disabled button can still tell the
    // player why it refuses.
    _joinButton->SetMouseDownCallBack(this, [this] { OnJoinTryClick(); });
    const ClanRequestStatus status = ClansHelper::GetOutcomeRequestStatus(gameSession, clan.get());
    // Only Expired leaves the button pressable. Pending and Accepted disable it and show the
    // registered text; any other status disables it but keeps the normal request text.
    _joinButton->SetButtonEnabled(status == ClanRequestStatus::Expired);
    _joinButton->SetLocalizedText(status == ClanRequestStatus::Pending || status == ClanRequestStatus::Accepted
                                      ? TextId::ClansJoinRequestRegisteredAlert
                                      : TextId::ClansJoinRequestButton);
    _joinButton->SetShown(!_isOwnClan);
    _rowButton->SetCallback(this, [this] { OnPointerClick(); });
}

void ClanJoinClanView::OnPointerClick() {
    // The local copy holds the model through the callback, even if handling it binds this row to
    // another clan and replaces _clanModel.
    const auto clan = _clanModel;
    _clickCallback(clan);
}

void ClanJoinClanView::OnJoinClicked() {
    // Stops before the callback when there is no connection. In the search popup the callback also
    // closes the popup, so the player keeps the results on a failed press.
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    const auto clan = _clanModel;
    _joinCallback(clan);
}

// Explains a disabled button. An enabled one returns at once, because its press goes to
// OnJoinClicked. Nothing is shown either when the clan can be joined after all or when the check
// gives no reason.
void ClanJoinClanView::OnJoinTryClick() {
    if (_joinButton->Enabled() || ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return;
    std::optional<UILocalizedTextData> reason;
    if (ClansHelper::CheckIfCanJoinClan(*_gameSession, *_clanModel, reason) || !reason) return;
    ClanWindows::ShowMessage(*_gameSession, *reason);
}

void ClanJoinPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _clans->Initialize();
    _userCard->InitializeUser(gameSession);
    _searchButton->SetLocalizedText(TextId::ClansSearchButton);
    _searchButton->SetCallback(this, [this] { OnSearchClicked(); });
    // A panel enabled before this call skipped its fill for want of a session, so it is filled
    // here. A hidden panel waits for OnEnable.
    if (IsActiveAndEnabled()) PopulateList();
}

// Rebuilds the list in the order of ClansList. Ids without a loaded model are skipped, so five ids
// with two unknown give three rows.
void ClanJoinPanel::PopulateList() {
    _clans->Clear();
    GameSession& session = *_gameSession;
    for (const std::string& id : _clansManager->ClansList) {
        const auto clan = _clansManager->Clans.Get(id);
        if (!clan) continue;
        // The builder copies the shared pointer, so the model lives as long as the builder does.
        // The captured session refers to the GameSession itself, not to the local name, and stays
        // valid after this method returns.
        _clans->AddItem<ClanJoinClanView>([this, &session, clan](ClanJoinClanView& view) {
            view.Initialize(session, clan, {this, [this](const auto& c) { OnClickClan(c); }},
                            {this, [this](const auto& c) { OnJoinClan(c); }});
        });
    }
    // Tests the rows added, not the ids, so a list of only unknown ids also counts as empty.
    _empty->SetActive(_clans->Items().empty());
}

void ClanJoinPanel::OnClickClan(const std::shared_ptr<ClanModel>& clan) {
    UiManager::GetOrCreateUi<ClanDetailsUI>(*_gameSession).Initialize(clan);
}

void ClanJoinPanel::OnJoinClan(const std::shared_ptr<ClanModel>& clan) {
    GlobalEventManager::Publish(ClanJoinEvent{clan});
}

void ClanJoinPanel::OnSearchClicked() {
    UiManager::GetOrCreateUi<ClanSearchUI>(*_gameSession).Initialize();
}

void ClanSearchUI::Initialize() {
    _title->SetTextId(TextId::ClansSearchTitle);
    _hintText->GetNode().SetActive(false);
    _noResultsText->GetNode().SetActive(false);
    _searchText->Changed.Add(this, [this](const std::string&) { UpdateState(); });
    // Submitting from the field bypasses the button, so the button's state is asked here to keep
    // the minimum length.
    _searchText->Submitted.Add(this, [this](const std::string&) {
        if (_searchButton->Enabled()) OnSearch();
    });
    _searchText->SetFilter([this](std::u32string_view, int, char32_t c) { return OnValidateSearchInput(c); });
    CloseOnDismiss();
    _searchButton->SetLocalizedText(TextId::ClansSearchButton);
    _searchButton->SetCallback(this, [this] { OnSearch(); });
    _clansScroll->Initialize();
    UpdateState();
    // With an empty field this first run sends nothing and only brings up the hint.
    OnSearch();
    TweenIn();
}

void ClanSearchUI::UpdateState() {
    // Spaces at the ends don't count: " ab " has two characters and keeps the button off, "abc"
    // has three and turns it on.
    _searchButton->SetButtonEnabled(CodePoints(Strings::Trim(_searchText->Text())) >= MinLength);
}

void ClanSearchUI::OnSearch() {
    const std::string text = _searchText->Text();
    // Hidden before either branch, so the note from an earlier search doesn't stand beside the
    // hint or a new search.
    _noResultsText->GetNode().SetActive(false);
    if (Strings::Trim(text).empty()) {
        _hintText->GetNode().SetActive(true);
        _clansScroll->GetNode().SetActive(false);
        return;
    }
    _hintText->GetNode().SetActive(false);
    _clansScroll->GetNode().SetActive(true);
    Search(text);
}

void ClanSearchUI::Search(const std::string& text) {
    // Shown before the request goes out, so that even an immediate answer finds it on and can turn
    // it off.
    _loading->SetActive(true);
    Session().Managers.Get<ClansManager>().SearchClans(text);
}

void ClanSearchUI::OnEvent(const ClansSearchReceivedEvent& e) {
    // Turned off for a failed answer too, or it would stay on for good. A failure leaves the
    // earlier rows in place.
    _loading->SetActive(false);
    if (e.Success && e.ClanModels) PopulateList(*e.ClanModels);
}

void ClanSearchUI::OnEvent(const ClanJoinPendingEvent&) {
    // Updates the rows in view rather than searching again, so the results stay while the join
    // buttons take up the new request.
    _clansScroll->UpdateVisibleItems();
}

void ClanSearchUI::PopulateList(const std::vector<std::shared_ptr<ClanModel>>& clans) {
    _clansScroll->Clear();
    _noResultsText->GetNode().SetActive(clans.empty());
    GameSession& session = Session();
    for (const auto& clan : clans) {
        if (!clan) continue;
        _clansScroll->AddItem<ClanJoinClanView>([this, &session, clan](ClanJoinClanView& view) {
            view.Initialize(session, clan, {this, [this](const auto& c) { OnClickClan(c); }},
                            {this, [this](const auto& c) { OnJoinClan(c); }});
        });
    }
}

void ClanSearchUI::OnClickClan(const std::shared_ptr<ClanModel>& clan) {
    // The popup is hidden, not closed, so its text and results are still there when the player
    // comes back. The first callback shows it again, the second closes it for good.
    TweenOutAndHide();
    Callback<> back{this, [this] {
                        Show();
                        TweenIn();
                    }};
    Callback<> done{this, [this] { CloseUI(); }};
    if (Session().PlayerProgress().ClansState.ClanId == clan->Id)
        UiManager::GetOrCreateUi<ClanJoinedDetailsUI>(Session()).Initialize(back, done);
    else
        UiManager::GetOrCreateUi<ClanDetailsUI>(Session()).Initialize(clan, back, done);
}

void ClanSearchUI::OnJoinClan(const std::shared_ptr<ClanModel>& clan) {
    TweenOutAndClose();
    GlobalEventManager::Publish(ClanJoinEvent{clan});
}

bool ClanSearchUI::OnValidateSearchInput(char32_t addedChar) const {
    return ClansHelper::AreValidChar(addedChar);
}

}  // namespace Kavro
