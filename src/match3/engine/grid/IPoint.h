// Places on the board. X is the column; Y is the row, counted downwards from row 0 at the top.
#pragma once

#include <array>
#include <cmath>
#include <string>

namespace Kavro::Match3 {

enum class Direction { DOWN, LEFT, TOP, RIGHT, TOPLEFT, TOPRIGHT, DOWNLEFT, DOWNRIGHT };

struct IPoint {
    int X = 0;
    int Y = 0;

    static const IPoint NaN;  // No point at all.
    static const IPoint Down;
    static const IPoint UP;
    static const IPoint LEFT;
    static const IPoint RIGHT;

    constexpr bool operator==(const IPoint&) const = default;
    constexpr IPoint operator+(IPoint other) const { return {X + other.X, Y + other.Y}; }
    constexpr IPoint operator-(IPoint other) const { return {X - other.X, Y - other.Y}; }

    constexpr bool IsNAN() const { return X == -1 && Y == -1; }
    std::string ToString() const { return " [" + std::to_string(X) + ":" + std::to_string(Y) + "] "; }

    static float Distance(IPoint a, IPoint b) {
        const double dx = a.X - b.X;
        const double dy = a.Y - b.Y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
};

inline constexpr IPoint IPoint::NaN{-1, -1};
inline constexpr IPoint IPoint::Down{0, 1};
inline constexpr IPoint IPoint::UP{0, -1};
inline constexpr IPoint IPoint::LEFT{-1, 0};
inline constexpr IPoint IPoint::RIGHT{1, 0};

// The step that leads to the neighbour in a direction.
constexpr IPoint OffsetOf(Direction direction) {
    constexpr std::array<IPoint, 8> offsets{{{0, 1}, {-1, 0}, {0, -1}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    return offsets[static_cast<size_t>(direction)];
}

// All four edges are inclusive.
struct IRect {
    int MinX = 0;
    int MaxX = 0;
    int MinY = 0;
    int MaxY = 0;

    constexpr int Width() const { return MaxX - MinX + 1; }
    constexpr int Height() const { return MaxY - MinY + 1; }
};

// A swap of two cells. In a move found by the search, the chip at Pos1 is the one that completes the line.
struct Move {
    IPoint Pos1;
    IPoint Pos2;

    constexpr bool operator==(const Move& other) const {
        return (Pos1 == other.Pos1 && Pos2 == other.Pos2) || (Pos1 == other.Pos2 && Pos2 == other.Pos1);
    }
    constexpr bool IsVertical() const { return Pos1.Y != Pos2.Y; }
};

}  // namespace Kavro::Match3
