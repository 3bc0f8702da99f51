/*
 * Recounts the board from chip flags and waxed cells and compares the totals with the current
 * amounts of the matching goals. The checks run in a fixed order and the first mismatch is
 * returned, so a later one goes unreported while an earlier one stands.
 */
#include "match3/mechanics/settle/CountedGoals.h"

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/wax/WaxManager.h"

namespace Kavro::Match3 {
namespace {

int CountChips(const M3Core& core, bool ChipProperties::*flag) {
    return core.Grid->CountChipsByFunc([flag](const Chip& chip) { return chip.Properties.*flag; });
}

}  // namespace

std::string FindMiscountedGoal(const M3Core& core) {
    // A goal that the level does not have never disagrees, whatever lies on the board.
    const auto differs = [&core](LevelTaskType type, int onBoard) {
        const LevelTaskProgressBase* goal = core.LevelTasksProgress->FindTask(type);
        return goal && goal->CurrentAmount != onBoard;
    };

    int wax = 0;
    for (const Cell* cell : core.Grid->GetAllExistingCells()) wax += core.WaxManager->TunerExists(cell->Pos);
    // Both kinds of web feed one goal: 3 simple and 2 metal ones call for a current amount of 5. A
    // chip with both flags counts twice.
    const int webs =
        CountChips(core, &ChipProperties::HasSimpleSpiderWeb) + CountChips(core, &ChipProperties::HasMetalSpiderWeb);

    if (differs(LevelTaskType::REMOVE_SPIDERWEB, webs)) return "the webs are miscounted";
    if (differs(LevelTaskType::REMOVE_WAX, wax)) return "the wax is miscounted";
    if (differs(LevelTaskType::DICE, CountChips(core, &ChipProperties::HasDice))) return "the dice are miscounted";
    if (differs(LevelTaskType::FLOWER, CountChips(core, &ChipProperties::HasFlower)))
        return "the flowers are miscounted";
    if (differs(LevelTaskType::FISH, CountChips(core, &ChipProperties::HasFish))) return "the fish are miscounted";
    if (differs(LevelTaskType::REMOVE_OWL, CountChips(core, &ChipProperties::HasOwl))) return "the owls are miscounted";
    return {};
}

}  // namespace Kavro::Match3
