// The kits of the outside analytics services, as far as the game uses them. A port supplies the real ones; the desktop
// has stand-ins that record each call and send nothing. A kit answers in a later frame, never inside the call.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Owner.h"

namespace Kavro {

using KitFields = std::vector<std::pair<std::string, std::string>>;

// Tells which advert an installation came from.
class IAttributionKit {
public:
    virtual ~IAttributionKit() = default;

    virtual void Start(const std::string& devKey, const std::string& storeAppId, const Owner* owner,
                       std::function<void(const KitFields&)> onConversionData) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& name, const KitFields& fields) = 0;
};

// The social network's app events.
class IAppEventsKit {
public:
    using GraphCallback = std::function<void(const std::string& error, const std::string& rawReply)>;

    virtual ~IAppEventsKit() = default;

    virtual std::string GetUserId() const = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const KitFields& fields) = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value, const KitFields& fields) = 0;
    virtual void PostToGraph(const std::string& path, const KitFields& form, const Owner* owner,
                             GraphCallback done) = 0;
};

class IAppAnalyticsKit {
public:
    virtual ~IAppAnalyticsKit() = default;

    virtual std::string AppId() const = 0;
    // Has the service's own library tell all it does.
    virtual void SetDebugLogLevel() = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const KitFields& fields) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// Figures that the runtime gathers by itself.
class IEngineAnalyticsKit {
public:
    virtual ~IEngineAnalyticsKit() = default;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void Flush() = 0;
};

struct AnalyticsKits {
    static AnalyticsKits Create();

    // The latest calls to the stand-ins, oldest first, each as "kit.Call first-argument key=value ...".
    static const std::deque<std::string>& RecordedCalls();

    std::unique_ptr<IAttributionKit> attribution;
    std::unique_ptr<IAppEventsKit> appEvents;
    std::unique_ptr<IAppAnalyticsKit> appAnalytics;
    std::unique_ptr<IEngineAnalyticsKit> engine;
};

}  // namespace Kavro
