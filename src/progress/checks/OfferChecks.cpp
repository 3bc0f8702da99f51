/*
 * Answers questions about timed offers and offer packs with a result code: a lookup in the saved
 * states or the templates, a condition on what was found, then Ok or a failure that tells which
 * condition broke. Checks on a single offer differ first in their lookup: FindActiveOffer passes
 * over finished states, FindOffer does not, and WithId gives the states of an id to search.
 * OnActive settles the missing offer for the checks that need nothing special there. Time checks
 * compare the current second with the state's expiry or with EndOfRun. Pack checks work on
 * OPStateData states, and the spawn check hands the templates' conditions to CheckRequirements.
 */
#include "progress/checks/OfferChecks.h"

#include <algorithm>

#include "core/Constants.h"
#include "gamedata/GameData.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/offers/OfferPackState.h"

namespace Kavro::RequirementChecks {

namespace {

using Result = RequirementCheckResult;

// The failure names what is true when the condition is not, so a negated condition takes the
// opposite code: !IsStarted() goes with OfferIsAlreadyStarted.
Result Pass(bool ok, Result failure) {
    return ok ? Result::Ok : failure;
}

// The checks that read the active state without a check of their own that it exists.
template <class Test>
Result OnActive(const PlayerProgress& progress, std::string_view offerId, Test test) {
    // The test gets a reference and runs only when a state was found, so the lambdas passed in
    // need no null check.
    const auto offer = progress.OffersState.FindActiveOffer(offerId);
    return offer ? test(*offer) : Result::OfferIsNotActive;
}

std::int64_t Now() {
    return TimeHelper::NowTotalSeconds();
}

// When the offer's content is over for good: the moment from which its bundle may be dropped.
std::int64_t EndOfRun(const OfferStateBase& offer) {
    const std::string type = offer.Manifest.DistributionType();
    // Once started, a float offer runs for its full duration, even past its entry's till: started
    // at 1000 with a duration of 600, it ends at 1600 though till may be 1200. Before the start,
    // till is the only end it has.
    if (type == ManifestEntry::FLOAT)
        return offer.IsStarted() ? offer.StartedSec + offer.Manifest.Duration() : offer.Manifest.Till();
    if (type == ManifestEntry::PERMANENT) {
        // A permanent offer has no end until it is started, nor when its duration is zero or
        // negative. NEVER stands for that, and callers must not add to it.
        if (!offer.IsStarted() || offer.Manifest.Duration() < 1) return OfferStateBase::NEVER;
        return offer.StartedSec + offer.Manifest.Duration();
    }
    // Other distribution types have no special end, so the state's own expiry time serves.
    return offer.GetExpireTime();
}

}  // namespace

Result CheckOfferIsActive(const PlayerProgress& progress, std::string_view offerId) {
    return Pass(progress.OffersState.FindActiveOffer(offerId) != nullptr, Result::OfferIsNotActive);
}

Result CheckOfferIsStarted(const PlayerProgress& progress, std::string_view offerId) {
    const auto offer = progress.OffersState.FindActiveOffer(offerId);
    // A missing offer and one that waits for its start give the same failure here;
    // CheckOfferIsStartedAndNotFinished tells them apart.
    return Pass(offer && offer->IsStarted(), Result::OfferIsNotStarted);
}

Result CheckOfferIsStartedAndNotFinished(const PlayerProgress& progress, std::string_view offerId) {
    // FindOffer rather than FindActiveOffer, because an active state is unfinished by definition
    // and OfferIsAlreadyFinished could then not be reported.
    const auto offer = progress.OffersState.FindOffer(offerId);
    if (!offer) return Result::OfferIsNotActive;
    if (!offer->IsStarted()) return Result::OfferIsNotStarted;
    return Pass(!offer->IsFinished(), Result::OfferIsAlreadyFinished);
}

Result CheckOfferIsNotStarted(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        return Pass(!offer.IsStarted(), Result::OfferIsAlreadyStarted);
    });
}

