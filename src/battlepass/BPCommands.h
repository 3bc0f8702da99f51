// The commands of a battle-pass season's saved state: what the player has seen, the progress of its tasks, the
// attempts at levels and the taking of reward levels. Each runs only while the season is active and started.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battlepass/BPStateData.h"
#include "gamedata/Reward.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/commands/BaseCommand.h"

namespace Kavro {

class BPModel;
class ManagersHub;

namespace RequirementChecks {

RequirementCheckResult BPWelcomeSceneIsNotSeen(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPGoldPassSceneInNotSeen(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPGoldPassSaleInNotSeen(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPGoldPassSaleInSeen(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPNewTasksInNotSeen(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPTaskTabIsDifferent(const PlayerProgress& progress, const std::string& bpId, int tab);
RequirementCheckResult BPLastScoreUpdated(const PlayerProgress& progress, const std::string& bpId, int score);
RequirementCheckResult BPLastSeenScoreUpdated(const PlayerProgress& progress, const std::string& bpId, int score);
RequirementCheckResult BPRewardIsNotTaken(const PlayerProgress& progress, const std::string& bpId,
                                          const std::string& rewardId);
RequirementCheckResult BPDailyTasksRequireUpdate(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPWeeklyTasksRequireUpdate(const PlayerProgress& progress, const std::string& bpId);
RequirementCheckResult BPTaskIsNotCompleted(const PlayerProgress& progress, const std::string& bpId,
                                            const std::string& taskId, int requiredScore);
RequirementCheckResult BPTaskScoreIsNotSeen(const PlayerProgress& progress, const std::string& bpId,
                                            const std::string& taskId);
RequirementCheckResult BPCompleted(const BPModel& model);
RequirementCheckResult CheckBPSyncDataExists(const ManagersHub& managers, const std::string& bpId);

}  // namespace RequirementChecks

/// What the exchange with the older client's server last brought of a season; the exchange, in a higher tier, plugs it
/// in. Without it there is never any data.
struct BPLegacySource {
    std::function<std::optional<BPLegacyData>(const ManagersHub&, const std::string& bpId)> Find;
    static BPLegacySource& Instance();
};

/// The active season, started; what a command adds is its own test and its change.
class BPCommandBase : public BaseCommand {
public:
    explicit BPCommandBase(std::string bpId) : _bpId(std::move(bpId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;

protected:
    /// Tests after the season's own.
    virtual void AddOwnChecks(const CommandContext& /*context*/, Preconditions& /*checks*/) const {}
    CommandInfo Describe() const override { return CommandInfo(" Id: {}").Logged(_bpId); }
    BPStateData& Pass(const CommandContext& context) const;

    std::string _bpId;
};

// What the player has seen.

/// Also completes the pass's tutorial for the player, and lets won levels reach the season's tasks.
class BPWelcomeSceneSeenCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
    CommandInfo Describe() const override { return {}; }
};

class BPSetGoldPassSceneCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

class BPSetGoldPassSaleSeenCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

class BPResetGoldPassSaleSeenCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

class BPSetNewTasksSeenCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

/// 0 the tasks tab, 1 the map.
class BPSetLastTabCommand : public BPCommandBase {
public:
    BPSetLastTabCommand(std::string bpId, int tab) : BPCommandBase(std::move(bpId)), _tab(tab) {}
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
    int _tab;
};

/// Never above the season's score.
class BPSetSeenScoreCommand : public BPCommandBase {
public:
    BPSetSeenScoreCommand(std::string bpId, int score) : BPCommandBase(std::move(bpId)), _score(score) {}
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
    CommandInfo Describe() const override { return CommandInfo(" Id: {} Score: {}").Logged(_bpId).Logged(_score); }
    int _score;
};

// Tasks and levels.

class BPAddLevelAttemptCommand : public BPCommandBase {
public:
    BPAddLevelAttemptCommand(std::string offerId, LevelInfo levelInfo)
        : BPCommandBase(std::move(offerId)), _levelInfo(std::move(levelInfo)) {}
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }
    LevelInfo _levelInfo;
};

class BPAddTaskProgressCommand : public BPCommandBase {
public:
    BPAddTaskProgressCommand(std::string bpId, std::string taskId, int addScore, int count)
        : BPCommandBase(std::move(bpId)), _taskId(std::move(taskId)), _addScore(addScore), _count(count) {}
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" Id: {} AddScore: {}").Logged(_bpId).Logged(_addScore);
    }
    std::string _taskId;
    int _addScore;
    int _count;
};

/// The task's progress has been shown; a completed task's points join the season's score, once.
class BPApplyTaskProgressCommand : public BPCommandBase {
public:
    BPApplyTaskProgressCommand(std::string bpId, std::string taskId, int count, int score, bool weekly)
        : BPCommandBase(std::move(bpId)), _taskId(std::move(taskId)), _count(count), _score(score), _weekly(weekly) {}
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
    std::string QuestId(const CommandContext& context, const BPStateData& pass, const BPModel* model) const;

    std::string _taskId;
    int _count;
    int _score;
    bool _weekly;
};

/// The collection of the gold row's first level, given as soon as the gold pass is bought.
class BPUnlockGoldPassCollectionCommand : public BPCommandBase {
public:
    BPUnlockGoldPassCollectionCommand(std::string bpId, Reward collection)
        : BPCommandBase(std::move(bpId)), _collection(std::move(collection)) {}
    void Execute(const CommandContext& context) const override;

private:
    Reward _collection;
};

class BPResetTaskProgressCommand : public BPCommandBase {
public:
    BPResetTaskProgressCommand(std::string bpId, std::string taskId)
        : BPCommandBase(std::move(bpId)), _taskId(std::move(taskId)) {}
    void Execute(const CommandContext& context) const override;

private:
    std::string _taskId;
};

/// Merges what the older client's server reports of a season, and gives the levels that the older client took and
/// this one did not.
class BPInitSyncCommand : public BaseCommand {
public:
    explicit BPInitSyncCommand(std::string bpId) : _bpId(std::move(bpId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" Id: {}").Logged(_bpId); }
    std::string _bpId;
};

// Rewards.

/// Records the level as taken and gives the rewards shown for it. Neither the score nor the gold pass is tested here.
class BPTakeRewardCommand : public BPCommandBase {
public:
    BPTakeRewardCommand(std::string bpId, std::string rewardId, std::vector<Reward> rewards, bool goldReward)
        : BPCommandBase(std::move(bpId)),
          _rewardId(std::move(rewardId)),
          _rewards(std::move(rewards)),
          _goldReward(goldReward) {}
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;

    std::string _rewardId;
    std::vector<Reward> _rewards;
    bool _goldReward;
};

}  // namespace Kavro
