/*
 * Changes the saved state of one active offer, each command pairing the checks that must hold with
 * a small write in Execute. An offer is started, may have its windows marked as opened and its
 * manifest entry replaced, and is finished for one of several reasons. After expiry it may first
 * pass through a last chance, which is put in use and later marked as used. The commands reach the
 * state through ActiveOffer, and those that end it go through FinishActive.
 */
#include "progress/offers/OfferCommands.h"

#include "core/Constants.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"

namespace Kavro {

namespace RC = RequirementChecks;

// An active offer with this id must exist, because the result is dereferenced directly. Call it
// from Execute, where the preconditions have been dealt with, and not while building them.
OfferStateBase& OfferCommand::ActiveOffer(const CommandContext& context) const {
    return *context.Progress.OffersState.FindActiveOffer(_offerId);
}

// The one way out for the five finishing commands, so that each of them records the in-game time
// of the session state together with its reason.
void OfferCommand::FinishActive(const CommandContext& context, OfferFinishReason reason) const {
    ActiveOffer(context).Finish(reason, context.Progress.SessionsState.InGameTime);
}

Preconditions StartOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Expect(RC::OfferIsReadyToStart, context.Progress, _offerId)};
}

void StartOfferCommand::Execute(const CommandContext& context) const {
    ActiveOffer(context).Start();
}

// The last chance opens only after the normal time has run out, for an offer that was started, is
// not finished and has not taken its last chance yet.
Preconditions ActivateOfferLastChanceMode::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsStarted, context.Progress, _offerId),
            Require(RC::CheckOfferIsNotFinished, context.Progress, _offerId),
            Require(RC::OfferIsExpired, context.Progress, _offerId),
            Require(RC::OfferHasUnusedLastChance, context.Progress, _offerId)};
}

void ActivateOfferLastChanceMode::Execute(const CommandContext& context) const {
    LastChanceData& lastChance = ActiveOffer(context).LastChanceData;
    // Both writes belong together: the mode says that the last chance runs, the time says until
    // when. The end is counted from the moment of this call, not from the offer's own expiry.
    lastChance.SetLastChanceModeUsing();
    lastChance.SetLastChanceExpiredTime(TimeHelper::NowTotalSeconds() + Constants::OfferLastChanceDurationSeconds);
}

// Needs a last chance in use, so ActivateOfferLastChanceMode has to come first.
Preconditions SetOfferLastChanceModeUsed::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsUsingLastChance, context.Progress, _offerId)};
}

void SetOfferLastChanceModeUsed::Execute(const CommandContext& context) const {
    ActiveOffer(context).LastChanceData.SetLastChanceModeUsed();
}

// The counterpart of SetOfferWindowWasOpened: the two ask for opposite last chance states, so at
// one moment at most one of them applies to an offer.
Preconditions SetOfferLastChanceWindowWasOpened::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::OfferIsUsingLastChance, context.Progress, _offerId),
            Require(RC::OfferLastChanceWindowWasNotOpened, context.Progress, _offerId)};
}

void SetOfferLastChanceWindowWasOpened::Execute(const CommandContext& context) const {
    // Kept apart from WindowWasOpened, so a window seen in the normal time does not count as seen
    // in the last chance.
    ActiveOffer(context).WindowWasOpenedWithLastChance = true;
}

Preconditions SetOfferWindowWasOpened::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::OfferIsNotUsingLastChance, context.Progress, _offerId),
            Require(RC::OfferWindowWasNotOpened, context.Progress, _offerId)};
}

void SetOfferWindowWasOpened::Execute(const CommandContext& context) const {
    ActiveOffer(context).WindowWasOpened = true;
}

// Being active is enough here; neither a start nor an expiry is asked for, so the entry can be
// replaced before and after both.
Preconditions SetOfferStateManifestCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

void SetOfferStateManifestCommand::Execute(const CommandContext& context) const {
    // The whole entry is replaced, its window and duration included, not merged with the old one.
    ActiveOffer(context).SetManifest(_manifestEntry);
}

// An offer with a last chance is held back here; once that chance is in use,
// FinishExpiredLastChanceOfferCommand ends it.
Preconditions FinishExpiredOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsExpired, context.Progress, _offerId),
            Require(RC::OfferDoesntHaveLastChance, context.Progress, _offerId)};
}

void FinishExpiredOfferCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::Expired);
}

Preconditions FinishExpiredLastChanceOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsExpired, context.Progress, _offerId),
            Require(RC::OfferIsUsingLastChance, context.Progress, _offerId)};
}

void FinishExpiredLastChanceOfferCommand::Execute(const CommandContext& context) const {
    // The reason is the same as for a plain expiry, so it does not tell whether a last chance was
    // taken.
    FinishActive(context, OfferFinishReason::Expired);
}

// The last chance is not looked at, so one that is unused or still in use does not keep the offer
// alive.
Preconditions ForceFinishExpiredOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsExpiredLongAgo, context.Progress, _offerId)};
}

void ForceFinishExpiredOfferCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::ForceExpired);
}

// The second check sees only the flag given to the constructor, not the entry saved with the
// offer. The caller must take that flag from the current manifest.
Preconditions DeactivateOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckEntryIsDeactivated, _isActiveInManifest)};
}

void DeactivateOfferCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::DeactivatedInManifest);
}

Preconditions FinishDeletedOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

// The only finish here whose reason comes from the caller.
void FinishDeletedOfferCommand::Execute(const CommandContext& context) const {
    FinishActive(context, _reason);
}

}  // namespace Kavro
