// The saved record of one timed offer, event, tournament or pass. Each kind derives its own from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Enum.h"
#include "progress/offers/ManifestEntry.h"

namespace Kavro {

class JsonFields;

KAVRO_ENUM(OfferType, SE, UP, SO, RO, TO, TOM, TOA, TOB, TRO, CO, MCO, SBO, LO, BF, NM, BP)
KAVRO_ENUM(OfferCompleteState, Available, Started, Finished)
KAVRO_ENUM(OfferFinishReason, Unspecified, Expired, DeactivatedInManifest, Applied, ExpiredInManifest, Success, Synced,
           ForceExpired)
KAVRO_ENUM(LastChanceMode, None, NotUsed, Using, Used)

/// The few seconds for which an expired offer may be shown once more.
class LastChanceData {
public:
    explicit LastChanceData(bool lastChance = false)
        : _lastChance(lastChance ? LastChanceMode::NotUsed : LastChanceMode::None) {}

    bool HasLastChance() const { return HasUnusedLastChance() || IsUsingLastChance(); }
    bool HasUnusedLastChance() const { return _lastChance == LastChanceMode::NotUsed; }
    bool IsUsingLastChance() const { return _lastChance == LastChanceMode::Using; }
    bool HasUsedLastChance() const { return _lastChance == LastChanceMode::Used; }
    std::int64_t GetExpireTime() const { return _expireTime; }

    void SetLastChanceModeUsing() { _lastChance = LastChanceMode::Using; }
    void SetLastChanceModeUsed() { _lastChance = LastChanceMode::Used; }
    void SetLastChanceExpiredTime(std::int64_t time) { _expireTime = time; }

    void Describe(JsonFields& fields);

private:
    LastChanceMode _lastChance;
    std::int64_t _expireTime = 0;
};

/// Times are seconds since the epoch, and 0 for what has not happened. A kind registers its class as a JsonSubclass,
/// and describes its own fields before these.
class OfferStateBase {
public:
    /// An expiry time beyond any clock.
    static constexpr std::int64_t NEVER = 3155378975999999999;

    virtual ~OfferStateBase() = default;

    // These do not look at the current status; the commands that call them do.
    virtual void Spawn();
    virtual void Start();
    virtual void Finish(OfferFinishReason reason, std::int64_t inGameTime);

    OfferCompleteState GetCompleteState() const;
    bool IsStarted() const { return StartedSec != 0; }
    bool IsFinished() const { return FinishedSec != 0; }
    bool IsActive() const { return !IsFinished(); }
    /// How many states have been finished through Finish(), in this process: while it stays, every state that was
    /// active still is.
    static std::uint64_t Finishes();
    bool IsReadyToStart() const { return GetCompleteState() == OfferCompleteState::Available; }

    std::int64_t GetStartedTime() const { return StartedSec; }
    std::int64_t GetFinishedTime() const { return FinishedSec; }
    std::int64_t GetFinishedGameTime() const { return FinishedGameTime; }
    virtual std::int64_t GetExpireTime() const;

    /// Also true before the expiry.
    bool CanActivateLastChance() const;
    bool IsInLastChanceCooldownTime() const;

    void SetManifest(ManifestEntry entry) { Manifest = std::move(entry); }

    virtual void Describe(JsonFields& fields);

    std::string Id;
    std::int64_t SpawnedSec = 0;
    std::int64_t StartedSec = 0;
    std::int64_t FinishedSec = 0;
    std::int64_t FinishedGameTime = 0;
    OfferFinishReason FinishReason = OfferFinishReason::Unspecified;
    Kavro::LastChanceData LastChanceData;
    bool WindowWasOpened = false;
    bool WindowWasOpenedWithLastChance = false;
    ManifestEntry Manifest;

protected:
    OfferStateBase() = default;
    OfferStateBase(std::string id, bool lastChance, ManifestEntry manifest)
        : Id(std::move(id)), LastChanceData(lastChance), Manifest(std::move(manifest)) {}
};

struct OfferSpawnedEvent {
    OfferStateBase* Offer = nullptr;
};

struct OfferStartedEvent {
    OfferStateBase* Offer = nullptr;
};

struct OfferFinishedEvent {
    OfferStateBase* Offer = nullptr;
    OfferFinishReason Reason{};
};

// A tap that asks for an offer's window. Each kind publishes a subclass of its own, which only that subclass's
// listeners hear.
struct ShowOfferUIClickedEvent {
    std::string OfferId;
};

}  // namespace Kavro
