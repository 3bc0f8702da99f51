// Which model each element code stands for. A new element adds its row here.
#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/mechanics/arrows/ArrowModels.h"
#include "match3/mechanics/bigclock/BigClock.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/bonusboxes/ChipModelBonusBox.h"
#include "match3/mechanics/bookshelf/BookShelf.h"
#include "match3/mechanics/chests/Chests.h"
#include "match3/mechanics/covers/CoverManager.h"
#include "match3/mechanics/dice/Dice.h"
#include "match3/mechanics/fish/ChipModelFishBox.h"
#include "match3/mechanics/flowers/ChipModelFlower.h"
#include "match3/mechanics/hourglasses/ChipModelHourGlass.h"
#include "match3/mechanics/items/Items.h"
#include "match3/mechanics/lamps/Lamp.h"
#include "match3/mechanics/lizard/LizardModels.h"
#include "match3/mechanics/magicball/ChipModelMagicBall.h"
#include "match3/mechanics/petards/ChipModelPetard.h"
#include "match3/mechanics/ravens/ChipModelRaven.h"
#include "match3/mechanics/shells/ChipModelShell.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/WebModels.h"

namespace Kavro::Match3 {
namespace {

using namespace Common;
using namespace LogicFactory;

// Gives the chip one extra at most: the first test that holds decides, and the rest are ignored.
// With both Arrow and a Dice of 3 set, the result is an arrow chip without dice. The code is cast
// straight to ChipColor, so the two must keep the same numbers for colours.
Chip* BuildColorChip(Cell* cell, const ChipGenerateData& data) {
    const auto color = static_cast<ChipColor>(data.Type);

    if (data.Bonus != BonusType::NONE) return CreateBonusInCell(cell, data.Bonus, color);
    if (data.Arrow) return CreateChipInCell<ChipModelArrow>(cell, color);
    if (data.TimeBomb) return CreateChipTimeBomb(cell, color);
    if (data.Petard) return CreateChipInCell<ChipModelPetard>(cell, color);
    if (data.MagicBall) return CreateChipInCell<ChipModelMagicBall>(cell, color);
    // The manager places the tornado itself, so the chip is fetched from the grid by the tornado's
    // position; the colour is not passed on.
    if (data.Tornado) return Core().Grid->GetChip(Core().TornadoManager->CreateTornado(cell)->Pos);
    if (data.LizardMove) return CreateChipInCell<ChipModelLizardMove>(cell, color);
    if (data.Dice > 0) return CreateChipInCell<ChipModelDice>(cell, color, data.Dice);
    return CreateChipInCell<ChipModelSimpleColor>(cell, color);
}

// A lamp runs to the right or downwards from its root.
Chip* BuildLampPart(Cell* cell) {
    GameLogger::Log(fmt::format("{} {}", cell->Pos.X, cell->Pos.Y));

    // The cells to the left and above must be built before this one, or one lamp falls apart into
    // several roots. In a lone row of three lamp codes, the first becomes the root and the next
    // two its children. A lamp cell beside the second cell of a downward lamp, with no lamp above
    // it, also becomes a child, but no root reaches it, and OnAllChipsCreated refuses the level.
    for (const IPoint side : {IPoint::LEFT, IPoint::UP}) {
        const Chip* neighbour = Core().Grid->GetChip(cell->Pos + side);
        if (neighbour && neighbour->Properties.HasLamp) return CreateChipInCell<ChipModelLampChild>(cell);
    }
    return CreateChipInCell<ChipModelLampRoot>(cell);
}

// Null for a code without an element.
Chip* BuildElement(Cell* cell, const ChipGenerateData& data) {
    const int type = data.Type;
    // Only colour chips have their extras, such as Arrow or Dice, looked at; the other elements
    // ignore those fields.
    if (IsColorChipType(type)) return BuildColorChip(cell, data);

    // For these elements the code carries the level too: a predicate picks the element, and a
    // second function reads the level from the same code.
    if (IsCogwheel(type)) return CreateChipInCell<ChipModelCogwheel>(cell, GetCogwheelLevel(type));
    if (IsStoneType(type)) return CreateChipInCell<ChipModelStone>(cell, GetStoneLevel(type));
    if (IsBlackStoneType(type)) return CreateChipInCell<ChipModelBlackStone>(cell, GetBlackStoneLevel(type));
    if (IsSpiderWebMetal(type)) return CreateChipInCell<ChipModelMetalSpiderWeb>(cell, GetSpiderWebMetalLevel(type));
    if (IsExtraMoves(type)) return CreateChipInCell<ChipModelAddMoves>(cell, GetExtraMovesLevel(type));
    if (IsColorStoneType(type)) {
        const auto color = static_cast<ChipColor>(GetStoneColor(type));
        return CreateChipInCell<ChipModelColorStone>(cell, color, GetColorStoneLevel(type));
    }

    switch (type) {
        case UNBREAKABLE_TYPE: return CreateChipInCell<ChipModelBlack>(cell);
        case VIOLET_GEM: return CreateChipInCell<ChipModelVioletGem>(cell);
        case INGREDIENT: return CreateChipInCell<ChipModelHourGlass>(cell);
        case SPIDERWEB_SIMPLE_TYPE: return CreateChipInCell<ChipModelSimpleSpiderWeb>(cell);
        case SPIDER_TYPE: return CreateChipInCell<ChipModelSpider>(cell);
        case OWL: return CreateChipInCell<ChipModelOwl>(cell);
        case LIZARD: return CreateChipInCell<ChipModelLizard>(cell);
        case LIZARD_TARGET: return CreateChipInCell<ChipModelLizardTarget>(cell);
        case MECHANICAL_CLOCK: return CreateChipInCell<ChipModelMechanicalClock>(cell);
        case CANNON_TYPE: return CreateCannonChipInCell(cell);
        case LAMP: return BuildLampPart(cell);

        case CLOCK_HOST: return CreateChipInCell<ChipModelClockRoot>(cell);
        case CLOCK_PART: return CreateChipInCell<ChipModelClockChild>(cell);
        case CHEST_ROOT: return CreateChipInCell<ChipModelChestRoot>(cell);
        case CHEST_CHILD: return CreateChipInCell<ChipModelChestChild>(cell);
        case BOOK_SHELF_ROOT: return CreateChipInCell<ChipModelBookShelfRoot>(cell);
        case BOOK_SHELF_CHILD: return CreateChipInCell<ChipModelBookShelfChild>(cell);

        // Where two states of an element have codes of their own, both build the same model and
        // the state goes in as an argument.
        case RAVEN:
        case RAVEN_ACTIVE: return CreateChipInCell<ChipModelRaven>(cell, IsActiveRaven(type));
        case FLOWER_CLOSED:
        case FLOWER_OPENED: return CreateChipInCell<ChipModelFlower>(cell, IsClosedFlower(type) ? 2 : 1);
        case SHELL_OPEN:
        case SHELL_CLOSED: return CreateChipInCell<ChipModelShell>(cell, IsShellOpened(type));
        case FISH_BOX_1:
        case FISH_BOX_2:
        // Needs the three codes to be consecutive: FISH_BOX_3 then gives 2 + 1 = 3.
        case FISH_BOX_3: return CreateChipInCell<ChipModelFishBox>(cell, type - FISH_BOX_1 + 1);

        case BONUS_BOX:
            if (data.BonusBoxType == BonusType::NONE) RefuseLevel(cell->Pos, "the bonus box holds no bonus");
            return CreateChipInCell<ChipModelBonusBox>(cell, data.BonusBoxType);

        // Code -1, for a cell with only a cover, ends here too, and GenerateChip goes on without
        // an element.
        default: return nullptr;
    }
}

// Each call lays its model over the earlier ones, so the order of the lines is the order of the
// stack: ice lowest, then chain, glass and wax.
void AddLayers(Chip* chip, const ChipGenerateData& data) {
    if (data.Ice > 0) AddModelOnTop<ChipModelIce>(chip, data.Ice);
    if (data.Block > 0) AddModelOnTop<ChipModelChain>(chip, data.Block);

    // The level of the glass counts only with an owl task; without one, a Glass of 3 gives the
    // same lens as a Glass of 1.
    if (data.Glass > 0 && Core().LevelStructure.HasOwlLevelTask()) {
        AddModelOnTop<ChipModelMultiLevelGlass>(chip, data.Glass);
    } else if (data.Glass > 0) {
        AddModelOnTop<ChipModelLens>(chip);
    }

    if (data.TunerWax > 0) AddModelOnTop<ChipModelWax>(chip);
}

void AddCover(Cell* cell, ChipColor color) {
    if (!IsColorChipType(static_cast<int>(color))) RefuseLevel(cell->Pos, "the cover has no colour");

    // A cell without an element gets a bare chip, because the cover model has to be added to a
    // chip.
    if (!cell->Chip) cell->Chip = New<Chip>(cell->Pos);
    AddModelOnTop<ChipModelCover>(cell->Chip, color);
}

}  // namespace

// Builds from the bottom up: the element, its layers, then the cover over them all. Layers without
// an element refuse the level, while a cover can do without one. With Type -1 and a cover colour,
// the cell gets a bare chip under the cover and the answer is true.
bool ChipGeneratorManager::GenerateChip(Cell* cell, const ChipGenerateData& data) const {
    if (Chip* chip = BuildElement(cell, data)) {
        AddLayers(chip, data);
    } else if (data.Ice > 0 || data.Block > 0 || data.Glass > 0 || data.TunerWax > 0) {
        RefuseLevel(cell->Pos, fmt::format("code {} gives no chip for the layer on top to lie on", data.Type));
    }

    if (data.CoverColor != ChipColor::NONE) AddCover(cell, data.CoverColor);
    return cell->Chip != nullptr;
}

}  // namespace Kavro::Match3
