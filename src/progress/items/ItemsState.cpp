/*
 * Keeps the item counts with their unlimited times, and the flags of unlocked tricks and boosters.
 * Look-ups go through FindOrAdd, so an id has an entry from its first use, even by a read.
 * SetDelta turns a change into a new amount and leaves it to SetAmount to write the count and
 * publish the event. Unlimited times are compared with the clock at each question, and extending
 * one publishes nothing.
 */
#include "progress/items/ItemsState.h"

#include <algorithm>
#include <limits>

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/FindById.h"
#include "progress/items/GrantBounds.h"
#include "progress/items/ItemEvents.h"

namespace Kavro {

namespace {

// A pointer to member lets ForceUnlock and IsUnlocked share one mapping. A new trick or booster
// needs its line here, or unlocking it is silently ignored.
bool BonusesState::*UnlockFlagOf(std::string_view itemId) {
    if (itemId == Constants::TrickHummerItemId) return &BonusesState::TrickHummerUnlocked;
    if (itemId == Constants::TrickBombItemId) return &BonusesState::TrickBombUnlocked;
    if (itemId == Constants::TrickColorItemId) return &BonusesState::TrickColorUnlocked;
    if (itemId == Constants::TrickGloveItemId) return &BonusesState::TrickGloveUnlocked;
    if (itemId == Constants::BoosterBlastItemId) return &BonusesState::BoosterBlastUnlocked;
    if (itemId == Constants::BoosterStarItemId) return &BonusesState::BoosterStarUnlocked;
    if (itemId == Constants::BoosterLightningItemId) return &BonusesState::BoosterLightningUnlocked;
    return nullptr;
}

/// An overflow would wrap to a negative count, and so wipe the item.
int Saturate(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

}  // namespace

void ItemState::Describe(JsonFields& fields) {
    fields.Add("Id", Id);
    fields.Add("Count", Count);
    fields.Add("InfiniteTimeEnd", InfiniteTimeEnd);
}

ItemState& ItemsState::FindOrAdd(std::string_view id) const {
    if (ItemState* state = FindById(States, id)) return *state;
    // Appending to a deque doesn't move its elements. SetDelta depends on that: it holds a
    // reference while SetAmount publishes an event, and a listener may look up a new id.
    return States.emplace_back(ItemState{std::string(id)});
}

int ItemsState::GetItemCount(std::string_view id) const {
    const ItemState& state = FindOrAdd(id);
    return IsInfinite(state) ? Constants::InfiniteLivesCount : state.Count;
}

void ItemsState::SetAmount(std::string_view id, int amount, const ItemChangeReason& reason) {
    ItemState& state = FindOrAdd(id);
    // Measured from the stored count, not from the one that GetItemCount shows for an unlimited
    // item. The 64-bit subtraction keeps a very negative amount from overflowing.
    const int delta = Saturate(std::int64_t{amount} - state.Count);
    // Spending during unlimited time changes nothing and publishes nothing, but a gain still goes
    // into the count and remains when the time is over.
    if (delta <= 0 && IsInfinite(state)) return;

    // With a count of 3 and a delta of -5 the amount is -2: the count becomes 0, and the event
    // still says -5.
    if (amount < 0) GameLogger::LogWarning(fmt::format("Item count < 0: {} delta: {} value: {}", id, delta, amount));
    state.Count = std::max(amount, 0);
    // Published after the write, so that a listener that asks for the count gets the new one.
    GlobalEventManager::Publish(ItemCountChangedEvent{state.Id, delta, reason, this});
}

void ItemsState::SetDelta(std::string_view id, int delta, const ItemChangeReason& reason) {
    const ItemState& state = FindOrAdd(id);
    SetAmount(id, Saturate(GrantBounds::AddCount(id, state.Count, delta)), reason);

    if (state.Id == Constants::RubyItemId) {
        (delta > 0 ? LastRubiesIncreaseDate : LastRubiesDecreaseDate) = TimeHelper::NowTotalSeconds();
    }
}

bool ItemsState::IsInfinite(const ItemState& state) {
    return TimeHelper::NowTotalSeconds() < state.InfiniteTimeEnd;
}

void ItemsState::AddInfinite(std::string_view id, std::int64_t seconds) {
    std::int64_t& end = FindOrAdd(id).InfiniteTimeEnd;
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // Time is added to whichever is later, the current end or now. At 1000, 60 more seconds turn
    // an end of 900 into 1060 and an end of 1500 into 1560.
    end = GrantBounds::AddUnlimited(id, std::max(end, now), seconds, now);
}

std::int64_t ItemsState::GetSecondsLeftToInfiniteEnds(std::string_view id) const {
    return GetInfiniteTimeEnd(id) - TimeHelper::NowTotalSeconds();
}

void ItemsState::SyncItem(std::string_view itemId, std::int64_t serverInfiniteTimeEnd) {
    // Only the part beyond the local end is added, so repeating a sync adds nothing. At 1000, with
    // a local end of 1500 and a server end of 1800, 300 seconds are added; the next time the
    // difference is 0.
    const std::int64_t seconds =
        serverInfiniteTimeEnd - std::max(GetInfiniteTimeEnd(itemId), TimeHelper::NowTotalSeconds());
    if (seconds <= 0) return;

    GameLogger::Log(fmt::format("Adding infinite seconds {} seconds={}", itemId, seconds), LogTag::LegacySyncCommand);
    AddInfinite(itemId, seconds);
}

void ItemsState::Describe(JsonFields& fields) {
    fields.Add("LastRubiesIncreaseDate", LastRubiesIncreaseDate);
    fields.Add("LastRubiesDecreaseDate", LastRubiesDecreaseDate);
    fields.Add("States", States);
}

void BonusesState::ForceUnlock(std::string_view itemId) {
    if (const auto flag = UnlockFlagOf(itemId)) this->*flag = true;
}

bool BonusesState::IsUnlocked(std::string_view itemId) const {
    const auto flag = UnlockFlagOf(itemId);
    // An item without a flag counts as not unlocked.
    return flag && this->*flag;
}

void BonusesState::Describe(JsonFields& fields) {
    fields.Add("TrickHummerUnlocked", TrickHummerUnlocked);
    fields.Add("TrickBombUnlocked", TrickBombUnlocked);
    fields.Add("TrickColorUnlocked", TrickColorUnlocked);
    fields.Add("TrickGloveUnlocked", TrickGloveUnlocked);
    fields.Add("BoosterBlastUnlocked", BoosterBlastUnlocked);
    fields.Add("BoosterStarUnlocked", BoosterStarUnlocked);
    fields.Add("BoosterLightningUnlocked", BoosterLightningUnlocked);
}

}  // namespace Kavro
