/*
 * Holds the visit steps in the order they were added, in one list for all sessions, until a game
 * reset empties it.
 */
#include "town/screen/TownSeams.h"

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

std::vector<TownVisitStep> visitSteps;

const ResetRegistration reset(ResetPhase::Game, [] { visitSteps.clear(); });

}  // namespace

void AddTownVisitStep(TownVisitStep step) {
    visitSteps.push_back(std::move(step));
}

const std::vector<TownVisitStep>& TownVisitSteps() {
    return visitSteps;
}

}  // namespace Kavro
