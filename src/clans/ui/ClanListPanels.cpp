/*
 * Builds two scroll lists from models held by ClansManager: the members of the player's clan and a
 * ranking of clans. Both panels clear and rebuild their list on each fill, which starts from
 * Initialize if the panel is already enabled, from OnEnable, or from a later update. Sorting comes
 * first, so that each row can be given its place along with its model. Kick and promote presses
 * travel from the row through a callback to the panel, which hands the member's id to
 * ClansManager. The ranking keeps its last order and levels in static caches shared by all ratings
 * panels.
 */
#include "clans/ui/ClanListPanels.h"

#include <fmt/format.h>
#include <algorithm>

#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanJoin.h"
#include "clans/ui/ClanUiText.h"
#include "platform/draw/Image.h"
#include "platform/draw/Label.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "ui/texts/LocalizedText.h"
#include "ui/widgets/UniversalButton.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(ClanMyClanPanel);
KAVRO_COMPONENT(ClanRatingsClanView);
KAVRO_COMPONENT(ClanRatingsOwnClanView);
KAVRO_COMPONENT(ClanRatingsPanel);

// Being static, both caches hold the last fill of whichever panel ran it, and the sort can read
// the levels without capturing the panel.
std::vector<std::shared_ptr<ClanModel>> ClanRatingsPanel::SortedClansCache;
std::map<std::string, int> ClanRatingsPanel::ClanLevelsCache;

void ClanMyClanPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _clanModel = gameSession.PlayerProgress().ClansState.ClanModel();
    _usersScroll->Initialize();
    _infoButton->SetLocalizedText(TextId::ClansDetailsTitle);
    _infoButton->SetCallback(this, [this] { OnInfoClicked(); });
    if (IsActiveAndEnabled()) PopulateList();
}

void ClanMyClanPanel::PopulateList() {
    _usersScroll->Clear();
    // Fetched again on each fill, because the player may have left or changed clan since
    // Initialize. Without a clan the list stays empty.
    _clanModel = _gameSession->PlayerProgress().ClansState.ClanModel();
    if (!_clanModel) return;
    // A reference, not a copy: the sort below reorders Members in the clan model itself, for
    // everyone who holds it.
    std::vector<std::string>& ids = _clanModel->Members;
    const MembersRepository& members = _clansManager->Members;
    // Highest level first, with ties kept in their earlier order: a at 5, b at 9 and c at 5 become
    // b, a, c.
    std::ranges::stable_sort(ids, [&members](const std::string& a, const std::string& b) {
        const auto first = members.Get(a), second = members.Get(b);
        return first && second && first->Level > second->Level;
    });
    for (int index = 0; index < static_cast<int>(ids.size()); ++index) {
        // The index is the place among all ids, so a member without a loaded model leaves a gap.
        // If the second of three is missing, the rows get 0 and 2.
        if (const auto member = members.Get(ids[index])) CreateUser(index, member);
    }
    // Counts ids rather than rows, so members without a loaded model are included in the total.
    _usersText->Initialize(
        UILocalizedTextData(LocalizedTextData(TextId::ClansMembersWithCount),
                            {ReplaceTextDataConst("{members}", std::to_string(ids.size())),
                             ReplaceTextDataConst("{max}", std::to_string(_clansManager->ClanMembersCapacity()))}));
}

void ClanMyClanPanel::CreateUser(int index, const std::shared_ptr<ClanMemberModel>& member) {
    GameSession& session = *_gameSession;
    // The row keeps the clan it was built for, even if a later fill replaces _clanModel.
    const auto clan = _clanModel;
    ClanMyClanUserView::MemberAction removed{this, [this](const ClanMemberModel& m) { UserRemoved(m); }};
    // The player's own row uses its own view type and gets an empty promote callback, but the same
    // removal callback as the others.
    if (member->Id == session.PlayerProgress().ClansState.UserId) {
        _usersScroll->AddItem<ClanMyClanOwnUserView>(
            [&session, index, clan, member, removed](ClanMyClanOwnUserView& view) {
                view.Initialize(session, index, clan, member, removed, {});
            });
        return;
    }
    ClanMyClanUserView::MemberAction lead{this, [this](const ClanMemberModel& m) { UserAssignedLeader(m); }};
    _usersScroll->AddItem<ClanMyClanUserView>([&session, index, clan, member, removed, lead](ClanMyClanUserView& view) {
        view.Initialize(session, index, clan, member, removed, lead);
    });
}

