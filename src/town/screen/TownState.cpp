#include "town/screen/TownState.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/sound/Themes.h"
#include "server/manifest/ManifestManager.h"
#include "session/GameSession.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownSeams.h"

namespace Kavro {
namespace {

constexpr float ThemeFadeOutSpeed = 2;
constexpr float InboxReloadSeconds = 30;

// The first entry of a run ends the loading.
void ReportLoadingComplete() {
    using namespace AnalyticsVar;
    IAnalyticsManager& analytics = Analytics();

    if (analytics.GetVarInt(IsWaitingForFirstLoading) == 1) {
        AnalyticEventData event("firstLaunchLoadingComplete");
        for (const char* key : {KVTGlobalSeed, KVTSessionId, KVTSessionSeed, KVTActionId})
            event.AddParam(key, analytics.GetVarInt(key));
        analytics.SendEvent(event, AnalyticsApiTypes::AllButFirebase);
        analytics.SetVar(IsWaitingForFirstLoading, 0);
    }

    if (analytics.GetVarInt(IsWaitingForLoading) == 1) {
        analytics.SendEvent({"clientLoadingCompleted"}, AnalyticsApiTypes::Standard);
        analytics.SetVar(IsWaitingForLoading, 0);
    }
}

}  // namespace

void TownState::OnEnter() {
    if (_playMainTheme) Themes::FadeIn(SoundIds::TownTheme);

    Analytics().SetVar(AnalyticsVar::Screen, AnalyticsVar::TownSource);
    ReportLoadingComplete();

    _gameSession.Managers.Get<InAppPurchaseGameManager>().StartInitialize();
    if (auto* manifest = _gameSession.Managers.TryGet<ManifestManager>()) manifest->LoadRemote(false);
    LoadGiftsInbox(true);
    TownActionQueueManager::Instance().Initialize();
}

void TownState::OnPaused(bool paused) {
    if (!paused) LoadGiftsInbox(false);
}

void TownState::LoadGiftsInbox(bool force) {
    if (!force && Time.unscaledTime < _endLoadInboxTime) return;
    _endLoadInboxTime = Time.unscaledTime + InboxReloadSeconds;
    if (auto* inbox = _gameSession.Managers.TryGet<IGiftsInbox>()) inbox->LoadGifts();
}

void TownState::OnExitTo(GameStateBase* to) {
    _townCore->Dispose();
    if (!dynamic_cast<IKeepsTownTheme*>(to)) Themes::FadeOut(SoundIds::TownTheme, ThemeFadeOutSpeed);
}

}  // namespace Kavro
