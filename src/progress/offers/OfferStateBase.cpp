/*
 * Stamps the moments at which an offer spawns, starts and finishes, and derives its status and
 * expiry from those stamps. Each transition writes its fields before it publishes its event, so
 * that listeners see the new status. The expiry follows the manifest's distribution type unless a
 * last chance is running, and the last-chance checks build on it.
 */
#include "progress/offers/OfferStateBase.h"

#include <atomic>
#include <stdexcept>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/time/TimeHelper.h"

namespace Kavro {

void LastChanceData::Describe(JsonFields& fields) {
    fields.Add("_lastChance", _lastChance);
    fields.Add("_expireTime", _expireTime);
}

namespace {

std::atomic<std::uint64_t> finishes = 0;

}  // namespace

std::uint64_t OfferStateBase::Finishes() {
    return finishes;
}

void OfferStateBase::Spawn() {
    SpawnedSec = TimeHelper::NowTotalSeconds();
    GlobalEventManager::Publish(OfferSpawnedEvent{this});
}

void OfferStateBase::Start() {
    StartedSec = TimeHelper::NowTotalSeconds();
    GlobalEventManager::Publish(OfferStartedEvent{this});
}

void OfferStateBase::Finish(OfferFinishReason reason, std::int64_t inGameTime) {
    FinishedSec = TimeHelper::NowTotalSeconds();
    // Counted before the event goes out, so a listener that compares Finishes() already learns
    // that its cached active states may be stale.
    ++finishes;
    FinishedGameTime = inGameTime;
    FinishReason = reason;
    GlobalEventManager::Publish(OfferFinishedEvent{this, reason});
}

OfferCompleteState OfferStateBase::GetCompleteState() const {
    if (IsFinished()) return OfferCompleteState::Finished;
    return IsStarted() ? OfferCompleteState::Started : OfferCompleteState::Available;
}

std::int64_t OfferStateBase::GetExpireTime() const {
    // A running last chance overrides the manifest, so it has to be tested first.
    if (LastChanceData.IsUsingLastChance()) return LastChanceData.GetExpireTime();

    const std::string type = Manifest.DistributionType();
    // For an offer started at 1000 with a duration of 600 this is 1600; before the start there is
    // nothing to count from.
    const std::int64_t endOfRun = IsStarted() ? StartedSec + Manifest.Duration() : NEVER;
    if (type == ManifestEntry::FIXED) return Manifest.Till();
    if (type == ManifestEntry::FLOAT) return endOfRun;
    if (type == ManifestEntry::PERMANENT) return Manifest.Duration() > 0 ? endOfRun : NEVER;
    throw std::logic_error("Unknown distibution type: " + type);
}

bool OfferStateBase::CanActivateLastChance() const {
    return LastChanceData.HasUnusedLastChance() &&
           TimeHelper::NowTotalSeconds() - GetExpireTime() <= Constants::OfferLastChanceTimeoutSeconds;
}

// Adds the lower bound that CanActivateLastChance() lacks: the expiry must have passed, though by
// no more than the timeout.
bool OfferStateBase::IsInLastChanceCooldownTime() const {
    return CanActivateLastChance() && TimeHelper::IsTimeElapsed(GetExpireTime());
}

void OfferStateBase::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("SpawnedSec", SpawnedSec);
    fields.Add("StartedSec", StartedSec);
    fields.Add("FinishedSec", FinishedSec);
    fields.Add("FinishedGameTime", FinishedGameTime);
    fields.Add("FinishReason", FinishReason);
    fields.Add("LastChanceData", LastChanceData);
    fields.Add("WindowWasOpened", WindowWasOpened);
    fields.Add("WindowWasOpenedWithLastChance", WindowWasOpenedWithLastChance);
    fields.Add("Manifest", Manifest);
}

}  // namespace Kavro