void ClanMyClanPanel::OnInfoClicked() {
    UiManager::GetOrCreateUi<ClanJoinedDetailsUI>(*_gameSession).Initialize();
}

void ClanMyClanPanel::UserRemoved(const ClanMemberModel& member) {
    // Only sends the request. The row goes when a clan or members event makes the window call
    // PopulateList again.
    _clansManager->KickClanMember(member.Id);
}

void ClanMyClanPanel::UserAssignedLeader(const ClanMemberModel& member) {
    _clansManager->PromoteClanMember(member.Id);
}

void ClanRatingsClanView::Initialize(GameSession& gameSession, int index, const std::shared_ptr<ClanModel>& clan) {
    _gameSession = &gameSession;
    _clanModel = clan;
    InitializePlace(index);
    _nameText->SetText(ClanUiText::ShownName(clan->Name));
    _membersText->SetTextId(TextId::ClansMembers);
    _scoreText->SetTextId(TextId::ClansDetailsScore);
    ClanUiText::ShowLogo(*_logo, clan->LogoId);
    const auto& manager = gameSession.Managers.Get<ClansManager>();
    _membersValue->SetText(fmt::format("{}/{}", clan->MembersCount, manager.ClanMembersCapacity()));
    const bool own = gameSession.PlayerProgress().ClansState.ClanId == clan->Id;
    // The player's own clan gets a score worked out from the loaded member models; other clans
    // show the level stored in their model.
    _scoreValue->SetText(std::to_string(own ? GetSummaryLevel(*clan, manager.Members) : clan->Level));
    _rowButton->SetCallback(this, [this] { OnPointerClick(); });
}

// Turns on exactly one of the four place nodes for an index from 0 up. Index 0 shows first place
// with the number 1, and index 3 shows the other places with the number 4.
void ClanRatingsClanView::InitializePlace(int index) {
    _firstPlace->SetActive(index == 0);
    _secondPlace->SetActive(index == 1);
    _thirdPlace->SetActive(index == 2);
    _otherPlaces->SetActive(index > 2);
    _numberText->SetText(std::to_string(index + 1));
}

void ClanRatingsClanView::OnPointerClick() {
    // Compared at the press, not when the row was built, so a clan joined or left in between still
    // opens the matching window.
    if (_gameSession->PlayerProgress().ClansState.ClanId == _clanModel->Id)
        UiManager::GetOrCreateUi<ClanJoinedDetailsUI>(*_gameSession).Initialize();
    else
        UiManager::GetOrCreateUi<ClanDetailsUI>(*_gameSession).Initialize(_clanModel);
}

void ClanRatingsPanel::Initialize(GameSession& gameSession) {
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _userClanModel = gameSession.PlayerProgress().ClansState.ClanModel();
    _clans->Initialize();
    _infoButton->SetShown(false);
    _infoButton->SetLocalizedText(TextId::ClansDetailsTitle);
    _infoButton->SetCallback(this, [this] { OnInfoClicked(); });
    _searchButton->SetShown(true);
    _searchButton->SetLocalizedText(TextId::ClansSearchButton);
    _searchButton->SetCallback(this, [this] { OnSearchClicked(); });
    // If the panel was enabled before the session was set, that OnEnable returned early, so it is
    // run again by hand.
    if (IsActiveAndEnabled()) OnEnable();
}

void ClanRatingsPanel::OnEnable() {
    if (!_gameSession) return;
    InitializeUser();
    PopulateList(false);
}

void ClanRatingsPanel::OnDestroy() {
    // The caches outlive the panel, so they are emptied here to let go of the clan models they
    // share.
    SortedClansCache.clear();
    ClanLevelsCache.clear();
}

