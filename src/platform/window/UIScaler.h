// How large windows are drawn on a given screen.
#pragma once

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(UIScaleModes, None, ScaleAsUI, ScaleAsUIAndFitVerticalToScreen, ScaleAsUIAndFitToScreen)

namespace UIScaler {

inline constexpr float ReferenceScreenWidth = 1280;
inline constexpr float ReferenceScreenHeight = 1920;

// The base scale of a screen of that many pixels. Coarse screens get it in steps, which keeps their pictures sharp.
float UIScale(float width, float height, bool ignoreScaleBounds);

// The scale, on the real screen, of a window whose reference rectangle has that size.
float UIScale(float width, float height, UIScaleModes uiScaleMode, bool ignoreScaleBounds);

}  // namespace UIScaler
}  // namespace Kavro
