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

namespace Match3 {
class Match3GameStatistics;
}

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
    FinishMarathonMatch3Command(LevelInfo levelInfo, Match3GameResult result,
                                const Match3::Match3GameStatistics* statistics, std::shared_ptr<SEMarathonModel> model)
        : _levelInfo(std::move(levelInfo)), _result(result), _statistics(statistics), _model(std::move(model)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    LevelInfo _levelInfo;
    Match3GameResult _result;
    const Match3::Match3GameStatistics* _statistics;
    std::shared_ptr<SEMarathonModel> _model;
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

}  // namespace Kavro
