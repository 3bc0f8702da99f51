/*
 * Defines what each trick accepts as a target and what using it sets off. A use method starts the
 * trick's step, pays, publishes the event for that trick and reports the use. None of them checks
 * the target or the price again, so the caller must have had a yes from CanUseTrick and
 * IsAffordable first, as TrickManager does. The factory makes a new object for each request.
 */
#include "match3/mechanics/tricks/Tricks.h"

#include <stdexcept>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tricks/TrickSteps.h"

namespace Kavro::Match3 {

namespace {

// The hammer and the bomb also take a bare floor tile.
bool CanStrike(const Grid& grid, IPoint pos, bool (Chip::*accepts)() const) {
    // A chip alone decides for its cell: if it refuses, a tile under it does not help. The tile
    // counts only where there is no chip, and is looked up only once the cell is known to exist.
    if (const Chip* chip = grid.GetChip(pos)) return (chip->*accepts)();
    return grid.CellExists(pos) && Core().TileManager->GetTunerTileSafe(pos);
}

class TrickHammer final : public BaseTrick {
public:
    TrickHammer() : BaseTrick(TrickId::trickHummer) {}

    bool CanUseTrick(const Grid& grid, IPoint pos) const override {
        return CanStrike(grid, pos, &Chip::IsValidForTrickHammer);
    }

    void UseTrick(const Grid& grid, IPoint pos) override {
        Start<UseTrickHummer_LogicProcess>(grid.GetCell(pos));
        Pay();
        GlobalEventManager::Publish(TrickHammerUsedEvent(pos));
        Report();
    }
};

class TrickBomb final : public BaseTrick {
public:
    TrickBomb() : BaseTrick(TrickId::trickBomb) {}

    bool CanUseTrick(const Grid& grid, IPoint pos) const override {
        return CanStrike(grid, pos, &Chip::IsValidForTrickBomb);
    }

    void UseTrick(const Grid&, IPoint pos) override {
        Start<UseTrickBomb_LogicProcess>(pos);
        Pay();
        GlobalEventManager::Publish(TrickBombUsedEvent(pos));
        Report();
    }
};

class TrickColor final : public BaseTrick {
public:
    TrickColor() : BaseTrick(TrickId::trickColor) {}

    // A bare tile is no target here, since the colour to strike is read from the tapped chip.
    bool CanUseTrick(const Grid& grid, IPoint pos) const override {
        const Chip* chip = grid.GetChip(pos);
        return chip && chip->IsValidForTrickColor();
    }

    void UseTrick(const Grid& grid, IPoint pos) override {
        // The chip is used without a null check, relying on CanUseTrick having found one at this
        // position.
        Start<ActivateTrickColor_LogicProcess>(grid.GetCell(pos),
                                               static_cast<ChipColor>(grid.GetChip(pos)->Properties.Color));
        Pay();
        GlobalEventManager::Publish(TrickColorUsedEvent(pos));
        Report();
    }
};

}  // namespace

bool BaseTrick::IsAffordable() const {
    return Core().Services.CanPayForTrick(Id);
}

void BaseTrick::SetUseTrick() {
    Core().InputManager->SetInputStateUseTrick(Id);
}

void BaseTrick::Pay() const {
    Core().Services.PayForTrick(Id);
    Core().OnGridStableManagers->OnTrickUsed();
}

void BaseTrick::Report() const {
    using namespace AnalyticsVar;
    // Indexed by the value of the trick id, so the order must follow TrickId: value 0 raises
    // Trick1Used and value 3 raises Trick4Used. A value beyond the array makes at() throw.
    constexpr std::array UseCounters{Trick1Used, Trick2Used, Trick3Used, Trick4Used};
    Analytics().IncrementVar(UseCounters.at(static_cast<size_t>(Id)));

    Core().Services.OnTrickUsed(Id);
}

void TrickGlove::SetUseTrick() {
    // The glove begins with no chip picked: the player picks the first chip of its swap anew.
    const IPoint selected = Core().InputManager->SelectedChip();
    // Hands over the object itself and not just its id, because the checks and the use with two
    // positions exist only on TrickGlove. The object must therefore last as long as this input
    // mode.
    Core().InputManager->SetInputStateUseTrickGlove(this);
    if (!selected.IsNAN()) Start<SetSelectedChip_LogicProcess>(IPoint::NaN);
}

// Both places need a chip that allows the glove, and a wall between them rules the swap out. An
// empty cell on either side is refused, so the glove can't push a chip into a gap.
bool TrickGlove::CanUseTrick(const Grid& grid, IPoint pos1, IPoint pos2) const {
    const auto canMove = [&grid](IPoint pos) {
        const Chip* chip = grid.GetChip(pos);
        return chip && chip->IsValidForTrickGlove();
    };
    return canMove(pos1) && canMove(pos2) && !Core().WallManager->HasWallBetweenCells(pos1, pos2);
}

void TrickGlove::UseTrick(const Grid& grid, IPoint pos1, IPoint pos2) {
    Start<UseTrickGlove_LogicProcess>(grid.GetCell(pos1), grid.GetCell(pos2));
    Pay();
    // The swap is under way, so the chip picked for it must not stay selected.
    Start<SetSelectedChip_LogicProcess>(IPoint::NaN);
    GlobalEventManager::Publish(TrickGloveUsedEvent(pos1, pos2));
    Report();
}

BaseTrick* TrickFactory::Create(TrickId id) {
    switch (id) {
        case TrickId::trickHummer: return New<TrickHammer>();
        case TrickId::trickBomb: return New<TrickBomb>();
        case TrickId::trickColor: return New<TrickColor>();
        case TrickId::trickGlove: return New<TrickGlove>();
    }
    // Reached only by a value that has no case above. A new trick needs a case here and an entry
    // in the counters of Report.
    throw std::logic_error("No trick with id " + EnumName(id));
}

}  // namespace Kavro::Match3
