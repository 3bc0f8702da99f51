// The commands that hand out a season's tasks: the weekly one at the start of each season week fixes the player's
// cohort and adds the planned weekly tasks of every week begun; the daily one at the start of each season day draws up
// to three daily tasks, one for each group.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battlepass/BPCommands.h"
#include "battlepass/BPConfig.h"

namespace Kavro {

class BPBaseTaskModel;
class BPModel;

class BPUpdateWeeklyTasksCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

class BPUpdateDailyTasksCommand : public BPCommandBase {
public:
    using BPCommandBase::BPCommandBase;
    void Execute(const CommandContext& context) const override;

    using Tasks = std::vector<std::shared_ptr<BPBaseTaskModel>>;
    /// The candidates without one of each of yesterday's types and without the types of running weekly tasks.
    static Tasks GetDifferentTasks(const BPModel& model, const BPStateData& state, Tasks tasks);
    static std::shared_ptr<BPBaseTaskModel> GenerateTask(PlayerProgress& playerProgress, const Tasks& tasks,
                                                         BPTaskGroup group);
    /// The event task that ends soonest, or else a second board task.
    static std::shared_ptr<BPBaseTaskModel> GenerateEventTask(PlayerProgress& playerProgress, const Tasks& tasks);

private:
    void AddOwnChecks(const CommandContext& context, Preconditions& checks) const override;
};

}  // namespace Kavro
