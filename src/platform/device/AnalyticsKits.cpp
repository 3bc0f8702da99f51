/*
 * Implements the four analytics kits for the desktop by writing their calls down as text. The
 * methods that act pass through Record, which formats one line and appends it to a bounded queue
 * shared by all four kits, and RecordedCalls lets the rest of the program read that queue. The two
 * calls that take a callback also schedule a fixed reply, so code waiting for an answer goes on as
 * it would with a real service.
 */
#include "platform/device/AnalyticsKits.h"

#include <fmt/format.h>

#include "platform/base/Reset.h"
#include "platform/scene/Routine.h"

namespace Kavro {
namespace {

constexpr std::size_t RecordedCallsLimit = 256;
// A real tracker has to ask its server first.
constexpr float ConversionDelaySeconds = 1;

std::deque<std::string> recordedCalls;

// Empties only the shared lines. A user id held by a kit object lasts as long as that object.
const ResetRegistration reset(ResetPhase::Work, [] { recordedCalls.clear(); });

// An event "win" with the field level=3 becomes "attribution.SendEvent win level=3". Nothing is
// escaped, so a space or "=" inside a value looks the same as a separator.
void Record(std::string_view call, std::string_view argument, const KitFields& fields = {}) {
    std::string line = fmt::format("{} {}", call, argument);
    for (const auto& [key, value] : fields) line += fmt::format(" {}={}", key, value);

    // Makes room before adding, so the queue never holds more than the limit: the 257th line
    // pushes out the first.
    if (recordedCalls.size() == RecordedCallsLimit) recordedCalls.pop_front();
    recordedCalls.push_back(std::move(line));
}

class RecordingAttributionKit final : public IAttributionKit {
    void Start(const std::string&, const std::string& storeAppId, const Owner* owner,
               std::function<void(const KitFields&)> onConversionData) override {
        Record("attribution.Start", storeAppId);
        // The callback is captured by value because it runs long after Start has returned and its
        // parameter is gone.
        RunAfter(owner, ConversionDelaySeconds, [onConversionData] { onConversionData({{"af_status", "Organic"}}); });
    }
    void SetCustomerUserId(const std::string& userId) override { Record("attribution.SetCustomerUserId", userId); }
    void SendEvent(const std::string& name, const KitFields& fields) override {
        Record("attribution.SendEvent", name, fields);
    }
};

class RecordingAppEventsKit final : public IAppEventsKit {
    std::string GetUserId() const override { return _userId; }
    // The assignment inside the argument stores the id for GetUserId and records it in one step.
    void SetUserId(const std::string& userId) override { Record("appEvents.SetUserId", _userId = userId); }
    void LogPurchase(float amount, const std::string& currency, const KitFields& fields) override {
        Record("appEvents.LogPurchase", fmt::format("{} {}", amount, currency), fields);
    }
    void LogAppEvent(const std::string& name, std::optional<float> value, const KitFields& fields) override {
        // A value of 2.5 records "name 2.5"; without a value the line has the name alone, so a
        // missing value differs from zero.
        Record("appEvents.LogAppEvent", value ? fmt::format("{} {}", name, *value) : name, fields);
    }
    void PostToGraph(const std::string& path, const KitFields& form, const Owner* owner, GraphCallback done) override {
        Record("appEvents.PostToGraph", path, form);
        RunNextFrame(owner, [done] { done("", R"({"success":true})"); });
    }

    std::string _userId;
};

class RecordingAppAnalyticsKit final : public IAppAnalyticsKit {
    std::string AppId() const override { return "local"; }
    void SetDebugLogLevel() override { Record("appAnalytics.SetDebugLogLevel", ""); }
    void SetCollectionEnabled(bool enabled) override {
        Record("appAnalytics.SetCollectionEnabled", fmt::to_string(enabled));
    }
    void SetUserId(const std::string& userId) override { Record("appAnalytics.SetUserId", userId); }
    void LogEvent(const std::string& name, const KitFields& fields) override {
        Record("appAnalytics.LogEvent", name, fields);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Record("appAnalytics.SetUserProperty", name + "=" + value);
    }
};

class RecordingEngineAnalyticsKit final : public IEngineAnalyticsKit {
    void SetCollectionEnabled(bool enabled) override { Record("engine.SetCollectionEnabled", fmt::to_string(enabled)); }
    void Flush() override { Record("engine.Flush", ""); }
};

}  // namespace

AnalyticsKits AnalyticsKits::Create() {
    return {std::make_unique<RecordingAttributionKit>(), std::make_unique<RecordingAppEventsKit>(),
            std::make_unique<RecordingAppAnalyticsKit>(), std::make_unique<RecordingEngineAnalyticsKit>()};
}

// This is the live queue, not a copy: a later recorded call invalidates iterators into it and may
// drop its front line.
const std::deque<std::string>& AnalyticsKits::RecordedCalls() {
    return recordedCalls;
}

}  // namespace Kavro
