// The counts of everything that the player owns, each with a time until which it is unlimited.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Kavro {

class JsonFields;
struct ItemChangeReason;

struct ItemState {
    std::string Id;
    int Count = 0;
    /// The item is unlimited until this time.
    std::int64_t InfiniteTimeEnd = 0;

    void Describe(JsonFields& fields);
};

class ItemsState {
public:
    /// Any look-up of a new id appends an empty entry. References to entries stay valid.
    ItemState& GetItemState(std::string_view id) { return FindOrAdd(id); }

    /// Constants::InfiniteLivesCount while the item is unlimited.
    int GetItemCount(std::string_view id) const;
    int GetFiniteItemCount(std::string_view id) const { return FindOrAdd(id).Count; }

    /// Never goes below 0, and an unlimited item is never spent.
    void SetAmount(std::string_view id, int amount, const ItemChangeReason& reason);
    void SetDelta(std::string_view id, int delta, const ItemChangeReason& reason);

    static bool IsInfinite(const ItemState& state);
    bool IsInfinite(std::string_view id) const { return IsInfinite(FindOrAdd(id)); }
    void AddInfinite(std::string_view id, std::int64_t seconds);
    std::int64_t GetInfiniteTimeEnd(std::string_view id) const { return FindOrAdd(id).InfiniteTimeEnd; }
    /// Negative once the time has passed.
    std::int64_t GetSecondsLeftToInfiniteEnds(std::string_view id) const;
    /// Extends the unlimited time to a later end that the older client's server knows of.
    void SyncItem(std::string_view itemId, std::int64_t serverInfiniteTimeEnd);

    std::int64_t GetRubiesLastIncreaseDate() const { return LastRubiesIncreaseDate; }
    std::int64_t GetRubiesLastDecreaseDate() const { return LastRubiesDecreaseDate; }

    void Describe(JsonFields& fields);

    std::int64_t LastRubiesIncreaseDate = 0;
    std::int64_t LastRubiesDecreaseDate = 0;
    /// In order of first look-up. Mutable because reading adds an entry too, which changes no count.
    mutable std::deque<ItemState> States;

private:
    ItemState& FindOrAdd(std::string_view id) const;
};

/// The tricks and start boosters that have been unlocked for good.
struct BonusesState {
    /// Does nothing for an item that is neither a trick nor a booster.
    void ForceUnlock(std::string_view itemId);
    bool IsUnlocked(std::string_view itemId) const;

    void Describe(JsonFields& fields);

    bool TrickHummerUnlocked = false;
    bool TrickBombUnlocked = false;
    bool TrickColorUnlocked = false;
    bool TrickGloveUnlocked = false;
    bool BoosterBlastUnlocked = false;
    bool BoosterStarUnlocked = false;
    bool BoosterLightningUnlocked = false;
};

}  // namespace Kavro
