// The four channels that lead to other companies' services. Each decides what of an event its service gets.
#pragma once

#include <memory>
#include <string>

#include "analytics/channels/BaseAnalyticsApi.h"
#include "platform/device/AnalyticsKits.h"

namespace Kavro {

class AnalyticsManager;

// The attribution tracker: every event as texts, and purchases in its own form.
class AppsFlyerAnalyticsApi final : public BaseAnalyticsApi {
public:
    explicit AppsFlyerAnalyticsApi(std::unique_ptr<IAttributionKit> kit);

    void Initialize() override;
    void SendEvent(const AnalyticEventData& event) override;

    static void OnConversionDataRecieved(const KitFields& conversionData);

private:
    std::unique_ptr<IAttributionKit> _kit;
};

// The social network: purchases, and the user properties, which it wants as a whole set every time.
class FBAnalyticsApi final : public BaseAnalyticsApi {
public:
    using Properties = OrderedMap<std::string, std::string>;

    FBAnalyticsApi(std::unique_ptr<IAppEventsKit> kit, const AnalyticsManager& hub);

    void Initialize() override;
    void OnPause(bool paused) override;
    void SendEvent(const AnalyticEventData& event) override;
    void SetUserProperty(const std::string& key, const AnalyticValue& value) override;

    static Properties GetCachedProperties();
    static std::string DictToString(const Properties& inputDict);
    static Properties StringToDict(std::string_view inputString);

private:
    bool IsNetworkReady() const;
    void Publish(const Properties& properties);

    std::unique_ptr<IAppEventsKit> _kit;
    // Asked for the network's manager at every call, since each session has a new one.
    const AnalyticsManager& _hub;
};

// On the web build the social network's events and purchases go through the page that hosts the game; the rest stays
// with `kit`.
std::unique_ptr<IAppEventsKit> ThroughWebPage(std::unique_ptr<IAppEventsKit> kit);

// The app-analytics service: every event and user property, as texts.
class FirebaseAnalyticsApi final : public BaseAnalyticsApi {
public:
    explicit FirebaseAnalyticsApi(std::unique_ptr<IAppAnalyticsKit> kit);

    void Initialize() override;
    void SendEvent(const AnalyticEventData& event) override;
    void SetUserProperty(const std::string& key, const AnalyticValue& value) override;

private:
    std::unique_ptr<IAppAnalyticsKit> _kit;
};

// The runtime's own figures. It takes none of the game's events.
class VelqorAnalyticsApi final : public BaseAnalyticsApi {
public:
    explicit VelqorAnalyticsApi(std::unique_ptr<IEngineAnalyticsKit> kit);

    void Initialize() override;
    void SendEvent(const AnalyticEventData&) override {}

private:
    std::unique_ptr<IEngineAnalyticsKit> _kit;
};

}  // namespace Kavro
