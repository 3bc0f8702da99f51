// The process-wide hub that stamps every analytics event and hands it to the chosen channels. It survives game resets.
// Start-up drives it through this class; everybody else uses Analytics().
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/IAnalyticsManager.h"
#include "core/time/DateTime.h"
#include "platform/base/Callback.h"

namespace Kavro {

class BaseAnalyticsApi;
class GameStateBase;

// What the social network's channel needs of that network's manager.
class IAnalyticsSocialNetwork : public virtual Owner {
public:
    virtual ~IAnalyticsSocialNetwork() = default;

    // Always calls back, whatever the result.
    virtual void InitializeForAnalytics(const Owner* owner, Action onResult) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

class AnalyticsManager final : public IAnalyticsManager, public Owner {
public:
    AnalyticsManager();
    ~AnalyticsManager() override;

    static AnalyticsManager& Instance();
    // Before the first Initialize, lets our own channel read what it kept from the last run while the game starts.
    static void Prepare();

    // The channels are set up by the first call only; GameServer must be initialised by then. A later call, after a
    // game reset, just takes note of the new session.
    void Initialize(std::string userId, const DateTime& sessionCreationTime);
    // Whether every channel is ready. With analytics switched off it is true as soon as Initialize has run.
    bool IsInited() const;
    // For start-up, once IsInited: opens the session and starts counting minutes.
    void AllApiInited();

    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Each session's social-network manager names itself here, before Initialize. Without one that channel drops all.
    void SetSocialNetwork(IAnalyticsSocialNetwork* network) { _socialNetwork = network; }
    IAnalyticsSocialNetwork* SocialNetwork() const { return _socialNetwork.Get(); }

    void SetUserProperty(const std::string& key, const AnalyticValue& value, AnalyticsApiTypes filter) override;

private:
    // Throws before Initialize, and when a channel refuses the event.
    void Dispatch(AnalyticEventData& event, AnalyticsApiTypes filter) override;

    std::vector<BaseAnalyticsApi*> ChannelsFor(AnalyticsApiTypes filter) const;
    void OnPausedHandler(bool paused);
    void ReportUserLifetimeMinute();
    void ReportStateExit(const GameStateBase& state, std::chrono::milliseconds duration);

    std::vector<std::unique_ptr<BaseAnalyticsApi>> _channels;
    Handle<IAnalyticsSocialNetwork> _socialNetwork;
    std::string _userId = "na";
    DateTime _sessionCreationTime;
    bool _initialized = false;
    bool _enabled;
    bool _isSessionPaused = true;
    bool _isCountingMinutes = false;
};

}  // namespace Kavro
