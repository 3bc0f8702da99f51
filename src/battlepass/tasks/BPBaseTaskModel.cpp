/*
 * Keeps one task's progress in the season's saved state and holds the rules that the kinds of task
 * share. UseNewTasksState picks between two layouts of that state: in the new one a task's record
 * has to exist already, while in the old one this code appends it. Scores and parameters are
 * reached through the record that bears the task's Uid. Derived models report what they counted to
 * AddTaskScore, which publishes BPTaskCompletedEvent when Count is reached. Schedules are measured
 * in seconds from the season's start, and the GoTo methods leave the current screen by setting a
 * new state.
 */
#include "battlepass/tasks/BPBaseTaskModel.h"

#include <fmt/format.h>

#include <algorithm>

#include "battlepass/BPCommands.h"
#include "battlepass/BPTextId.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/DateTime.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "town/icons/IconSlots.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

// Members are initialised in the order the header declares them: Uid reads state first, and _state
// takes it by move last. Declaring _state above Uid would leave Uid reading a null pointer.
BPBaseTaskModel::BPBaseTaskModel(GameSession& gameSession, std::shared_ptr<BPStateData> state, const BPTask& taskData,
                                 std::optional<std::string> taskId)
    : Uid(state->UseNewTasksState ? taskId.value_or("") : taskData.Uid()),
      Type(taskData.Type),
      Group(taskData.Group()),
      Count(taskData.Count),
      Score(taskData.Score),
      _gameSession(gameSession),
      _state(std::move(state)) {
    // A weekly task is known by the runtime type of its config, so a copy sliced down to BPTask
    // would lose both the flag and the schedule.
    if (const auto* weekly = dynamic_cast<const BPWeeklyTask*>(&taskData)) {
        IsWeekly = true;
        Schedule = weekly->Schedule;
    }
}

UILocalizedTextData BPBaseTaskModel::GetDescriptionText() const {
    return DescriptionWith(EnumName(Type));
}

// The caller's replacements go in ahead of the shared one, which puts the full Count, not what is
// left of it, in place of N.
UILocalizedTextData BPBaseTaskModel::DescriptionWith(std::string_view word,
                                                     std::vector<ReplaceTextDataBase> more) const {
    UILocalizedTextData text(LocalizedTextData(BPTextId::GetQuestTextId(_state->Id, word)));
    for (ReplaceTextDataBase& replacement : more) text.AddReplaceData(std::move(replacement));
    text.AddReplaceData(ReplaceTextDataConst(Constants::SubstringToReplace_N, std::to_string(Count)));
    return text;
}

void BPBaseTaskModel::OnCreated() {
    // The old layout gets its empty record before Initialize subscribes the model, so progress
    // that arrives later finds it.
    if (!_state->UseNewTasksState) _state->TaskStates.push_back(BPTaskState{.Uid = Uid});
    Initialize();
}

bool BPBaseTaskModel::IsTaskScheduleExpired() const {
    if (!Schedule || Schedule->empty()) return false;
    // The last window alone decides, so the list has to end with the latest one. At exactly Till
    // the task has not expired yet.
    return SecondsFromStart() > Schedule->back().Till;
}

void BPBaseTaskModel::AddTaskScore(int score) {
    int old = 0;
    if (_state->UseNewTasksState) {
        BPTaskStateData* record = _state->FindTaskRecord(Uid);
        // A won level that reaches a task without its record counts nothing for it, and the win goes on.
        if (!record) return GameLogger::LogWarning("The battle pass has no task " + Uid, LogTag::BPStateData);
        old = record->Score;
        record->Score = old + score;
    } else if (BPTaskState* record = _state->FindOldTaskRecord(Uid)) {
        old = record->Score;
        record->Score = old + score;
    } else {
        _state->TaskStates.push_back(BPTaskState{.Uid = Uid, .Score = score});
    }
    // Just the step that crosses Count publishes. With Count 10, a step of 3 from 8 saves 11 and
    // publishes; a further step from 11 is saved too but stays silent. The saved score may thus
    // exceed Count.
    if (old < Count && old + score >= Count) GlobalEventManager::Publish(BPTaskCompletedEvent{Uid});
}

// Neither changes the record nor publishes the completion here; the command gets Count along with
// the score.
void BPBaseTaskModel::AddTaskScoreByCommand(int score) const {
    _gameSession.CommandProcessor().TryExecute(BPAddTaskProgressCommand(_state->Id, Uid, score, Count));
}

std::optional<std::string> BPBaseTaskModel::StoredParameter() const {
    if (_state->UseNewTasksState) {
        const BPTaskStateData* record = _state->FindTaskRecord(Uid);
        return record ? record->Parameter : std::nullopt;
    }
    const BPTaskState* record = _state->FindOldTaskRecord(Uid);
    return record ? record->Parameter : std::nullopt;
}

