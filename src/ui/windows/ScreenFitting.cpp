/*
 * Turns the screen's safe area into the node's anchors, as fractions of the screen, and lets an
 * ignored side reach the screen's edge. ScreenFollower has this done on enabling and on each
 * orientation event.
 */
#include "ui/windows/ScreenFitting.h"

#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {

KAVRO_COMPONENT(SafeAreaRect);

void SafeAreaRect::Configure(const TemplateElement& element) {
    for (const std::string& name : element.Get<std::vector<std::string>>("ignoreSides")) {
        const auto side = ParseEnum<SafeAreaSide>(name, true);
        if (!side) element.Fail("there is no side \"" + name + "\"");
        _ignored[static_cast<size_t>(*side)] = true;
    }
}

void SafeAreaRect::UseSafeAreaOn(SafeAreaSide side, bool use) {
    _ignored[static_cast<size_t>(side)] = !use;
    ApplySafeArea();
}

void SafeAreaRect::ApplySafeArea() {
    if (!IsActiveAndEnabled()) return;

    // With a screen 2000 high and a safe area up to 1900, max.y is 0.95, or 1 when Top is ignored.
    Vec2 min = Screen::SafeArea().min / Screen::Size(), max = Screen::SafeArea().max / Screen::Size();
    if (!UsesSafeAreaOn(SafeAreaSide::Left)) min.x = 0;
    if (!UsesSafeAreaOn(SafeAreaSide::Right)) max.x = 1;
    if (!UsesSafeAreaOn(SafeAreaSide::Top)) max.y = 1;
    if (!UsesSafeAreaOn(SafeAreaSide::Bottom)) min.y = 0;
    GetNode().SetAnchors(min, max);
}

}  // namespace Kavro
