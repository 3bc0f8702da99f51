// The board's outline: every empty place beside a cell gets the picture that fits its eight neighbours.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Kavro::Match3 {

class Grid;

struct CellBorderImgInfo {
    std::string_view img;
    int rotation = 0;  // Degrees, clockwise.
    bool mirror = false;

    bool operator==(const CellBorderImgInfo&) const = default;
};

namespace CellBorderManager {

// Which neighbours are cells, clockwise from the top left.
using Neighbours = std::array<bool, 8>;

// None only for a place without any neighbour.
std::optional<CellBorderImgInfo> FindMatching(const Neighbours& neighbours);

void CreateBorders(const Grid& grid);

}  // namespace CellBorderManager

}  // namespace Kavro::Match3
