// The board's clock. Logic counts fixed steps of 0.03 s and never looks at the time of day or of the screen.
#pragma once

namespace Kavro::Match3 {

class FrameManager {
public:
    static constexpr float FrameDuration = 0.03f;

    // Rounds up to whole frames, in single precision throughout: replays depend on the exact answer.
    static int TimeToFrames(float seconds);
    static float FramesToTime(int frames) { return static_cast<float>(frames) * FrameDuration; }

    void OnStartGame() { _gameIsOn = true; }

    void FixedUpdate() {
        if (_gameIsOn) ++FrameCount;
    }

    int FrameCount = 0;

private:
    bool _gameIsOn = false;
};

// Counts a duration off in the logic frames of the running level.
class ProcessTimer {
public:
    explicit ProcessTimer(float seconds) : Duration(FrameManager::TimeToFrames(seconds)) {}

    void OnStartProcess();
    bool IsComplete() const;

    int Duration;

private:
    int _endFrame = 0;
};

}  // namespace Kavro::Match3
