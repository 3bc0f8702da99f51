// How every tier reaches the analytics hub. Main thread only.
//
//     Analytics().SendEvent({"videoInit", {{"video_name", Constants::IntroVideoName}}}, AnalyticsApiTypes::Standard);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/analytics/AnalyticEventData.h"
#include "core/analytics/AnalyticsVar.h"

namespace Kavro {

// The channels that an event goes to, as flags.
enum class AnalyticsApiTypes : std::uint32_t {
    None = 0,
    Kavro = 1,
    AppsFlyer = 2,
    Velqor = 4,
    Facebook = 8,
    Firebase = 16,

    KavroAndFacebook = Kavro | Facebook,
    Standard = Kavro | Velqor | Facebook,
    AllButFirebase = Standard | AppsFlyer,
    AllUserProps = Kavro | Facebook | Firebase,
    All = AllButFirebase | Firebase,
};

// By itself it keeps the variables and sends nothing; the hub adds the channels.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager();

    // The event is stamped in place, so it can be sent only once.
    void SendEvent(AnalyticEventData& event, AnalyticsApiTypes filter) { Dispatch(event, filter); }
    void SendEvent(AnalyticEventData&& event, AnalyticsApiTypes filter) { Dispatch(event, filter); }
    virtual void SetUserProperty(const std::string& /*key*/, const AnalyticValue& /*value*/,
                                 AnalyticsApiTypes /*filter*/) {}

    // A stored variable outlives the process and wins over one in memory. Storing a key that is held in memory throws,
    // as an empty key does everywhere.
    void SetVar(std::string_view key, int value, bool stored = false);
    void SetVar(std::string_view key, float value, bool stored = false);
    void SetVar(std::string_view key, std::string_view value, bool stored = false);
    // Adds one and returns the sum.
    int IncrementVar(std::string_view key, bool stored = false);
    int GetVarInt(std::string_view key, int defaultValue = 0) const;
    float GetVarFloat(std::string_view key) const;
    std::string GetVarString(std::string_view key) const;
    void DeleteVar(std::string_view key);

protected:
    // Makes this what Analytics() returns, for as long as it exists.
    void PlugIn();

private:
    virtual void Dispatch(AnalyticEventData& /*event*/, AnalyticsApiTypes /*filter*/) {}
};

IAnalyticsManager& Analytics();

namespace ThreadHelper {

// From any thread. The callback runs on the main thread after the event has gone.
void SendAnalyticsEventInMainThread(AnalyticEventData eventData, AnalyticsApiTypes apiFilter,
                                    std::function<void()> callback = {});

}  // namespace ThreadHelper
}  // namespace Kavro
