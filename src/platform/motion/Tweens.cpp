/*
 * Builds the ready-made tweens of nodes, graphics and images on top of Tween::Create. Most go
 * through OfProperty, which pairs a getter, called once when the delay is over, with a setter
 * called on every update, and binds the tween to its target. Path does the same by hand, because
 * its spline can be built only when the start point is known.
 */
#include "platform/motion/Tweens.h"

#include <optional>

#include "platform/draw/Image.h"
#include "platform/scene/Node.h"

namespace Kavro::Tweens {
namespace {

// The plain pointer is safe because the tween ends with its target.
template <class Target, class T, class Getter, class Setter>
Tween OfProperty(const Owner* owner, Target& target, Getter get, Setter set, T to, float duration) {
    // std::invoke lets the getter and setter be member functions or lambdas alike.
    return To(
               owner, [=, target = &target] { return std::invoke(get, *target); },
               [=, target = &target](T value) { std::invoke(set, *target, value); }, to, duration)
        .SetTarget(&target);
}

// Reads the whole position on every update and replaces one axis, so MoveX and MoveY can run on
// the same node at once.
Tween MoveAlong(int axis, const Owner* owner, Node& node, float to, float duration) {
    const auto set = [axis](Node& moved, float value) {
        Vec2 position = moved.Position();
        position[axis] = value;
        moved.SetPosition(position);
    };
    return OfProperty(
        owner, node, [axis](Node& moved) { return moved.Position()[axis]; }, set, to, duration);
}

}  // namespace

Tween Move(const Owner* owner, Node& node, Vec2 to, float duration) {
    return OfProperty(owner, node, &Node::Position, &Node::SetPosition, to, duration);
}

Tween MoveX(const Owner* owner, Node& node, float to, float duration) {
    return MoveAlong(0, owner, node, to, duration);
}

Tween MoveY(const Owner* owner, Node& node, float to, float duration) {
    return MoveAlong(1, owner, node, to, duration);
}

Tween LocalMove(const Owner* owner, Node& node, Vec3 to, float duration) {
    return OfProperty(owner, node, &Node::LocalPosition, &Node::SetLocalPosition, to, duration);
}

Tween WorldMove(const Owner* owner, Node& node, Vec3 to, float duration) {
    // Sets an absolute place on each update, whereas LocalMove stays relative to the parent.
    const auto set = [](Node& moved, Vec3 position) { moved.SetWorldPosition(position); };
    return OfProperty(owner, node, &Node::WorldPosition, set, to, duration);
}

Tween Path(const Owner* owner, Node& node, std::vector<Vec3> points, float duration, PathOptions options) {
    // Shared by both lambdas: begin fills it and apply reads it. It is empty until the tween
    // starts.
    auto path = std::make_shared<std::optional<SplinePath>>();

    const auto begin = [=, &node]() mutable {
        const Vec3 start = options.local ? node.LocalPosition() : node.WorldPosition();
        // The node's place becomes the first point unless the list already begins there, which
        // would double it. The lambda is mutable because it extends its own copy of the points.
        if (points.empty() || points.front() != start) points.insert(points.begin(), start);
        path->emplace(points, options.resolution);
    };
    const auto apply = [=, &node](float t) {
        const Vec3 point = (*path)->At(t);
        options.local ? node.SetLocalPosition(point) : node.SetWorldPosition(point);
        if (options.oriented) node.SetRotation((*path)->HeadingAt(t));
    };
    return Tween::Create(owner, duration, begin, apply).SetTarget(&node);
}

Tween Scale(const Owner* owner, Node& node, Vec2 to, float duration) {
    const auto set = [](Node& scaled, Vec2 scale) { scaled.SetScale(scale); };
    return OfProperty(owner, node, &Node::Scale, set, to, duration);
}

Tween Scale(const Owner* owner, Node& node, float to, float duration) {
    return Scale(owner, node, Vec2(to), duration);
}

Tween Rotate(const Owner* owner, Node& node, float degrees, float duration) {
    // Interpolates the plain number and does not seek the shorter way: from 350 to 10 the node
    // turns back by 340 degrees.
    return OfProperty(owner, node, &Node::Rotation, &Node::SetRotation, degrees, duration);
}

Tween Resize(const Owner* owner, Node& node, Vec2 to, float duration) {
    return OfProperty(owner, node, &Node::Size, &Node::SetSize, to, duration);
}

Tween Fade(const Owner* owner, Node& node, float to, float duration) {
    // Eases such as OutBack overshoot, so a fade from 0 to 1 can pass 1.1, which is cut to 1 here.
    const auto set = [](Node& faded, float alpha) { faded.SetAlpha(Clamp01(alpha)); };
    return OfProperty(owner, node, &Node::Alpha, set, to, duration);
}

Tween Fade(const Owner* owner, Graphic& graphic, float to, float duration) {
    const auto get = [](Graphic& faded) { return faded.GetColor().a; };
    const auto set = [](Graphic& faded, float alpha) { faded.SetAlpha(Clamp01(alpha)); };
    return OfProperty(owner, graphic, get, set, to, duration);
}

Tween Tint(const Owner* owner, Graphic& graphic, Color to, float duration) {
    // The target colour is set whole at the end, its alpha included.
    return OfProperty(owner, graphic, &Graphic::GetColor, &Graphic::SetColor, to, duration);
}

Tween Fill(const Owner* owner, Image& image, float to, float duration) {
    return OfProperty(owner, image, &Image::Fill, &Image::SetFill, to, duration);
}

}  // namespace Kavro::Tweens
