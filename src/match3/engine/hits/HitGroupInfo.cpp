/*
 * Tallies the colours, propellers and tickets destroyed under one hit id, and runs a callback once
 * reports have stopped coming for the length of the cooldown.
 */
#include "match3/engine/hits/HitGroupInfo.h"

#include <algorithm>

#include "core/scheduling/MonoGameHelper.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Cell.h"

namespace Kavro::Match3 {

bool HitGroupInfo::Contains(const Cell* cell) const {
    return std::ranges::count(_cells, cell) > 0;
}

void HitGroupInfo::CellHitted(const Cell* cell, bool isDestroyed) {
    // Removes a single entry, so a cell announced twice stays pending until its second report.
    if (const auto pending = std::ranges::find(_cells, cell); pending != _cells.end()) _cells.erase(pending);

    if (const Chip* chip = cell->Chip; isDestroyed && chip && chip->TopModel()) {
        _destroyedChipsColors.push_back(chip->TopModel()->GetChipModelColorType());
        if (chip->Properties.HasPropeller) ++_destroyedPropellersCount;
        if (chip->Properties.HasTicket) ++_ticketsDestroyed;
    }

    // Each report restarts the wait: reports at 0 and 0.06 run the callback at 0.16, not at 0.1.
    _cooldownTimer.Renew();
    MonoGameHelper::AddTimer(&_cooldownTimer, COOLDOWN, [this] {
        _cooldownTimer.Renew();
        // Taken out of the field before it runs, so the callback cannot be run again from there.
        std::exchange(CooldownCallback, {})();
    });
}

int HitGroupInfo::GetDestroyedColorChipsCount(ChipColor color) const {
    return static_cast<int>(std::ranges::count(_destroyedChipsColors, color));
}

void HitGroupInfo::Dispose() {
    _cooldownTimer.Renew();
    CooldownCallback = {};
}

}  // namespace Kavro::Match3
