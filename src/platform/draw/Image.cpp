/*
 * Draws a sprite in its node's rectangle: fitted, stretched, tiled, cut in nine or swept round as
 * a radial fill. Draw gets the sprite's place from SpriteRect, cuts it to the node and the fill,
 * and picks one way to paint it. Tiles and slices go through DrawPatch, which cuts shape and uv
 * together; a partial radial fill builds its own triangles. Measure gives the layout a size from
 * the same sprite, and Contains looks up the sprite's alpha through the same rectangle and flips.
 */
#include "platform/draw/Image.h"

#include <array>

#include "platform/templates/Template.h"

namespace Kavro {
namespace {

const Rect WholeSprite{Vec2(0), Vec2(1)};

// A quarter from the right of a rectangle that spans 0 to 100 keeps 75 to 100. A radial fill gets
// the whole rectangle back, because DrawRadial does its own cutting.
Rect FilledPart(const Rect& rect, FillOrigin origin, float amount) {
    switch (origin) {
        case FillOrigin::Left: return {rect.min, rect.At({amount, 1})};
        case FillOrigin::Right: return {rect.At({1 - amount, 0}), rect.max};
        case FillOrigin::Bottom: return {rect.min, rect.At({1, amount})};
        case FillOrigin::Top: return {rect.At({0, 1 - amount}), rect.max};
        case FillOrigin::Radial: break;
    }
    return rect;
}

}  // namespace

KAVRO_COMPONENT(Image);
KAVRO_COMPONENT_NAMED(WorldSprite, "Sprite");

WorldSprite::WorldSprite() {
    SetHitTarget(false);
    SetPixelsPerUnit(DefaultPixelsPerUnit);
}

void Image::SetSprite(Sprite sprite) {
    const Node& node = GetNode();
    // Must compare before the new sprite is moved in. A node that is given both sides does not
    // take its size from the sprite, so its layout can stand.
    if (sprite.Size() != _sprite.Size() && !(node.GivenWidth() && node.GivenHeight())) GetNode().InvalidateLayout();
    _sprite = std::move(sprite);
    // From here an empty sprite draws nothing, rather than a plain block of colour.
    _solid = false;
}

void Image::SetNativeSize() {
    GetNode().SetSize(_sprite.Size() / _pixelsPerUnit);
}

void Image::SetPixelsPerUnit(float pixels) {
    _pixelsPerUnit = pixels;
    // Without a sprite Measure has no size to give, so the layout does not depend on this number.
    if (_sprite) GetNode().InvalidateLayout();
}

void Image::Configure(const TemplateElement& element) {
    Graphic::Configure(element);
    if (element.Read("sprite", _sprite)) _solid = false;
    element.Read("fit", _fit);
    element.Read("fill", _fill);
    element.Read("fillFrom", _fillOrigin);
    element.Read("flipX", _flipX);
    element.Read("flipY", _flipY);
    element.Read("hitAlpha", _hitAlpha);
    if (element.Read("ppu", _pixelsPerUnit) && _pixelsPerUnit <= 0) element.Fail("ppu must be above 0");
}

std::optional<Vec2> Image::Measure(float) {
    if (!_sprite) return std::nullopt;
    const Vec2 native = _sprite.Size() / _pixelsPerUnit;
    if (_sprite.Borders() != Insets() || _fit == ImageFit::Tile) return native;
    // One given side sets the other in proportion: a native size of 200 x 100 with a given width
    // of 50 becomes 50 x 25. Width is asked first. Bordered and tiled sprites have returned above,
    // as they need not keep their proportions.
    if (const auto width = GetNode().GivenWidth()) return native * (*width / native.x);
    if (const auto height = GetNode().GivenHeight()) return native * (*height / native.y);
    return native;
}

ImageFit Image::EffectiveFit() const {
    // This also keeps SpriteRect from dividing by the size of an empty sprite.
    if (!_sprite) return ImageFit::Stretch;
    if (_fit != ImageFit::Auto) return _fit;
    // Left to itself, an image fills its rectangle when the sprite has borders or the node's
    // anchors differ; otherwise it keeps its proportions.
    const bool stretches = _sprite.Borders() != Insets() || GetNode().AnchorMin() != GetNode().AnchorMax();
    return stretches ? ImageFit::Stretch : ImageFit::Contain;
}

Rect Image::SpriteRect() const {
    const Rect rect = GetNode().LocalRect();
    const ImageFit fit = EffectiveFit();
    if (fit != ImageFit::Contain && fit != ImageFit::Cover) return rect;

    const Vec2 scales = rect.Size() / _sprite.Size();
    // A 200 x 100 sprite in a 100 x 100 node has scales 0.5 and 1. Contain takes 0.5 and leaves a
    // margin; Cover takes 1 and hangs over the sides, which Draw cuts off.
    const float scale = fit == ImageFit::Contain ? std::min(scales.x, scales.y) : std::max(scales.x, scales.y);
    return Rect::FromCenter(rect.Center(), _sprite.Size() * scale);
}

void Image::Draw(Painter& painter) {
    if (!_sprite && !_solid) return;
    const Rect rect = SpriteRect();
    // The fill is a share of what is left after the cut to the node, so half of a covering sprite
    // is half of what is seen.
    const Rect visible = FilledPart(rect.Intersection(GetNode().LocalRect()), _fillOrigin, _fill);

    // A full radial fill takes the ordinary branches below. A partial one spans the sprite's whole
    // rectangle, with no tiles or slices.
    if (_fillOrigin == FillOrigin::Radial && _fill < 1) {
        DrawRadial(painter, rect);
    } else if (EffectiveFit() == ImageFit::Tile) {
        DrawTiled(painter, rect, visible);
    } else if (EffectiveFit() == ImageFit::Stretch && _sprite.Borders() != Insets()) {
        DrawSliced(painter, rect, visible);
    } else {
        DrawPatch(painter, rect, WholeSprite, visible);
    }
}

void Image::DrawPatch(Painter& painter, const Rect& rect, const Rect& uv, const Rect& visible,
                      std::optional<float> mostDetail) const {
    const Rect shown = rect.Intersection(visible);
    if (shown.IsEmpty()) return;

    const auto uvAt = [&](Vec2 point) {
        const Vec2 at = uv.At((point - rect.min) / rect.Size());
        return Vec2(_flipX ? 1 - at.x : at.x, _flipY ? 1 - at.y : at.y);
    };
    // With a flip the corners come out in reverse order, which is what mirrors the picture: the
    // left quarter of a patch reads u from 0 to 0.25, or from 1 to 0.75 when flipped.
    const Rect shownUv{uvAt(shown.min), uvAt(shown.max)};
    if (mostDetail) {
        painter.StretchedQuad(_sprite, shown, shownUv, *mostDetail);
    } else {
        painter.Quad(_sprite, shown, shownUv);
    }
}

void Image::DrawSliced(Painter& painter, const Rect& rect, const Rect& visible) const {
    Insets borders = _sprite.Borders();
    // The slices are laid out as they will be seen, and DrawPatch mirrors the uv afterwards. With
    // borders of 10 left and 30 right on a sprite 100 wide, a flip puts 30 at the left, whose u of
    // 0 to 0.3 is read as 1 to 0.7: the right border.
    if (_flipX) std::swap(borders.left, borders.right);
    if (_flipY) std::swap(borders.top, borders.bottom);
    const Vec2 low(borders.left, borders.bottom), high(borders.right, borders.top);

    // In a rectangle too small for them, all borders shrink alike, so that corners stay round.
    const Vec2 room = rect.Size() / glm::max(low + high, Vec2(1e-6f));
    // Two borders of 20 in a rectangle 20 high leave a room of 0.5, so each becomes 10 and the
    // middle row vanishes. A side without borders has a huge room and does not limit the scale.
    const float scale = std::min({1 / _pixelsPerUnit, room.x, room.y});
    const std::array stops{rect.min, rect.min + low * scale, rect.max - high * scale, rect.max};
    const std::array uvs{Vec2(0), low / _sprite.Size(), 1.0f - high / _sprite.Size(), Vec2(1)};

    // The middle row and column repeat a row or column of pixels along the way they are stretched, and need no finer
    // copy of the sprite than the corners do; along a side without borders the picture is stretched whole, and asks
    // for the detail that its stretch does.
    const Vec2 hasBorders(low.x + high.x > 0, low.y + high.y > 0);
    // Picks for each axis: the borders' scale where there are borders, the full stretch where
    // there are none. The more demanding axis then sets the detail.
    const Vec2 unitsPerPixel = glm::mix(rect.Size() / _sprite.Size(), Vec2(scale), hasBorders);
    const float stretchedDetail = painter.PixelsPerUnit() * std::max(unitsPerPixel.x, unitsPerPixel.y);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rect patch{{stops[x].x, stops[y].y}, {stops[x + 1].x, stops[y + 1].y}};
            const Rect uv{{uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y}};
            const bool isCorner = x != 1 && y != 1;
            DrawPatch(painter, patch, uv, visible, isCorner ? std::nullopt : std::optional(stretchedDetail));
        }
    }
}

