/*
 * Turns world points into cells and screen pixels and back, through the main camera and the
 * running level's grid. Without a camera the screen conversions give the zero point or
 * IPoint::NaN, so their callers need no camera check.
 */
#include "match3/engine/view/BoardSpace.h"

#include <cmath>

#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/window/Screen.h"

namespace Kavro::Match3 {

IPoint Match3Utils::WorldToGrid(Vec3 pos) {
    // The point (1.6, -2.5) gives cell (2, 3), as lround takes -2.5 to -3.
    return {static_cast<int>(std::lround(pos.x)), -static_cast<int>(std::lround(pos.y))};
}

Vec2 Match3Utils::WorldToHud(Vec3 pos) {
    const Camera* camera = Camera::Main();
    return camera ? camera->WorldToScreen(pos) : Vec2(0);
}

Vec2 Match3Utils::GetMousePosition() {
    const std::vector<Touch>& touches = Input::Touches();
    return touches.empty() ? Vec2(0) : touches.front().position;
}

IPoint Match3Utils::GetGridPosByScreenPos(Vec2 pixel) {
    const Camera* camera = Camera::Main();
    if (!camera || !Rect{Vec2(0), Screen::Size()}.Contains(pixel)) return IPoint::NaN;

    const IPoint pos = WorldToGrid(camera->ScreenToWorld(pixel));
    return Core().Grid->IsInGridBounds(pos) ? pos : IPoint::NaN;
}

Vec3 Match3Utils::CameraPosition() {
    const IRect& bounds = Core().Grid->Bounds;
    // Dividing as floats keeps the half: columns 0 to 7 centre on 3.5, not 3.
    return GridToWorld(static_cast<float>(bounds.MinX + bounds.MaxX) / 2,
                       static_cast<float>(bounds.MinY + bounds.MaxY) / 2, Match3Constants::CameraZ);
}

}  // namespace Kavro::Match3
