/*
 * Checks and carries out the changes to a battle pass season in the player's progress. A command
 * lists its preconditions in GetPreconditionFuncs and makes the change in Execute, which relies on
 * them having passed. BPCommandBase puts the offer's own checks first and lets the commands add
 * theirs through AddOwnChecks; BPInitSyncCommand has a list of its own. The commands share one
 * BPStateData, whose tasks are kept in one of two layouts, chosen by UseNewTasksState. Task
 * progress takes two steps: BPAddTaskProgressCommand raises a task's score, and
 * BPApplyTaskProgressCommand marks it as seen and pays the season's points.
 */
#include "battlepass/BPCommands.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlepass/BPManager.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "platform/base/Reset.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/items/RewardHelper.h"

namespace Kavro {

namespace {

constexpr std::int64_t WeekSeconds = 7 * TimeHelper::DAY_IN_S;

// The checks below run after the season's own, so the active season is there.
const BPStateData* FindActiveBP(const PlayerProgress& progress, const std::string& bpId) {
    // A borrowed pointer, null without an active season. The progress keeps the state alive, so
    // don't hold the pointer beyond the check.
    return progress.OffersState.GetActiveOffer<BPStateData>(bpId).get();
}

// The predicate says when the check fails, not when it passes. It is a plain function pointer, so
// a lambda with captures doesn't fit; the checks that compare with an argument, such as a tab or a
// score, are therefore written out below.
RequirementCheckResult Unless(const PlayerProgress& progress, const std::string& bpId,
                              bool (*fails)(const BPStateData&), RequirementCheckResult failure) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return RequirementCheckResult::OfferIsNotActive;
    return fails(*pass) ? failure : RequirementCheckResult::Ok;
}

// Finds the task's record in the layout in use: its score and seen score, or none.
std::optional<std::pair<int, int>> TaskNumbers(const BPStateData& pass, const std::string& taskId) {
    // The first number is the score, the second the seen score. A season in the new layout isn't
    // searched for old records, so a task found only there gives none.
    if (pass.UseNewTasksState) {
        if (const BPTaskStateData* record = pass.FindTaskRecord(taskId))
            return std::pair{record->Score, record->SeenScore};
    } else if (const BPTaskState* record = pass.FindOldTaskRecord(taskId)) {
        return std::pair{record->Score, record->SeenScore};
    }
    return std::nullopt;
}

}  // namespace

namespace RequirementChecks {

using R = RequirementCheckResult;

RequirementCheckResult BPWelcomeSceneIsNotSeen(const PlayerProgress& progress, const std::string& bpId) {
    return Unless(
        progress, bpId, [](const BPStateData& p) { return p.BPWelcomeSceneSeen; }, R::WelcomeSceneIsAlreadySeen);
}

RequirementCheckResult BPGoldPassSceneInNotSeen(const PlayerProgress& progress, const std::string& bpId) {
    return Unless(
        progress, bpId, [](const BPStateData& p) { return p.GoldPassSceneSeen; }, R::SceneIsAlreadySeen);
}

RequirementCheckResult BPGoldPassSaleInNotSeen(const PlayerProgress& progress, const std::string& bpId) {
    return Unless(
        progress, bpId, [](const BPStateData& p) { return p.GoldPassSaleOfferSeen; }, R::SceneIsAlreadySeen);
}

RequirementCheckResult BPGoldPassSaleInSeen(const PlayerProgress& progress, const std::string& bpId) {
    // The reverse of the check above: it passes only once the sale was seen, so that the reset
    // command has something to reset.
    return Unless(
        progress, bpId, [](const BPStateData& p) { return !p.GoldPassSaleOfferSeen; }, R::IsNotSeen);
}

RequirementCheckResult BPNewTasksInNotSeen(const PlayerProgress& progress, const std::string& bpId) {
    return Unless(
        progress, bpId, [](const BPStateData& p) { return p.NewTasksSeen; }, R::IsAlreadySeen);
}

RequirementCheckResult BPTaskTabIsDifferent(const PlayerProgress& progress, const std::string& bpId, int tab) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // Choosing the tab that is already stored is refused, so the command runs only for a real
    // change.
    return pass->LastTab == tab ? R::LastTabIsTheSame : R::Ok;
}

