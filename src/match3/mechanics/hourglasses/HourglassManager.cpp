/*
 * Marks the exits at the start of a level and keeps HourglassToGenerate, the number that spawners
 * still owe. That number grows by one at an exit or at a mark of moves left, and both go through
 * the same cap, which needs a goal for hourglasses.
 */
#include "match3/mechanics/hourglasses/HourglassManager.h"

#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/falling/BornManager.h"
#include "platform/draw/Image.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

namespace {

// Gives the picture on its node the look that hourglasses have where the level is played.
class HourglassController final : public Component {
    void Awake() override {
        // Outside a match-3 level there is no context to ask, so the sprite stays empty and the
        // node keeps its own picture.
        const Sprite icon = M3Core::IsMatch3() ? Core().Context->GetIcon("ingredient") : Sprite();
        if (icon) GetNode().Require<Image>().SetSprite(icon);
    }
};

KAVRO_COMPONENT(HourglassController);

bool IsCanonWithHourglassExists(const Grid& grid) {
    return std::ranges::any_of(grid.GetAllExistingCells(), [](const Cell* cell) {
        // The cast gives null for a cell without a spawner or with one of another kind, and such
        // cells are passed over.
        const auto* cannon = dynamic_cast<const TunerBornCannon*>(Core().BornManager->GetTunerBorn(cell->Pos));
        return cannon && std::ranges::count(cannon->TypesToGenerate, CannonGenerateType::INGREDIENT) > 0;
    });
}

int CountHourglasses(const Grid& grid) {
    return grid.CountChipsByFunc(Common::ChipIsHourglass);
}

const LevelTaskProgressBase* GetTaskHourglass() {
    return Core().LevelTasksProgress->FindTask(LevelTaskType::REMOVE_HOURGLASS);
}

}  // namespace

HourglassManager::HourglassManager(const Grid& grid, const ILevelStructure& level)
    : CanonWithHourglassExists(IsCanonWithHourglassExists(grid)),
      _hourGlassExits(grid.Width, grid.Height),
      _levelMoves(level.GetMovesCount()) {
    const bool levelContainsHourglass = CanonWithHourglassExists || CountHourglasses(grid) > 0;
    // A level that has no hourglass and no cannon for them gets no exits.
    if (levelContainsHourglass) InitializeHourGlassExits(grid);
}

// A column that ends above the board's lowest row has no exit.
void HourglassManager::InitializeHourGlassExits(const Grid& grid) {
    for (const Cell* cell : grid.GetAllExistingCells()) {
        if (cell->Pos.Y != grid.Bounds.MaxY) continue;

        _hourGlassExits[cell->Pos] = true;
        if (WithVisual()) VisualFactory::CreateVisualHourglassExit(cell->Pos);
    }
}

void HourglassManager::UpdateIngredientsToGenerateInternal(int count) {
    if (const LevelTaskProgressBase* goal = GetTaskHourglass()) {
        // With a goal of 5, 3 hourglasses on the board and 2 owed, adding one still gives 2, as 5
        // - 3 is the limit.
        HourglassToGenerate =
            std::min(HourglassToGenerate + count, goal->CurrentAmount - CountHourglasses(*Core().Grid));
    }
}

void HourglassManager::UpdateIngredientsToGenerateOnTurn() {
    if (!GetTaskHourglass()) return;

    const float left = static_cast<float>(Core().TurnsManager->Turns) / static_cast<float>(_levelMoves);
    for (const float mark : INGREDIENTS_ON_TURNS_PERCENTS) {
        // A mark counts once, when the share of moves falls to it or below. A drop from 0.75 to
        // 0.35 passes 0.7 and 0.4 and adds two.
        if (left <= mark && mark < _lastPercentTurnsLeft) UpdateIngredientsToGenerateInternal(1);
    }
    // Changed only after the loop, since each mark is compared with the share from the call
    // before.
    _lastPercentTurnsLeft = std::min(_lastPercentTurnsLeft, left);
}

}  // namespace Kavro::Match3
