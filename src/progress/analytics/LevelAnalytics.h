// The builders of analytics events over a level's life. What a level's events share lives in analytics variables from
// OnPlayClicked to OnLevelFinished.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/IAnalyticsManager.h"
#include "gamedata/GameEnums.h"
#include "platform/base/Callback.h"

namespace Kavro {

class PlayerProgress;
struct LevelInfo;

namespace Match3 {
class BaseM3Context;
}

// What the board tells about the running level.
struct LevelReport {
    struct Goal {
        // As the level file spells it.
        std::string Type;
        int InitialAmount = 0;
        int CurrentAmount = 0;
    };

    // Only handed on to the hooks.
    const Match3::BaseM3Context* Context = nullptr;
    std::vector<Goal> Goals;
    bool IsWon = false;
    bool IsLost = false;
    bool PrizePieceDropped = false;

    int TurnsMade = 0;
    int TurnsLeft = 0;
    int ExtraTurnPurchases = 0;

    // By BoosterId and by ChipColor.
    std::array<int, 3> BonusesCreated{};
    std::array<int, 7> ChipsCreated{};
    int ManualMatchCount = 0;
    int AutoMatchCount = 0;
    int ChipsInAutoMatchCount = 0;
    int BlockersDestroyed = 0;
};

// Where offers and special events add their own reports. Listeners run in the order they were added.
struct LevelAnalyticsHooks {
    // May append to "levelStart", "levelWin" and "levelLoss", given the level's group.
    Signal<const PlayerProgress&, const std::string&, AnalyticEventData&> ExtendLevelEvent;
    Signal<const PlayerProgress&> SagaLevelStarted;
    Signal<const PlayerProgress&, const LevelReport&> LevelWon;
    Signal<const PlayerProgress&, const LevelReport&> LevelLost;
    Signal<const PlayerProgress&, const LevelReport&> PreDefeatPurchase;
};

namespace AnalyticsHelper {

LevelAnalyticsHooks& LevelHooks();

// The board says when a level begins and ends, for events that name the screen they happened on.
void SetLevelRunning(bool isRunning);
bool IsLevelRunning();

// "group_id", "level_id" and "version" of the level being played, or of the last one.
AnalyticParams LevelBlock();
AnalyticParams GameIdBlock();

struct LevelMate {
    MateId Id = MateId::Cat;
    bool IsFree = false;
};

void OnPlayClicked(const PlayerProgress& progress, int buildingId, const LevelInfo& levelInfo,
                   const std::vector<BoosterId>& selectedBoosters, const std::optional<LevelMate>& mate);
void OnPlayClickedNoLives(const PlayerProgress& progress, int buildingId, int levelId);

// These three only count.
void OnLevelBoosterCreated(BoosterId boosterId);
void OnLevelBonusBoxBoosterCreated(BoosterId boosterId);
// One of AnalyticsVar::Blockers.
void OnLevelBlockerHitted(std::string_view blockerId);

void OnLevelPurchase(const PlayerProgress& progress, const LevelReport& level, bool preDefeat);

// At a level's end: one of the first two (leaving is a loss followed by OnLevelExited), then the statistics, and when
// the result has been applied, OnLevelFinished.
void OnLevelWon(const PlayerProgress& progress, const LevelInfo& levelInfo, const LevelReport& level);
void OnLevelLose(const PlayerProgress& progress, const LevelInfo& levelInfo, const LevelReport& level, bool exited);
void OnLevelExited(const PlayerProgress& progress, const LevelInfo& levelInfo);
void SendLevelStatsEvent(const LevelReport& level);
void OnLevelFinished();

}  // namespace AnalyticsHelper
}  // namespace Kavro
