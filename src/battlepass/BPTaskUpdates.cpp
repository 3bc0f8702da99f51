/*
 * Hands out the weekly and daily tasks of a season and records them in its save. Both commands
 * take the config's tasks for a cohort, write records that point into that list by index, pass
 * live models to BPModel, move the stored Week or Day on and then publish BPTasksUpdatedEvent. The
 * weekly command stores the cohort that the daily one reads. UseNewTasksState decides which layout
 * the records go to.
 */
#include "battlepass/BPTaskUpdates.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlepass/BPManager.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/random/RandomUtils.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

namespace {

using Tasks = BPUpdateDailyTasksCommand::Tasks;

// Both commands call this before they touch the state, so a season without a model throws with
// nothing half written.
std::shared_ptr<BPModel> ModelOf(const CommandContext& context, const std::string& bpId) {
    const auto* manager = context.Managers.TryGet<BPManager>();
    const auto model = manager ? manager->GetModel(bpId) : nullptr;
    if (!model) throw std::logic_error("The battle pass " + bpId + " has no model");
    return model;
}

std::int64_t SinceStart(const BPStateData& state) {
    return TimeHelper::NowTotalSeconds() - state.Manifest.From();
}

// Removes every task of the drawn one's type, not just that task, so the day's tasks all differ in
// type. With nothing drawn the list comes back whole.
Tasks Without(const Tasks& tasks, const std::shared_ptr<BPBaseTaskModel>& drawn) {
    if (!drawn) return tasks;
    Tasks rest;
    for (const auto& task : tasks) {
        if (task->Type != drawn->Type) rest.push_back(task);
    }
    return rest;
}

}  // namespace

void BPUpdateWeeklyTasksCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RequirementChecks::BPWeeklyTasksRequireUpdate, context.Progress, _bpId));
}

void BPUpdateWeeklyTasksCommand::Execute(const CommandContext& context) const {
    const std::shared_ptr<BPModel> model = ModelOf(context, _bpId);
    BPStateData& state = Pass(context);
    const BPConfig& config = *model->TypedConfig();

    // The cohort never drops within a season: with 2 saved and 1 from the model it stays 2.
    const int cohort = std::max(model->Cohort(), state.Cohort);
    // Whole weeks from 0: days 0 to 6 are week 0, and ten days after the start it is week 1.
    const int week = static_cast<int>(SinceStart(state) / (7 * TimeHelper::DAY_IN_S));
    const std::vector<BPWeeklyTask> plan = config.GetWeeklyTasks(cohort);

    Tasks added;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const BPWeeklyTask& task = plan[i];
        // Takes the weeks after the stored one up to the current one. A player last updated in
        // week 0 who returns in week 2 gets the tasks of weeks 1 and 2. The stored week starts at
        // -1, which lets week 0 through.
        if (task.Week <= state.Week || task.Week > week) continue;
        const int index = static_cast<int>(i);
        if (state.UseNewTasksState) {
            // An index means something only within its cohort's plan, so both are compared before
            // a task counts as handed out.
            const bool handedOut = std::ranges::any_of(state.TasksState, [&](const BPTaskStateData& r) {
                return r.Weekly && r.Index == index && r.Cohort == cohort;
            });
            if (handedOut) continue;
            const BPTaskStateData record{.Index = index, .Cohort = cohort, .Weekly = true, .Week = week};
            // The model gets the record's own id, because the state finds a task's score by
            // comparing Uid with that id.
            added.push_back(model->CreateTaskModel(task, record.TaskId()));
            state.TasksState.push_back(record);
        } else {
            const bool handedOut = std::ranges::any_of(
                state.WeeklyTasks, [&](const BPTaskData& r) { return r.Index == index && r.Cohort == cohort; });
            if (handedOut) continue;
            // No id is passed, since this layout keeps progress in TaskStates under the task's own
            // key.
            added.push_back(model->CreateTaskModel(task, std::nullopt));
            state.WeeklyTasks.push_back(BPTaskData{.Index = index, .Cohort = cohort});
        }
    }
    model->AddWeeklyTasks(added);

    state.NewTasksSeen = false;
    // Moved on after the loop, which still compares against the old week.
    state.Week = week;
    state.Cohort = cohort;
    Analytics().SendEvent(
        {"battlepassCohortAssigned",
         {{"offer_id", _bpId},
          {"type", fmt::format("avg_level_win_ge:{}", config.GetCohortAverageWinsRequirement(cohort))}}},
        AnalyticsApiTypes::Standard);
    GlobalEventManager::Publish(BPTasksUpdatedEvent{});
}

void BPUpdateDailyTasksCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RequirementChecks::BPDailyTasksRequireUpdate, context.Progress, _bpId));
}

// Narrows the candidates for variety: types held by an unfinished weekly task are blocked unless
// they may repeat, and yesterday's types are thinned out. The list is taken by value, so the
// caller's candidates stay intact.
Tasks BPUpdateDailyTasksCommand::GetDifferentTasks(const BPModel& model, const BPStateData& state, Tasks tasks) {
    std::vector<BPTaskType> blocked;
    for (const auto& weekly : model.WeeklyTasks()) {
        if (!state.IsTaskCompleted(*weekly) && !weekly->CanHaveMultipleTasksOfSameType())
            blocked.push_back(weekly->Type);
    }
    // The model still holds the previous daily tasks here, because Execute replaces them after the
    // draw.
    for (const auto& yesterday : model.DailyTasks()) {
        const auto same = std::ranges::find(tasks, yesterday->Type, &BPBaseTaskModel::Type);
        if (same != tasks.end()) tasks.erase(same);
    }
    Tasks different;
    for (const auto& task : tasks) {
        if (std::ranges::find(blocked, task->Type) == blocked.end() && task->CheckCondition(state))
            different.push_back(task);
    }
    return different;
}

