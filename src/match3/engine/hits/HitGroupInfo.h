// What one hit id has destroyed, gathered for a competition that shows its score once the hits have died down.
#pragma once

#include <vector>

#include "gamedata/GameEnums.h"
#include "match3/engine/grid/IPoint.h"
#include "platform/base/Callback.h"

namespace Kavro::Match3 {

class Cell;

class HitGroupInfo {
public:
    static constexpr float COOLDOWN = 0.1f;

    HitGroupInfo(int hitReasonId, IPoint pos) : HitReasonId(hitReasonId), Pos(pos) {}
    HitGroupInfo(const HitGroupInfo&) = delete;
    HitGroupInfo& operator=(const HitGroupInfo&) = delete;

    // The cells whose hit has been announced and not yet reported done.
    void AddCell(const Cell* cell) { _cells.push_back(cell); }
    bool Contains(const Cell* cell) const;
    int Count() const { return static_cast<int>(_cells.size()); }

    // Starts the cooldown afresh.
    void CellHitted(const Cell* cell, bool isDestroyed);

    int GetDestroyedColorChipsCount(ChipColor color) const;
    int GetDestroyedPropellersCount() const { return _destroyedPropellersCount; }
    int TicketsDestroyed() const { return _ticketsDestroyed; }

    void Dispose();

    const int HitReasonId;
    const IPoint Pos;
    Callback<> CooldownCallback;  // Runs at most once, COOLDOWN after the last report.

private:
    std::vector<const Cell*> _cells;
    std::vector<ChipColor> _destroyedChipsColors;
    int _ticketsDestroyed = 0;
    int _destroyedPropellersCount = 0;
    Owner _cooldownTimer;
};

}  // namespace Kavro::Match3
