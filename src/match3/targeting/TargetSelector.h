// One rule by which a flying petard chooses its target. A goal's chooser asks its rules in turn.
#pragma once

#include <functional>
#include <vector>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {

class TargetSelector {
public:
    using Filter = std::function<bool(const Chip&)>;
    using Sorter = std::function<void(std::vector<Chip*>&)>;

    explicit TargetSelector(Filter filter, Sorter sorter = {})
        : _filter(std::move(filter)), _sorter(std::move(sorter)) {}

    // The first candidate, in the sorter's order or else the board's, for a petard at `pos`; null if there is none.
    Chip* GetTarget(IPoint pos) const {
        std::vector<Chip*> candidates =
            Core().Grid->GetChipsByFunc([&](const Chip& chip) { return DoFilter(chip, pos); });
        if (candidates.empty()) return nullptr;

        if (_sorter) _sorter(candidates);
        return candidates.front();
    }

    bool DoFilter(const Chip& chip, IPoint excludePos) const {
        return chip.Pos != excludePos && _filter(chip) && chip.IsValidForPetardSelector();
    }

private:
    Filter _filter;
    Sorter _sorter;
};

}  // namespace Kavro::Match3
