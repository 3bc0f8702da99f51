// Assembles chips and their models. It makes no views and starts no steps.
// Every function takes the model's class, and passes further arguments on to its constructor after the chip:
//     LogicFactory::CreateChipInCell<ChipModelStone>(cell, level);
#pragma once

#include <utility>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3::LogicFactory {

template <class Model, class... Args>
Model* AddModelOnTop(Chip* chip, Args&&... args) {
    auto* model = New<Model>(chip, std::forward<Args>(args)...);
    chip->AddModel(model);
    return model;
}

// The caller puts the chip into a cell.
template <class Model, class... Args>
Chip* CreateChip(IPoint pos, Args&&... args) {
    auto* chip = New<Chip>(pos);
    AddModelOnTop<Model>(chip, std::forward<Args>(args)...);
    return chip;
}

// Forgets whatever chip the cell held.
template <class Model, class... Args>
Chip* CreateChipInCell(Cell* cell, Args&&... args) {
    auto* chip = New<Chip>(cell->Pos);
    cell->Chip = chip;
    AddModelOnTop<Model>(chip, std::forward<Args>(args)...);
    return chip;
}

// A blast, a star or a lightning by its type; any other type throws. The model is not yet added to the chip.
ChipModelColor* CreateBonusModel(Chip* chip, BonusType type, ChipColor color);
Chip* CreateBonus(IPoint pos, BonusType type, ChipColor color);
Chip* CreateBonusInCell(Cell* cell, BonusType type, ChipColor color);

// With the level's number of ticks.
Chip* CreateChipTimeBomb(Cell* cell, ChipColor color);

// Throws unless the cell is empty.
Chip* CreateChipTornadoInCell(Cell* cell);

// With the level's spawn types for that cell, and a spawner in the first cell below it.
Chip* CreateCannonChipInCell(Cell* cell);

}  // namespace Kavro::Match3::LogicFactory
