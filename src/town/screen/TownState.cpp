/*
 * Does the town state's work on entry, on resuming and on exit. Entry starts the music if asked
 * to, reports the end of loading, runs every visit step, loads the icons' atlas and then
 * initialises the popup queue. Exit lets go of the atlas, disposes of the core and fades the music
 * out unless the next state keeps it.
 */
#include "town/screen/TownState.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/files/ResourcesHelper.h"
#include "core/sound/Themes.h"
#include "core/web/FBJSHelper.h"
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

    // Each flag is set to 0 once its event is sent, so later entries report nothing. The two are
    // independent, and one entry may send both events.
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
        FBJSHelper::JSEval("onClientLoadingCompleted();");
    }
}

}  // namespace

void TownState::OnEnter() {
    if (_playMainTheme) Themes::FadeIn(SoundIds::TownTheme);

    Analytics().SetVar(AnalyticsVar::Screen, AnalyticsVar::TownSource);
    ReportLoadingComplete();

    _gameSession.Managers.Get<InAppPurchaseGameManager>().StartInitialize();
    RunVisitSteps(true);
    CacheAtlases();
    TownActionQueueManager::Instance().Initialize();
}

void TownState::OnPaused(bool paused) {
    if (!paused) RunVisitSteps(false);
}

void TownState::RunVisitSteps(bool entered) {
    // An entry moves the limit on too: after one at 100 seconds, a resume at 120 runs nothing,
    // while one at 130 runs the steps that ask for it and sets the next limit to 160.
    const bool resumeIsDue = entered || Time.unscaledTime >= _endLoadInboxTime;
    if (resumeIsDue) _endLoadInboxTime = Time.unscaledTime + InboxReloadSeconds;

    // A step may add another.
    const std::vector<TownVisitStep> steps = TownVisitSteps();
    // A step added during the loop is not in the copy and waits for a later entry or resume.
    for (const TownVisitStep& step : steps) {
        if (entered || (step.OnResume && resumeIsDue)) Guarded([&] { step.Run(_gameSession); });
    }
}

void TownState::CacheAtlases() {
    if (SpriteAtlas icons = ResourcesHelper::LoadAtlas(Constants::IconsAtlasPath))
        _cachedAtlases.push_back(std::move(icons));
}

void TownState::OnExitTo(GameStateBase* to) {
    // Whatever still holds the state, the atlas is kept only while the town is shown.
    _cachedAtlases.clear();
    _townCore->Dispose();
    // The cast also gives null when there is no next state, so the music fades out then too.
    if (!dynamic_cast<IKeepsTownTheme*>(to)) Themes::FadeOut(SoundIds::TownTheme, ThemeFadeOutSpeed);
}

}  // namespace Kavro
