// The player's lives, which refill with time and can be unlimited for a while.
#pragma once

#include <cstdint>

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
    /// Asking while lives are not unlimited is an error, and gives -1.
    std::int64_t GetSecondsOfRemainInfinity() const;

    /// Extends the unlimited time to a later end that the older client's server knows of.
    void Sync(std::int64_t serverInfiniteTimeEnd);
    void ForceAirToVelqorMigrationUpdate(int fullLivesRefillTime, int extraLives, int infiniteLivesEndTime);

    void Describe(JsonFields& fields);

private:
    std::int64_t _livesRefillTimeEnd = 0;
    /// Lives above the maximum.
    int _extraLives = 0;
    std::int64_t _infinityLivesTimeEnd = 0;
};

}  // namespace Kavro
