/*
 * Ties the town's saved state to its JSON type name and spawns a town by adding a state to the
 * player's offers, unless one was spawned before under the same entry id.
 */
#include "offers/newtown/NTOffer.h"

#include "core/json/JsonFields.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"

namespace Kavro {
namespace {

const JsonSubclass<NTStateData, OfferStateBase> ntStateType("NTStateData");

}  // namespace

Preconditions SpawnNTCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id())};
}

void SpawnNTCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<NTStateData>(_entry.Id(), _entry);
    context.Progress.OffersState.AddOffer(state, true);
    state->Start();
}

}  // namespace Kavro
