#include "progress/offers/OfferPackState.h"

#include "core/json/JsonTypes.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"

namespace Kavro {

namespace {
const JsonSubclass<OPStateData, OfferStateBase> type("OPStateData");

RequirementParameters WithOfferId(const std::string& id) {
    RequirementParameters parameters;
    parameters["offerId"] = id;
    return parameters;
}
}  // namespace

ManifestEntry OPStateData::MakeEntry(std::int64_t durationSec) {
    return ManifestEntry(ManifestEntry::FLOAT, 0, 0, static_cast<int>(durationSec));
}

Preconditions SpawnOPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::CheckNoActiveOfferPackWithId, context.Progress, _pack.Id),
            Expect(RequirementChecks::CheckRequirements, context.Progress, _pack.Requirements, WithOfferId(_pack.Id))};
}

void SpawnOPCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.AddOffer(
        std::make_shared<OPStateData>(_pack.Id, OPStateData::MakeEntry(_pack.DurationSec)), true);
}

Preconditions StartOPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::OfferIsReadyToStart, context.Progress, _pack.Id),
            Expect(RequirementChecks::CheckOfferIsNotStarted, context.Progress, _pack.Id)};
}

void StartOPCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.FindActiveOffer(_pack.Id)->Start();
}

Preconditions ApplyOfferPackCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferPackExists, context.GameData, _offerPackId),
            Require(RequirementChecks::CheckOfferIsActive, context.Progress, _offerPackId)};
}

void ApplyOfferPackCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.FindActiveOffer(_offerPackId)
        ->Finish(OfferFinishReason::Applied, context.Progress.SessionsState.InGameTime);
}

}  // namespace Kavro
