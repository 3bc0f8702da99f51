// Hiding parts of the picture: masks that clip a branch, and a veil with holes.
#pragma once

#include <vector>

#include "platform/draw/Graphic.h"

namespace Kavro {

// Clips everything below its node, for drawing and for the pointer: to the node's rectangle, to the convex outline
// of the sprite `shape` stretched over it, or to a set of rectangles.
class Mask final : public Component {
public:
    using Polygon = std::vector<Vec2>;

    void SetShape(const Sprite& shape);
    // In the node's coordinates; they must not overlap.
    void SetRects(std::vector<Rect> rects) { _rects = std::move(rects); }

    // Convex polygons in the node's coordinates.
    std::vector<Polygon> Openings() const;

protected:
    void Configure(const TemplateElement& element) override;

private:
    Sprite _shape;
    std::optional<std::vector<Rect>> _rects;
};

// Covers its node's rectangle with its colour, but for soft-edged holes, which also let the pointer through.
// Attribute: softness.
class Veil : public Graphic {
public:
    struct Hole {
        Rect rect;         // in the node's coordinates
        float radius = 0;  // of the corners; a large one makes the hole round
        friend bool operator==(const Hole&, const Hole&) = default;
    };

    Veil();

    const std::vector<Hole>& Holes() const { return _holes; }
    void SetHoles(std::vector<Hole> holes);

    void Draw(Painter& painter) override;
    bool Contains(Vec2 point) const override;

protected:
    void Configure(const TemplateElement& element) override;

private:
    float DistanceToHoles(Vec2 point) const;

    std::vector<Hole> _holes;
    float _softness = 28;
    Sprite _picture;
    std::optional<Rect> _pictureRect;
};

}  // namespace Kavro
