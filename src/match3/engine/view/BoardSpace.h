// Between the board, the world and the screen. A cell is one world unit, and cell (x, y) is centred on (x, -y).
#pragma once

#include "match3/engine/grid/IPoint.h"
#include "platform/base/Math.h"

namespace Kavro::Match3::Match3Utils {

inline Vec3 GridToWorld(float x, float y, float z) {
    return {x, -y, z};
}
inline Vec3 GridToWorld(IPoint pos, float z = 0) {
    return {pos.X, -pos.Y, z};
}

// Halves go away from zero.
IPoint WorldToGrid(Vec3 pos);

// Where the board's camera shows a world point. Nodes of the HUD have these screen pixels as their world position.
Vec2 WorldToHud(Vec3 pos);
inline Vec2 GridToHud(IPoint pos) {
    return WorldToHud(GridToWorld(pos));
}

// The first touch; the screen's corner while there is none.
Vec2 GetMousePosition();

// The place under a screen point, cell or hole; no point outside the board.
IPoint GetGridPosByScreenPos(Vec2 pixel);
inline IPoint GetGridPosByMousePos() {
    return GetGridPosByScreenPos(GetMousePosition());
}

// Above the middle of the running level's cells.
Vec3 CameraPosition();

}  // namespace Kavro::Match3::Match3Utils
