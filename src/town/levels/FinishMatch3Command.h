// Applies the result of a level of the main or the easy chain to the whole progress, and announces it.
#pragma once

#include <vector>

#include "gamedata/Reward.h"
#include "match3/engine/level/LevelResult.h"
#include "progress/commands/BaseCommand.h"
#include "town/levels/LevelResultSteps.h"

namespace Kavro {

class PlayerProgress;

/// Run once for each level: at the win, or when a lost or abandoned level is left. It runs its own work and the
/// features' steps stage by stage, in the order of `LevelResultStage`.
class FinishMatch3Command : public BaseCommand {
public:
    /// `rewards` is what a win pays.
    FinishMatch3Command(Match3::LevelResult result, std::vector<Reward> rewards)
        : _result(std::move(result)), _rewards(std::move(rewards)) {}

    void Execute(const CommandContext& context) const override;

private:
    void ApplyOwnStep(LevelResultStage stage, const CommandContext& context) const;
    void ApplyCounters(PlayerProgress& progress) const;
    void ApplyWinRewards(const CommandContext& context) const;
    void ApplyHardLevelReward(const CommandContext& context) const;
    void CountPrizePieceAttempt(PlayerProgress& progress) const;

    Match3::LevelResult _result;
    std::vector<Reward> _rewards;
};

}  // namespace Kavro