RequirementCheckResult BPLastScoreUpdated(const PlayerProgress& progress, const std::string& bpId, int score) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // Any difference passes, a lower score as well as a higher one.
    return pass->Score == score ? R::ScoreDidNotChanged : R::Ok;
}

RequirementCheckResult BPLastSeenScoreUpdated(const PlayerProgress& progress, const std::string& bpId, int score) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // Compares with the value the command would store, limited by the season's score. With a score
    // of 30, 20 seen and 50 asked for, min gives 30, which differs from 20, so the check passes
    // and 30 is stored; asking for 50 again is then refused. Keep this in step with
    // BPSetSeenScoreCommand::Execute.
    return pass->SeenScore == std::min(pass->Score, score) ? R::ScoreDidNotChanged : R::Ok;
}

RequirementCheckResult BPRewardIsNotTaken(const PlayerProgress& progress, const std::string& bpId,
                                          const std::string& rewardId) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // Keeps a reward from being paid twice, as BPTakeRewardCommand marks it as taken.
    return pass->IsRewardTaken(rewardId) ? R::BPRewardWasAlreadyTaken : R::Ok;
}

RequirementCheckResult BPDailyTasksRequireUpdate(const PlayerProgress& progress, const std::string& bpId) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // Days count from the season's start and not from midnight, and Day begins at 0. With Day at
    // 2, the next tasks are due three full days after From. The cast makes the product 64 bits
    // wide.
    const std::int64_t next = pass->Manifest.From() + (static_cast<std::int64_t>(pass->Day) + 1) * TimeHelper::DAY_IN_S;
    return TimeHelper::IsTimeElapsed(next) ? R::Ok : R::TimeNotElapsed;
}

RequirementCheckResult BPWeeklyTasksRequireUpdate(const PlayerProgress& progress, const std::string& bpId) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    // The same reckoning in weeks: with Week at 1, the next tasks are due 14 days after From.
    const std::int64_t next = pass->Manifest.From() + (static_cast<std::int64_t>(pass->Week) + 1) * WeekSeconds;
    return TimeHelper::IsTimeElapsed(next) ? R::Ok : R::TimeNotElapsed;
}

RequirementCheckResult BPTaskIsNotCompleted(const PlayerProgress& progress, const std::string& bpId,
                                            const std::string& taskId, int requiredScore) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    const auto numbers = TaskNumbers(*pass, taskId);
    // Judges by the seen score, because that is what applying the progress raises. With 5
    // required, a task at score 5 and seen 3 still passes, so its points can be paid; afterwards
    // seen is 5 and the check refuses. A task without a record passes as well.
    return numbers && numbers->second >= requiredScore ? R::IsAlreadyCompleted : R::Ok;
}

RequirementCheckResult BPTaskScoreIsNotSeen(const PlayerProgress& progress, const std::string& bpId,
                                            const std::string& taskId) {
    const BPStateData* pass = FindActiveBP(progress, bpId);
    if (!pass) return R::OfferIsNotActive;
    const auto numbers = TaskNumbers(*pass, taskId);
    // Equal numbers mean there is nothing new to apply. A task without a record passes, and it is
    // left to Execute to deal with it.
    return numbers && numbers->first == numbers->second ? R::ScoreIsAlreadySeen : R::Ok;
}

RequirementCheckResult BPCompleted(const BPModel& model) {
    // Either condition is enough: a season that has reached its results counts as completed even
    // below the highest score.
    return model.TypedState()->Score >= model.TypedConfig()->MaxScore() ||
                   model.GetBPFlowState() == BPProgressState::RESULTS
               ? R::Ok
               : R::OfferIsNotCompleted;
}

RequirementCheckResult CheckBPSyncDataExists(const ManagersHub& managers, const std::string& bpId) {
    const auto& find = BPLegacySource::Instance().Find;
    // Find may be empty, as it is after a reset; that counts as having no data, and the sync isn't
    // run.
    return find && find(managers, bpId) ? R::Ok : R::BPSyncDataNotExists;
}

}  // namespace RequirementChecks

