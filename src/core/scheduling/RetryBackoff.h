// When to try again what failed with nobody asking for it: a first wait after the failure, twice as long after each
// failure in a row up to a most, and none once it succeeds, so that a peer that keeps failing is not asked back to
// back. Times are in the caller's own clock.
#pragma once

#include <algorithm>

namespace Kavro {

class RetryBackoff {
public:
    constexpr RetryBackoff(double firstSeconds, double mostSeconds) : _first(firstSeconds), _most(mostSeconds) {}

    // A failure at `now`: the next try waits for the next delay.
    void Failed(double now) {
        _delaySeconds = std::clamp(_delaySeconds * 2, _first, _most);
        _nextTryTime = now + _delaySeconds;
    }
    void Succeeded() {
        _delaySeconds = 0;
        _nextTryTime = 0;
    }
    bool IsDue(double now) const { return now >= _nextTryTime; }
    double DelaySeconds() const { return _delaySeconds; }

private:
    double _first, _most;
    double _delaySeconds = 0;
    // None before the next try after failures in a row.
    double _nextTryTime = 0;
};

}  // namespace Kavro
