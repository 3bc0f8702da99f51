// Preconditions on the saved state of timed offers and on offer packs, shared by every kind of offer, the pass, the
// tournaments and the events. A check changes nothing and logs nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/RequirementCheckResult.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class GameData;

namespace RequirementChecks {

// Existence and life. "Active" is the first unfinished state of the id; "any" is the first state of the id.
RequirementCheckResult CheckOfferIsActive(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferIsStarted(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferIsStartedAndNotFinished(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferIsNotStarted(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferIsReadyToStart(const PlayerProgress& progress, std::string_view id);
RequirementCheckResult CheckOfferIsNotFinished(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferIsFinished(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferStateExists(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckOfferHasNotBeenSpawnedBefore(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckEntryIsDeactivated(bool active);
// Both ends belong to the window.
RequirementCheckResult DistributionTimeIsSuitable(std::int64_t from, std::int64_t till);

// Expiry and last chance. Without an active state of the id they fail with OfferIsNotActive.
RequirementCheckResult OfferIsExpired(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferIsNotExpired(const PlayerProgress& progress, std::string_view offerId);
// Thirty days after the offer's end, which for a float offer that never started is its entry's till.
RequirementCheckResult OfferIsExpiredLongAgo(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferDoesntHaveLastChance(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferHasUnusedLastChance(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferIsUsingLastChance(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferIsNotUsingLastChance(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferHasUsedLastChance(const PlayerProgress& progress, std::string_view offerId);

// Windows
RequirementCheckResult OfferWindowWasNotOpened(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult OfferLastChanceWindowWasNotOpened(const PlayerProgress& progress, std::string_view offerId);

// Kinds of offers
template <class T>
RequirementCheckResult CheckHasActiveOfferOfType(const PlayerProgress& progress) {
    return progress.OffersState.GetActiveOffers<T>().empty() ? RequirementCheckResult::Ok
                                                             : RequirementCheckResult::HasActiveOfferOfType;
}

template <class T>
RequirementCheckResult CheckOfferIsOfType(const PlayerProgress& progress, std::string_view id) {
    for (const auto& state : progress.OffersState.GetOffersByType<T>()) {
        if (state->Id == id) return RequirementCheckResult::Ok;
    }
    return RequirementCheckResult::OfferNotExists;
}

// An offer finished exactly periodSec ago still counts as active in the period.
template <class T>
RequirementCheckResult NoOfferWasActiveDuringPeriodSec(const PlayerProgress& progress, std::int64_t periodSec) {
    const std::int64_t bound = TimeHelper::NowTotalSeconds() - periodSec;
    for (const auto& state : progress.OffersState.GetOffersByType<T>()) {
        if (!state->IsFinished() || state->FinishedSec >= bound)
            return RequirementCheckResult::OfferWasActiveDuringPeriod;
    }
    return RequirementCheckResult::Ok;
}

// Offer packs and bank templates
RequirementCheckResult CheckOfferPackExists(const GameData& gameData, std::string_view offerId);
RequirementCheckResult CheckNoActiveOfferPackWithId(const PlayerProgress& progress, std::string_view offerTemplateId);
RequirementCheckResult CheckNoActiveOfferPack(const PlayerProgress& progress);
// A day after the latest finish of any pack.
RequirementCheckResult CheckOfferPackIsNotOnCooldown(const PlayerProgress& progress);
RequirementCheckResult CheckAnyOfferPackCanBeSpawned(const GameData& gameData, const PlayerProgress& progress);
RequirementCheckResult CheckOBankTemplateExists(const GameData& gameData, std::string_view id);

}  // namespace RequirementChecks

}  // namespace Kavro