BPLegacySource& BPLegacySource::Instance() {
    // Created at the first call and kept until the program ends, so every caller sees the same
    // Find.
    static BPLegacySource source;
    return source;
}

namespace {
// Empties the source when the game is reset. Until Find is set again, CheckBPSyncDataExists
// refuses every sync.
const ResetRegistration legacyReset(ResetPhase::Game, [] { BPLegacySource::Instance().Find = {}; });
}  // namespace

namespace RC = RequirementChecks;

Preconditions BPCommandBase::GetPreconditionFuncs(const CommandContext& context) const {
    // The offer's checks have to stay in front: the commands' own checks are written for a season
    // that is active and started.
    Preconditions checks = {Require(RC::CheckOfferIsActive, context.Progress, _bpId),
                            Require(RC::CheckOfferIsStarted, context.Progress, _bpId)};
    AddOwnChecks(context, checks);
    return checks;
}

// Gives the season's state for changing, and throws instead of returning null. It looks among all
// offers with GetOffer, not only the active ones, so whether the season is active is left to the
// preconditions. The reference is good only as long as the progress holds the offer.
BPStateData& BPCommandBase::Pass(const CommandContext& context) const {
    const auto pass = context.Progress.OffersState.GetOffer<BPStateData>(_bpId);
    if (!pass) throw std::logic_error("No battle pass " + _bpId);
    return *pass;
}

void BPWelcomeSceneSeenCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPWelcomeSceneIsNotSeen, context.Progress, _bpId));
}

void BPWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    // Belongs to the player's tutorials and not to the season, unlike the two flags below.
    context.Progress.TutorialsState.BPTutorialCompleted = true;
    BPStateData& pass = Pass(context);
    pass.WindowWasOpened = true;
    pass.BPWelcomeSceneSeen = true;
    // Published last, so that listeners already find the flags set.
    GlobalEventManager::Publish(BPTutorialCompletedEvent{});
}

void BPSetGoldPassSceneCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPGoldPassSceneInNotSeen, context.Progress, _bpId));
}

void BPSetGoldPassSceneCommand::Execute(const CommandContext& context) const {
    Pass(context).GoldPassSceneSeen = true;
}

void BPSetGoldPassSaleSeenCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPGoldPassSaleInNotSeen, context.Progress, _bpId));
}

void BPSetGoldPassSaleSeenCommand::Execute(const CommandContext& context) const {
    Pass(context).GoldPassSaleOfferSeen = true;
}

void BPResetGoldPassSaleSeenCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    // Setting the flag needs it unset and resetting needs it set, so neither command can run twice
    // in a row.
    checks.push_back(Require(RC::BPGoldPassSaleInSeen, context.Progress, _bpId));
}

void BPResetGoldPassSaleSeenCommand::Execute(const CommandContext& context) const {
    Pass(context).GoldPassSaleOfferSeen = false;
}

void BPSetNewTasksSeenCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPNewTasksInNotSeen, context.Progress, _bpId));
}

void BPSetNewTasksSeenCommand::Execute(const CommandContext& context) const {
    Pass(context).NewTasksSeen = true;
}

void BPSetLastTabCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPTaskTabIsDifferent, context.Progress, _bpId, _tab));
}

void BPSetLastTabCommand::Execute(const CommandContext& context) const {
    Pass(context).LastTab = _tab;
}

void BPSetSeenScoreCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPLastSeenScoreUpdated, context.Progress, _bpId, _score));
}

void BPSetSeenScoreCommand::Execute(const CommandContext& context) const {
    BPStateData& pass = Pass(context);
    // Keeps the seen score from passing the real one, even when the window asks for more.
    pass.SeenScore = std::min(pass.Score, _score);
}

void BPAddLevelAttemptCommand::Execute(const CommandContext& context) const {
    // Does nothing when the season is no longer active, where the commands that go through Pass
    // would throw.
    if (const auto pass = context.Progress.OffersState.GetActiveOffer<BPStateData>(_bpId))
        pass->OnLevelStarted(_levelInfo);
}

