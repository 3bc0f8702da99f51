// The base of every battle-pass task model: one handed-out task of a season, which counts its progress into the
// season's saved state and says when its count is reached. The kinds of task derive from it, and the shared rules of
// availability, labels and the way to where a task can be done live here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlepass/BPConfig.h"
#include "battlepass/BPStateData.h"
#include "core/events/GlobalEventManager.h"
#include "core/text/UILocalizedTextData.h"

namespace Kavro {

class GameSession;
class PlayerProgress;
struct LevelInfo;
namespace Match3 {
class Match3GameStatistics;
class MateData;
}  // namespace Match3

/// A task has first reached its count.
struct BPTaskCompletedEvent {
    std::string TaskId;
};

class BPBaseTaskModel : public SharedSubscriber<BPBaseTaskModel> {
public:
    /// The task id is that of the task's record in the current layout, or none while the daily draw has not given one.
    BPBaseTaskModel(GameSession& gameSession, std::shared_ptr<BPStateData> state, const BPTask& taskData,
                    std::optional<std::string> taskId);
    ~BPBaseTaskModel() override = default;

    /// May the task be handed out as a daily task now.
    virtual bool CheckCondition(const BPStateData& /*state*/) const { return true; }
    /// The lowest value wins among the event tasks of a daily draw.
    virtual std::int64_t Priority(const PlayerProgress& /*playerProgress*/) const { return 0; }
    /// A daily task of this type may run beside an uncompleted weekly one.
    virtual bool CanHaveMultipleTasksOfSameType() const { return false; }
    virtual UILocalizedTextData GetDescriptionText() const;
    virtual bool CanShowHowToCompleteTask() const { return true; }
    /// Leads the player to where the task can be done.
    virtual void ShowHowToCompleteTask() {}
    /// When the task becomes available; none when there is nothing to say.
    virtual std::optional<UILocalizedTextData> GetScheduleLabel() const { return std::nullopt; }
    /// Once, when the task is handed out.
    virtual void OnCreated();
    /// The statistics and the pet may be null.
    virtual void OnLevelWin(const LevelInfo& /*levelInfo*/, const Match3::Match3GameStatistics* /*gameStatistics*/,
                            const Match3::MateData* /*mate*/) {}
    /// Once, before the model counts.
    virtual void Initialize() { Subscribe(); }

    const BPStateData& State() const { return *_state; }
    bool IsTaskScheduleExpired() const;
    void Dispose() { Unsubscribe(); }

    std::string Uid;
    BPTaskType Type;
    BPTaskGroup Group;
    int Count = 0;
    int Score = 0;
    bool IsWeekly = false;
    std::optional<std::vector<BPTimeInterval>> Schedule;

protected:
    void AddTaskScore(int score);
    /// By command, so that it counts only while the pass is active and started.
    void AddTaskScoreByCommand(int score) const;
    /// The record's parameter, in the layout in use.
    std::optional<std::string> StoredParameter() const;
    void StoreParameter(const std::string& parameter);
    /// Whether every record of the layout in use has another parameter than this.
    bool TaskWithDifferentParameter(std::string_view parameter) const;

    // The rules that many kinds share.
    /// A daily task tied to a timed offer needs the offer to last to the end of the pass day.
    bool LastsToDayEnd(std::int64_t expireTime) const;
    std::int64_t DayEnd() const;
    std::int64_t SecondsFromStart() const;
    /// The label of a task whose feature does not run now.
    std::optional<UILocalizedTextData> ScheduleLabel(bool featureRuns) const;
    /// To the briefing of the building that yields what the current quest lacks.
    void GoToQuestBuilding() const;
    /// To the town, with an arrow at the offer's icon.
    void GoToOfferIcon(const std::string& offerId) const;
    /// To the briefing of a building in any town.
    void GoToBuilding(const std::string& buildingId) const;
    /// A pick seeded from the clock.
    static int RandomIndex(int count);
    UILocalizedTextData DescriptionWith(std::string_view word, std::vector<ReplaceTextDataBase> more = {}) const;

    GameSession& _gameSession;
    std::shared_ptr<BPStateData> _state;
};

}  // namespace Kavro
