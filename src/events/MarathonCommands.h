// Every change of a marathon's saved state: its stages in time, its early stops and its end, the scenes seen, the
// results of its levels and its rewards.
#pragma once

#include <memory>
#include <string>

#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/LevelOutcome.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

class SEMarathonModel;
class SEStateBase;
class SEBaseConfig;

namespace Match3 {
class Match3GameStatistics;
class MateData;
}  // namespace Match3

/// A command on one marathon, by its id.
class MarathonCommand : public BaseCommand {
public:
    explicit MarathonCommand(std::string marathonId) : _marathonId(std::move(marathonId)) {}

protected:
    std::string _marathonId;
};

/// Moves on to the stage whose time it is, past any that ended while the player was away.
class UpdateMarathonStageCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Every level of the last stage is done.
class PreCompleteMarathonCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The marathon's whole time is over with levels of its stage left.
class PreExpireMarathonCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Once the outro is seen and every reward reached is taken.
class CompleteMarathonCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// A marathon that was never opened ends as expired with its time.
class ExpireNotStartedMarathonCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class UpdateMarathonLastSeenStage : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class MarathonLevelsCompleteSeenCommand : public MarathonCommand {
public:
    MarathonLevelsCompleteSeenCommand(std::string marathonId, int levelsCompleteSeen)
        : MarathonCommand(std::move(marathonId)), _levelsCompleteSeen(levelsCompleteSeen) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _levelsCompleteSeen;
};

class MarathonOutroSceneSeenCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class MarathonStageWelcomeSceneSeenCommand : public MarathonCommand {
public:
    MarathonStageWelcomeSceneSeenCommand(std::string marathonId, int stage)
        : MarathonCommand(std::move(marathonId)), _stage(stage) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _stage;
};

/// A finished level of the current stage, won or not; only the next one counts.
class FinishMarathonMatch3Command : public BaseCommand {
public:
    /// `mate` is the pet of the level's context, null without one.
    FinishMarathonMatch3Command(LevelInfo levelInfo, Match3GameResult result,
                                const Match3::Match3GameStatistics* statistics, std::shared_ptr<SEMarathonModel> model,
                                std::shared_ptr<const Match3::MateData> mate = nullptr)
        : _levelInfo(std::move(levelInfo)),
          _result(result),
          _statistics(statistics),
          _model(std::move(model)),
          _mate(std::move(mate)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    LevelInfo _levelInfo;
    Match3GameResult _result;
    const Match3::Match3GameStatistics* _statistics;
    std::shared_ptr<SEMarathonModel> _model;
    std::shared_ptr<const Match3::MateData> _mate;
};

/// `rewardIndex` counts the progress rewards in the order of their level counts.
class TakeMarathonProgressRewardCommand : public MarathonCommand {
public:
    TakeMarathonProgressRewardCommand(std::string marathonId, int rewardIndex, int levelId)
        : MarathonCommand(std::move(marathonId)), _rewardIndex(rewardIndex), _levelId(levelId) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _rewardIndex;
    int _levelId;
};

class TakeMarathonSpecialRewardCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Draws, once a stage, the collection items of the stage's sub-stages and of the progress rewards.
class SEMarathonGenerateCollectionRewardsCommand : public MarathonCommand {
public:
    using MarathonCommand::MarathonCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The developers' panel: a stage's completed levels set by hand, and the event's total with them.
class MarathonLevelsCompletedCheatCommand : public MarathonCommand {
public:
    MarathonLevelsCompletedCheatCommand(std::string marathonId, int stageId, int levelsCompletedNum)
        : MarathonCommand(std::move(marathonId)), _stageId(stageId), _levelsCompletedNum(levelsCompletedNum) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _stageId;
    int _levelsCompletedNum;
};

/// The developers' panel: a stage from its start, its map's welcome story included.
class MarathonResetStageCheatCommand : public MarathonCommand {
public:
    MarathonResetStageCheatCommand(std::string marathonId, int stageId)
        : MarathonCommand(std::move(marathonId)), _stageId(stageId) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _stageId;
};

/// A marathon taken over from the older client comes without its stage: the stage whose time it is now is found from
/// the entry's start and the stages' durations.
class ValidateMarathonCommand : public BaseCommand {
public:
    ValidateMarathonCommand(std::shared_ptr<SEStateBase> state, std::shared_ptr<const SEBaseConfig> config);
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    std::shared_ptr<SEStateBase> _state;
    std::shared_ptr<const SEBaseConfig> _config;
    std::string _marathonId;
};

}  // namespace Kavro
