/*
 * Creates the analytics channels once per process and passes events and user properties to those
 * that a filter selects. Initialize builds the channels and starts them; once IsInited is true,
 * AllApiInited opens the session and starts the minute count. Events reach Dispatch, which stamps
 * them, lets each chosen channel validate them and sends them on. ChannelsFor makes the choice,
 * and gives no channels while analytics is switched off. Pauses end and reopen the session, and
 * _isSessionPaused keeps the two events in turn.
 */
#include "analytics/AnalyticsManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "analytics/channels/KavroAnalyticRequest.h"
#include "analytics/channels/KavroAnalyticsApi.h"
#include "analytics/channels/OutsideChannels.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/states/FSM.h"
#include "core/time/TimeHelper.h"
#include "core/utils/EnumUtils.h"
#include "platform/base/Reset.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro {
namespace {

// 24 hours of counted minutes. Minute 1440 is still sent and 1441 is not.
constexpr int LastReportedMinute = 1440;

std::unique_ptr<AnalyticsManager> instance;

// The hub outlives a game reset, but goes before the settings and the web client that its channels use.
const ResetRegistration reset(ResetPhase::Scene, [] { instance.reset(); });

// Events and properties are logged even with analytics off, under a tag of their own.
LogTag DataTag(bool enabled) {
    return enabled ? LogTag::AnalyticData : LogTag::AnalyticData_Disabled;
}

}  // namespace

// The presence of the key alone switches analytics off, whatever its value.
AnalyticsManager::AnalyticsManager() : _enabled(!PlayerPrefs::HasKey(AnalyticsVar::DoNotInitAnalytics)) {}

// Defined here because the header only declares BaseAnalyticsApi, and destroying the owned
// channels needs the complete type.
AnalyticsManager::~AnalyticsManager() = default;

AnalyticsManager& AnalyticsManager::Instance() {
    if (!instance) instance = std::make_unique<AnalyticsManager>();
    return *instance;
}

// Checks the pointer instead of calling Instance(), so that it doesn't create the hub. The
// background read started here is picked up when a KavroAnalyticRequest is constructed, which is
// why it has to come before Initialize.
void AnalyticsManager::Prepare() {
    if (!instance || !instance->_initialized) KavroAnalyticRequest::PreloadCache();
}

void AnalyticsManager::Initialize(std::string userId, const DateTime& sessionCreationTime) {
    // Stands before the guard so that a later call still updates it; the user id of a later call
    // is ignored. It is kept in UTC because ReportStateExit subtracts it from UtcNow.
    _sessionCreationTime = sessionCreationTime.ToUniversalTime();
    if (std::exchange(_initialized, true)) return;

    _userId = std::move(userId);
    PlugIn();
    GameStateBase::Hooks().Exited.Add(this, std::bind_front(&AnalyticsManager::ReportStateExit, this));

    AnalyticsKits kits = AnalyticsKits::Create();
    _channels.push_back(std::make_unique<VelqorAnalyticsApi>(std::move(kits.engine)));
    _channels.push_back(std::make_unique<KavroAnalyticsApi>());
    _channels.push_back(std::make_unique<AppsFlyerAnalyticsApi>(std::move(kits.attribution)));
    // Has to precede the next line, which moves the kit into its channel.
    if (Constants::CurrentPlatformIsFacebook()) kits.appEvents = ThroughWebPage(std::move(kits.appEvents));
    _channels.push_back(std::make_unique<FBAnalyticsApi>(std::move(kits.appEvents), *this));
    _channels.push_back(std::make_unique<FirebaseAnalyticsApi>(std::move(kits.appAnalytics)));

    GameLogger::Log("AnalyticManager initialize started!");
    // With analytics off this list is empty: the channels exist but are not initialised.
    for (BaseAnalyticsApi* channel : ChannelsFor(AnalyticsApiTypes::All)) channel->Initialize();
}

// _initialized is tested first, since ChannelsFor throws without it when analytics is on.
bool AnalyticsManager::IsInited() const {
    return _initialized && std::ranges::all_of(ChannelsFor(AnalyticsApiTypes::All), &BaseAnalyticsApi::Inited);
}

