/*
 * Compares the screen with a 1280 x 1920 reference to get a base scale, then adjusts it for
 * windows that must fit the screen.
 */
#include "platform/window/UIScaler.h"

#include <algorithm>
#include <limits>

#include "platform/window/Screen.h"

namespace Kavro::UIScaler {

float UIScale(float width, float height, bool ignoreScaleBounds) {
    constexpr float FineScreenDpi = 300;
    const float exact =
        std::min(std::min(width, height) / ReferenceScreenWidth, std::max(width, height) / ReferenceScreenHeight);

    if (ignoreScaleBounds) return exact;
    if (exact >= 1) return 1;
    // At 160 dpi, a 1024 x 1536 screen gives 0.8 and gets 0.75; at 320 dpi it keeps 0.8.
    if (exact <= 0.5f || Screen::Dpi() >= FineScreenDpi) return exact;
    return exact >= 0.75f ? 0.75f : 0.5f;
}

float UIScale(float width, float height, UIScaleModes uiScaleMode, bool ignoreScaleBounds) {
    const Vec2 screen = Screen::Size();
    const float base = UIScale(screen.x, screen.y, ignoreScaleBounds);
    // On a 640 x 960 screen the base is 0.5: a window 1600 high would fit at 0.6 but stays at 0.5
    // unless the bounds are ignored.
    const float limit = ignoreScaleBounds ? std::numeric_limits<float>::max() : base;

    switch (uiScaleMode) {
        case UIScaleModes::ScaleAsUIAndFitVerticalToScreen: return std::min(limit, screen.y / height);
        case UIScaleModes::ScaleAsUIAndFitToScreen: return std::min({limit, screen.x / width, screen.y / height});
        default: return base;
    }
}

}  // namespace Kavro::UIScaler
