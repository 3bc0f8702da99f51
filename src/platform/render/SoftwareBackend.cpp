/*
 * Rasterises textured triangles on the processor, blending each pixel over what the bitmap already
 * holds. A frame therefore starts with BeginFrame or BeginLayer, which fill the bitmap with the
 * background, and DrawTriangles then adds to it in call order. Between BeginTarget and EndTarget
 * the same triangles land in a texture's bitmap instead. Colours are premultiplied by alpha
 * throughout.
 */
#include "platform/render/SoftwareBackend.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Kavro {
namespace {

class BitmapTexture : public Texture {
public:
    BitmapTexture(int width, int height) : bitmap(width, height) {}

    // Rows are copied without clipping, so the block has to lie wholly inside the texture.
    void Write(int x, int y, const Bitmap& pixels) override {
        for (int row = 0; row < pixels.height; ++row) {
            std::copy_n(&pixels.At(0, row), pixels.width, &bitmap.At(x, y + row));
        }
    }

    Bitmap bitmap;
};

// The four channels of a pixel, or four of a vertex's values, worked on at once.
using Quad = float __attribute__((vector_size(16)));
using Whole = int32_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Quad Unpack(const Bitmap::Pixel& p) {
    return __builtin_convertvector((Whole{p.r, p.g, p.b, p.a}), Quad);
}

[[gnu::always_inline]] inline int Limit(int value, int last) {
    return value < 0 ? 0 : value > last ? last : value;
}

// The four pixels that filtering reads around a point of a picture, and how far the point lies between them.
struct Footprint {
    const Bitmap::Pixel *upperLeft, *upperRight, *lowerLeft, *lowerRight;
    float fx, fy;
};

[[gnu::always_inline]] inline Footprint FootprintAt(const Bitmap::Pixel* pixels, int width, int height, float x,
                                                    float y) {
    // A cast truncates towards zero; adding one first makes it round down for points as low as -1.
    // At x = -0.5, left is -1 and fx 0.5, where a plain cast would give 0 and -0.5.
    const int left = static_cast<int>(x + 1) - 1, top = static_cast<int>(y + 1) - 1;
    const int x0 = Limit(left, width - 1), x1 = Limit(left + 1, width - 1);
    const Bitmap::Pixel* upper = pixels + Limit(top, height - 1) * width;
    const Bitmap::Pixel* lower = pixels + Limit(top + 1, height - 1) * width;
    return {upper + x0, upper + x1, lower + x0, lower + x1, x - left, y - top};
}

// Whether all four are zero in every channel, so that what they blend onto stays exactly as it was.
[[gnu::always_inline]] inline bool IsNothing(const Footprint& f) {
    const auto bits = [](const Bitmap::Pixel* p) { return std::bit_cast<uint32_t>(*p); };
    return (bits(f.upperLeft) | bits(f.upperRight) | bits(f.lowerLeft) | bits(f.lowerRight)) == 0;
}

[[gnu::always_inline]] inline Quad Sample(const Footprint& f) {
    return (Unpack(*f.upperLeft) * (1 - f.fx) + Unpack(*f.upperRight) * f.fx) * (1 - f.fy) +
           (Unpack(*f.lowerLeft) * (1 - f.fx) + Unpack(*f.lowerRight) * f.fx) * f.fy;
}

// Where the edge crosses a row. Both triangles on an edge get the same answer, so no pixel is drawn twice.
float Crossing(const ScreenVertex& top, const ScreenVertex& bottom, float y) {
    return top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
}

// The first pixel whose centre is at or past the edge, limited to 0..count: 2.5 gives 2, 2.6 gives
// 3. It serves as both start and exclusive end, so a centre exactly on a shared edge goes to one
// triangle only.
int FirstPixel(float edge, int count) {
    return static_cast<int>(std::ceil(std::clamp(edge - 0.5f, 0.0f, float(count))));
}

void FillTriangle(Bitmap& frame, const Bitmap& texture, ScreenVertex a, ScreenVertex b, ScreenVertex c) {
    // From here a is the topmost and c the lowest. Swapping may flip the sign of the area, which
    // cancels out in the planes.
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Written as a negation so that NaN is dropped too; the area is a divisor below.
    if (!(std::abs(area) > 1e-6f) || !std::isfinite(area)) return;

    struct Plane {
        Quad atA, perX, perY;
    };
    // Solves for the change per pixel from the three corners. With a (0,0), b (4,0), c (0,4) and
    // values 0, 8, 0, the area is 16, perX 2 and perY 0.
    const auto planeOf = [&](auto valueOf) {
        const Quad atA = valueOf(a), toB = valueOf(b) - atA, toC = valueOf(c) - atA;
        return Plane{atA, (toB * (c.y - a.y) - toC * (b.y - a.y)) / area,
                     (toC * (b.x - a.x) - toB * (c.x - a.x)) / area};
    };
    const int width = texture.width, height = texture.height;
    // Less a half, so that whole numbers fall on the centres of texture pixels.
    const Plane texel = planeOf([&](const ScreenVertex& v) { return Quad{v.u * width - 0.5f, v.v * height - 0.5f}; });
    const Plane tint = planeOf([](const ScreenVertex& v) { return Unpack(v.color) / 255; });
    const Bitmap::Pixel* texels = texture.pixels.data();

    for (int row = FirstPixel(a.y, frame.height), end = FirstPixel(c.y, frame.height); row < end; ++row) {
        const float y = row + 0.5f;
        // The row's centre lies between the ends of the chosen edge, so a level edge, which would
        // divide by zero, is never asked for.
        const float longSide = Crossing(a, c, y), shortSide = y < b.y ? Crossing(a, b, y) : Crossing(b, c, y);
        const int first = FirstPixel(std::min(longSide, shortSide), frame.width);
        const int last = FirstPixel(std::max(longSide, shortSide), frame.width);

        const float dx = first + 0.5f - a.x, dy = y - a.y;
        Quad at = texel.atA + texel.perX * dx + texel.perY * dy;
        Quad color = tint.atA + tint.perX * dx + tint.perY * dy;
        // Added to the row's start because first may equal the frame's width in an empty row.
        Bitmap::Pixel* pixel = &frame.At(0, row) + first;
        for (int x = first; x < last; ++x, ++pixel, at += texel.perX, color += tint.perX) {
            // Much of a picture is often clear, and adds nothing.
            const Footprint footprint = FootprintAt(texels, width, height, at[0], at[1]);
            // The loop header still steps the planes for a skipped pixel.
            if (IsNothing(footprint)) continue;
            const Quad source = Sample(footprint) * color;
            // The half rounds to nearest, as the conversion truncates.
            const Quad sum = source + Unpack(*pixel) * (1 - source[3] / 255) + 0.5f;
            // Capped because a byte would wrap: 256 would become 0.
            const Whole bytes = __builtin_convertvector(sum > 255 ? 255 : sum, Whole);
            *pixel = {uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2]), uint8_t(bytes[3])};
        }
    }
}

}  // namespace

