// The base of everything that is drawn or can be hit by the pointer, and the painter it draws with.
#pragma once

#include <span>

#include "platform/draw/Sprite.h"
#include "platform/scene/Component.h"

namespace Kavro {

struct Vertex {
    Vec2 position;
    Vec2 uv;  // fractions of the sprite, from the bottom left
    Color color;
};

// Takes shapes in the coordinates of the graphic's node. The graphic's colour, and the alpha, greying and clipping
// that the node inherits, are applied to them. An empty sprite paints solid colour.
class Painter {
public:
    virtual void Triangles(const Sprite& sprite, std::span<const Vertex> vertices) = 0;
    virtual void Quad(const Sprite& sprite, const Rect& rect, const Rect& uv = {Vec2(0), Vec2(1)},
                      Color color = {}) = 0;
    // A quad of a part of the sprite that repeats one row or column of its pixels along the way it is stretched, as
    // the middle of a sliced picture does: it asks for no finer copy of the sprite than `pixelsPerUnit` (screen pixels
    // to a reference pixel), however far it is stretched.
    virtual void StretchedQuad(const Sprite& sprite, const Rect& rect, const Rect& uv, float pixelsPerUnit) = 0;
    // A whole sprite, turned about its centre.
    void Stamp(const Sprite& sprite, Vec2 center, Vec2 size, float degrees, Color color);
    // A band of the given width along the points, with the sprite stretched along it.
    struct BandPoint {
        Vec2 position;
        float width;
        Color color;
    };
    void Band(const Sprite& sprite, std::span<const BandPoint> points);

    // Screen pixels to one unit of the node.
    virtual float PixelsPerUnit() const = 0;

protected:
    ~Painter() = default;
};

// Attributes: color, additive, hit.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    // Adds light in place of covering what lies behind.
    bool IsAdditive() const { return _additive; }
    void SetAdditive(bool additive) { _additive = additive; }

    bool IsHitTarget() const { return _hitTarget; }
    void SetHitTarget(bool hitTarget) { _hitTarget = hitTarget; }

    // Called only when a frame is really drawn, so nothing may depend on it.
    virtual void Draw(Painter& painter) = 0;
    // Whether a point in the node's coordinates is on this graphic.
    virtual bool Contains(Vec2 point) const;
    // A rectangle in the node's coordinates that holds all that it draws and every point that it contains; none when
    // that is not known.
    virtual std::optional<Rect> Reach() const { return std::nullopt; }
    // The colour that the painter multiplies in.
    virtual Color Tint() const { return _color; }

    Graphic* AsGraphic() final { return this; }

protected:
    void Configure(const TemplateElement& element) override;

private:
    Color _color;
    bool _additive = false, _hitTarget = false;
};

// Catches the pointer in its node's rectangle, or in the polygon `points`, and draws nothing.
class HitArea : public Graphic {
public:
    HitArea() { SetHitTarget(true); }

    void Draw(Painter&) override {}
    bool Contains(Vec2 point) const override;
    std::optional<Rect> Reach() const override;

protected:
    void Configure(const TemplateElement& element) override;

private:
    std::vector<Vec2> _polygon;
};

// A band through points in the node's coordinates. Attributes: sprite, thickness, points.
class Line : public Graphic {
public:
    void SetPoints(std::vector<Vec2> points) { _points = std::move(points); }
    const std::vector<Vec2>& Points() const { return _points; }
    void SetThickness(float thickness) { _thickness = thickness; }

    void Draw(Painter& painter) override;

protected:
    void Configure(const TemplateElement& element) override;

private:
    Sprite _sprite;
    std::vector<Vec2> _points;
    float _thickness = 1;
};

}  // namespace Kavro
