// The one source of time: the wall clock with its zone, and the time of the current frame.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace Kavro {

// Milliseconds since the Unix epoch, UTC.
using WallTime = std::chrono::sys_time<std::chrono::milliseconds>;

class Clock {
public:
    virtual ~Clock() = default;

    // Callable from any thread.
    virtual WallTime Now() const = 0;
    // Local time minus UTC at the given moment.
    virtual std::chrono::seconds ZoneOffset(WallTime at) const = 0;
    // Told by the frame loop how long each frame took.
    virtual void OnFrame(float /*seconds*/) {}

    // The machine's clock, unless another is installed.
    static Clock& Current();
    // Null puts the machine's clock back. The clock stays the caller's.
    static void Install(Clock* clock);
};

// A clock that moves with the frames and by hand, for tests and tools. It is the current clock while it exists.
class ManualClock : public Clock {
public:
    // Noon UTC on Monday, 5 January 2026.
    static constexpr WallTime DefaultStart{std::chrono::seconds(1767614400)};

    explicit ManualClock(WallTime start = DefaultStart);
    ~ManualClock() override;

    WallTime Now() const override;
    std::chrono::seconds ZoneOffset(WallTime) const override { return _zoneOffset; }
    void OnFrame(float seconds) override;

    void Set(WallTime now);
    void Skip(std::chrono::milliseconds span) { _microseconds += span.count() * 1000; }
    void SetZoneOffset(std::chrono::seconds offset) { _zoneOffset = offset; }

private:
    std::atomic<int64_t> _microseconds;
    std::chrono::seconds _zoneOffset{0};
    Clock* _previous;
};

// The time of the frame being run, in seconds.
struct FrameTime {
    int64_t frameCount = 0;
    float deltaTime = 0;  // scaled and at most maximumDeltaTime; during a fixed step, that step
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;

    float timeScale = 1;
    float fixedDeltaTime = 0.03f;
    float maximumDeltaTime = 1.0f / 3;
    int targetFrameRate = 60;  // not limited when 0 or less
};

// Main thread only. The frame loop writes the first group of fields, the game the second.
extern FrameTime Time;

// Motion that goes on by itself while the player does nothing (mist, swaying trees, birds, the idle wiggles and the
// pointer over the next house) moves on a coarser beat than the frames, all of it in the same frames. A screen on which
// nothing else moves then shows the same picture between beats, and the window leaves those frames undrawn. Without a
// graphics card a frame of the town costs a good part of a core's time: at this beat the town at rest took about half
// a core, where twice the beat took four fifths of one, and under a third of one once the loop rests between beats.
constexpr double AmbientBeatsPerSecond = 10;

// Time.time at the last beat.
double AmbientTime();
// Whether a beat falls in this frame.
bool IsAmbientBeat();
// The wall seconds from the start of this frame to the next while the screen changes only on the beat: the frames
// between beats would show nothing new, so they come in equal steps up to the first frame of the next beat, none
// longer than the game's time takes whole, so that it keeps pace with the wall.
double SecondsToNextFrameAtRest();

// Gathers the frames' seconds and hands them on in the frames where a beat falls.
class AmbientStep {
public:
    // The seconds to move on by in this frame: all of them when `ambient` is false, else none between beats.
    std::optional<float> Take(float seconds, bool ambient);

private:
    float _owed = 0;
};

}  // namespace Kavro
