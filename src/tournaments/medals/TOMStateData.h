// What a medal tournament keeps of itself beyond what every tournament keeps: the starts of each level since it was
// last won, which decide the medal it plays for, the medal its briefing last showed, and the score steps taken.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gamedata/levels/LevelInfo.h"
#include "progress/offers/OffersState.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {

class TOMStateData : public TOStateDataBase {
public:
    using TOStateDataBase::TOStateDataBase;

    void Describe(JsonFields& fields) override;

    bool IsScoreRewardTaken(int scoreRewardId) const;
    /// The entry of the same level, cycle and group; null when there is none.
    LevelAttemptsInfo* GetLevelAttemptsInfo(const LevelInfo& level);
    const LevelAttemptsInfo* GetLevelAttemptsInfo(const LevelInfo& level) const;
    int GetAttemptsByLevel(const LevelInfo* level) const;
    void OnLevelStarted(const LevelInfo* level);
    LevelAttemptsInfo& InitLevelAttemptsInfo(const LevelInfo& level);
    /// Forgets the level's starts, and any entry that has lost its level.
    void OnLevelWin(const LevelInfo& level);
    void SetLastBriefSeenState(const LevelInfo& level, BriefRewardState state);
    BriefRewardState GetLastBriefSeenState(const LevelInfo& level) const;

    std::vector<LevelAttemptsInfo> LevelsAttempts;
    std::optional<std::vector<int>> ScoreRewardsTaken;
};

/// The medal tournaments that run, in saved order.
std::vector<std::shared_ptr<TOMStateData>> GetActiveTOMs(const OffersState& offers);

}  // namespace Kavro
