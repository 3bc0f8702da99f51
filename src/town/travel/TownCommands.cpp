/*
 * Writes the active town and the list of seen towns into the player's progress.
 */
#include "town/travel/TownCommands.h"

#include "progress/PlayerProgress.h"
#include "progress/checks/TownChecks.h"

namespace Kavro {

void SelectTownCommand::Execute(const CommandContext& context) const {
    // An empty id becomes nullopt, so the main town is kept as "no active town", not as an empty
    // string.
    context.Progress.TownsState.ActiveTown = _townId.empty() ? std::nullopt : std::optional(_townId);
}

Preconditions SetTownSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::IsNotMainTown, _townId),
            Require(RequirementChecks::TownIsNotSeen, context.Progress, _townId)};
}

void SetTownSeenCommand::Execute(const CommandContext& context) const {
    // Appends without looking for a duplicate; TownIsNotSeen above keeps an id from entering
    // twice.
    context.Progress.TownsState.Seen.push_back(_townId);
}

}  // namespace Kavro
