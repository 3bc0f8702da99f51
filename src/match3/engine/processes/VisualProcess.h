// Visual twins: each animates one logic step by the screen's clock, ends when that step ends, and decides nothing.
#pragma once

#include <deque>
#include <functional>
#include <optional>

namespace Kavro::Match3 {

class VisualProcessBase {
public:
    explicit VisualProcessBase(int durationFrames = 0);
    VisualProcessBase(const VisualProcessBase&) = delete;
    VisualProcessBase& operator=(const VisualProcessBase&) = delete;
    virtual ~VisualProcessBase() = default;

    void OnEnter();
    virtual void OnUpdate() {}
    virtual void OnExit() { DoOnExit(); }

    float TimeSpent() const;

    // Passes 1 when frames run late, so clamp it before blending.
    float Progress() const;

    const int DurationFrames;
    const float DurationTime;
    int FrameEnd = 0;
    double TimeStart = 0;
    double TimeEnd = 0;

protected:
    virtual void DoOnEnter() {}

    // The logic ends a twin, whatever its progress, so this is where things are put in their final state.
    virtual void DoOnExit() {}
};

// One stretch of a twin, between two readings of the game clock. Any of the actions may be left out.
struct VisualProcessStep {
    double TimeStart = 0;
    double TimeEnd = 0;
    std::function<void(float progress)> Update = {};
    std::function<void()> OnEnter = {};
    std::function<void()> OnExit = {};
};

// A twin made of stretches played back to back. It adds them in its entry, then starts them.
class VisualProcessWithStepsBase : public VisualProcessBase {
public:
    using VisualProcessBase::VisualProcessBase;

    void OnUpdate() override;
    void OnExit() override;

protected:
    void AddStep(VisualProcessStep step);
    void StartSteps();

private:
    std::deque<VisualProcessStep> _steps;
    std::optional<VisualProcessStep> _currentStep;
};

}  // namespace Kavro::Match3