Result OfferIsReadyToStart(const PlayerProgress& progress, std::string_view id) {
    const auto offer = progress.OffersState.FindActiveOffer(id);
    return Pass(offer && offer->IsReadyToStart(), Result::OfferIsNotReadyToStart);
}

Result CheckOfferIsNotFinished(const PlayerProgress& progress, std::string_view offerId) {
    // One unfinished state among those of the id is enough. With no states at all any_of is false,
    // hence a failure that covers both finished and not spawned.
    const bool open = std::ranges::any_of(progress.OffersState.WithId(offerId),
                                          [](const auto& offer) { return !offer->IsFinished(); });
    return Pass(open, Result::OfferIsFinishedOrNotSpawned);
}

Result CheckOfferIsFinished(const PlayerProgress& progress, std::string_view offerId) {
    // Not the opposite of CheckOfferIsNotFinished: an id with one finished and one open state
    // passes both checks, and an id without states fails both.
    const bool finished = std::ranges::any_of(progress.OffersState.WithId(offerId),
                                              [](const auto& offer) { return offer->IsFinished(); });
    return Pass(finished, Result::OfferIsNotFinished);
}

Result CheckOfferStateExists(const PlayerProgress& progress, std::string_view offerId) {
    return Pass(progress.OffersState.OfferStateExists(offerId), Result::OfferNotExists);
}

Result CheckOfferHasNotBeenSpawnedBefore(const PlayerProgress& progress, std::string_view offerId) {
    return Pass(!progress.OffersState.OfferStateExists(offerId), Result::OfferWasSpawnedBefore);
}

Result CheckEntryIsDeactivated(bool active) {
    return Pass(!active, Result::ManifestEntryIsNotDeactivated);
}

Result DistributionTimeIsSuitable(std::int64_t from, std::int64_t till) {
    // The clock is read once, so both ends are compared with the same moment.
    const std::int64_t now = Now();
    return Pass(from <= now && now <= till, Result::DistributionTimeNotSuitable);
}

Result OfferIsExpired(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        // The expiry second itself already counts as expired, which matches the strict comparison
        // in OfferIsNotExpired: with an expiry of 5000, 4999 is not expired and 5000 is.
        return Pass(Now() >= offer.GetExpireTime(), Result::OfferIsNotYetExpired);
    });
}

Result OfferIsNotExpired(const PlayerProgress& progress, std::string_view offerId) {
    const auto offer = progress.OffersState.FindActiveOffer(offerId);
    if (!offer) return Result::OfferNotExists;
    return Pass(Now() < offer->GetExpireTime(), Result::OfferIsExpired);
}

Result OfferIsExpiredLongAgo(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        const std::int64_t end = EndOfRun(offer);
        constexpr std::int64_t longAgo = 30 * TimeHelper::DAY_IN_S;
        // NEVER plus thirty days would overflow; it never comes anyway.
        if (end > OfferStateBase::NEVER - longAgo) return Result::OfferIsNotExpiredLongAgo;
        // Thirty days are 2592000 seconds, so an end at 1000000 passes from 3592000 on, that
        // second included.
        return Pass(Now() >= end + longAgo, Result::OfferIsNotExpiredLongAgo);
    });
}

Result OfferDoesntHaveLastChance(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        // Both parts are needed: an offer may be in its last chance now, or not yet in it but able
        // to enter it. Either way it still has one.
        return Pass(!offer.LastChanceData.IsUsingLastChance() && !offer.CanActivateLastChance(),
                    Result::OfferHasLastChance);
    });
}

Result OfferHasUnusedLastChance(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        // An unused last chance is not enough by itself; the offer must also be able to activate
        // it at this moment.
        return Pass(offer.LastChanceData.HasUnusedLastChance() && offer.CanActivateLastChance(),
                    Result::OfferDoesntHaveUnusedLastChance);
    });
}

Result OfferIsUsingLastChance(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        return Pass(offer.LastChanceData.IsUsingLastChance(), Result::OfferIsNotUsingLastChanceNow);
    });
}

