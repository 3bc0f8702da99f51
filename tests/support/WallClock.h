// Waits on the wall clock for what other threads, sockets or a sound device do: as long as that takes, and no more,
// up to a bound that a machine of eight cores under the load of a whole test run meets many times over. Only a fault
// takes the whole bound.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Kavro {

inline constexpr std::chrono::seconds WallClockBound{60};

// Looks at `done` until it holds, running `between` after each look that found it not (a sleep of a millisecond
// unless given); false when the bound passed first.
inline bool WaitOnWallClock(const std::function<bool()>& done, const std::function<void()>& between = {},
                            std::chrono::steady_clock::duration bound = WallClockBound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (between) {
            between();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

}  // namespace Kavro
