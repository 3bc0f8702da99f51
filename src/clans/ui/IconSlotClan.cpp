/*
 * Runs the clan icon in the town, from its logo and notice badge to the window that a click opens.
 * InitializeClans finds or creates the icon and gives it the session; until then enabling it does
 * nothing. Events and enabling lead to UpdateState, which redraws the icon and replaces an open
 * clan window that no longer fits the player's membership. Clicks go through TryOpenClansUi, which
 * checks the conditions in turn before it opens a window. The handle to the tutorial overlay is
 * shared by all icons.
 */
#include "clans/ui/IconSlotClan.h"

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/ClanDetails.h"
#include "clans/ui/ClanMainWindows.h"
#include "clans/ui/ClanUiText.h"
#include "core/files/ResourcesHelper.h"
#include "platform/base/Reset.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(IconSlotClan);

namespace {

Handle<UiBase> tutorialOverlay;
// Clears the handle on a game reset, so that an overlay from the previous game is not carried into
// the next.
const ResetRegistration reset(ResetPhase::Game, [] { tutorialOverlay = {}; });

bool IsInClan(const GameSession& session) {
    return session.PlayerProgress().ClansState.IsInClan();
}

}  // namespace

Handle<UiBase>& IconSlotClan::TutorialOverlay() {
    return tutorialOverlay;
}

void IconSlotClan::Initialize(GameSession& gameSession) {
    // Once initialized, the icon listens whenever it is enabled; a town shown again only initializes it again.
    const bool listening = _gameSession && IsActiveAndEnabled();
    // Session and manager must be set before UpdateState, which returns at once without a session.
    _gameSession = &gameSession;
    _clansManager = &gameSession.Managers.Get<ClansManager>();
    _isUnlocked = _clansManager->IsClansUnlocked();
    UpdateState();
    Btn->SetCallback(this, [this] { OnClicked(); });
    // On the first call an enabled icon has missed its subscription, because OnEnable returned
    // without a session. On a later call it already listens, and subscribing here again would
    // double it.
    if (!listening && IsActiveAndEnabled()) Subscribe();
}

void IconSlotClan::OnEnable() {
    if (!_gameSession) return;
    Subscribe();
    // Events were not followed while the icon was disabled, so its picture is brought up to date.
    UpdateState();
}

void IconSlotClan::OnEvent(const ClansUnlockedEvent&) {
    _isUnlocked = _clansManager->IsClansUnlocked();
    UpdateState();
}

void IconSlotClan::UpdateState() {
    if (!_gameSession) return;
    const bool inClan = IsInClan(*_gameSession);
    const auto clan = _gameSession->PlayerProgress().ClansState.ClanModel();
    // The logo id is 0 while clans are locked, without a clan or without its model. ShowLogo hides
    // the image for an id that has no logo.
    ClanUiText::ShowLogo(*_image, _isUnlocked && inClan && clan ? clan->LogoId : 0);
    RefreshNotice();

    if (!_isUnlocked) return;
    GameSession& session = *_gameSession;
    // Swaps only a window that is already open: a player who joins while the create and join
    // window is up gets the member's window instead. With no clan window open, nothing opens.
    if (inClan) {
        if (auto* notJoined = UiManager::GetUI<ClanNotJoinedMainUI>(); notJoined && !notJoined->IsClosed()) {
            notJoined->CloseUI();
            UiManager::GetOrCreateUi<ClanJoinedMainUI>(session).Initialize();
        }
    } else if (auto* joined = UiManager::GetUI<ClanJoinedMainUI>(); joined && !joined->IsClosed()) {
        joined->CloseUI();
        UiManager::GetOrCreateUi<ClanNotJoinedMainUI>(session).Initialize();
    }
}

void IconSlotClan::RefreshNotice() {
    if (!_clansManager) return;
    _noticeBadge->SetActive(_clansManager->KickedFromClanNotice() || _clansManager->ClanChatMessageNotice());
}

void IconSlotClan::OnClicked() {
    _clansManager->Analytics.TrackClanIconClick(_gameSession->PlayerProgress().ClansState.ClanId.value_or(""));
    // While the tutorial overlay is open, a click only closes it, and the next click opens the
    // clans.
    if (UiBase* overlay = tutorialOverlay.Get(); overlay && !overlay->IsClosed()) {
        overlay->CloseUI();
        return;
    }
    TryOpenClansUi();
}

// True only when a main window was opened. The lock is checked first, so the introduction appears
// even without a connection.
bool IconSlotClan::TryOpenClansUi() {
    GameSession& session = *_gameSession;
    if (!_clansManager->IsClansUnlocked()) {
        UiManager::GetOrCreateUi<ClanInfoUI>(session).Initialize();
        return false;
    }
    if (ClansHelper::CheckForNoConnectionAndShowAlertIfNeeded()) return false;
    if (!_clansManager->IsProfileReceived()) {
        ClanWindows::ShowMessage(session, UILocalizedTextData(TextId::ClansTownLockedAlert));
        return false;
    }
    if (IsInClan(session))
        UiManager::GetOrCreateUi<ClanJoinedMainUI>(session).Initialize();
    else
        UiManager::GetOrCreateUi<ClanNotJoinedMainUI>(session).Initialize();
    // Reached only after a window has opened, so a kick notice survives an attempt that was turned
    // away above.
    _clansManager->KickedFromClanNoticeSeen();
    return true;
}

void InitializeClans(GameSession& gameSession, TownMainUI& townMainUI) {
    Node& spot = townMainUI.ClansSlot();
    // An icon already in the slot is used again, so repeated calls do not add a second one.
    IconSlotClan* icon = spot.GetInChildren<IconSlotClan>();
    if (!icon) icon = &ResourcesHelper::InstantiateUIPrefab<IconSlotClan>("MainUIElements/PREF_IconSlotClan", &spot);
    if (!icon->IsShown()) icon->Show();
    icon->Initialize(gameSession);
}

}  // namespace Kavro
