// A sprite, or a plain colour, in a node's rectangle.
#pragma once

#include <optional>

#include "platform/base/Enum.h"
#include "platform/draw/Graphic.h"

namespace Kavro {

// Auto slices a sprite that has borders, stretches on a node that stretches, and otherwise keeps the proportions.
KAVRO_ENUM(ImageFit, Auto, Stretch, Contain, Cover, Tile)
// Where a partly filled image grows from. Radial goes clockwise from the top.
KAVRO_ENUM(FillOrigin, Left, Right, Bottom, Top, Radial)

// Attributes: sprite, fit, fill, fillFrom, flipX, flipY, ppu, hitAlpha. With no size it takes the sprite's; with
// one side it keeps the proportions. It catches the pointer unless hit="false".
class Image : public Graphic {
public:
    Image() { SetHitTarget(true); }

    const Sprite& GetSprite() const { return _sprite; }
    // An image that is given an empty sprite draws nothing; one that never had a sprite draws its colour.
    void SetSprite(Sprite sprite);
    void SetSprite(std::string_view name) { SetSprite(Sprite::Load(name)); }
    void SetNativeSize();

    void SetFit(ImageFit fit) { _fit = fit; }
    float Fill() const { return _fill; }
    void SetFill(float amount) { _fill = Clamp01(amount); }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    void SetFlip(bool x, bool y) { _flipX = x, _flipY = y; }
    // Reference pixels of the sprite to one unit of the node.
    void SetPixelsPerUnit(float pixels);
    // The pointer hits only where the sprite is at least this opaque.
    void SetHitAlpha(float alpha) { _hitAlpha = alpha; }

    void Draw(Painter& painter) override;
    bool Contains(Vec2 point) const override;
    std::optional<Rect> Reach() const override;

protected:
    void Configure(const TemplateElement& element) override;
    std::optional<Vec2> Measure(float width) override;

private:
    ImageFit EffectiveFit() const;
    Rect SpriteRect() const;
    // With `mostDetail`, a stretched part that asks for no finer copy of the sprite than that.
    void DrawPatch(Painter& painter, const Rect& rect, const Rect& uv, const Rect& visible,
                   std::optional<float> mostDetail = std::nullopt) const;
    void DrawSliced(Painter& painter, const Rect& rect, const Rect& visible) const;
    void DrawTiled(Painter& painter, const Rect& rect, const Rect& visible) const;
    void DrawRadial(Painter& painter, const Rect& rect) const;

    Sprite _sprite;
    ImageFit _fit = ImageFit::Auto;
    FillOrigin _fillOrigin = FillOrigin::Left;
    float _fill = 1, _pixelsPerUnit = 1, _hitAlpha = 0;
    bool _flipX = false, _flipY = false, _solid = true;
};

// The tag <Sprite>: an image for the world, at 128 reference pixels to the unit, that lets the pointer through.
class WorldSprite : public Image {
public:
    static constexpr float DefaultPixelsPerUnit = 128;
    WorldSprite();
};

}  // namespace Kavro
