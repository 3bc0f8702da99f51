/*
 * Holds the season's saved progress and answers questions about it. Tasks exist in two layouts:
 * UseNewTasksState decides whether scores and parameters come from TasksState, matched by a
 * computed id, or from TaskStates, matched by a stored Uid. Attempts at a level are counted from
 * its first start until it is passed. Sync merges an older client's report by raising the score,
 * setting flags and adding taken levels, so a poorer report takes nothing away.
 */
#include "battlepass/BPStateData.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlepass/tasks/BPBaseTaskModel.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/utils/Strings.h"

namespace Kavro {

namespace {

const JsonSubclass<BPStateData, OfferStateBase> bpStateType("BPStateData");

// Drops whitespace anywhere in an id and skips empty pieces: "a1, ,b 2" gives "a1" and "b2", and "
// , " gives an empty list.
std::vector<std::string> SplitIds(std::string_view text) {
    std::vector<std::string> ids;
    for (const std::string& piece : Strings::Split(text, ",")) {
        std::string id;
        for (const char c : piece) {
            // std::isspace is undefined for negative values, which a plain char can hold, hence
            // the cast.
            if (!std::isspace(static_cast<unsigned char>(c))) id += c;
        }
        if (!id.empty()) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace

// The quoted names are the keys of the save. Changing one loses what existing saves hold under it.
void BPTaskStateData::Describe(JsonFields& fields) {
    fields.Add("Index", Index);
    fields.Add("Cohort", Cohort);
    fields.Add("Weekly", Weekly);
    fields.Add("Week", Week);
    fields.Add("Score", Score);
    fields.Add("SeenScore", SeenScore);
    fields.Add("Parameter", Parameter);
}

// Week 2 with index 5 gives "weekly_2_5", a daily task with index 3 gives "daily_3". The id is not
// saved but built from the fields, so changing Index, Week or Weekly changes what a lookup finds.
std::string BPTaskStateData::TaskId() const {
    return Weekly ? fmt::format("weekly_{}_{}", Week, Index) : fmt::format("daily_{}", Index);
}

void BPTaskData::Describe(JsonFields& fields) {
    fields.Add("Index", Index);
    fields.Add("Cohort", Cohort);
}

void BPTaskState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Uid", Uid);
    fields.Add("Score", Score);
    fields.Add("SeenScore", SeenScore);
    fields.Add("Parameter", Parameter);
}

void BPLevelAttemptsInfo::Describe(JsonFields& fields) {
    fields.Add("Level", Level);
    fields.Add("Attempts", Attempts);
}

BPStateData::BPStateData(std::string id, ManifestEntry manifest)
    : OfferStateBase(std::move(id), false, std::move(manifest)) {}

void BPStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("Score", Score);
    fields.Add("SeenScore", SeenScore);
    // One text, an id a line; saves of earlier builds hold an array, which still reads.
    fields.Add("_rewardTaken", _rewardTaken);
    fields.Add("BPWelcomeSceneSeen", BPWelcomeSceneSeen);
    fields.Add("GoldPassSceneSeen", GoldPassSceneSeen);
    fields.Add("GoldPassPurchased", GoldPassPurchased);
    fields.Add("GoldPassSaleOfferSeen", GoldPassSaleOfferSeen);
    fields.Add("NewTasksSeen", NewTasksSeen);
    fields.Add("Day", Day);
    fields.Add("Week", Week);
    fields.Add("LastTab", LastTab);
    fields.Add("LevelsAttempts", LevelsAttempts, JsonForm::Array);
    // Both layouts are saved along with the flag that chooses between them, so a season begun in
    // the older one can go on in it.
    fields.Add("DailyTasks", DailyTasks, JsonForm::Array);
    fields.Add("WeeklyTasks", WeeklyTasks, JsonForm::Array);
    fields.Add("TaskStates", TaskStates, JsonForm::Array);
    fields.Add("UseNewTasksState", UseNewTasksState);
    fields.Add("TasksState", TasksState, JsonForm::Array);
    fields.Add("Cohort", Cohort);
}

bool BPStateData::IsRewardTaken(std::string_view id) const {
    return std::ranges::find(_rewardTaken, id) != _rewardTaken.end();
}

// Keeps the ids unique and in the order they were taken; taking a level twice changes nothing.
void BPStateData::SetRewardTaken(const std::string& id) {
    if (!IsRewardTaken(id)) _rewardTaken.push_back(id);
}

// The pointer leads into TasksState and is invalid once records are added to or erased from it.
BPTaskStateData* BPStateData::FindTaskRecord(std::string_view taskId) {
    const auto found = std::ranges::find_if(TasksState, [&](const BPTaskStateData& r) { return r.TaskId() == taskId; });
    return found == TasksState.end() ? nullptr : &*found;
}

// Borrows the search of the other overload, which changes nothing, and hands the result back as
// const.
const BPTaskStateData* BPStateData::FindTaskRecord(std::string_view taskId) const {
    return const_cast<BPStateData*>(this)->FindTaskRecord(taskId);
}

BPTaskState* BPStateData::FindOldTaskRecord(std::string_view taskId) {
    const auto found = std::ranges::find(TaskStates, taskId, &BPTaskState::Uid);
    return found == TaskStates.end() ? nullptr : &*found;
}

const BPTaskState* BPStateData::FindOldTaskRecord(std::string_view taskId) const {
    return const_cast<BPStateData*>(this)->FindOldTaskRecord(taskId);
}

// Records without a parameter are skipped, so the list can be shorter than the records and does
// not line up with them.
std::vector<std::string> BPStateData::TaskParameters() const {
    std::vector<std::string> parameters;
    if (UseNewTasksState) {
        for (const BPTaskStateData& record : TasksState) {
            if (record.Parameter) parameters.push_back(*record.Parameter);
        }
    } else {
        for (const BPTaskState& record : TaskStates) {
            if (record.Parameter) parameters.push_back(*record.Parameter);
        }
    }
    return parameters;
}

// A task without a record has a score of 0.
int BPStateData::GetTaskScore(const BPBaseTaskModel& task) const {
    int score = 0;
    if (UseNewTasksState) {
        if (const BPTaskStateData* record = FindTaskRecord(task.Uid)) score = record->Score;
    } else if (const BPTaskState* record = FindOldTaskRecord(task.Uid)) {
        score = record->Score;
    }
    // With a Count of 5, a saved 7 reads as 5 and a saved -1 as 0. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    return std::clamp(score, 0, std::max(task.Count, 0));
}

int BPStateData::GetTaskSeenScore(const BPBaseTaskModel& task) const {
    int score = 0;
    if (UseNewTasksState) {
        if (const BPTaskStateData* record = FindTaskRecord(task.Uid)) score = record->SeenScore;
    } else if (const BPTaskState* record = FindOldTaskRecord(task.Uid)) {
        score = record->SeenScore;
    }
    return std::clamp(score, 0, std::max(task.Count, 0));
}

// Equality is enough because the score is clamped: 7 saved of 5 still counts as complete. A task
// with a Count of 0 is complete without any record.
bool BPStateData::IsTaskCompleted(const BPBaseTaskModel& task) const {
    return GetTaskScore(task) == task.Count;
}

bool BPStateData::IsTaskSeenCompleted(const BPBaseTaskModel& task) const {
    return GetTaskSeenScore(task) == task.Count;
}

// Null for a level with no counted attempt. The pointer holds until LevelsAttempts next changes.
BPLevelAttemptsInfo* BPStateData::GetLevelInfo(const LevelInfo& level) {
    for (BPLevelAttemptsInfo& record : LevelsAttempts) {
        if (record.Level && record.Level->HasEqualDataWith(level)) return &record;
    }
    return nullptr;
}

// The first start of a level records 1 attempt, the second makes it 2. A start without a level is
// ignored.
void BPStateData::OnLevelStarted(const std::optional<LevelInfo>& level) {
    if (!level) return;
    if (BPLevelAttemptsInfo* record = GetLevelInfo(*level)) {
        ++record->Attempts;
    } else {
        InitNewLevelInfo(*level).Attempts = 1;
    }
}

// Does not look for an existing record, so call GetLevelInfo first or the level is listed twice.
// The reference is good until the list next changes.
BPLevelAttemptsInfo& BPStateData::InitNewLevelInfo(const LevelInfo& level) {
    return LevelsAttempts.emplace_back(BPLevelAttemptsInfo{.Level = level, .Attempts = 0});
}

// Forgets the attempts, so a later start counts from 1 again. Records without a level go too,
// since GetLevelInfo can never match them.
void BPStateData::OnLevelPassed(const LevelInfo& level) {
    std::erase_if(LevelsAttempts,
                  [&](const BPLevelAttemptsInfo& r) { return !r.Level || r.Level->HasEqualDataWith(level); });
}

// The same comma-separated form that SplitIds reads.
std::string BPStateData::GetTakenRewardsForLegacySync() const {
    return Strings::Join(_rewardTaken, ",");
}

void BPStateData::Sync(const BPLegacyData& data) {
    const bool hasTaken = data.TakenRewards && !SplitIds(*data.TakenRewards).empty();
    // Any sign of play on the older client means the welcome and the first opening are behind the
    // player, so both are marked done here. A text of commas and blanks is no such sign.
    if (data.Gold || data.Score > 0 || hasTaken) {
        if (!BPWelcomeSceneSeen) {
            BPWelcomeSceneSeen = true;
            GameLogger::Log("BPWelcomeSceneSeen false -> true", LogTag::LegacySyncCommand);
        }
        if (!WindowWasOpened) {
            WindowWasOpened = true;
            GameLogger::Log("WindowWasOpened false -> true", LogTag::BPStateData);
        }
    }
    // With 40 here, a report of 55 sets both scores to 55, while one of 30 is ignored. Raising
    // SeenScore as well leaves no gain still to be shown.
    if (Score < data.Score) {
        GameLogger::Log(fmt::format("Score {} -> {}, SeenScore {} -> {}", Score, data.Score, SeenScore, data.Score),
                        LogTag::BPStateData);
        Score = data.Score;
        SeenScore = data.Score;
    }
    // A report without gold does not take away a pass bought here. The log line comes first
    // because it prints the old values.
    if (data.Gold && !GoldPassPurchased) {
        GameLogger::Log(fmt::format("GoldPassSceneSeen {} -> true, GoldPassPurchased {} -> true",
                                    GoldPassSceneSeen ? "True" : "False", GoldPassPurchased ? "True" : "False"),
                        LogTag::BPStateData);
        GoldPassSceneSeen = true;
        GoldPassPurchased = true;
    }
    if (!data.TakenRewards) return;
    for (const std::string& id : SplitIds(*data.TakenRewards)) {
        // Tested against the growing list, so an id repeated in the report is added once.
        if (IsRewardTaken(id)) continue;
        GameLogger::Log("Taken reward added " + id, LogTag::BPStateData);
        _rewardTaken.push_back(id);
    }
}

}  // namespace Kavro
