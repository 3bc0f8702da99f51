/*
 * Keeps the player's A/B test entries in one deque, finds them by id and stamps their start and
 * end. Starting appends an entry, while finishing leaves it in place, so its variant can still be
 * read.
 */
#include "progress/abtests/ABTestsState.h"

#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/FindById.h"

namespace Kavro {

void ABTestState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Variant", Variant);
    fields.Add("TimeStarted", TimeStarted);
    fields.Add("TimeFinished", TimeFinished);
}

const ABTestState* ABTestsState::GetABState(std::string_view id) const {
    return FindById(_states, id);
}

bool ABTestsState::ABTestIsFinished(std::string_view testId) const {
    const ABTestState* state = GetABState(testId);
    return state && state->IsFinished();
}

const ABTestState& ABTestsState::StartABTest(std::string id, std::string variant) {
    // TimeFinished keeps its 0, which is what makes the entry active. Appending to a deque leaves
    // references to earlier entries valid.
    return _states.emplace_back(ABTestState{std::move(id), std::move(variant), TimeHelper::NowTotalSeconds()});
}

const ABTestState* ABTestsState::FinishABTest(std::string_view id) {
    ABTestState* state = FindById(_states, id);
    if (state) {
        state->TimeFinished = TimeHelper::NowTotalSeconds();
    } else {
        GameLogger::LogError(fmt::format("can't finish ab test because it's not in states: {}", id));
    }
    return state;
}

void ABTestsState::Describe(JsonFields& fields) {
    fields.Add("_states", _states);
}

}  // namespace Kavro
