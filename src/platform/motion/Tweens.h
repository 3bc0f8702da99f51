// Tweens of nodes and graphics. Each goes from the value that its target has when it starts.
#pragma once

#include <vector>

#include "platform/motion/Tween.h"

namespace Kavro {

class Graphic;
class Image;
class Node;

struct PathOptions {
    bool local = false;     // the points are local positions, not world positions
    bool oriented = false;  // the node's x axis turns along the path
    int resolution = 10;
};

namespace Tweens {

// Of Node::Position(), the offset from the anchor.
Tween Move(const Owner* owner, Node& node, Vec2 to, float duration);
Tween MoveX(const Owner* owner, Node& node, float to, float duration);
Tween MoveY(const Owner* owner, Node& node, float to, float duration);

Tween LocalMove(const Owner* owner, Node& node, Vec3 to, float duration);
Tween WorldMove(const Owner* owner, Node& node, Vec3 to, float duration);
// Along a Catmull-Rom spline from where the node is through the points.
Tween Path(const Owner* owner, Node& node, std::vector<Vec3> points, float duration, PathOptions options = {});

Tween Scale(const Owner* owner, Node& node, Vec2 to, float duration);
Tween Scale(const Owner* owner, Node& node, float to, float duration);
// By the whole difference, so 720 is two turns from 0.
Tween Rotate(const Owner* owner, Node& node, float degrees, float duration);
Tween Resize(const Owner* owner, Node& node, Vec2 to, float duration);

// The alpha of a whole branch, or of one graphic.
Tween Fade(const Owner* owner, Node& node, float to, float duration);
Tween Fade(const Owner* owner, Graphic& graphic, float to, float duration);
Tween Tint(const Owner* owner, Graphic& graphic, Color to, float duration);
Tween Fill(const Owner* owner, Image& image, float to, float duration);

}  // namespace Tweens
}  // namespace Kavro