std::unique_ptr<Texture> SoftwareBackend::CreateTexture(int width, int height) {
    return std::make_unique<BitmapTexture>(width, height);
}

void SoftwareBackend::BeginFrame(int width, int height, Color background) {
    if (width != _frame.width || height != _frame.height) _frame = Bitmap(width, height);
    std::ranges::fill(_frame.pixels, Premultiply(background));
}

bool SoftwareBackend::BeginLayer(int width, int height, Color background) {
    // Named with its class so that an override of BeginFrame is not called.
    SoftwareBackend::BeginFrame(width, height, background);
    return true;
}

void SoftwareBackend::BeginTarget(Texture& target) {
    // Only textures made by this back end can be cast so; the target has to outlive the drawing up
    // to EndTarget.
    _target = &static_cast<BitmapTexture&>(target).bitmap;
    std::ranges::fill(_target->pixels, Bitmap::Pixel{});
}

void SoftwareBackend::DrawTriangles(Texture& texture, std::span<const ScreenVertex> vertices) {
    const Bitmap& bitmap = static_cast<BitmapTexture&>(texture).bitmap;
    Bitmap& into = _target ? *_target : _frame;
    // Leftover vertices are ignored: five draw one triangle.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        FillTriangle(into, bitmap, vertices[i], vertices[i + 1], vertices[i + 2]);
    }
}

}  // namespace Kavro
