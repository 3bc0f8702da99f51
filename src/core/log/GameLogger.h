// The game's logging front. Debug and warning lines pass a filter; errors always get through. Safe on any thread.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/base/Enum.h"

namespace Kavro {

// The component that speaks. Trash is for code without a tag of its own.
KAVRO_ENUM(LogTag, Trash, AnalyticsAPI, AchievementsManager, BaseBundleLoader, DownloadableEventsBundleLoader,
           BundleCachesManager, MessageManager, FacebookManager, InAppPurchaseGameManager, InAppManager,
           AnalyticsManager, AnalyticsEventData, AnalyticData, AnalyticData_Disabled, Migrate, CommandProcessor,
           GlobalEventManager, PlayerProgress, ProcessBundlesCacheState, Charger, GameManifestManager, SECore, SendPost,
           LegacySyncCommand, LegacySyncManager, LoadLevels, GameState, TownState, BaseActionQueueManager,
           ConfigUpdateManagerBase, GameDataUpdateManager, LevelsUpdateManager, LocalesUpdateManager,
           LocalNotificationsCollector, BaseOfferManager, RateUsManager, BPStateData, UiManager, A2UMigrate, AppsFlyer,
           ClansManager, ClansNetwork, Sockets, TownCache, LCManager, Saviour, SaviourResponse, GetLeaderboard)

namespace GameLogger {

enum class LogSeverity { Debug, Warning, Error, Disabled };
enum class LogPlatform { UNKNOWN, EDITOR, AN, IOS, FB, STANDALONE };

// Chooses the filter; until then only errors appear. A production build obeys Constants::LogsEnabled and its
// platform's list of tags, any other lets everything through.
void Init(bool isProd);
LogPlatform GetPlatform();

// Worth asking before building a long line in a hot path.
bool CanShowLog(LogSeverity severity, LogTag tag);

void Log(std::string_view message, LogTag tag = LogTag::Trash);
void LogWarning(std::string_view message, LogTag tag = LogTag::Trash);
void LogError(std::string_view message, LogTag tag = LogTag::Trash,
              std::source_location origin = std::source_location::current());
void LogException(const std::exception& exception, LogTag tag = LogTag::Trash,
                  std::source_location origin = std::source_location::current());

// For log listeners: the file and line of the error being written on this thread, or nothing.
std::string CurrentErrorOrigin();

}  // namespace GameLogger
}  // namespace Kavro