void AnalyticsManager::AllApiInited() {
    GameLogger::Log("AnalyticManager initialize completed!");

    // The first minute is reported a frame later, so that it falls inside the session that is opened below.
    if (!std::exchange(_isCountingMinutes, true))
        MonoGameHelper::ExecuteInNextFrame(this, [this] { ReportUserLifetimeMinute(); });

    // Removed before it is added, so that a repeated call leaves one listener, not two.
    MonoGameHelper::RemoveAppPauseListener(this);
    MonoGameHelper::AddOnAppPauseListener(this, [this](bool paused) { OnPausedHandler(paused); });
    // _isSessionPaused starts as true, so the first call counts as a resume and sends
    // startSession. If the session is already open, this does nothing.
    OnPausedHandler(false);
}

void AnalyticsManager::SetUserProperty(const std::string& key, const AnalyticValue& value, AnalyticsApiTypes filter) {
    if (key.empty()) return GameLogger::LogError("user property key is null!", LogTag::AnalyticsManager);
    if (value.IsMissing()) return GameLogger::LogError("user property value is null!", LogTag::AnalyticsManager);

    for (BaseAnalyticsApi* channel : ChannelsFor(filter)) {
        if (channel->SupportsUserProperties()) channel->SetUserProperty(key, value);
    }
    GameLogger::LogWarning(fmt::format("User property: {} = {}", key, value.ToString()), DataTag(_enabled));
}

void AnalyticsManager::Dispatch(AnalyticEventData& event, AnalyticsApiTypes filter) {
    event.AddParam(AnalyticsVar::UserId, _userId);
    event.AddParam(AnalyticsVar::Timestamp, NowAsFileTime());
    event.AddParam(AnalyticsVar::SessionVersion, Constants::ClientVersion.ToString());

    // Channels are served in the order of their creation. A refusal throws out of the loop:
    // earlier channels have the event by then, later ones don't get it, and it isn't logged below.
    for (BaseAnalyticsApi* channel : ChannelsFor(filter)) {
        channel->ValidateEvent(event);
        channel->SendEvent(event);
    }
    GameLogger::LogWarning(event.ToString(), DataTag(_enabled));
}

std::vector<BaseAnalyticsApi*> AnalyticsManager::ChannelsFor(AnalyticsApiTypes filter) const {
    // Comes before the check for initialisation, so callers get an empty list and no exception
    // while analytics is off.
    if (!_enabled) return {};
    if (!_initialized) throw std::logic_error("AnalyticsManager not inited!");

    std::vector<BaseAnalyticsApi*> chosen;
    for (const auto& channel : _channels) {
        if (FlagsHelper::IsSet(filter, channel->Type())) chosen.push_back(channel.get());
    }
    return chosen;
}

void AnalyticsManager::OnPausedHandler(bool paused) {
    // The new state is stored even when analytics is off. A repeated notice, such as a second
    // pause in a row, stops here, so endSession isn't sent twice.
    if (std::exchange(_isSessionPaused, paused) == paused || !_enabled) return;

    // Both events belong to the session that they end or start, so the channels are told between the two.
    if (paused) SendEvent({"endSession"}, AnalyticsApiTypes::All);
    for (const auto& channel : _channels) channel->OnPause(paused);
    if (!paused) SendEvent({"startSession"}, AnalyticsApiTypes::All);
}

void AnalyticsManager::ReportUserLifetimeMinute() {
    // The next run is scheduled first, so an exception from sending doesn't end the chain. The
    // stored minute then stays as it was and is tried again.
    MonoGameHelper::ExecuteAfter(this, TimeHelper::MINUTE_IN_S, [this] { ReportUserLifetimeMinute(); });

    const int minute = GetVarInt(AnalyticsVar::LifetimeMinute);
    if (minute <= LastReportedMinute) SendEvent({"minuteEvent", {{"minute", minute}}}, AnalyticsApiTypes::Standard);
    // With 5 stored, this run sends 5 and stores 6. The count goes on past the last reported
    // minute.
    SetVar(AnalyticsVar::LifetimeMinute, minute + 1, true);
}

void AnalyticsManager::ReportStateExit(const GameStateBase& state, std::chrono::milliseconds duration) {
    // IsInited also holds with analytics off, so such an exit still goes to SendEvent but reaches
    // no channel.
    if (!IsInited() || GetVarInt(AnalyticsVar::IsWaitingForLoading) != 1) return;

    const auto sinceCreation = TimeHelper::UtcNow() - _sessionCreationTime;
    SendEvent({"gameStateExit",
               {{"state_name", state.Name()},
                {"duration", duration.count()},
                {"time_since_gamesession_create", static_cast<double>(sinceCreation.count())},
                {"is_first_session", GetVarInt(AnalyticsVar::IsWaitingForFirstLoading) == 1 ? 1 : 0}}},
              AnalyticsApiTypes::Standard);
}

}  // namespace Kavro