void BPBaseTaskModel::StoreParameter(const std::string& parameter) {
    if (_state->UseNewTasksState) {
        if (BPTaskStateData* record = _state->FindTaskRecord(Uid)) record->Parameter = parameter;
    } else {
        _state->TaskStates.push_back(BPTaskState{.Uid = Uid, .Parameter = parameter});
    }
}

// With no parameters taken yet the answer is true, so the first task may have whichever it picks.
bool BPBaseTaskModel::TaskWithDifferentParameter(std::string_view parameter) const {
    return std::ranges::none_of(_state->TaskParameters(), [&](const std::string& taken) { return taken == parameter; });
}

std::int64_t BPBaseTaskModel::SecondsFromStart() const {
    return TimeHelper::NowTotalSeconds() - _state->Manifest.From();
}

// Days run from the season's start, not from midnight. At 25 hours in, the whole days passed are
// 1, so the day ends 48 hours after the start.
std::int64_t BPBaseTaskModel::DayEnd() const {
    const std::int64_t day = SecondsFromStart() / TimeHelper::DAY_IN_S;
    return _state->Manifest.From() + (day + 1) * TimeHelper::DAY_IN_S;
}

// An offer that expires exactly at the day's end still passes, and a weekly task passes whatever
// the offer's time.
bool BPBaseTaskModel::LastsToDayEnd(std::int64_t expireTime) const {
    return IsWeekly || expireTime >= DayEnd();
}

std::optional<UILocalizedTextData> BPBaseTaskModel::ScheduleLabel(bool featureRuns) const {
    if (featureRuns) return std::nullopt;
    const std::int64_t t = SecondsFromStart();
    if (Schedule) {
        // The first window that has not ended decides, so the windows have to be in order of time.
        // With windows 100 to 200 and 300 to 400, at 250 the first is skipped and the label counts
        // down 50 seconds. Inside a window whose feature does not run, or after the last one, the
        // loop ends and the "soon" text is used.
        for (const BPTimeInterval& window : *Schedule) {
            if (window.Till <= t) continue;
            if (t < window.Since) {
                UILocalizedTextData label(LocalizedTextData(BPTextId::GetQuestTimerTextId(_state->Id)));
                label.AddReplaceData(
                    ReplaceTextDataConst(Constants::SubstringToReplace_Time,
                                         TimeHelper::SecondsToDurationTimer72Hour(window.Since - t, false).GetText()));
                return label;
            }
            break;
        }
    }
    return UILocalizedTextData(BPTextId::GetQuestSoonTextId(_state->Id));
}

void BPBaseTaskModel::GoToQuestBuilding() const {
    const GameData& data = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    if (const auto quest = BuildingsHelper::GetCurrentQuestId(data, progress)) {
        const auto materials = BuildingsHelper::GetRequiredMaterialsIdsForQuest(data, progress, *quest);
        if (!materials.empty()) {
            if (const auto building =
                    BuildingsHelper::GetBuildingWithMaterialReward(data, progress, materials.front())) {
                _gameSession.FSM.SetState(
                    std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing, *building));
                return;
            }
        }
    }
    // Reached when there is no current quest, it lacks no materials, or no building yields the
    // first of them. With no playable building either, the town is opened with an empty building
    // id.
    const BuildingState* last = BuildingsHelper::GetLastPlayableBuildingInActiveTown(data, progress);
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing,
                                                                  last ? last->Id : std::string()));
}

void BPBaseTaskModel::GoToOfferIcon(const std::string& offerId) const {
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
    TownActionQueueManager::Instance().AddAction(std::make_shared<ShowOfferArrowQueueAction>(_gameSession, offerId));
}

// An id without a template does nothing, and the player stays on the current screen. A building of
// another town needs the loader that also takes the town, since the plain one is given just the
// building.
void BPBaseTaskModel::GoToBuilding(const std::string& buildingId) const {
    const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(buildingId);
    if (!building) return;
    if (building->Town == BuildingsHelper::GetActiveTown(_gameSession.PlayerProgress())) {
        _gameSession.FSM.SetState(
            std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing, buildingId));
    } else {
        _gameSession.FSM.SetState(std::make_shared<ToNewTownLoaderState>(
            _gameSession, building->Town, TownCoreInitialAction::OpenBriefing, buildingId));
    }
}

// The generator is made afresh from the low 32 bits of the clock's ticks, so calls within one tick
// are seeded alike and draw the same index for the same count.
int BPBaseTaskModel::RandomIndex(int count) {
    HashRandom random(static_cast<std::uint32_t>(TimeHelper::Now().Ticks() & 0xffffffffu));
    return random.NextRange(0, count);
}

}  // namespace Kavro
