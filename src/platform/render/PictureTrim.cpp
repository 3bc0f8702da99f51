// Leaving out what a picture would draw only clear pixels over, and what lies off the screen.
#include <limits>

#include "platform/render/Renderer.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// What a software driver spends on a piece of a picture, in the pixels it could have filled meanwhile.
constexpr float PiecePixels = 2000;
// Under this many pixels, finding the cheapest cut of a picture into rows costs more than it can save.
constexpr float TriedCutPixels = 16 * PiecePixels;
// Nearer to the eye than this, the camera no longer projects a point on the ground as it lies.
constexpr float NearestGroundDepth = 0.1f;

}  // namespace

// Most of the ground lies off the screen, and each of its quads is drawn in many pieces. Seen in perspective, a quad on
// the ground stays within its corners so long as all of it lies ahead of the eye: one whose corners all lie beyond the
// screen, or its clip, puts nothing on it.
bool Renderer::IsOffScreen(const Rect& rect) const {
    const DrawState& state = _item->state;
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {rect.min, rect.max, Vec2(rect.min.x, rect.max.y), Vec2(rect.max.x, rect.min.y)}) {
        const Vec2 at = state.transform(corner);
        if (_lens.perspective &&
            glm::dot(Vec3(at.x, state.groundHeight, at.y) - _lens.eye, _lens.forward) <= NearestGroundDepth)
            return false;
        bounds = bounds.Including(state.Project(corner, _lens));
    }
    return !bounds.Overlaps(_item->clip ? _item->clip->bounds : Rect{Vec2(0), Screen::Size()});
}

// Without a graphics card the pixels that a picture covers cost most, and many pictures have clear margins. Off the
// ground a picture drawn as a parallelogram that it stands upright in, as a quad, a stamp or a leaning prop is, maps
// onto the screen without perspective, so it can be cut down to the part of its picture that is not clear without
// bending it. On the ground, a piece that would draw only clear pixels is left out.
void Renderer::TrimToContent() {
    if (_groundPiece) {
        const Rect& uv = *_groundPiece;
        const Rect part{glm::min(uv.min, uv.max), glm::max(uv.min, uv.max)};
        if (_region.coverage && !_region.coverage->Reaches(part)) _projected.clear();
        return;
    }
    // Two triangles a, b, c and c, d, a, alike in colour, that make a parallelogram on the screen and in the picture.
    if (_projected.size() != 6) return;
    const Vertex a = _projected[0], b = _projected[1], c = _projected[2], d = _projected[4];
    const auto same = [](const Vertex& x, const Vertex& y) {
        return x.position == y.position && x.uv == y.uv && x.color == y.color;
    };
    if (!same(_projected[3], c) || !same(_projected[5], a) || b.color != a.color || c.color != a.color ||
        d.color != a.color)
        return;
    const Vec2 across = b.position - a.position, up = d.position - a.position;
    const Vec2 uvAcross = b.uv - a.uv, uvUp = d.uv - a.uv;
    const float extent = std::max({std::abs(across.x), std::abs(across.y), std::abs(up.x), std::abs(up.y), 1.0f});
    if (glm::any(glm::greaterThan(glm::abs(a.position + across + up - c.position), Vec2(extent * 1e-4f))) ||
        glm::any(glm::greaterThan(glm::abs(a.uv + uvAcross + uvUp - c.uv), Vec2(1e-5f))))
        return;
    // The picture's width runs from a to b, and its height from a to d.
    if (uvAcross.x == 0 || uvAcross.y != 0 || uvUp.x != 0 || uvUp.y == 0) return;
    const Vec2 reach(uvAcross.x, uvUp.y);

    // Fractions of the picture's width and height within the quad, which run backwards in a flipped quad. Beyond the
    // picture its outermost pixels are repeated, so content that reaches an edge goes on beyond it.
    Vec2 low(0), high(1);
    for (int axis = 0; axis < 2; ++axis) {
        constexpr float Beyond = std::numeric_limits<float>::infinity();
        const float lowest = _region.content.min[axis] > 0 ? _region.content.min[axis] : -Beyond;
        const float highest = _region.content.max[axis] < 1 ? _region.content.max[axis] : Beyond;
        float from = (lowest - a.uv[axis]) / reach[axis];
        float to = (highest - a.uv[axis]) / reach[axis];
        if (from > to) std::swap(from, to);
        low[axis] = std::max(from, 0.0f);
        high[axis] = std::min(to, 1.0f);
    }
    if (!(low.x < high.x && low.y < high.y)) {
        _projected.clear();
        return;
    }
    const Piece content{low, high};
    const std::vector<Piece> pieces = CutIntoRows(content, a.uv, reach, std::abs(across.x * up.y - across.y * up.x));
    if (pieces.empty()) {
        _projected.clear();
        return;
    }
    if (pieces.size() == 1 && pieces[0].low == Vec2(0) && pieces[0].high == Vec2(1)) return;

    const auto corner = [&](float x, float y) {
        return Vertex{a.position + x * across + y * up, a.uv + x * uvAcross + y * uvUp, a.color};
    };
    _projected.clear();
    for (const Piece& piece : pieces) {
        const Vertex p = corner(piece.low.x, piece.low.y), q = corner(piece.high.x, piece.low.y),
                     r = corner(piece.high.x, piece.high.y), t = corner(piece.low.x, piece.high.y);
        _projected.insert(_projected.end(), {p, q, r, r, t, p});
    }
}

