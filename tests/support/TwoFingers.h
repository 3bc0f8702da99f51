// Two fingers on the screen, as a player pinches and spreads a map, stepped frame by frame.
#pragma once

#include "platform/base/Math.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"

namespace Kavro {

inline Vec2 ScreenMiddle() {
    return Screen::Size() / 2.0f;
}

// Moves two fingers from `from` to `to` pixels either side of the screen's middle and keeps them down: spread when
// `to` is the larger, pinched together when it is the smaller.
inline void Pinch(float from, float to) {
    constexpr int Steps = 20;
    Input::Press(ScreenMiddle() - Vec2(from, 0), 0);
    Input::Press(ScreenMiddle() + Vec2(from, 0), 1);
    Stage::Step();
    for (int step = 1; step <= Steps; ++step) {
        const Vec2 reach(Lerp(from, to, static_cast<float>(step) / Steps), 0);
        Input::Move(ScreenMiddle() - reach, 0);
        Input::Move(ScreenMiddle() + reach, 1);
        Stage::Step();
    }
}

// Every finger still down comes off where it is.
inline void LiftFingers() {
    for (const Touch& touch : Input::Touches()) Input::Release(touch.position, touch.fingerId);
}

}  // namespace Kavro
