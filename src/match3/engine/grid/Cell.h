// One cell of the board: the chip that stands in it and the locks that running steps hold on it.
#pragma once

#include <array>

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/grid/VisualHolder.h"

namespace Kavro::Match3 {

enum class CellState {
    LOCK_FROM_FALL_IN_ME,
    LOCK_FROM_FALL_FROM_ME,
    VALID_FOR_JAM_SPREAD,  // Something in the cell is being destroyed, so a hit that carries jam leaves it here.
    PROTECT_FROM_HIT_TUNER_TILE,
};

struct CellProperties {
    bool HasSlowFallFromMeNow = false;
    int FallGroupId = 0;  // 0 for none.
};

class Cell : public VisualHolder {
public:
    explicit Cell(IPoint pos) : Pos(pos) {}

    // States are counted, so that overlapping steps each release only their own hold.
    void AddState(CellState state) { ++_states[static_cast<size_t>(state)]; }
    bool RemoveState(CellState state);
    bool ContainsState(CellState state) const { return _states[static_cast<size_t>(state)] > 0; }
    bool HasNoStates() const { return _states == decltype(_states){}; }

    bool CanFallFromMeNow() const;
    bool CanFallInMeNow() const { return !Chip && !ContainsState(CellState::LOCK_FROM_FALL_IN_ME); }
    bool CanHitTunerTileNow() const { return !ContainsState(CellState::PROTECT_FROM_HIT_TUNER_TILE); }

    const IPoint Pos;
    class Chip* Chip = nullptr;
    CellProperties Properties;

private:
    std::array<int, 4> _states{};
};

}  // namespace Kavro::Match3
