// The player's lives, which refill with time and can be unlimited for a while.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Kavro {

class JsonFields;

/// Only the moment at which the lives will be full is kept; the count follows from it, the clock and the two limits in
/// Constants, which may change while the game runs.
class LivesState {
public:
    /// Constants::InfiniteLivesCount while lives are unlimited.
    int GetCurrentLives() const;
    int GetFiniteLivesCount() const;
    /// -1 when the lives are full, and 0 in the very second that a refill period starts.
    std::int64_t GetSecondsLeftToNextLife() const;
    /// 0 or less when the lives are full.
    std::int64_t GetSecondsToRefillAllLives() const;

    void RemoveOneLife();
    void AddLives(int count, bool dontAddIfInfinite);
    void RefillAllLives();

    bool IsInfiniteLives() const;
    /// Also fills the lives, so that they are full when the unlimited time ends.
    void AddInfiniteLives(std::int64_t seconds);
    std::int64_t GetInfiniteTimeEnd() const { return _infinityLivesTimeEnd; }
    std::int64_t GetRefillTimeEnd() const { return _livesRefillTimeEnd; }
    int GetExtraLives() const { return _extraLives; }
    /// Asking while lives are not unlimited is an error, and gives -1.
    std::int64_t GetSecondsOfRemainInfinity() const;

    /// Extends the unlimited time to a later end that the older client's server knows of.
    void Sync(std::int64_t serverInfiniteTimeEnd);
    void ForceAirToVelqorMigrationUpdate(int fullLivesRefillTime, int extraLives, int infiniteLivesEndTime);

    /// What play can reach, which every progress that enters the game is held to: the lives above the maximum within
    /// the bound of a count, and the end of their refill no further ahead than all the lives take to refill, on a
    /// clock that may have been set back since.
    static std::int64_t MostExtraLives();
    static std::int64_t LatestRefillEnd(std::int64_t now);
    /// Brings what lies outside those bounds back within them, and says what that was; nothing when all held.
    std::optional<std::string> HoldWithinBounds(std::int64_t now);

    void Describe(JsonFields& fields);

private:
    std::int64_t _livesRefillTimeEnd = 0;
    /// Lives above the maximum.
    int _extraLives = 0;
    std::int64_t _infinityLivesTimeEnd = 0;
};

}  // namespace Kavro
