/*
 * Builds the chips that need more than a plain constructor call: bonuses, time bombs, tornadoes
 * and cannons. A bonus goes from CreateBonusInCell through CreateBonus to CreateBonusModel, while
 * the others rely on the CreateChipInCell template. Bomb timers and cannon loads come from the
 * level structure, and a cannon also needs the grid and the born manager, reached through Core().
 */
#include "match3/engine/chips/LogicFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/Grid.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/items/Items.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "match3/mechanics/tornado/ChipModelTornado.h"

namespace Kavro::Match3::LogicFactory {
namespace {

constexpr int FallbackBombTicks = 10;
// Three loads are accepted, four are refused.
constexpr size_t MaxCannonLoads = 3;

}  // namespace

ChipModelColor* CreateBonusModel(Chip* chip, BonusType type, ChipColor color) {
    switch (type) {
        case BonusType::BLAST: return New<ChipModelBonusBlast>(chip, color);
        case BonusType::STAR: return New<ChipModelBonusStar>(chip, color);
        case BonusType::LIGHTNING: return New<ChipModelBonusLightning>(chip, color);
        // BonusType::NONE ends up here too, so callers must pass a real bonus.
        default: throw std::invalid_argument(fmt::format("Uknown bomb type to generate: {}", type));
    }
}

Chip* CreateBonus(IPoint pos, BonusType type, ChipColor color) {
    auto* chip = New<Chip>(pos);
    chip->AddModel(CreateBonusModel(chip, type, color));
    return chip;
}

Chip* CreateBonusInCell(Cell* cell, BonusType type, ChipColor color) {
    // Overwrites the cell's chip without a check, unlike CreateChipTornadoInCell, which throws if
    // the cell holds one.
    cell->Chip = CreateBonus(cell->Pos, type, color);
    return cell->Chip;
}

Chip* CreateChipTimeBomb(Cell* cell, ChipColor color) {
    int ticks = Core().LevelStructure.GetTimeBombTicks();
    // Zero and negative values count as not set: the level is still playable, with 10 ticks and a
    // warning in the log.
    if (ticks < 1) {
        GameLogger::LogWarning("time bomb timer didn't setup in level structure");
        ticks = FallbackBombTicks;
    }
    return CreateChipInCell<ChipModelTimeBomb>(cell, ticks, color);
}

Chip* CreateChipTornadoInCell(Cell* cell) {
    if (cell->Chip) throw std::logic_error("CreateChipTornadoInCell: Replacing chip in cell " + cell->Pos.ToString());
    return CreateChipInCell<ChipModelTornado>(cell);
}

Chip* CreateCannonChipInCell(Cell* cell) {
    const IPoint pos = cell->Pos;
    const std::vector<CannonGenerateType> types = Core().LevelStructure.GetCanonGenerateTypes(pos.X, pos.Y);
    if (types.empty()) RefuseLevel(pos, "the cannon has nothing to shoot");
    if (types.size() > MaxCannonLoads) RefuseLevel(pos, "the cannon has more than three loads");

    // One SPAWNER among the loads is enough to make the cannon a spout, which the level must then
    // confirm through IsCanonAsSpawner.
    const bool isSpout = std::ranges::count(types, CannonGenerateType::SPAWNER) > 0;
    if (isSpout && !Core().LevelStructure.IsCanonAsSpawner(pos.X, pos.Y))
        RefuseLevel(pos, "a spout can have no other load");

    CreateChipInCell<ChipModelCannon>(cell, types);

    // Takes the first cell in the list with a greater Y, so the column has to be listed from top
    // to bottom. With a cannon at Y 2 and further cells at Y 5 and 6, the spawner goes to 5; a
    // spout would be refused, since its cell must be at 3.
    for (const Cell* below : Core().Grid->GetCellsOfX(pos.X)) {
        if (below->Pos.Y <= pos.Y) continue;

        // A spout over a hole would hand its own load to the cell past the hole, where a cannon's spawner can make
        // nothing of it. Over the bottom edge, or over holes alone, it has no spawner and the level plays on.
        if (isSpout && below->Pos != pos + IPoint::Down) RefuseLevel(pos, "a spout needs a cell directly below it");
        // The spawner gets the same loads as the cannon, and the break keeps it to one for each
        // cannon.
        Core().BornManager->AddBorn(New<TunerBornCannon>(below->Pos, types));
        break;
    }
    return cell->Chip;
}

}  // namespace Kavro::Match3::LogicFactory