void ClanRatingsPanel::InitializeUser() {
    _userCard->InitializeUser(*_gameSession);
}

void ClanRatingsPanel::WorldRatings() {
    // Remembered even while the panel is hidden; the next OnEnable fills the list with this
    // rating.
    _selectedRatingType = ClanRatingType::World;
    if (IsActiveAndEnabled()) PopulateList(false);
}

void ClanRatingsPanel::LocalRatings() {
    _selectedRatingType = ClanRatingType::Local;
    if (IsActiveAndEnabled()) PopulateList(false);
}

void ClanRatingsPanel::UpdateRatingState(ClanRatingType type) {
    // News of the rating that is not on show needs no work, since switching to it reads
    // ClanRatings anew. For the one on show the scroll position is kept, as the player may be in
    // the middle of the list.
    if (type == _selectedRatingType && IsActiveAndEnabled()) PopulateList(true);
}

void ClanRatingsPanel::PopulateList(bool restoreScrollValue) {
    // Must be read before the list is cleared, or the position would be lost.
    const float scroll = _clans->GetCurrentScrollValue();
    const auto found = _clansManager->ClanRatings.find(_selectedRatingType);
    if (found == _clansManager->ClanRatings.end()) {
        _clans->Clear();
        return;
    }
    _clans->Clear();
    SortedClansCache.clear();
    ClanLevelsCache.clear();
    for (const std::string& id : found->second.ClanIds) {
        // The received rating may still name a clan that has been left or disbanded, so those are
        // filtered out here.
        if (_clansManager->LeftAndDisbandedClansCache.contains(id)) continue;
        const auto clan = _clansManager->Clans.Get(id);
        if (!clan) continue;
        // Worked out once for each clan before the sort, so that the comparisons only look levels
        // up.
        ClanLevelsCache[id] = GetSummaryLevel(*clan, _clansManager->Members);
        SortedClansCache.push_back(clan);
    }
    // Highest level first, ties in the order received: A at 40, B at 70 and C at 40 become B, A,
    // C.
    std::ranges::stable_sort(
        SortedClansCache, [](const auto& a, const auto& b) { return ClanLevelsCache[a->Id] > ClanLevelsCache[b->Id]; });

    const ClansState& state = _gameSession->PlayerProgress().ClansState;
    const auto ownClan = state.ClanModel();
    const bool clanless = !ownClan || ownClan->Id.empty() || !state.IsInClan();
    bool ownFound = false;
    int index = 0;
    for (const auto& clan : SortedClansCache) {
        const bool own = _userClanModel && clan->Id == _userClanModel->Id;
        ownFound = ownFound || own;
        // The player's clan keeps its rank but is shown from the model in the player's state, when
        // there is one, instead of the one from the rating.
        CreateClan(index++, own && ownClan ? ownClan : clan, own);
    }
    // A clan that the rating lacks is added after the last one, whatever its level. After 50
    // ranked clans the index is 50, so it shows the number 51.
    if (!ownFound && !clanless) CreateClan(index, ownClan, true);
    if (restoreScrollValue)
        _clans->RestoreScrollPosition(scroll);
    else
        _clans->ScrollToTop();
}

void ClanRatingsPanel::CreateClan(int index, const std::shared_ptr<ClanModel>& clan, bool isOwn) {
    GameSession& session = *_gameSession;
    // Only the view type differs, and with it the look; both types run the same inherited
    // Initialize.
    if (isOwn)
        _clans->AddItem<ClanRatingsOwnClanView>(
            [&session, index, clan](ClanRatingsOwnClanView& view) { view.Initialize(session, index, clan); });
    else
        _clans->AddItem<ClanRatingsClanView>(
            [&session, index, clan](ClanRatingsClanView& view) { view.Initialize(session, index, clan); });
}

void ClanRatingsPanel::OnSearchClicked() {
    UiManager::GetOrCreateUi<ClanSearchUI>(*_gameSession).Initialize();
}

void ClanRatingsPanel::OnInfoClicked() {
    UiManager::GetOrCreateUi<ClanJoinedDetailsUI>(*_gameSession).Initialize();
}

}  // namespace Kavro