void Image::DrawTiled(Painter& painter, const Rect& rect, const Rect& visible) const {
    constexpr float MostTilesToASide = 256;
    // Tiles grow when more than 256 would be needed to a side, which bounds the number of quads:
    // 10-unit tiles across 10000 units become about 39 units wide.
    const Vec2 tile = glm::max(_sprite.Size() / _pixelsPerUnit, rect.Size() / MostTilesToASide);
    for (float y = 0; y * tile.y < rect.Height(); ++y) {
        for (float x = 0; x * tile.x < rect.Width(); ++x) {
            // The last tile of a row or column may reach past the rectangle; it is laid out whole
            // and DrawPatch cuts it at `visible`, so the pattern is not squeezed.
            DrawPatch(painter, {rect.min + tile * Vec2(x, y), rect.min + tile * Vec2(x + 1, y + 1)}, WholeSprite,
                      visible);
        }
    }
}

void Image::DrawRadial(Painter& painter, const Rect& rect) const {
    const auto onRim = [&](float turns) {
        const Vec2 direction(std::sin(turns * 2 * Pi), std::cos(turns * 2 * Pi));
        // Turns run clockwise from the top. Dividing by the longer component pushes the direction
        // out to the edge of the square: an eighth of a turn lands on the corner (1, 1), a quarter
        // on (1, 0.5).
        const Vec2 uv = 0.5f + direction * (0.5f / std::max(std::abs(direction.x), std::abs(direction.y)));
        return Vertex{rect.At(uv), uv, {}};
    };

    // In eighths, so that each piece ends at a corner or the middle of a side.
    std::vector<Vertex> triangles;
    // A fill of 0.3 makes three triangles, ending at 0.125, 0.25 and 0.3. A piece that ran across
    // a corner would cut it off.
    for (float from = 0; from < _fill; from += 0.125f) {
        const Vertex center{rect.Center(), Vec2(0.5f), {}};
        triangles.insert(triangles.end(), {center, onRim(from), onRim(std::min(from + 0.125f, _fill))});
    }
    painter.Triangles(_sprite, triangles);
}

std::optional<Rect> Image::Reach() const {
    const Rect rect = GetNode().LocalRect();
    const Rect sprite = SpriteRect();
    // Both are needed: a covering sprite can be larger than the node, and a contained one smaller
    // than the area that Contains accepts.
    return Rect{glm::min(rect.min, sprite.min), glm::max(rect.max, sprite.max)};
}

bool Image::Contains(Vec2 point) const {
    if (!Graphic::Contains(point)) return false;
    // Without a threshold or a sprite the node's whole rectangle is hit, margins included.
    if (_hitAlpha <= 0 || !_sprite) return true;
    const Rect rect = SpriteRect();
    const Vec2 at = (point - rect.min) / rect.Size();
    // Flipped as in DrawPatch, so that a mirrored picture is tested at the pixel that is seen.
    return _sprite.AlphaAt({_flipX ? 1 - at.x : at.x, _flipY ? 1 - at.y : at.y}) >= _hitAlpha;
}

}  // namespace Kavro
