/*
 * Fills the function slots of the content delivery and save service code with answers from the
 * session, the town, the shop and the windows. PlugIn only stores callbacks; those that need a
 * manager look it up when they are called, so it can run before the managers exist. The window
 * slot leads to ShowSaviourWindow, whose buttons put the session into ResetGameState or open the
 * store.
 */
#include "app/DeliveryPlugs.h"

#include "app/ResetGameState.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "server/bundles/BundleSounds.h"
#include "server/client/TownEntry.h"
#include "server/manifest/ManifestManager.h"
#include "server/restore/PlayerProgressSaviourManager.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "town/rateus/RateUs.h"
#include "town/returnvisit/ReturnVisitManager.h"
#include "town/screen/TownState.h"
#include "ui/messages/MessageWindows.h"
#include "ui/texts/CommonTextIds.h"
#include "ui/windows/UiManager.h"

namespace Kavro::DeliveryPlugs {
namespace {

void ShowSaviourWindow(GameSession& session, SaviourState state) {
    auto& window = UiManager::GetOrCreateUi<ProgressSyncMessageUI>(session);
    if (state == SaviourState::Restored) {
        // The popup has no close button, so the player goes on through the main button, which
        // replaces the current state with ResetGameState.
        window.Initialize(UILocalizedTextData(TextId::ProgressRestorePopupMessage),
                          {.CloseButton = false,
                           .MainButtonText = UILocalizedTextData(TextId::ProgressRestorePopupButton),
                           .MainButtonCallback = {&session,
                                                  [&session] {
                                                      GameLogger::Log("progress restored!", LogTag::Saviour);
                                                      session.FSM.SetState(std::make_shared<ResetGameState>(session));
                                                  }},
                           .BackgroundEnabled = false},
                          100);
    } else if (state == SaviourState::ObsoleteClient) {
        // Here the button only opens the store page: the session keeps its state, so the callback
        // captures nothing.
        window.Initialize(UILocalizedTextData(TextId::ProgressRestorePopupObsoleteClientMessage),
                          {.MainButtonText = UILocalizedTextData(TextId::ProgressRestorePopupObsoleteClientButton),
                           .MainButtonCallback = {&session,
                                                  [] {
                                                      GameLogger::Log("client update request accepted!",
                                                                      LogTag::Saviour);
                                                      WebUtils::OpenURL(ApplicationStoreHelper::GetStoreAppUri());
                                                  }},
                           .BackgroundEnabled = false},
                          100);
    }
}

}  // namespace

void PlugIn(GameSession& session) {
    // The two callbacks are matched by position: currency symbol first, return visit type second.
    ManifestHelper::Plugged() = {
        [&session] { return session.Managers.Get<InAppPurchaseGameManager>().GetCurrencySymbol(); },
        [&session] { return session.Managers.Get<ReturnVisitManager>().GetReturnVisitType(); }};
    // True for TownState and classes derived from it. A null state casts to null and so counts as
    // not in the town.
    TownEntry::IsTownState() = [](const GameStateBase* state) {
        return dynamic_cast<const TownState*>(state) != nullptr;
    };
    PlayerProgressSaviourManager::Plugged().ShowWindow = ShowSaviourWindow;
    BundleSounds::PlugIn();
}

void CreateSaviourManager(GameSession& session) {
    // A manager that is already registered is kept. The platform type "fb" never gets one,
    // whatever the constant says.
    if (Constants::GetCurrentPlatformType() == "fb" || !Constants::SaviourExchangeEnabled ||
        session.Managers.Has<PlayerProgressSaviourManager>())
        return;
    session.Managers.Add<PlayerProgressSaviourManager>(std::make_unique<PlayerProgressSaviourManager>(session));
}

}  // namespace Kavro::DeliveryPlugs
