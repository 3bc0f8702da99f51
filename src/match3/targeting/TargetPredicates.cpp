/*
 * Answers yes-or-no questions about a chip for the targeting rules, and ranks the chips that a
 * rule has let through. Some predicates read the chip's own properties or models, others ask a
 * manager about the cell it stands on, and the "near" and "under" ones look at other cells through
 * HoldsAt. The sorters reorder the list in place and remove nothing.
 */
#include "match3/targeting/TargetPredicates.h"

#include <algorithm>

#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/blockers/Layers.h"
#include "match3/mechanics/blockers/Obstacles.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/TeleportManager.h"
#include "match3/mechanics/fish/ChipModelFishBox.h"
#include "match3/mechanics/items/Items.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/ravens/ChipModelRaven.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/timebombs/ChipModelTimeBomb.h"
#include "match3/mechanics/toads/ToadManager.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/WebModels.h"

namespace Kavro::Match3::TargetPredicates {
namespace {

// A cell for which the grid gives no chip counts as a no, so callers need not test for empty
// neighbours.
bool HoldsAt(IPoint pos, bool (*predicate)(const Chip&)) {
    const Chip* chip = Core().Grid->GetChip(pos);
    return chip && predicate(*chip);
}

// Walls between the cells do not count.
bool IsBeside(const Chip& chip, bool (*predicate)(const Chip&)) {
    // Only the four cells that share a side are asked, not the diagonal ones, and the chip itself
    // is not tested.
    return std::ranges::any_of(std::array{Direction::LEFT, Direction::RIGHT, Direction::TOP, Direction::DOWN},
                               [&](Direction side) { return HoldsAt(chip.Pos + OffsetOf(side), predicate); });
}

}  // namespace

bool isAny(const Chip&) {
    return true;
}

bool isBonus(const Chip& chip) {
    return chip.Properties.BonusType != BonusType::NONE;
}

bool isAnySpiderWeb(const Chip& chip) {
    return isSimpleSpiderWeb(chip) || isMetalSpiderWeb(chip);
}

bool isNotActivatedRaven(const Chip& chip) {
    // The property is tested first, as it guards the model lookup, whose result is used without a
    // null check. A raven at level 1 no longer matches; one at level 2 does.
    return chip.Properties.HasRaven && chip.FindModel<ChipModelRaven>()->Level > 1;
}

bool hasAnyBlocker(const Chip& chip) {
    return chip.HasAnyBlocker();
}

bool hasTile(const Chip& chip) {
    // Goes by the cell, not the chip: whichever chip stands there at the moment gets the same
    // answer.
    return Core().TileManager->TunerTileExists(chip.Pos);
}

bool hasTileAboveUndertile(const Chip& chip) {
    return hasTile(chip) && Core().TileManager->UndertileExists(chip.Pos);
}

bool hasJam(const Chip& chip) {
    return Core().JamManager->JamExists(chip.Pos);
}

bool isWax_level1(const Chip& chip) {
    return Core().WaxManager->TunerExists(chip.Pos);
}

bool isWax(const Chip& chip) {
    return isWax_level1(chip) || isWax_level2(chip);
}

bool locksDrop(const Chip& chip) {
    // Either reason is enough: the chip's cell is one that BornManager reports as born, or the
    // chip itself is a cannon.
    return Core().BornManager->IsBorn(chip.Pos) || chip.Properties.IsCannon;
}

// Any toad higher up in the column counts, whatever lies between.
bool belowToad(const Chip& chip) {
    bool isBelow = false;
    Core().ToadManager->ToadMoves.ForEach([&](const ToadRegistry::Entry& entry) {
        // Y grows downwards: a toad at Y 2 puts a chip at Y 5 in the same column below it. The
        // comparison is strict, so a toad is not below itself. Once true, the flag stays true for
        // the rest of the entries.
        isBelow = isBelow || (entry.Toad->Pos.X == chip.Pos.X && entry.Toad->Pos.Y < chip.Pos.Y);
    });
    return isBelow;
}

bool nearBookShelf(const Chip& chip) {
    return IsBeside(chip, isBookShelf);
}

bool nearMechanicalClock(const Chip& chip) {
    return IsBeside(chip, isMechanicalClock);
}

bool nearChest(const Chip& chip) {
    // The flag has no predicate of its own here, so one is made from the property; it must fit the
    // plain function pointer that IsBeside takes.
    return IsBeside(chip, Has<&ChipProperties::IsChest>);
}

bool isUnderHourglass(const Chip& chip) {
    if (HoldsAt(chip.Pos + OffsetOf(Direction::TOP), isHourglass)) return true;
    // A teleport joins distant cells, so at its exit the cell "above" is also its entrance. An
    // hourglass at the entrance counts for the chip at the exit wherever the two lie. A cell that
    // is no exit yields null, and so a no.
    const auto* teleport = Core().TeleportManager->GetTeleportByOutPoint(chip.Pos);
    return teleport && HoldsAt(teleport->In, isHourglass);
}

}  // namespace Kavro::Match3::TargetPredicates

namespace Kavro::Match3::TargetSorters {

void OrderByDescendingMetalSpiderWebLevel(std::vector<Chip*>& chips) {
    // Stable, like the other sorters here, to keep the shuffle made by RuleTable among equals:
    // levels 1, 3, 3 become 3, 3, 1, with the two 3s in the order they came.
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelMetalSpiderWeb>());
}

void OrderByDescendingMetalSpiderLevel(std::vector<Chip*>& chips) {
    // Ranks by the level of the web model, exactly as the sorter above does.
    OrderByDescendingMetalSpiderWebLevel(chips);
}

void OrderByDescendingStoneLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelStone>());
}

void OrderByDescendingGlassLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelMultiLevelGlass>());
}

void OrderByDescendingBlockLevel(std::vector<Chip*>& chips) {
    // The level compared is that of the chain model.
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelChain>());
}

void OrderByDescendingIceLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelIce>());
}

void OrderByDescendingCogwheelLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelCogwheel>());
}

void OrderByDescendingFishBoxLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelFishBox>());
}

void OrderByDescendingAddmoveLevel(std::vector<Chip*>& chips) {
    std::ranges::stable_sort(chips, ChipModelLevelComparerDescending<ChipModelAddMoves>());
}

void OrderByTimebombTimer(std::vector<Chip*>& chips) {
    // Ranks by the bomb comparer instead of by level; bombs that it holds equal keep their
    // shuffled order.
    std::ranges::stable_sort(chips, ChipModelTimebombComparer());
}

}  // namespace Kavro::Match3::TargetSorters
