/*
 * Measures every piece first, since the finest one sets the canvas's size, then draws them in
 * order on a software canvas of its own and returns its frame.
 */
#include "platform/render/Flatten.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/SpriteData.h"
#include "platform/render/SoftwareBackend.h"

namespace Kavro {

Bitmap Flatten(Vec2 size, std::span<const FlatPiece> pieces) {
    std::vector<Bitmap> pictures;
    float density = 0;
    for (const FlatPiece& piece : pieces) {
        // A piece without a sprite still adds an empty bitmap, so that pictures[i] belongs to
        // pieces[i].
        pictures.push_back(piece.sprite ? piece.sprite.Data()->Pixels() : Bitmap());
        const float width = piece.sprite.Size().x;
        // Bitmap pixels to a reference pixel, by width alone: 200 pixels over a width of 100 give
        // 2.
        if (width > 0 && pictures.back().width > 0) density = std::max(density, pictures.back().width / width);
    }
    if (density == 0) return {};

    const int width = std::max(1, static_cast<int>(std::lround(size.x * density)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y * density)));
    // Taken from the rounded size, so that a piece reaching the edge of size also reaches the
    // canvas's edge.
    const Vec2 scale = Vec2(width, height) / size;
    SoftwareBackend canvas;
    canvas.BeginFrame(width, height, Color::Clear());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Bitmap& picture = pictures[i];
        if (picture.pixels.empty()) continue;
        const auto texture = canvas.CreateTexture(picture.width, picture.height);
        texture->Write(0, 0, picture);

        // The canvas counts its rows from the top.
        const Vec2 low = pieces[i].rect.min * scale, high = pieces[i].rect.max * scale;
        // With a height of 60, a piece from 10 to 30 covers rows 30 to 50.
        const float top = height - high.y, bottom = height - low.y;
        const Bitmap::Pixel white{255, 255, 255, 255};
        const ScreenVertex a{low.x, top, 0, 0, white}, b{high.x, top, 1, 0, white};
        const ScreenVertex c{high.x, bottom, 1, 1, white}, d{low.x, bottom, 0, 1, white};
        canvas.DrawTriangles(*texture, std::array{a, b, c, c, d, a});
    }
    return canvas.Frame();
}

}  // namespace Kavro
