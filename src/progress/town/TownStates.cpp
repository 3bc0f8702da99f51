/*
 * Finds and changes the saved states of buildings and quests, which lie in deques and are looked
 * up by id. A lookup adds nothing: an unknown id simply reads as Unavailable. A setter adds the
 * entry when it is missing, stores the new value and then publishes an event, so a listener that
 * reads the state back already sees the change. The Describe methods name the fields that go into
 * JSON.
 */
#include "progress/town/TownStates.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"
#include "gamedata/levels/LevelInfo.h"
#include "progress/FindById.h"
#include "progress/levels/LevelEvents.h"
#include "progress/town/TownEvents.h"

namespace Kavro {

namespace {

template <class State>
std::vector<const State*> Select(const std::deque<State>& states, const std::function<bool(const State&)>& predicate) {
    // The pointers lead into the deque itself. They survive entries added at its end, but not the
    // removal of entries, so use them at once and don't store them.
    std::vector<const State*> selected;
    for (const State& state : states) {
        if (predicate(state)) selected.push_back(&state);
    }
    return selected;
}

}  // namespace

void BuildingState::SetMatch3LevelInfo(std::shared_ptr<LevelInfo> levelInfo) {
    // This is worked out before the move below, which leaves `levelInfo` null. A null level, one
    // from a cycle, or one with the same data as the current level is stored without an
    // announcement.
    const bool isNews =
        levelInfo && !levelInfo->Cycle && !(_match3LevelInfo && _match3LevelInfo->HasEqualDataWith(*levelInfo));
    _match3LevelInfo = std::move(levelInfo);
    if (isNews) GlobalEventManager::Publish(NextLevelIdChanged{});
}

void BuildingState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("State", State);
    fields.Add("_match3LevelInfo", _match3LevelInfo);
    fields.Add("IntroCutsceneSeen", IntroCutsceneSeen);
    fields.Add("LevelNumber", LevelNumber);
}

BuildingState* BuildingsState::FindBuildingState(std::string_view id) {
    return FindById(States, id);
}

const BuildingState* BuildingsState::FindBuildingState(std::string_view id) const {
    return FindById(States, id);
}

std::vector<const BuildingState*> BuildingsState::FindBuildingState(
    const std::function<bool(const BuildingState&)>& predicate) const {
    return Select(States, predicate);
}

BuildingsEnchantState BuildingsState::GetEnchantState(std::string_view id) const {
    const BuildingState* state = FindBuildingState(id);
    return state ? state->State : BuildingsEnchantState::Unavailable;
}

void BuildingsState::SetEnchantState(std::string_view buildingId, std::string_view townId,
                                     BuildingsEnchantState newState) {
    BuildingState* state = FindBuildingState(buildingId);
    // A new entry starts as Unavailable, so the first event for a building reports that as its old
    // state.
    if (!state) state = &States.emplace_back(std::string(buildingId));

    const BuildingsEnchantState oldState = std::exchange(state->State, newState);
    // The event goes out even when the old and new states are equal; a listener that cares only
    // about real changes has to compare them.
    GlobalEventManager::Publish(BuildingStateChangedEvent{state->Id, std::string(townId), oldState, newState});
}

std::shared_ptr<LevelInfo> BuildingsState::GetMatch3Level(std::string_view id) const {
    if (const BuildingState* state = FindBuildingState(id)) return state->Match3LevelInfo();

    // Each call makes a fresh object that belongs to no building, so changes made to it are not
    // saved. A known building without a level returns null instead, and callers must tell the two
    // apart.
    auto none = std::make_shared<LevelInfo>();
    none->LevelId = Constants::NoneMatch3LevelId;
    return none;
}

void BuildingsState::Describe(JsonFields& fields) {
    fields.Add("States", States);
}

void QuestState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("CompleteState", CompleteState);
    fields.Add("ActivatedTime", ActivatedTime);
}

const QuestState* QuestsState::FindQuestState(std::string_view id) const {
    return FindById(States, id);
}

std::vector<const QuestState*> QuestsState::SelectQuests(
    const std::function<bool(const QuestState&)>& predicate) const {
    return Select(States, predicate);
}

QuestCompleteState QuestsState::GetState(std::string_view id) const {
    const QuestState* state = FindQuestState(id);
    return state ? state->CompleteState : QuestCompleteState::Unavailable;
}

void QuestsState::SetCompleteState(std::string_view id, QuestCompleteState completeState,
                                   QuestStateChangeReason reason) {
    QuestState* state = FindById(States, id);
    // The time is stamped only when the entry is created. A quest first stored as Active at 1000
    // and completed at 5000 keeps 1000 as its `ActivatedTime`.
    if (!state) state = &States.emplace_back(QuestState{std::string(id), completeState, TimeHelper::NowTotalSeconds()});

    state->CompleteState = completeState;
    GlobalEventManager::Publish(QuestStateChangedEvent{state->Id, completeState, reason});
}

int QuestsState::GetCompletedQuestsCount() const {
    return static_cast<int>(std::ranges::count(States, QuestCompleteState::Complete, &QuestState::CompleteState));
}

int QuestsState::GetCompletedHouseQuestsCount(std::span<const std::string> houseQuests) const {
    // The saved entries are counted, so a quest that the house lists twice still counts once.
    return static_cast<int>(std::ranges::count_if(States, [&](const QuestState& state) {
        return state.CompleteState == QuestCompleteState::Complete &&
               std::ranges::find(houseQuests, state.Id) != houseQuests.end();
    }));
}

void QuestsState::Describe(JsonFields& fields) {
    fields.Add("States", States);
}

void TownsState::Describe(JsonFields& fields) {
    fields.Add("ActiveTown", ActiveTown);
    fields.Add("Seen", Seen);
}

}  // namespace Kavro
