/*
 * Gathers the main thread's log lines and sends them as a pack when a new error or an event asks
 * for one. Lines come from the listener through OnLogLine() to HandleLog(), and PublishLogs()
 * moves them into a copy of the shared header. One pack is on its way at a time; others wait in a
 * queue that OnPackAnswered() moves on. The prefix handler is separate and affects what is
 * printed, but shares its filter and prefix with the logger.
 */
#include "analytics/logs/RedashLogger.h"

#include <fmt/format.h>
#include <limits>
#include <span>
#include <thread>
#include <utility>

#include "core/Constants.h"
#include "core/device/DeviceHelper.h"
#include "core/json/JsonHelper.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/scheduling/ThreadHelper.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/Unicode.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

constexpr int SendAttempts = 3;
constexpr std::size_t HashedMessageLength = 128;
constexpr std::size_t HashedTraceLength = 512;
constexpr std::uint64_t HashSeed = 3074457345618258791;

// Works on UTF-16 units and wraps around on overflow. The starting hash is a parameter so that
// calls can be chained; an empty text returns it unchanged.
std::uint64_t GetFastStringHash(std::string_view text, std::size_t lengthLimit, std::uint64_t hash) {
    for (const char16_t unit : Unicode::ToUtf16(text).substr(0, lengthLimit)) hash = (hash + unit) * 0x2AAAAAAAAAAAAB6F;
    return hash;
}

const char* CategoryOf(LogLevel level) {
    return level == LogLevel::Error ? "Error" : level == LogLevel::Warning ? "Warning" : "Log";
}

}  // namespace

SendLogsToServerEvent SendLogsToServerEvent::ForPurchase(bool isSuccess, bool isUserCancelled,
                                                         std::string_view productId) {
    const char* outcome = isSuccess         ? "InApp purchase Complete: "
                          : isUserCancelled ? "InApp purchase Cancelled: "
                                            : "InApp purchase Failed: ";
    return {outcome + std::string(productId)};
}

// Setting a null handler returns the current one, which is then wrapped. The lambda holds its own
// copy and does not refer to this object. Without an earlier handler nothing is printed.
LogHandlerWithPrefixDefines::LogHandlerWithPrefixDefines() : _wrapped(Log::SetHandler(nullptr)) {
    Log::SetHandler([wrapped = _wrapped](LogLevel level, std::string_view message) {
        if (wrapped && Passes(level)) wrapped(level, ModifyLog(message));
    });
}

// Puts back the handler found at construction, so nested objects must go in reverse order of
// creation.
LogHandlerWithPrefixDefines::~LogHandlerWithPrefixDefines() {
    Log::SetHandler(_wrapped);
}

bool LogHandlerWithPrefixDefines::Passes(LogLevel level) {
    return level == LogLevel::Error || Constants::LogsEnabled;
}

std::string LogHandlerWithPrefixDefines::ModifyLog(std::string_view log) {
    return fmt::format("[a][r]{}", log);
}

RedashLogger::RedashLogger() {
    const bool isStaging = GameServer::Instance().ServerType() == ServerDataType::Staging;
    DotNetRandom random(static_cast<std::int32_t>(TimeHelper::Now().Ticks()));
    _header = {.userID = DeviceHelper::GetDeviceId(),
               .gameID = Constants::GameId,
               .platform = Constants::GetCurrentPlatformType() + (isStaging ? "_debug" : ""),
               .version = Constants::ApplicationVersion,
               .session = random.NextRange(0, std::numeric_limits<int>::max()),
               .system = DeviceInfoData::OfThisDevice()};

    Subscribe();
    Device::LowMemory().Add(this, [this] {
        // The pack in flight is kept, because OnPackAnswered() still needs it. With the hashes
        // gone, an error reported earlier can be sent again.
        _waitingPacks.clear();
        _errorHashes.clear();
    });
    // The thread that constructs the logger counts as the main one. Lines from other threads are
    // dropped here, since the members have no lock.
    _listener.emplace([this, mainThread = std::this_thread::get_id()](LogLevel level, std::string_view message) {
        if (std::this_thread::get_id() == mainThread) OnLogLine(level, message);
    });
}

