// The game's switches that A/B tests decide. A running test uses the player's variant, a finished one its default
// variant, and a test that the player is not in leaves the switch as built.
#pragma once

#include <optional>
#include <string>

#include "core/utils/OrderedMap.h"
#include "platform/base/Enum.h"

namespace Kavro {

class GameData;
class PlayerProgress;
struct LevelInfo;

struct ABTownCachingParams {
    ABTownCachingParams() = default;
    /// A missing or bad parameter is logged and leaves the rest switched off.
    explicit ABTownCachingParams(const OrderedMap<std::string, std::string>& parms);

    bool IsTownCachingEnabled = false;
    bool IsTownMainUICachingEnabled = false;
    bool IsTownSettingsUICachingEnabled = false;
    bool IsMatch3MainUICachingEnabled = false;
    bool IsMatch3ResourcesPrefabsCachingEnabled = false;
    bool IsMatch3ResourcesInstancesCachingEnabled = false;
    bool IsSEMainUICachingEnabled = false;
    /// In megabytes.
    int CachingDisabledForDevicesLessThisMemory = 0;
};

namespace ABTestHelper {

inline constexpr char MatchMode_Id[] = "match_mode";
inline constexpr char MatchMode_Stabilization[] = "stabilization";
inline constexpr char MatchMode_Groups[] = "groups";
inline constexpr char DifficultyChance_Id[] = "difficulty_chance";
inline constexpr char DifficultyChance_Off[] = "off";
inline constexpr char DifficultyChance_On[] = "on";
inline constexpr char DifficultyChance_Param_Value[] = "value";
inline constexpr char IntroVideoEnabled_Id[] = "intro_video_enabled";
inline constexpr char IntroVideoEnabled_Off[] = "off";
inline constexpr char IntroVideoEnabled_On[] = "on";
inline constexpr char FpsLimit_Id[] = "fps_limit";
inline constexpr char FpsLimit_Thirty[] = "thirty";
inline constexpr char FpsLimit_Sixty[] = "sixty";
inline constexpr char M3RandomAlgorithm_Id[] = "m3_random_algorithm";
inline constexpr char M3RandomAlgorithm_Old[] = "old";
inline constexpr char M3RandomAlgorithm_New[] = "new";
inline constexpr char TownCaching_Id[] = "town_caching";
inline constexpr char TownCaching_On[] = "on";
inline constexpr char TownCaching_Off[] = "off";
inline constexpr char LogsEnabled_Id[] = "logs_enabled";
inline constexpr char LogsEnabled_On[] = "on";
inline constexpr char LogsEnabled_Off[] = "off";

bool IsIntroVideoEnabled(const GameData& gameData, const PlayerProgress& progress);
int GetTargetFPS(const GameData& gameData, const PlayerProgress& progress);
bool IsOldRandomAlgorithm(const GameData& gameData, const PlayerProgress& progress);
bool IsLogsEnabled(const GameData& gameData, const PlayerProgress& progress);
/// Fills `parms` whenever the player is in the test.
bool IsTownCachingEnabled(const GameData& gameData, const PlayerProgress& progress, ABTownCachingParams& parms);
/// From 0 to 1.
float GetDiffucultyChance(const GameData& gameData, const PlayerProgress& progress, const LevelInfo& levelInfo);

}  // namespace ABTestHelper

}  // namespace Kavro
