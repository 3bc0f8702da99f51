/*
 * Filters, stamps and forwards the game's log lines to the platform log. Init picks a
 * configuration, and Log and LogWarning ask CanShowLog about it before any text is formatted.
 * LogError skips that filter and instead records where the error came from for as long as the
 * platform log is handling it, which is when CurrentErrorOrigin has an answer.
 */
#include "core/log/GameLogger.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/TypeName.h"

namespace Kavro::GameLogger {
namespace {

// The defaults let everything through: the lowest severity and no list of tags.
struct LogPlatformConfig {
    LogSeverity Severity = LogSeverity::Debug;
    // Every tag passes when there are none.
    std::span<const LogTag> Tags;
};

constexpr LogTag ReleaseTags[] = {LogTag::AnalyticsAPI,
                                  LogTag::BaseBundleLoader,
                                  LogTag::DownloadableEventsBundleLoader,
                                  LogTag::BundleCachesManager,
                                  LogTag::MessageManager,
                                  LogTag::FacebookManager,
                                  LogTag::InAppPurchaseGameManager,
                                  LogTag::InAppManager,
                                  LogTag::AnalyticsManager,
                                  LogTag::AnalyticsEventData,
                                  LogTag::A2UMigrate,
                                  LogTag::Migrate,
                                  LogTag::CommandProcessor,
                                  LogTag::GlobalEventManager,
                                  LogTag::SECore,
                                  LogTag::SendPost,
                                  LogTag::LegacySyncCommand,
                                  LogTag::LegacySyncManager,
                                  LogTag::LoadLevels,
                                  LogTag::GameState,
                                  LogTag::ConfigUpdateManagerBase,
                                  LogTag::GameDataUpdateManager,
                                  LogTag::LevelsUpdateManager,
                                  LogTag::LocalesUpdateManager,
                                  LogTag::BaseOfferManager,
                                  LogTag::Saviour,
                                  LogTag::GetLeaderboard};

// Init passes in what GetPlatform returns, which is FB or AN. AN gets the list of tags, and FB
// falls to the default, which has none.
LogPlatformConfig ProductionConfig(LogPlatform platform) {
    switch (platform) {
        case LogPlatform::UNKNOWN: return {.Severity = LogSeverity::Error};
        case LogPlatform::AN:
        case LogPlatform::IOS: return {.Tags = ReleaseTags};
        default: return {};
    }
}

// Empty until Init and again after a reset, and while it is empty debug and warning lines are
// dropped.
std::optional<LogPlatformConfig> currentConfig;
bool ignoreABTests = false;
// One for each thread, so errors written at the same time do not mix up their places.
thread_local std::optional<std::source_location> errorOrigin;

const ResetRegistration reset(ResetPhase::Work, [] { currentConfig.reset(); });

std::string Stamp(std::string_view message, LogTag tag) {
    return fmt::format("[{}][{}] {}", TimeHelper::Now().ToString("HH:mm:ss.fff"), tag, message);
}

}  // namespace

void Init(bool isProd) {
    ignoreABTests = !isProd;
    currentConfig = isProd ? ProductionConfig(GetPlatform()) : LogPlatformConfig();
}

LogPlatform GetPlatform() {
    return Constants::CurrentPlatformIsFacebook() ? LogPlatform::FB : LogPlatform::AN;
}

bool CanShowLog(LogSeverity severity, LogTag tag) {
    // LogsEnabled counts only in production, since Init sets ignoreABTests for the other builds.
    // In production on AN a debug line tagged UiManager still stops at the last test, because
    // ReleaseTags does not hold it.
    if (!currentConfig || (!Constants::LogsEnabled && !ignoreABTests)) return false;
    if (severity < currentConfig->Severity) return false;
    return currentConfig->Tags.empty() || std::ranges::count(currentConfig->Tags, tag) > 0;
}

void Log(std::string_view message, LogTag tag) {
    // A name before `::` is looked up among namespaces and types only, so Log::Info is found
    // although this function is called Log as well.
    if (CanShowLog(LogSeverity::Debug, tag)) Log::Info(Stamp(message, tag));
}

void LogWarning(std::string_view message, LogTag tag) {
    if (CanShowLog(LogSeverity::Warning, tag)) Log::Warning(Stamp(message, tag));
}

void LogError(std::string_view message, LogTag tag, std::source_location origin) {
    // The previous origin is put back afterwards, so a listener that logs an error of its own does
    // not wipe out the one still being written.
    const auto outer = std::exchange(errorOrigin, origin);
    Log::Error(fmt::format("[{}] {}", tag, message));
    errorOrigin = outer;
}

void LogException(const std::exception& exception, LogTag tag, std::source_location origin) {
    // Passing `origin` on keeps the caller's place; the default argument would name this line.
    LogError(DescribeException(exception), tag, origin);
}

std::string CurrentErrorOrigin() {
    return errorOrigin ? fmt::format("{}:{}", errorOrigin->file_name(), errorOrigin->line()) : "";
}

}  // namespace Kavro::GameLogger
