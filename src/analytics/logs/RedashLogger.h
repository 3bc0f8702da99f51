// Remote error logs: recent log lines are gathered, and each new error sends them to the collector as one pack.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analytics/logs/LogPackModel.h"
#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "platform/base/Log.h"

namespace Kavro {

// Asks for a pack with that headline.
struct SendLogsToServerEvent {
    // What the store publishes after every purchase that has a product.
    static SendLogsToServerEvent ForPurchase(bool isSuccess, bool isUserCancelled, std::string_view productId);

    std::string LogMessage;
};

// While it exists, it stands in front of the log's printer: errors always pass, other lines only while logs are
// enabled.
class LogHandlerWithPrefixDefines {
public:
    LogHandlerWithPrefixDefines();
    ~LogHandlerWithPrefixDefines();
    LogHandlerWithPrefixDefines(const LogHandlerWithPrefixDefines&) = delete;

    static bool Passes(LogLevel level);
    static std::string ModifyLog(std::string_view log);

private:
    Log::Handler _wrapped;
};

// Works for as long as it exists; GameServer must be initialised first. Only the main thread's lines are gathered.
// After a game reset has cleared the bus, Subscribe() it again.
class RedashLogger final : public ISubscriber<SendLogsToServerEvent>, public ISubscriber<FBAuthCompleteEvent> {
public:
    static constexpr int LogMessageLimit = 256;
    static constexpr std::size_t GatheredLogsCountLimit = 20000;
    static constexpr int SkipGatheredLogsCountOverLimit = 1000;

    RedashLogger();

    // `stackTrace` tells apart errors that read the same; each is gathered and sent once.
    void HandleLog(std::string_view message, std::string_view stackTrace, LogLevel level);
    // Nothing happens without a message or without gathered lines.
    void PublishLogs(std::string_view message);

    void OnEvent(const SendLogsToServerEvent& e) override { PublishLogs(e.LogMessage); }
    void OnEvent(const FBAuthCompleteEvent& e) override {
        _header.socialID = e.UserId.empty() ? std::nullopt : std::optional(e.UserId);
    }

private:
    void OnLogLine(LogLevel level, std::string_view message);
    void TrimGatheredLogs(std::vector<LogData>& entries);
    void SendLogPackToServer(LogPackModel pack);
    void OnPackAnswered(bool wasDelivered);

    // What all packs share.
    LogPackModel _header;
    std::vector<LogData> _gathered;
    std::optional<LogPackModel> _packInFlight;
    std::deque<LogPackModel> _waitingPacks;
    std::unordered_set<std::uint64_t> _errorHashes;
    int _lineCount = 0;
    int _skippedCount = 0;
    int _packCount = 0;

    // Last, so that it stops listening before the rest is gone.
    std::optional<Log::Listener> _listener;
};

}  // namespace Kavro
