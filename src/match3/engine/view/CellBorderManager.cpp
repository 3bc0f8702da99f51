/*
 * Outlines the board by trying a table of neighbour patterns on each empty place in and around the
 * grid. FindMatching turns and mirrors the patterns until one fits, and CreateBorders hands the
 * picture with its turn and flip to VisualFactory. Neighbours are matched by index, so the order
 * in Around, the table and the two transforms must change together.
 */
#include "match3/engine/view/CellBorderManager.h"

#include <algorithm>

#include "match3/engine/grid/Grid.h"
#include "match3/engine/view/VisualFactory.h"

namespace Kavro::Match3 {

namespace {

// For each neighbour: 1 when it must be a cell, -1 when it must not, 0 for either.
using Pattern = std::array<int, 8>;

struct CellBorderInfo {
    std::string_view ImgId;
    bool IsMirroring;
    Pattern Wanted;
};

constexpr CellBorderInfo Infos[] = {
    {"01", false, {-1, -1, -1, -1, -1, -1, 1, -1}}, {"02", false, {-1, -1, 0, 1, 0, -1, -1, -1}},
    {"03", true, {0, 1, 0, 1, 0, -1, -1, -1}},      {"04", true, {-1, -1, 0, 1, 0, -1, 1, -1}},
    {"05", false, {0, 1, 0, 1, 0, -1, 0, 1}},       {"06", false, {0, -1, 0, 1, 0, -1, 0, 1}},
    {"07", true, {0, 1, 0, 1, 0, -1, 1, -1}},       {"08", false, {-1, -1, 1, -1, -1, -1, 1, -1}},
    {"09", false, {1, -1, 1, -1, 1, -1, 1, -1}},    {"10", false, {0, 1, 0, 1, 0, 1, 0, 1}},
    {"11", false, {1, -1, -1, -1, -1, -1, 1, -1}},  {"12", false, {0, 1, 0, -1, 1, -1, 1, -1}},
    {"13", false, {-1, -1, 1, -1, 1, -1, 1, -1}},
};

constexpr std::array<IPoint, 8> Around{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

bool IsMatched(const CellBorderManager::Neighbours& neighbours, const Pattern& pattern) {
    return std::ranges::equal(neighbours, pattern,
                              [](bool isCell, int wanted) { return wanted == 0 || isCell == (wanted > 0); });
}

// Moving the entries on by two places is a quarter turn clockwise: the bottom left at index 6
// comes to the top left at index 0.
Pattern Rotated(const Pattern& p) {
    return {p[6], p[7], p[0], p[1], p[2], p[3], p[4], p[5]};
}
Pattern Mirrored(const Pattern& p) {
    return {p[2], p[1], p[0], p[7], p[6], p[5], p[4], p[3]};
}

}  // namespace

std::optional<CellBorderImgInfo> CellBorderManager::FindMatching(const Neighbours& neighbours) {
    for (const CellBorderInfo& info : Infos) {
        Pattern pattern = info.Wanted;
        for (int degrees = 0; degrees < 360; degrees += 90, pattern = Rotated(pattern)) {
            // Within a picture the smallest turn wins. A lone cell at the top left fits picture 01
            // after one turn, so it gets 90 degrees.
            if (IsMatched(neighbours, pattern)) return CellBorderImgInfo{info.ImgId, degrees, false};
            // Flipping a turned pattern equals turning the flipped one the other way, hence the
            // minus: the result reads as flip first, then turn by -degrees.
            if (info.IsMirroring && IsMatched(neighbours, Mirrored(pattern)))
                return CellBorderImgInfo{info.ImgId, -degrees, true};
        }
    }
    return std::nullopt;
}

void CellBorderManager::CreateBorders(const Grid& grid) {
    // Starts at -1 and includes the size, to cover the ring outside the grid. The neighbour test
    // reaches one place further, to -2, so CellExists must accept such points.
    for (int x = -1; x <= grid.Width; ++x) {
        for (int y = -1; y <= grid.Height; ++y) {
            const IPoint pos{x, y};
            if (grid.CellExists(pos)) continue;

            Neighbours neighbours;
            std::ranges::transform(Around, neighbours.begin(),
                                   [&](IPoint step) { return grid.CellExists(pos + step); });
            if (const auto info = FindMatching(neighbours)) VisualFactory::CreateVisualCellBorder(pos, *info);
        }
    }
}

}  // namespace Kavro::Match3