void RedashLogger::HandleLog(std::string_view message, std::string_view stackTrace, LogLevel level) {
    const bool isError = level == LogLevel::Error;
    if (isError) {
        const std::uint64_t hash = GetFastStringHash(message, HashedMessageLength, HashSeed);
        // The trace is hashed on top of the message, so the same message from two places gives two
        // errors. A repeated error ends here and is not gathered either. Lines from OnLogLine()
        // carry the six characters of the prefix, which count towards the message's 128.
        if (!_errorHashes.insert(GetFastStringHash(stackTrace, HashedTraceLength, hash)).second) return;
    }

    _gathered.push_back(
        {.category = CategoryOf(level),
         .id = ++_lineCount,
         .time = static_cast<int>(ThreadHelper::RealTimeSinceStartup()),
         .frame = static_cast<int>(Time.frameCount),
         .data = isError ? fmt::format("{}\nStacktrace:\n{}", message, stackTrace) : std::string(message)});
    // The line is already gathered, so an error's pack contains the error itself.
    TrimGatheredLogs(_gathered);
    if (isError) PublishLogs(message);
}

void RedashLogger::PublishLogs(std::string_view message) {
    if (_gathered.empty() || message.empty()) return;

    LogPackModel pack = _header;
    pack.indexID = ++_packCount;
    // The limit counts as Unicode::Length() does: 256 fits unchanged, while 257 is cut with a
    // limit of 255.
    pack.log = Unicode::Length(message) > LogMessageLimit ? Unicode::Truncate(message, LogMessageLimit - 1)
                                                          : std::string(message);
    // Taken before sending, which writes lines of its own.
    pack.data = std::exchange(_gathered, {});
    SendLogPackToServer(std::move(pack));
}

void RedashLogger::OnLogLine(LogLevel level, std::string_view message) {
    // Errors are also logged while the process is being torn down, when there is nowhere to send them.
    if (!LogHandlerWithPrefixDefines::Passes(level) || !GameServer::Instance().IsInitialized()) return;

    // The error's origin serves as the stack trace, which HandleLog() uses for errors alone.
    HandleLog(LogHandlerWithPrefixDefines::ModifyLog(message), GameLogger::CurrentErrorOrigin(), level);
}

// At 20,000 entries the 1,000 after the first are erased, which leaves 19,000. The first entry
// stays as the marker, and its text becomes the number skipped. Erasing a block at once spares
// moving the whole list for every further line.
void RedashLogger::TrimGatheredLogs(std::vector<LogData>& entries) {
    if (entries.size() < GatheredLogsCountLimit) return;

    _skippedCount += SkipGatheredLogsCountOverLimit;
    entries.erase(entries.begin() + 1, entries.begin() + 1 + SkipGatheredLogsCountOverLimit);
    entries.front().data = fmt::format(" --- {} logs skipped --- ", _skippedCount);
}

void RedashLogger::SendLogPackToServer(LogPackModel pack) {
    // Keeps packs in order: a new one waits until the current one is answered.
    if (_packInFlight) return _waitingPacks.push_back(std::move(pack));

    _packInFlight = std::move(pack);
    GameServer::CreateUrlRequest()
        .SetUri(GameServer::Config().GetLogsCollectorerUri())
        .SetUploadData(JsonHelper::SerializeToString(std::span(&*_packInFlight, 1)), "application/json")
        .SetAttempts(SendAttempts)
        .SetSuccessCallback(this, [this](const ServerResponce&) { OnPackAnswered(true); })
        .SetErrorCallback(this, [this](const ServerErrorResponce&) { OnPackAnswered(false); })
        .SendPost("PublishGameLogs");
}

void RedashLogger::OnPackAnswered(bool wasDelivered) {
    // Empties _packInFlight first, or the next pack would be queued instead of sent. The lines are
    // copied out because the exchanged optional is gone after this statement.
    const std::vector<LogData> sent = std::exchange(_packInFlight, std::nullopt)->data;

    // The lines of a failed pack travel with the next one.
    if (!wasDelivered) {
        std::vector<LogData>& next = _waitingPacks.empty() ? _gathered : _waitingPacks.front().data;
        // The failed lines are older, so they go in front. If no pack is waiting they return to
        // _gathered and leave with the next publish.
        next.insert(next.begin(), sent.begin(), sent.end());
        TrimGatheredLogs(next);
    }
    if (_waitingPacks.empty()) return;

    LogPackModel next = std::move(_waitingPacks.front());
    _waitingPacks.pop_front();
    SendLogPackToServer(std::move(next));
}

}  // namespace Kavro