// A round picture, such as a puff of fog, leaves clear corners beyond its content's rectangle. Each row of its coverage
// can be drawn only as wide as it shows; but each piece costs the driver as much as some thousand pixels, so the rows
// are joined into runs, each as wide as its widest row, that cost the fewest pixels in all: from each row, the cheapest
// way to the bottom, from the bottom up.
std::vector<Renderer::Piece> Renderer::CutIntoRows(const Piece& content, Vec2 uvOrigin, Vec2 reach,
                                                   float quadPixels) const {
    const Vec2 extent = content.high - content.low;
    const bool isWithinPicture = [&] {
        for (int axis = 0; axis < 2; ++axis) {
            const float first = uvOrigin[axis], last = uvOrigin[axis] + reach[axis];
            if (std::min(first, last) < 0 || std::max(first, last) > 1) return false;
        }
        return true;
    }();
    if (!_region.coverage || _region.coverage->FillsEveryRow() || !isWithinPicture ||
        extent.x * extent.y * quadPixels < TriedCutPixels)
        return {content};

    // The part of each row that shows, in fractions of the quad.
    constexpr float Side = Coverage::Side;
    const auto fractions = [&](Vec2 pictureLow, Vec2 pictureHigh) {
        Piece piece;
        for (int axis = 0; axis < 2; ++axis) {
            float from = (pictureLow[axis] - uvOrigin[axis]) / reach[axis];
            float to = (pictureHigh[axis] - uvOrigin[axis]) / reach[axis];
            if (from > to) std::swap(from, to);
            piece.low[axis] = std::max(from, content.low[axis]);
            piece.high[axis] = std::min(to, content.high[axis]);
        }
        return piece;
    };
    std::array<std::optional<Piece>, Coverage::Side> rows;
    for (int row = 0; row < Coverage::Side; ++row) {
        const Coverage::Span span = _region.coverage->Rows()[row];
        if (span.first > span.last) continue;
        const Piece piece = fractions({span.first, 1 - (row + 1) / Side}, {span.last, 1 - row / Side});
        if (piece.low.x < piece.high.x && piece.low.y < piece.high.y) rows[row] = piece;
    }

    struct Way {
        float pixels = 0;
        int runEnd = 0;  // the row after the run that starts here, or none when this row shows nothing
        Piece run;
    };
    std::array<Way, Coverage::Side + 1> ways{};
    for (int row = Coverage::Side - 1; row >= 0; --row) {
        ways[row] = {ways[row + 1].pixels, 0, {}};
        if (!rows[row]) continue;
        ways[row].pixels = std::numeric_limits<float>::infinity();
        Piece run = *rows[row];
        for (int end = row + 1; end <= Coverage::Side; ++end) {
            const std::optional<Piece>& last = rows[end - 1];
            if (!last) continue;
            run = {glm::min(run.low, last->low), glm::max(run.high, last->high)};
            const Vec2 size = run.high - run.low;
            const float pixels = size.x * size.y * quadPixels + PiecePixels + ways[end].pixels;
            if (pixels < ways[row].pixels) ways[row] = {pixels, end, run};
        }
    }
    std::vector<Piece> pieces;
    for (int row = 0; row < Coverage::Side;) {
        if (ways[row].runEnd == 0) {
            ++row;
            continue;
        }
        pieces.push_back(ways[row].run);
        row = ways[row].runEnd;
    }
    return pieces;
}

}  // namespace Kavro
