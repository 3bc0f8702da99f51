/*
 * Parses hexadecimal colours and builds, applies and inverts plane transforms.
 */
#include "platform/base/Math.h"

#include <charconv>

namespace Kavro {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(text.begin() + 1, text.end(), bits, 16);
    // Parsing must reach the end of the text, so "#12g" is refused although its first digits are
    // valid.
    if (error != std::errc() || end != text.end()) return std::nullopt;

    switch (text.size() - 1) {
        // One digit per channel, with 15 as full: "#f80" gives 1, 8/15 and 0.
        case 3: return Color{(bits >> 8) / 15.0f, (bits >> 4 & 15) / 15.0f, (bits & 15) / 15.0f};
        case 6: return Rgb(bits);
        case 8: return Rgb(bits >> 8, (bits & 255) / 255.0f);
        default: return std::nullopt;
    }
}

Affine Affine::From(Vec2 position, float degrees, Vec2 scale) {
    if (degrees == 0) return {{scale.x, 0}, {0, scale.y}, position};
    const float cos = std::cos(degrees * DegToRad), sin = std::sin(degrees * DegToRad);
    return {Vec2(cos, sin) * scale.x, Vec2(-sin, cos) * scale.y, position};
}

Rect Affine::operator()(const Rect& rect) const {
    const Vec2 first = (*this)(rect.min);
    // Rotation can make any corner the outermost, so all four are mapped.
    return Rect{first, first}
        .Including((*this)(rect.max))
        .Including((*this)(Vec2(rect.min.x, rect.max.y)))
        .Including((*this)(Vec2(rect.max.x, rect.min.y)));
}

Affine Affine::Inverse() const {
    const float determinant = Determinant();
    if (std::abs(determinant) < 1e-20f) return {Vec2(0), Vec2(0), Vec2(0)};
    Affine inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant};
    // The origin comes last because it needs the inverted axes: undoing p = D(q) + o gives q =
    // D⁻¹(p) - D⁻¹(o).
    inverse.origin = -inverse.Direction(origin);
    return inverse;
}

}  // namespace Kavro
