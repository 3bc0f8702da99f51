// The daily bonus: one spin of a wheel each local day. The cycle fixes which slot wins on which day; a missed day or a
// finished cycle starts another cycle.
#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/Reward.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

enum class DailyBonusAction { NONE, RESET_TO_FIRST_DAY };

/// The reward functions need a valid cycle, which UpdateDailyBonusStateCommand leaves behind.
namespace DailyBonusHelper {

DailyBonusAction GetDailyBonusAction(const GameData& gameData, const PlayerProgress& progress);

/// The slot that wins today. The very first bonus is unlimited lives, if the wheel has them.
int DailyBonusRewardIndex(const GameData& gameData, const PlayerProgress& progress);
/// The wheel of a day of the cycle, in slot order.
std::vector<Reward> DailyBonusRewards(const GameData& gameData, const PlayerProgress& progress, int day);
Reward DailyBonusReward(const GameData& gameData, const PlayerProgress& progress, int day);

/// Turns the placeholder "material" into one that an active quest is short of.
Reward PrepareReward(const GameData& gameData, const PlayerProgress& progress, const Reward& reward);

}  // namespace DailyBonusHelper

/// Starts a new cycle when one is due. Its fast check tells whether a bonus can be taken now.
class UpdateDailyBonusStateCommand : public BaseCommand {
public:
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class ApplyDailyBonusCommand : public BaseCommand {
public:
    explicit ApplyDailyBonusCommand(std::int64_t nextDailyBonusDay) : _nextDailyBonusDay(nextDailyBonusDay) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" NxtDailyBonusDay: {}").Logged(_nextDailyBonusDay); }

    std::int64_t _nextDailyBonusDay;
};

}  // namespace Kavro
