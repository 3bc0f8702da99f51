#include "progress/items/LivesState.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "core/Constants.h"
#include "core/CountBounds.h"
#include "core/StoredFormats.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/items/GrantBounds.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {

using TimeHelper::NowTotalSeconds;

namespace {

/// 0 until the design data is in.
std::int64_t RefillPeriod() {
    return Constants::SecondsForRefillOneLife;
}

}  // namespace

int LivesState::GetCurrentLives() const {
    return IsInfiniteLives() ? Constants::InfiniteLivesCount : GetFiniteLivesCount();
}

int LivesState::GetFiniteLivesCount() const {
    // Summed where it cannot overflow, and held to the most lives that a count may reach, whatever either part says.
    if (_extraLives > 0)
        return static_cast<int>(
            std::min<std::int64_t>(std::int64_t{Constants::MaxLives} + _extraLives, CountBounds::MaxCount));

    const std::int64_t wait = GetSecondsToRefillAllLives();
    if (wait <= 0 || RefillPeriod() <= 0) return Constants::MaxLives;

    // With the clock set back the wait can be longer than all the lives take.
    const std::int64_t missing = (wait + RefillPeriod() - 1) / RefillPeriod();
    return static_cast<int>(std::max<std::int64_t>(Constants::MaxLives - missing, 0));
}

std::int64_t LivesState::GetSecondsLeftToNextLife() const {
    if (GetCurrentLives() >= Constants::MaxLives) return -1;
    return GetSecondsToRefillAllLives() % RefillPeriod();
}

std::int64_t LivesState::GetSecondsToRefillAllLives() const {
    return _livesRefillTimeEnd - NowTotalSeconds();
}

void LivesState::RemoveOneLife() {
    if (IsInfiniteLives()) return;

    if (_extraLives > 0) {
        --_extraLives;
    } else {
        _livesRefillTimeEnd = std::max(_livesRefillTimeEnd, NowTotalSeconds()) + RefillPeriod();
    }
    GlobalEventManager::Publish(LivesCountChangedEvent{-1});
}

void LivesState::AddLives(int count, bool dontAddIfInfinite) {
    if (dontAddIfInfinite && IsInfiniteLives()) return;
    // A negative count takes lives (the tutorial takes one so), never more than are held: one from outside of any
    // size leaves the player with none, waiting for them as after a lost level, not for years.
    if (const int held = GetFiniteLivesCount(); count < -held) {
        GameLogger::LogError(fmt::format("{} lives would take more than the {} held: it stops at none", count, held));
        count = -held;
    }

    const std::int64_t aboveMaximum =
        GrantBounds::AddCount("lives", GetFiniteLivesCount(), count) - Constants::MaxLives;
    if (aboveMaximum >= 0) {
        RefillAllLives();
        // Held where the count of all the lives still fits its number.
        _extraLives = static_cast<int>(
            std::min<std::int64_t>(aboveMaximum, std::numeric_limits<int>::max() - Constants::MaxLives));
    } else {
        // A wait beyond "no lives" comes from a clock set back, and must not swallow the new ones.
        const std::int64_t endWhenEmpty = NowTotalSeconds() + Constants::MaxLives * RefillPeriod();
        _livesRefillTimeEnd = std::min(_livesRefillTimeEnd, endWhenEmpty) - count * RefillPeriod();
    }
    GlobalEventManager::Publish(LivesCountChangedEvent{count});
}

void LivesState::RefillAllLives() {
    _livesRefillTimeEnd = NowTotalSeconds();
}

bool LivesState::IsInfiniteLives() const {
    return NowTotalSeconds() < _infinityLivesTimeEnd;
}

void LivesState::AddInfiniteLives(std::int64_t seconds) {
    _infinityLivesTimeEnd = GrantBounds::AddUnlimited("lives", std::max(_infinityLivesTimeEnd, NowTotalSeconds()),
                                                      seconds, NowTotalSeconds());
    RefillAllLives();
}

std::int64_t LivesState::GetSecondsOfRemainInfinity() const {
    const std::int64_t seconds = _infinityLivesTimeEnd - NowTotalSeconds();
    if (seconds > 0) return seconds;

    GameLogger::LogError("Lives state is NOT infinite - but seconds of remain infinity asked");
    return -1;
}

void LivesState::Sync(std::int64_t serverInfiniteTimeEnd) {
    const std::int64_t seconds = serverInfiniteTimeEnd - std::max(_infinityLivesTimeEnd, NowTotalSeconds());
    if (seconds <= 0) return;

    GameLogger::Log(fmt::format("Adding infinite seconds Live seconds={}", seconds), LogTag::LegacySyncCommand);
    AddInfiniteLives(seconds);
}

void LivesState::ForceAirToVelqorMigrationUpdate(int fullLivesRefillTime, int extraLives, int infiniteLivesEndTime) {
    _livesRefillTimeEnd = fullLivesRefillTime;
    _extraLives = extraLives;
    _infinityLivesTimeEnd = infiniteLivesEndTime;
}

namespace {

// The bound of one field of the lives, as the one description of what a progress may hold gives it.
const StoredFormats::Bound& BoundOf(std::string_view field) {
    for (const StoredFormats::Field& each : StoredFormats::LivesState) {
        if (each.Name == field) return each.Value;
    }
    throw std::logic_error("The lives have no field " + std::string(field));
}

}  // namespace

std::int64_t LivesState::MostExtraLives() {
    return BoundOf("_extraLives").Max;
}

std::int64_t LivesState::LatestRefillEnd(std::int64_t) {
    // A moment of the device's clock, which its owner may set any way: bounded only where it can do no harm.
    return BoundOf("_livesRefillTimeEnd").Max;
}

std::optional<std::string> LivesState::HoldWithinBounds(std::int64_t now) {
    std::optional<std::string> held;
    if (_extraLives < 0 || _extraLives > MostExtraLives()) {
        held = fmt::format("{} lives above the maximum", _extraLives);
        _extraLives = static_cast<int>(std::clamp<std::int64_t>(_extraLives, 0, MostExtraLives()));
    }
    if (_livesRefillTimeEnd < 0 || _livesRefillTimeEnd > LatestRefillEnd(now)) {
        held = fmt::format("the lives refilled at {}", _livesRefillTimeEnd);
        _livesRefillTimeEnd = now;
    }
    if (_infinityLivesTimeEnd < 0 || _infinityLivesTimeEnd > now + BoundOf("_infinityLivesTimeEnd").AheadSeconds) {
        held = fmt::format("unlimited lives until {}", _infinityLivesTimeEnd);
        _infinityLivesTimeEnd = 0;
    }
    return held;
}

void LivesState::Describe(JsonFields& fields) {
    fields.Add("_livesRefillTimeEnd", _livesRefillTimeEnd);
    fields.Add("_extraLives", _extraLives);
    fields.Add("_infinityLivesTimeEnd", _infinityLivesTimeEnd);
}

}  // namespace Kavro
