// The one clock that the services read: wall time, which a host may drive as it likes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Kavro::Services {

// Milliseconds since the Unix epoch, UTC. Called from the request threads.
using WallClock = std::function<int64_t()>;

inline int64_t SystemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace Kavro::Services
