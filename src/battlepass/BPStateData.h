// The saved record of one battle-pass season: the collected and shown score, the taken levels of both rows, the gold
// pass, what the player has seen, the drawn tasks with their progress and the attempts at levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/levels/LevelInfo.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class BPBaseTaskModel;
class JsonFields;

/// One drawn task of the current layout.
struct BPTaskStateData {
    void Describe(JsonFields& fields);
    /// "weekly_{week}_{index}" or "daily_{index}".
    std::string TaskId() const;

    int Index = 0;
    int Cohort = 0;
    bool Weekly = false;
    int Week = 0;
    int Score = 0;
    int SeenScore = 0;
    std::optional<std::string> Parameter;
};

/// One drawn task of the older layout.
struct BPTaskData {
    void Describe(JsonFields& fields);

    int Index = 0;
    int Cohort = 0;
};

/// The progress of one task of the older layout, keyed by the task's text key.
struct BPTaskState {
    void Describe(JsonFields& fields);

    int Id = 0;
    std::string Uid;
    int Score = 0;
    int SeenScore = 0;
    std::optional<std::string> Parameter;
};

struct BPLevelAttemptsInfo {
    void Describe(JsonFields& fields);

    std::optional<LevelInfo> Level;
    int Attempts = 0;
};

/// What the older client's server reports of one season.
struct BPLegacyData {
    int Score = 0;
    bool Gold = false;
    std::optional<std::string> TakenRewards;
};

class BPStateData : public OfferStateBase {
public:
    BPStateData() = default;
    BPStateData(std::string id, ManifestEntry manifest);

    void Describe(JsonFields& fields) override;

    bool IsRewardTaken(std::string_view id) const;
    void SetRewardTaken(const std::string& id);
    const std::vector<std::string>& TakenRewards() const { return _rewardTaken; }

    // Read through the task's Uid and clamped to 0..Count.
    int GetTaskScore(const BPBaseTaskModel& task) const;
    int GetTaskSeenScore(const BPBaseTaskModel& task) const;
    bool IsTaskCompleted(const BPBaseTaskModel& task) const;
    bool IsTaskSeenCompleted(const BPBaseTaskModel& task) const;

    /// The record of the layout in use whose id is the task id.
    BPTaskStateData* FindTaskRecord(std::string_view taskId);
    const BPTaskStateData* FindTaskRecord(std::string_view taskId) const;
    BPTaskState* FindOldTaskRecord(std::string_view taskId);
    const BPTaskState* FindOldTaskRecord(std::string_view taskId) const;
    /// The parameters of every record of the layout in use.
    std::vector<std::string> TaskParameters() const;

    BPLevelAttemptsInfo* GetLevelInfo(const LevelInfo& level);
    void OnLevelStarted(const std::optional<LevelInfo>& level);
    BPLevelAttemptsInfo& InitNewLevelInfo(const LevelInfo& level);
    void OnLevelPassed(const LevelInfo& level);

    std::string GetTakenRewardsForLegacySync() const;
    void Sync(const BPLegacyData& syncData);

    int Score = 0;
    int SeenScore = 0;
    bool BPWelcomeSceneSeen = false;
    bool GoldPassSceneSeen = false;
    bool GoldPassPurchased = false;
    bool GoldPassSaleOfferSeen = false;
    bool NewTasksSeen = false;
    int Day = -1;
    int Week = -1;
    int LastTab = 0;
    std::vector<BPLevelAttemptsInfo> LevelsAttempts;
    std::vector<BPTaskData> DailyTasks;
    std::vector<BPTaskData> WeeklyTasks;
    std::vector<BPTaskState> TaskStates;
    bool UseNewTasksState = false;
    std::vector<BPTaskStateData> TasksState;
    int Cohort = 0;

private:
    std::vector<std::string> _rewardTaken;
};

}  // namespace Kavro
