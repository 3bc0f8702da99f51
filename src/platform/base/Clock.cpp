/*
 * Answers with the wall time of an installed clock, or of the system's own when none is installed,
 * and derives a coarse beat from the frame time. A manual clock puts itself in place when made,
 * moves by the seconds it is told, and restores its predecessor when destroyed. The beat functions
 * read the shared Time, so their answers hold for the current frame only.
 */
#include "platform/base/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

using namespace std::chrono;

class SystemClock : public Clock {
public:
    WallTime Now() const override { return time_point_cast<milliseconds>(system_clock::now()); }

    seconds ZoneOffset(WallTime at) const override {
        const std::time_t time = floor<seconds>(at).time_since_epoch().count();
        std::tm local{};
        return seconds(localtime_r(&time, &local) ? local.tm_gmtoff : 0);
    }
};

std::atomic<Clock*> installed = nullptr;

const ResetRegistration reset(ResetPhase::Work, [] { Time = {}; });

}  // namespace

FrameTime Time;

double AmbientTime() {
    return std::floor(Time.time * AmbientBeatsPerSecond) / AmbientBeatsPerSecond;
}

bool IsAmbientBeat() {
    // A beat falls where the count of whole beats differs across the frame: time 1.02 with a step
    // of 0.03 gives 10 against 9.
    return std::floor(Time.time * AmbientBeatsPerSecond) !=
           std::floor((Time.time - Time.deltaTime) * AmbientBeatsPerSecond);
}

double SecondsToNextFrameAtRest() {
    constexpr double Beat = 1 / AmbientBeatsPerSecond;
    // Clear of the longest step and just past the beat, for the wall's time is read a little late or early.
    const double longest = 0.95 * Time.maximumDeltaTime, pastBeat = 0.001;
    // A time that stands has no beat to wait for.
    if (Time.timeScale <= 0) return longest;
    const double untilBeat = (AmbientTime() + Beat - Time.time) / Time.timeScale + pastBeat;
    // Rounding the step count up keeps each step within the longest. At a quarter of normal speed,
    // 0.401 s to the beat against 0.317 makes two steps of about 0.2.
    return std::clamp(untilBeat / std::ceil(untilBeat / longest), 0.0, longest);
}

std::optional<float> AmbientStep::Take(float seconds, bool ambient) {
    _owed += seconds;
    if (ambient && !IsAmbientBeat()) return std::nullopt;
    // Seconds left from frames without a beat go out too, even when this call is not ambient.
    return std::exchange(_owed, 0.0f);
}

Clock& Clock::Current() {
    static SystemClock system;
    Clock* clock = installed;
    return clock ? *clock : system;
}

void Clock::Install(Clock* clock) {
    installed = clock;
}

ManualClock::ManualClock(WallTime start) : _previous(installed) {
    Set(start);
    Install(this);
}

ManualClock::~ManualClock() {
    // A clock installed later keeps its place.
    if (installed == this) Install(_previous);
}

WallTime ManualClock::Now() const {
    // Counting in microseconds keeps the fractions: three frames of 16.6 ms read as 49 ms, not 48.
    return WallTime(floor<milliseconds>(microseconds(_microseconds)));
}

void ManualClock::OnFrame(float seconds) {
    _microseconds += std::llround(seconds * 1e6);
}

void ManualClock::Set(WallTime now) {
    _microseconds = now.time_since_epoch().count() * 1000;
}

}  // namespace Kavro