// Null when the group has no task, which is what lets Execute try a wider list. A draw uses the
// player's own random generator, so changing the number or order of draws changes later results.
std::shared_ptr<BPBaseTaskModel> BPUpdateDailyTasksCommand::GenerateTask(PlayerProgress& playerProgress,
                                                                         const Tasks& tasks, BPTaskGroup group) {
    Tasks ofGroup;
    for (const auto& task : tasks) {
        if (task->Group == group) ofGroup.push_back(task);
    }
    if (ofGroup.empty()) return nullptr;
    return RandomUtils::GetRandomElementFromList(*playerProgress.Random, ofGroup);
}

// The lowest priority value wins and a tie keeps the earlier task: of 5, 2 and 2 the second is
// taken. Without any event task a random match-3 task fills the place, and that can be null as
// well.
std::shared_ptr<BPBaseTaskModel> BPUpdateDailyTasksCommand::GenerateEventTask(PlayerProgress& playerProgress,
                                                                              const Tasks& tasks) {
    std::shared_ptr<BPBaseTaskModel> best;
    std::int64_t bestPriority = 0;
    for (const auto& task : tasks) {
        if (task->Group != BPTaskGroup::Event) continue;
        const std::int64_t priority = task->Priority(playerProgress);
        if (!best || priority < bestPriority) {
            best = task;
            bestPriority = priority;
        }
    }
    return best ? best : GenerateTask(playerProgress, tasks, BPTaskGroup::Match3);
}

void BPUpdateDailyTasksCommand::Execute(const CommandContext& context) const {
    const std::shared_ptr<BPModel> model = ModelOf(context, _bpId);
    BPStateData& state = Pass(context);
    const int cohort = state.Cohort;
    const std::vector<BPTask> pool = model->TypedConfig()->GetDailyTasks(cohort);

    // Candidates keep the order of the pool, so a task's position here is the index that gets
    // saved.
    Tasks candidates;
    for (const BPTask& task : pool) candidates.push_back(model->CreateTaskModel(task, std::nullopt));
    Tasks eligible;
    for (const auto& task : candidates) {
        if (task->CheckCondition(state)) eligible.push_back(task);
    }
    const Tasks different = GetDifferentTasks(*model, state, candidates);

    PlayerProgress& progress = context.Progress;
    // The varied list is tried first. If it has no task of the group, any eligible one will do,
    // even of a type drawn yesterday.
    auto match3 = GenerateTask(progress, different, BPTaskGroup::Match3);
    if (!match3) match3 = GenerateTask(progress, eligible, BPTaskGroup::Match3);
    auto level = GenerateTask(progress, Without(different, match3), BPTaskGroup::Level);
    if (!level) level = GenerateTask(progress, Without(eligible, match3), BPTaskGroup::Level);
    // There is no second try from the eligible list here, so the day may end up with fewer than
    // three tasks.
    auto event = GenerateEventTask(progress, Without(Without(different, match3), level));

    Tasks drawn;
    std::vector<int> indices;
    for (const std::shared_ptr<BPBaseTaskModel>& task : Tasks{match3, level, event}) {
        // Skipping nulls keeps drawn and indices the same length and in step.
        if (!task) continue;
        drawn.push_back(task);
        // Compares pointers, so it finds this very model even where several candidates share a
        // type.
        indices.push_back(static_cast<int>(std::ranges::find(candidates, task) - candidates.begin()));
    }

    if (state.UseNewTasksState) {
        // Weekly records stay. The old daily ones must go before the new are added: ids repeat
        // from day to day, and a leftover "daily_3" would pass its score to today's.
        std::erase_if(state.TasksState, [](const BPTaskStateData& r) { return !r.Weekly; });
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const BPTaskStateData record{.Index = indices[i], .Cohort = cohort};
            drawn[i]->Uid = record.TaskId();
            state.TasksState.push_back(record);
        }
    } else {
        for (const BPTaskData& entry : state.DailyTasks) {
            // Each entry is looked up in the pool of its own cohort, which may not be today's.
            const std::vector<BPTask> old = model->TypedConfig()->GetDailyTasks(entry.Cohort);
            // An index outside the pool has no task to derive a key from, so its entry is passed
            // over.
            if (entry.Index < 0 || entry.Index >= static_cast<int>(old.size())) continue;
            const std::string uid = old[static_cast<std::size_t>(entry.Index)].Uid();
            const auto found = std::ranges::find(state.TaskStates, uid, &BPTaskState::Uid);
            // Progress here is stored by Uid, so a task drawn again would otherwise start with its
            // old score. This needs the old DailyTasks and so comes before they are cleared.
            if (found != state.TaskStates.end()) state.TaskStates.erase(found);
        }
        state.DailyTasks.clear();
        for (const int index : indices) state.DailyTasks.push_back(BPTaskData{.Index = index, .Cohort = cohort});
    }
    model->UpdateDailyTasks(drawn);

    state.NewTasksSeen = false;
    // Whole days from 0, so 36 hours after the start it is day 1. The quest ids below use the new
    // value: day 8, week 1 and index 4 give "daily_8_1_4".
    state.Day = static_cast<int>(SinceStart(state) / TimeHelper::DAY_IN_S);
    GlobalEventManager::Publish(BPTasksUpdatedEvent{});
    for (const int index : indices) {
        Analytics().SendEvent(
            {"battlepassGetQuest",
             {{"offer_id", _bpId}, {"quest_id", fmt::format("daily_{}_{}_{}", state.Day, state.Week, index)}}},
            AnalyticsApiTypes::Standard);
    }
}

}  // namespace Kavro
