/*
 * Runs an offer pack from spawn to purchase and gives entries to packs saved without one.
 * SpawnOPCommand adds a state whose entry carries the template's duration, StartOPCommand starts
 * it, and ApplyOfferPackCommand finishes it. The states live in the OffersState of the progress,
 * where they are found by the pack's id.
 */
#include "progress/offers/OfferPackState.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"

namespace Kavro {

namespace {
// Nothing refers to this object; it is here for its construction, which ties the class to its name
// in the json.
const JsonSubclass<OPStateData, OfferStateBase> type("OPStateData");

RequirementParameters WithOfferId(const std::string& id) {
    RequirementParameters parameters;
    parameters["offerId"] = id;
    return parameters;
}
}  // namespace

// The window stays 0 to 0 and only the duration counts: a pack of 86400 seconds gets from 0, till
// 0 and duration 86400.
ManifestEntry OPStateData::MakeEntry(std::int64_t durationSec) {
    return ManifestEntry(ManifestEntry::FLOAT, 0, 0, static_cast<int>(durationSec));
}

void OPStateData::MigrateManifests(const CommandContext& context) {
    OffersState& offers = context.Progress.OffersState;
    // RemoveOffer runs inside this loop and the pack is logged after it, so the list walked here
    // must not change with the removal.
    for (const auto& pack : offers.GetOffersByType<OPStateData>()) {
        try {
            const auto& templates = context.GameData.Templates().GetAllOfferPackTemplates();
            const auto found = std::ranges::find(templates, pack->Id, &OfferPackTemplate::Id);
            // A template that is no longer in the design data is no failure: the pack stays, with
            // a duration of 0.
            const auto duration = static_cast<int>(found == templates.end() ? 0 : found->DurationSec);
            pack->SetManifest(ManifestEntry(pack->Id, "offer_pack", "no_url_available", "float", duration));
            GameLogger::Log("[v.<45.364.3] Progress: " + pack->Id, LogTag::Migrate);
        } catch (const std::exception& error) {
            offers.RemoveOffer(pack);
            GameLogger::LogError(fmt::format("[v.<45.364.3] failed! OP dd: {} Exception : {}", pack->Id, error.what()),
                                 LogTag::Migrate);
        }
    }
}

// Only an active pack of this id blocks the spawn, a finished one does not. The template is held
// by reference and must outlive the command.
Preconditions SpawnOPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::CheckNoActiveOfferPackWithId, context.Progress, _pack.Id),
            Expect(RequirementChecks::CheckRequirements, context.Progress, _pack.Requirements, WithOfferId(_pack.Id))};
}

void SpawnOPCommand::Execute(const CommandContext& context) const {
    // The duration is copied into the entry now, so the state does not depend on the template
    // afterwards.
    context.Progress.OffersState.AddOffer(
        std::make_shared<OPStateData>(_pack.Id, OPStateData::MakeEntry(_pack.DurationSec)), true);
}

Preconditions StartOPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RequirementChecks::OfferIsReadyToStart, context.Progress, _pack.Id),
            Expect(RequirementChecks::CheckOfferIsNotStarted, context.Progress, _pack.Id)};
}

void StartOPCommand::Execute(const CommandContext& context) const {
    // The running state of the pack: a pack bought before and spawned again keeps its finished state first.
    const auto pack = context.Progress.OffersState.GetActiveOffer<OPStateData>(_pack.Id);
    // A missing or already started pack is left alone, so a repeated call cannot start it anew.
    if (pack && !pack->IsStarted()) pack->Start();
}

Preconditions ApplyOfferPackCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferPackExists, context.GameData, _offerPackId),
            Require(RequirementChecks::CheckOfferIsActive, context.Progress, _offerPackId)};
}

void ApplyOfferPackCommand::Execute(const CommandContext& context) const {
    // The result is used without a null test and relies on CheckOfferIsActive above.
    context.Progress.OffersState.FindActiveOffer(_offerPackId)
        ->Finish(OfferFinishReason::Applied, context.Progress.SessionsState.InGameTime);
}

}  // namespace Kavro
