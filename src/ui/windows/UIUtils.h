// Small tools that windows share: short tweens, conversions between world, screen and canvas, and icon flights.
// A window's world coordinates are screen pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/GameEnums.h"
#include "platform/motion/Tween.h"

namespace Kavro {

class Label;
class Node;

namespace UIHelper {

// Text keys. They throw for a value that has no name.
std::string GetMatch3ColorNameId(ChipColor color);
std::string GetMatch3BonusNameId(BonusType bonusType);

// True unless the active window is a main screen.
bool IsAnyWindowOpened();

}  // namespace UIHelper

namespace UIUtils {

// Where, among the windows, the main camera shows a point of the world.
Vec3 WorldToUIPosition(Vec3 worldPos);
Vec2 WorldToViewportPosition(Vec3 worldPos);
Vec3 ScreenPercentToWorldPosition(float xPerc, float yPerc);
// From the centre, in the units of the canvas that the node is on.
Vec2 GetCanvasPositionPercent(const Node& onCanvas, float xPerc, float yPerc);
// Throws when the label's text does not contain it.
Rect GetSubstringWorldRect(const Label& label, std::string_view substring);

inline Color Int2Color(std::uint32_t color) {
    return Color::Rgb(color);
}
// "02:05"; whole hours are dropped.
std::string SecondsDurationToFormatMinSec(std::int64_t seconds);
// "25:01:01"
std::string SecondsDurationToFormatTotalHourMinSec(std::int64_t seconds);
std::string GetForm(std::int64_t value, std::string_view form1, std::string_view form2, std::string_view form3);

int GetScreenDiagonalInPixels();
void SetGlobalPixelDragThreshold(int value);
// On, the threshold follows the screen's size.
void SetThresholdTweakOn(bool on);

// The fades of a screen's side panel, which `counter` windows want hidden. `tween` is the panel's previous fade.
// They return the new fade, or an empty tween when none is called for.
Tween TweenHideOverlayElement(int counter, Node* container, const Tween& tween, float duration);
Tween TweenShowOverlayElement(int counter, Node* container, const Tween& tween, float duration);

}  // namespace UIUtils

// An icon flies along a curve to a world position and is destroyed there. `onComplete` runs then even if the icon
// has gone on the way, as long as its owner lives.
namespace UIAnimationHelper {

void AnimateItemIconFlight(const Owner* owner, Node& icon, Vec3 midPosition, Vec3 targetPosition, Action onComplete,
                           bool addRandomDelay);
void AnimateItemIconFlightWithRandomShift(const Owner* owner, Node& icon, Vec3 targetPosition, Action onComplete,
                                          bool addRandomDelay);
void AnimateItemIconFlightWithPathRounding(const Owner* owner, Node& icon, Vec3 targetPosition, Action onComplete,
                                           bool addRandomDelay);
// Moves an icon that is to fly into `container`, where it shows on the screen and as large as it shows: out of its
// row or column, and no longer stretched to fill what holds it, since the container is as large as its window.
void LiftIconInto(Node& container, Node& icon);

}  // namespace UIAnimationHelper
}  // namespace Kavro
