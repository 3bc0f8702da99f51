/*
 * Builds the shapes that graphics share out of triangles, and tells whether a point hits a
 * graphic. Stamp and Band both end in the painter's Triangles, and Line draws itself through Band.
 * HitArea answers Contains and Reach from its polygon, or from the node's rectangle while it has
 * none.
 */
#include "platform/draw/Graphic.h"

#include <array>

#include "platform/templates/Template.h"

namespace Kavro {
namespace {

// Without the attribute, `points` stays as it was. The numbers go in pairs: 0 0 10 5 gives (0, 0)
// and (10, 5).
void ReadPoints(const TemplateElement& element, std::vector<Vec2>& points) {
    std::vector<float> numbers;
    if (!element.Read("points", numbers)) return;
    if (numbers.size() % 2 != 0) element.Fail("points needs an x and a y for each point");
    points.clear();
    for (size_t i = 0; i < numbers.size(); i += 2) points.emplace_back(numbers[i], numbers[i + 1]);
}

}  // namespace

KAVRO_COMPONENT(HitArea);
KAVRO_COMPONENT(Line);

void Painter::Stamp(const Sprite& sprite, Vec2 center, Vec2 size, float degrees, Color color) {
    const Affine place = Affine::From(center, degrees, size);
    // Taking half off puts the sprite's middle at the origin, so `place` scales and turns it about
    // its centre.
    const auto corner = [&](float u, float v) { return Vertex{place(Vec2(u, v) - 0.5f), {u, v}, color}; };
    const Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
    Triangles(sprite, std::array{a, b, c, c, d, a});
}

void Painter::Band(const Sprite& sprite, std::span<const BandPoint> points) {
    std::vector<Vertex> triangles;
    Vertex lastLeft{}, lastRight{};
    // With fewer than two points the loop is skipped, which also keeps `u` from dividing by zero.
    for (size_t i = 0; points.size() > 1 && i < points.size(); ++i) {
        const BandPoint& point = points[i];
        const Vec2 heading = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
        // Square to the line from the previous point to the next, half a width long: heading (10,
        // 0) and width 4 give (0, 2). Where those neighbours coincide the band narrows to nothing,
        // without a division by zero.
        const Vec2 side = Vec2(-heading.y, heading.x) * (point.width / 2 / std::max(glm::length(heading), 1e-6f));
        // Goes by the point's index, not by distance, so unevenly spaced points stretch the sprite
        // unevenly.
        const float u = static_cast<float>(i) / static_cast<float>(points.size() - 1);

        const Vertex left{point.position + side, {u, 1}, point.color},
            right{point.position - side, {u, 0}, point.color};
        if (i > 0) triangles.insert(triangles.end(), {lastLeft, lastRight, right, right, left, lastLeft});
        lastLeft = left;
        lastRight = right;
    }
    Triangles(sprite, triangles);
}

bool Graphic::Contains(Vec2 point) const {
    return GetNode().LocalRect().Contains(point);
}

void Graphic::Configure(const TemplateElement& element) {
    element.Read("color", _color);
    element.Read("additive", _additive);
    element.Read("hit", _hitTarget);
}

bool HitArea::Contains(Vec2 point) const {
    if (_polygon.empty()) return Graphic::Contains(point);

    bool inside = false;
    for (size_t i = 0; i < _polygon.size(); ++i) {
        const Vec2 a = _polygon[i], b = _polygon[(i + 1) % _polygon.size()];
        // An odd number of edges to the right of the point means inside. Only one end of an edge
        // may lie above the row, so a corner on the row is not counted twice and a level edge
        // never reaches the division.
        const bool crossesRow = (a.y > point.y) != (b.y > point.y);
        if (crossesRow && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

std::optional<Rect> HitArea::Reach() const {
    Rect reach = GetNode().LocalRect();
    if (_polygon.empty()) return reach;
    // Starts from a point of the polygon, so that the node's rectangle takes no part in the
    // result.
    reach = {_polygon.front(), _polygon.front()};
    for (const Vec2 point : _polygon) reach = reach.Including(point);
    return reach;
}

void HitArea::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    ReadPoints(element, _polygon);
}

void Line::Draw(Painter& painter) {
    std::vector<Painter::BandPoint> band;
    for (const Vec2 point : _points) band.push_back({point, _thickness, Color::White()});
    painter.Band(_sprite, band);
}

void Line::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    element.Read("sprite", _sprite);
    element.Read("thickness", _thickness);
    ReadPoints(element, _points);
}

}  // namespace Kavro
