// One value for each place of the board: what managers keep their tiles, wax, spawners and marks in.
#pragma once

#include <memory>
#include <span>

#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

[[noreturn]] void ThrowOutsideBoard(IPoint pos);

template <class T>
class CellMap {
public:
    CellMap(int width, int height) : _width(width), _height(height), _values(std::make_unique<T[]>(Size())) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(IPoint pos) const { return pos.X >= 0 && pos.X < _width && pos.Y >= 0 && pos.Y < _height; }

    // Throws outside the board.
    T& operator[](IPoint pos) { return _values[CheckedIndex(pos)]; }
    const T& operator[](IPoint pos) const { return _values[CheckedIndex(pos)]; }

    // Off-board points are a normal question: they hold null, false or 0.
    T GetSafe(IPoint pos) const { return Contains(pos) ? _values[Index(pos)] : T{}; }

    // In board order: column by column, each from the top.
    std::span<T> Values() { return {_values.get(), Size()}; }
    std::span<const T> Values() const { return {_values.get(), Size()}; }

private:
    size_t Size() const { return static_cast<size_t>(_width * _height); }
    size_t Index(IPoint pos) const { return static_cast<size_t>(pos.X * _height + pos.Y); }

    size_t CheckedIndex(IPoint pos) const {
        if (!Contains(pos)) ThrowOutsideBoard(pos);
        return Index(pos);
    }

    int _width;
    int _height;
    std::unique_ptr<T[]> _values;
};

}  // namespace Kavro::Match3
