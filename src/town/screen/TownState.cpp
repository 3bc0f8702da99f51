#include "town/screen/TownState.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/sound/Themes.h"

namespace Kavro {
namespace {

constexpr float ThemeFadeOutSpeed = 2;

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

    TownActionQueueManager::Instance().Initialize();
}

void TownState::OnExitTo(GameStateBase* to) {
    if (!dynamic_cast<IKeepsTownTheme*>(to)) Themes::FadeOut(SoundIds::TownTheme, ThemeFadeOutSpeed);
}

}  // namespace Kavro
