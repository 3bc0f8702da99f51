#include "platform/controls/ProgressBars.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(ProgressBarFilled);
KAVRO_COMPONENT(ProgressBarSliced);

// lrint rounds ties to the even number.
void ProgressBarFilled::SetProgress(float val) {
    SetTarget(val, fmt::format("{}%", std::lrint(val * 100)));
}

void ProgressBarFilled::SetProgress(float val, float max) {
    // 0 of 0 has no ratio: it counts as done, rather than as a bar that can never be drawn.
    const float ratio = val / max;
    SetTarget(std::isnan(ratio) ? 1 : ratio, fmt::format("{}/{}", std::lrint(val), std::lrint(max)));
}

void ProgressBarFilled::SetTarget(float value, std::string text) {
    _targetValue = Clamp01(value);
    if (!_doLerp) _progressFill->SetFill(_targetValue);
    if (_progressText) _progressText->SetText(std::move(text));
}

bool ProgressBarFilled::IsLerpingNow() const {
    return std::abs(_progressFill->Fill() - _targetValue) >= 0.005f;
}

void ProgressBarFilled::Update() {
    if (!_doLerp) return;

    // Fuller targets are approached faster.
    const float rate = Lerp(5.0f, 10.0f, _targetValue);
    _progressFill->SetFill(Lerp(_progressFill->Fill(), _targetValue, rate * Time.deltaTime));
}

}  // namespace Kavro
