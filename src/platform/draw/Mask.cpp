/*
 * Works out which parts of a node stay visible, in two ways. A mask answers with polygons computed
 * on each call, while a veil paints a cover whose opacity comes from the distance to its holes.
 * The same distance decides where the pointer passes. The veil keeps its picture until its holes
 * or its rectangle change.
 */
#include "platform/draw/Mask.h"

#include "platform/draw/SpriteData.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(Mask);
KAVRO_COMPONENT(Veil);

void Mask::SetShape(const Sprite& shape) {
    _shape = shape;
}

void Mask::Configure(const TemplateElement& element) {
    element.Read("shape", _shape);
}

std::vector<Mask::Polygon> Mask::Openings() const {
    const Rect own = GetNode().LocalRect();
    std::vector<Polygon> openings;
    // Rectangles, once set, win over the shape, and an empty set of them gives no opening at all.
    if (_shape && !_rects) {
        Polygon outline = _shape.Data()->Outline();
        for (Vec2& point : outline) point = own.At(point);
        if (outline.size() >= 3) openings.push_back(std::move(outline));
        return openings;
    }
    for (const Rect& rect : _rects.value_or(std::vector{own})) {
        if (!rect.IsEmpty()) openings.push_back({rect.min, rect.At({1, 0}), rect.max, rect.At({0, 1})});
    }
    return openings;
}

Veil::Veil() {
    SetHitTarget(true);
    SetColor(Color::Rgb(0x2b1b4d, 0.75f));
}

void Veil::SetHoles(std::vector<Hole> holes) {
    if (holes == _holes) return;
    _holes = std::move(holes);
    _pictureRect.reset();
}

void Veil::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    element.Read("softness", _softness);
}

// Negative inside a hole.
float Veil::DistanceToHoles(Vec2 point) const {
    float nearest = 1e9f;
    for (const Hole& hole : _holes) {
        const Vec2 half = hole.rect.Size() / 2.0f;
        // A radius of 1000 on a 100 by 60 hole becomes 30. A point 70 to the right of the centre
        // then has beyond = (50, 0), and 50 - 30 puts it 20 outside the edge.
        const float radius = std::min({hole.radius, half.x, half.y});
        const Vec2 beyond = glm::abs(point - hole.rect.Center()) - half + radius;
        const float toCore = glm::length(glm::max(beyond, 0.0f)) + std::min(std::max(beyond.x, beyond.y), 0.0f);
        nearest = std::min(nearest, toCore - radius);
    }
    return nearest;
}

bool Veil::Contains(Vec2 point) const {
    return Graphic::Contains(point) && DistanceToHoles(point) > 0;
}

void Veil::Draw(Painter& painter) {
    const Rect rect = GetNode().LocalRect();
    if (_holes.empty() || rect.IsEmpty()) return painter.Quad({}, rect);

    // The edges are soft, so a small picture stretched over the screen is enough.
    if (_pictureRect != rect) {
        // The longer side gets 240 pixels: 1920 by 1080 becomes 240 by 135. Rounding up leaves a
        // thin side at least one pixel.
        const Vec2 size = glm::ceil(rect.Size() * (240 / std::max(rect.Width(), rect.Height())));
        Bitmap bitmap(static_cast<int>(size.x), static_cast<int>(size.y));
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                const Vec2 point = rect.At(Vec2(x + 0.5f, size.y - y - 0.5f) / size);
                // Cover rises from 0 at a hole's edge to full at _softness outside it. The floor
                // keeps the two bounds apart, as smoothstep is undefined when they are equal.
                const float cover = glm::smoothstep(0.0f, std::max(_softness, 1e-3f), DistanceToHoles(point));
                const auto value = static_cast<uint8_t>(cover * 255);
                bitmap.At(x, y) = {value, value, value, value};
            }
        }
        _picture = Sprite::FromBitmap(std::move(bitmap));
        _pictureRect = rect;
    }
    painter.Quad(_picture, rect);
}

}  // namespace Kavro
