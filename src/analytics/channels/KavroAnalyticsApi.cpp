/*
 * Turns events and user properties into flat records and hands them to the KavroAnalyticRequest
 * that Initialize() builds; before that there is nothing to take them. A record names its table:
 * the event's id, or "users" for a property. Beside the records it keeps session and action
 * counters as analytics variables, which move on with sessions and events.
 */
#include "analytics/channels/KavroAnalyticsApi.h"

#include <fmt/format.h>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/random/Random.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

// The service's table that a record goes into.
constexpr char TableKey[] = "table";

int RandomSeed() {
    return GlobalRandom().NextRange(0, std::numeric_limits<int>::max());
}

// The funnel events report these variables. They resemble the records' stamps but are counted apart from them.
void StartMirrorSession() {
    // The default of -1 makes the first session number 0; a stored 4 becomes 5.
    Analytics().SetVar(AnalyticsVar::KVTSessionId, Analytics().GetVarInt(AnalyticsVar::KVTSessionId, -1) + 1, true);
    Analytics().SetVar(AnalyticsVar::KVTSessionSeed, RandomSeed(), true);
}

}  // namespace

void KavroAnalyticsApi::Initialize() {
    const ServerConfigData& config = GameServer::Config();
    const std::string appName = config.GetKvtAppName().empty() ? Constants::GameId : config.GetKvtAppName();
    LogInternal(fmt::format("inited {}", Constants::ApplicationIdentifier));

    _request = std::make_unique<KavroAnalyticRequest>(
        config.GetKavroAnalyticUri(), appName, DeviceHelper::GetDeviceId(), DeviceHelper::GetAnalyticsPlatformCode());
    _inited = true;

    Analytics().SetVar(AnalyticsVar::KVTGlobalSeed, RandomSeed(), true);
    StartMirrorSession();
    if (Analytics().GetVarInt(AnalyticsVar::KVTActionId) == 0) Analytics().SetVar(AnalyticsVar::KVTActionId, 1, true);
}

void KavroAnalyticsApi::OnPause(bool paused) {
    // Noted even while there is no request. _isPaused starts as true, so the first OnPause(false)
    // counts as a return from a pause.
    const bool wasPaused = std::exchange(_isPaused, paused);
    if (!_request) return;

    if (paused) {
        _request->Flush();
    } else if (wasPaused) {
        _request->InitializeNewSession();
        // Initialize() has already started the first mirror session, so the first return here just
        // sets _hadSession.
        if (std::exchange(_hadSession, true)) StartMirrorSession();
    }
}

void KavroAnalyticsApi::ValidateEvent(const AnalyticEventData& event) {
    // SendEvent() adds this key itself, so a parameter of the same name would clash with it.
    if (event.Params().contains(TableKey))
        throw std::invalid_argument("[Analytics] Can`t use table as a key in an event parameters list!");
}

void KavroAnalyticsApi::SendEvent(const AnalyticEventData& event) {
    AnalyticParams record = event.Params();
    record.emplace(TableKey, event.EventId());

    if (_request) _request->SendRequest(record);
    // Counts the event even when no request took it; user properties are not counted.
    Analytics().IncrementVar(AnalyticsVar::KVTActionId, true);
}

void KavroAnalyticsApi::SetUserProperty(const std::string& key, const AnalyticValue& value) {
    if (_request) _request->SendRequest({{key, value}, {TableKey, "users"}});
}

}  // namespace Kavro
