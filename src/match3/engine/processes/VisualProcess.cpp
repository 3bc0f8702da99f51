/*
 * Times a twin from its entry and, for a twin made of stretches, plays them one after another.
 * Each update hands the current stretch its progress and moves on by one stretch at most. The exit
 * closes the stretch in progress and drops those not yet begun.
 */
#include "match3/engine/processes/VisualProcess.h"

#include "match3/engine/level/M3Core.h"
#include "platform/base/Clock.h"

namespace Kavro::Match3 {
namespace {

float ProgressBetween(double start, double end) {
    // A span of no length counts as finished, which also avoids a division by zero.
    return end > start ? static_cast<float>((Time.time - start) / (end - start)) : 1.0f;
}

}  // namespace

VisualProcessBase::VisualProcessBase(int durationFrames)
    : DurationFrames(durationFrames), DurationTime(FrameManager::FramesToTime(durationFrames)) {}

void VisualProcessBase::OnEnter() {
    TimeStart = Time.time;
    TimeEnd = TimeStart + DurationTime;
    FrameEnd = CurrentFrame() + DurationFrames;
    // Comes last, so that an entry can lay out its stretches from TimeStart and TimeEnd.
    DoOnEnter();
}

float VisualProcessBase::TimeSpent() const {
    return static_cast<float>(Time.time - TimeStart);
}

float VisualProcessBase::Progress() const {
    return ProgressBetween(TimeStart, TimeEnd);
}

void VisualProcessWithStepsBase::AddStep(VisualProcessStep step) {
    _steps.push_back(std::move(step));
}

void VisualProcessWithStepsBase::StartSteps() {
    // Needs at least one stretch in the queue: at(0) throws on an empty one.
    _currentStep = std::move(_steps.at(0));
    _steps.pop_front();
    if (_currentStep->OnEnter) _currentStep->OnEnter();
}

void VisualProcessWithStepsBase::OnUpdate() {
    if (!_currentStep) return;
    if (_currentStep->Update) _currentStep->Update(ProgressBetween(_currentStep->TimeStart, _currentStep->TimeEnd));

    // The last stretch stays until the twin ends.
    if (Time.time <= _currentStep->TimeEnd || _steps.empty()) return;
    if (_currentStep->OnExit) _currentStep->OnExit();
    StartSteps();
}

void VisualProcessWithStepsBase::OnExit() {
    if (_currentStep && _currentStep->OnExit) _currentStep->OnExit();
    _steps.clear();
    VisualProcessBase::OnExit();
}

}  // namespace Kavro::Match3