// Raises only the task's own score. The seen score and the season's points stay as they are until
// BPApplyTaskProgressCommand runs.
void BPAddTaskProgressCommand::Execute(const CommandContext& context) const {
    BPStateData& pass = Pass(context);
    int old = 0;
    if (pass.UseNewTasksState) {
        BPTaskStateData* record = pass.FindTaskRecord(_taskId);
        // The new layout needs its records to be there beforehand, while the old one adds a record
        // at the first progress.
        if (!record) throw std::logic_error("The battle pass has no task " + _taskId);
        old = record->Score;
        record->Score = old + _addScore;
    } else if (BPTaskState* record = pass.FindOldTaskRecord(_taskId)) {
        old = record->Score;
        record->Score = old + _addScore;
    } else {
        // A new record starts from nothing, so old stays 0 for the test below.
        pass.TaskStates.push_back(BPTaskState{.Uid = _taskId, .Score = _addScore});
    }
    // Fires only on the step that crosses the goal. With a goal of 5, going from 3 to 5 publishes
    // the event, and going on from 5 to 6 doesn't, as old is no longer below 5. A single large
    // step from 0 to 8 publishes it once.
    if (old < _count && old + _addScore >= _count) GlobalEventManager::Publish(BPTaskCompletedEvent{_taskId});
}

void BPApplyTaskProgressCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    // The first check stops a second payment for a finished task, the second stops a run that
    // would change nothing.
    checks.push_back(Require(RC::BPTaskIsNotCompleted, context.Progress, _bpId, _taskId, _count));
    checks.push_back(Require(RC::BPTaskScoreIsNotSeen, context.Progress, _bpId, _taskId));
}

// Marks the task's score as seen and, once the goal is reached, adds the task's points to the
// season. Take a goal of 5 worth 100 points and a season at 250: at score 3 only the seen score
// moves to 3, and at score 5 it moves to 5 and the season goes to 350. From then on the
// preconditions refuse the task.
void BPApplyTaskProgressCommand::Execute(const CommandContext& context) const {
    BPStateData& pass = Pass(context);
    int score = 0;
    if (pass.UseNewTasksState) {
        BPTaskStateData* record = pass.FindTaskRecord(_taskId);
        if (!record) throw std::logic_error("The battle pass has no task " + _taskId);
        score = record->SeenScore = record->Score;
    } else {
        BPTaskState* record = pass.FindOldTaskRecord(_taskId);
        // The checks let a task without a record through, so it is stopped here, before anything
        // is changed.
        if (!record) throw std::logic_error("The battle pass has no task " + _taskId);
        score = record->SeenScore = record->Score;
    }
    // Unfinished progress ends here: it is now seen, but pays no points and sends no analytics.
    if (score < _count) return;

    // Kept because the analytics need both ends of the step, to tell which rewards lie between
    // them.
    const int scoreFrom = pass.Score;
    pass.Score = scoreFrom + _score;
    const auto* manager = context.Managers.TryGet<BPManager>();
    const std::shared_ptr<BPModel> model = manager ? manager->GetModel(_bpId) : nullptr;
    // The points are already in the progress by now; without a model only the analytics are left
    // out.
    if (!model) return;
    model->SendRewardReachedAnalytics(scoreFrom, pass.Score, false);
    Analytics().SendEvent({"battlepassScore",
                           {{"offer_id", _bpId},
                            {"quest_id", QuestId(context, pass, model.get())},
                            {"score", _score},
                            {"type", _weekly ? "weekly" : "daily"}}},
                          AnalyticsApiTypes::Standard);
}