Result OfferIsNotUsingLastChance(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        return Pass(!offer.LastChanceData.IsUsingLastChance(), Result::OfferIsUsingLastChanceNow);
    });
}

Result OfferHasUsedLastChance(const PlayerProgress& progress, std::string_view offerId) {
    return OnActive(progress, offerId, [](const OfferStateBase& offer) {
        return Pass(offer.LastChanceData.HasUsedLastChance(), Result::OfferHasntUsedLastChance);
    });
}

Result OfferWindowWasNotOpened(const PlayerProgress& progress, std::string_view offerId) {
    // FindOffer also returns a finished state, so the window mark can still be asked about after
    // the offer is over.
    const auto offer = progress.OffersState.FindOffer(offerId);
    if (!offer) return Result::OfferIsNotActive;
    return Pass(!offer->WindowWasOpened, Result::OfferWindowWasOpened);
}

// The last chance's window has a mark of its own: a window seen before the offer ran out does not stand for it.
Result OfferLastChanceWindowWasNotOpened(const PlayerProgress& progress, std::string_view offerId) {
    const auto offer = progress.OffersState.FindOffer(offerId);
    if (!offer) return Result::OfferIsNotActive;
    return Pass(!offer->WindowWasOpenedWithLastChance, Result::OfferLastChanceWindowWasOpened);
}

Result CheckOfferPackExists(const GameData& gameData, std::string_view offerId) {
    const auto& packs = gameData.Templates().GetAllOfferPackTemplates();
    return Pass(std::ranges::any_of(packs, [&](const OfferPackTemplate& pack) { return pack.Id == offerId; }),
                Result::OfferPackDoesntExist);
}

Result CheckNoActiveOfferPackWithId(const PlayerProgress& progress, std::string_view offerTemplateId) {
    // The lookup is limited to OPStateData, so an active offer of another type with the same id
    // does not block the pack.
    return Pass(!progress.OffersState.GetActiveOffer<OPStateData>(offerTemplateId),
                Result::ActivatedOfferPackAlreadyExists);
}

Result CheckNoActiveOfferPack(const PlayerProgress& progress) {
    return Pass(progress.OffersState.GetActiveOffers<OPStateData>().empty(), Result::ActivatedOfferPackAlreadyExists);
}

Result CheckOfferPackIsNotOnCooldown(const PlayerProgress& progress) {
    std::int64_t latest = 0;
    // Packs of all ids share one cooldown, counted from the latest finish. With finishes at
    // 1000000 and 1050000 the next pack is allowed from 1136400, a day of 86400 seconds after the
    // second. Unfinished packs are passed over, as CheckNoActiveOfferPack deals with those.
    for (const auto& pack : progress.OffersState.GetOffersByType<OPStateData>()) {
        if (pack->IsFinished()) latest = std::max(latest, pack->FinishedSec);
    }
    // Zero means that no finished pack was found, so there is nothing to wait for.
    if (latest == 0) return Result::Ok;
    return Pass(Now() >= latest + TimeHelper::DAY_IN_S, Result::OfferPackIsOnCooldown);
}

Result CheckAnyOfferPackCanBeSpawned(const GameData& gameData, const PlayerProgress& progress) {
    bool any = false;
    for (const OfferPackTemplate& pack : gameData.Templates().GetAllOfferPackTemplates()) {
        RequirementParameters parameters;
        // The pack's own id goes along, so that a FirstTimeOfferRequirement without an OfferId
        // asks about this very pack instead of throwing.
        parameters["offerId"] = pack.Id;
        // The |= does not short-circuit: the remaining templates are checked even after one has
        // passed, and an exception from any of them reaches the caller.
        any |= CheckRequirements(progress, pack.Requirements, parameters) == Result::Ok;
    }
    return Pass(any, Result::NoSuitableOfferPackTemplateForCurrentUser);
}

Result CheckOBankTemplateExists(const GameData& gameData, std::string_view id) {
    return Pass(gameData.Templates().GetBankTemplate(id) != nullptr, Result::BankTemplateDoesntExist);
}

}  // namespace Kavro::RequirementChecks