// Builds the name by which analytics know a task, from its place in the season's plan: weekly_2_3
// is the task at index 3 of week 2, and daily_2_4_0 the one at index 0 for week 2, day 4. Indexes
// start at 0. The new layout reads the place from the task's record, the old one has to search for
// the id.
std::string BPApplyTaskProgressCommand::QuestId(const CommandContext&, const BPStateData& pass,
                                                const BPModel* model) const {
    const BPConfig& config = *model->TypedConfig();
    if (model->TypedState()->UseNewTasksState) {
        const BPTaskStateData* record = pass.FindTaskRecord(_taskId);
        if (_weekly) {
            const auto plan = config.GetWeeklyTasks(record->Cohort);
            const auto* task = CommonUtils::ElementAt(plan, record->Index);
            // The plan's week comes first. The record's own week stands in when its index lies
            // outside the plan.
            const int week = task ? task->Week : record->Week;
            return fmt::format("weekly_{}_{}", week, record->Index);
        }
        return fmt::format("daily_{}_{}_{}", pass.Week, pass.Day, record->Index);
    }
    if (_weekly) {
        // The cohort isn't known here, so all of them are searched in rising order and the first
        // match gives the name.
        for (int cohort = 0; cohort < config.Cohorts(); ++cohort) {
            const auto plan = config.GetWeeklyTasks(cohort);
            for (std::size_t i = 0; i < plan.size(); ++i) {
                if (plan[i].Uid() == _taskId) return fmt::format("weekly_{}_{}", plan[i].Week, i);
            }
        }
        // An id that is in no plan gives an empty name, and the event is still sent with it.
        return "";
    }
    // Daily tasks are looked up only in the pool of the season's own cohort, unlike the weekly
    // ones above.
    const auto pool = config.GetDailyTasks(pass.Cohort);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i].Uid() == _taskId) return fmt::format("daily_{}_{}_{}", pass.Week, pass.Day, i);
    }
    return "";
}

void BPUnlockGoldPassCollectionCommand::Execute(const CommandContext& context) const {
    // The reason carries the season's id, which ties the granted items to this pass.
    RewardHelper::ApplyReward(context.Progress, context.GameData, _collection,
                              ItemChangeReason(ItemChangeReasonType::BP, _bpId));
}

void BPResetTaskProgressCommand::Execute(const CommandContext& context) const {
    BPStateData& pass = Pass(context);
    if (pass.UseNewTasksState) {
        BPTaskStateData* record = pass.FindTaskRecord(_taskId);
        if (!record) throw std::logic_error("The battle pass has no task " + _taskId);
        record->Score = 0;
    } else if (BPTaskState* record = pass.FindOldTaskRecord(_taskId)) {
        record->Score = 0;
    } else {
        // In the old layout a task without a record gets one, with its score left at the default.
        // The new layout throws above instead.
        pass.TaskStates.push_back(BPTaskState{.Uid = _taskId});
    }
}

Preconditions BPInitSyncCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // Asks only that the season's state exists, not that it is active or started, so a sync may
    // also run outside the season's time. std::cref hands over a reference to the hub and not a
    // copy, so the hub has to outlive the returned checks.
    return {Require(RC::CheckOfferStateExists, context.Progress, _bpId),
            Require(RC::CheckBPSyncDataExists, std::cref(context.Managers), _bpId)};
}

void BPInitSyncCommand::Execute(const CommandContext& context) const {
    // Only the season's state follows the older client here: what it paid out reached this client with the items of
    // the same reply, so granting its taken levels again would pay them twice.
    GameLogger::Log("[BPInitSyncCommand]: Sync. Update on BP init");
    // Find and its result are used without a test, as CheckBPSyncDataExists has made sure of both.
    // The data is copied before the state is touched.
    const BPLegacyData data = *BPLegacySource::Instance().Find(context.Managers, _bpId);
    // CheckOfferStateExists stands behind this pointer in the same way.
    context.Progress.OffersState.GetOffer<BPStateData>(_bpId)->Sync(data);
}

void BPTakeRewardCommand::AddOwnChecks(const CommandContext& context, Preconditions& checks) const {
    checks.push_back(Require(RC::BPRewardIsNotTaken, context.Progress, _bpId, _rewardId));
}

void BPTakeRewardCommand::Execute(const CommandContext& context) const {
    BPStateData& pass = Pass(context);
    // Marked before the items are granted, so that a failure while granting can't leave the reward
    // open to be taken a second time.
    pass.SetRewardTaken(_rewardId);
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _rewards,
                               ItemChangeReason(ItemChangeReasonType::BP, _bpId, _rewardId));
    Analytics().SendEvent({"battlepassLevel",
                           {{"offer_id", _bpId}, {"pass_type", _goldReward ? "gold" : "silver"}, {"level", _rewardId}}},
                          AnalyticsApiTypes::Standard);
}

}  // namespace Kavro
