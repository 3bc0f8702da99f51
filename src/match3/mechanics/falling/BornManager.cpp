/*
 * Sets up the spawners at the tops of columns and below cannon cells, and runs the step in which a
 * spawner makes a chip. The step marks the chip as being born and puts it into a fall group on
 * entry, then undoes both on exit and asks for further falls and a match check. Each spawner
 * remembers a few recent colours, which it may exclude from its next draw.
 */
#include "match3/mechanics/falling/BornManager.h"

#include <algorithm>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/random/RandomUtils.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/setup/ChipGeneratorManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/falling/FallManager.h"
#include "match3/mechanics/falling/FallTwins.h"
#include "match3/mechanics/hourglasses/HourglassManager.h"

namespace Kavro::Match3 {

namespace {

constexpr size_t RememberedColors = 3;

}  // namespace

// The result is a view of the spawner's own list, so it must be used before OnGeneratedType
// changes that list. A chance of zero or less excludes nothing and takes no number from the random
// source.
std::span<const int> TunerBornBase::GetExcludes() const {
    const float chance = Core().DifficultyChance;
    if (chance > 0 && RandomUtils::GetBoolRandom(*Core().Random, chance)) return _generatedChips;
    return {};
}

void TunerBornBase::OnGeneratedType(int type) {
    if (!Common::IsColorChipType(type)) return;

    // The oldest colour makes room first: 1, 2, 3 followed by 4 becomes 2, 3, 4. A colour still in
    // the list is not added twice.
    if (_generatedChips.size() >= RememberedColors) _generatedChips.erase(_generatedChips.begin());
    if (std::ranges::find(_generatedChips, type) == _generatedChips.end()) _generatedChips.push_back(type);
}

BornManager::BornManager(const Grid& grid, const ILevelStructure& level) : Borns(grid.Width, grid.Height) {
    for (int x = 0; x < grid.Width; ++x) {
        const std::vector<Cell*> column = grid.GetCellsOfX(x);
        if (column.empty()) continue;

        const IPoint top = column.front()->Pos;
        // A column whose first cell lies below row 0 has a hole above it, and gets a spawner only
        // if the level's holes don't block.
        if (top.Y == 0 || !level.IsBlockingHoles()) AddBorn(New<TunerBornCommon>(top));
    }
}

void BornManager::InitializeCanonAsSpawners(const Grid& grid, const ILevelStructure& level) {
    for (int x = 0; x < grid.Width; ++x) {
        for (int y = 0; y < grid.Height; ++y) {
            if (!level.IsCanonAsSpawner(x, y)) continue;

            // The spawner belongs to the cell under the marked one, since that is where its chips
            // appear.
            const IPoint below{x, y + 1};
            if (grid.CellExists(below)) {
                AddBorn(New<TunerBornCommon>(below));
            } else {
                GameLogger::LogError("Spawner above null cell ?");
            }
        }
    }
}

void BornManager::AddBorn(TunerBornBase* born) {
    // One spawner is kept per cell and the later one wins, so the old view has to go before its
    // slot is overwritten.
    if (TunerBornBase* old = Borns[born->Pos]) DestroyView(*old);
    Borns[born->Pos] = born;
    if (WithVisual()) VisualFactory::CreateVisualBorn(*born, born->Pos);
}

BornChip_LogicProcess::BornChip_LogicProcess(Cell* cell, int groupId)
    : LogicProcessTimedBase(Timings::SlowBornTiming),
      _cell(cell),
      _tunerBorn(Core().BornManager->GetTunerBorn(cell->Pos)),
      _groupId(cell->Properties.FallGroupId != 0 ? cell->Properties.FallGroupId : groupId) {}

void BornChip_LogicProcess::DoOnEnter() {
    ChipGeneratorManager& generator = *Core().ChipGeneratorManager;
    const ChipGenerateData data = _tunerBorn->Type == TunerBornType::CANNON
                                      ? generator.GeneratorCannon.GetRandomChipFromCannon(
                                            static_cast<TunerBornCannon*>(_tunerBorn)->TypesToGenerate)
                                      : generator.GenerateRandomChipData_OnRuntime(_tunerBorn->GetExcludes());
    // The rest of the step relies on the cell holding a new chip, so a failure stops it here.
    if (!generator.GenerateChip(_cell, data)) throw std::logic_error("A spawner made nothing of " + data.ToString());

    _chip = _cell->Chip;
    _chip->States.Borning.Add();
    _chip->Properties.FallGroupId = _groupId;
    _cell->Properties.FallGroupId = _groupId;
    Core().FallManager->AddChipToFallGroup(_groupId, _chip);

    generator.GeneratorByMinMax.SetNeedUpdateFlag();
    Core().HourglassManager->UpdateIngredientsToGenerateOnTurn();
    // The type is recorded after the draw, so it can affect only later chips from this spawner.
    _tunerBorn->OnGeneratedType(data.Type);
    GlobalEventManager::Publish(Match3ChipCreatedEvent{_chip->TopModel()});
}

void BornChip_LogicProcess::DoOnExit() {
    GlobalEventManager::Publish(Match3ChipBorningEvent{_chip});
    _chip->States.Borning.Remove();
    _chip->ContiniousFallsCount = 1;  // Sliding in was its slow first step.
    // It must be the same group that DoOnEnter added the chip to, which is why the id is kept in
    // the step.
    Core().FallManager->RemoveChipFromFallGroup(_groupId, _chip);

    // The requests come once the chip is no longer marked as being born and has left its group.
    // The match reason carries a condition on the chip not falling, as it may drop further from
    // here.
    RequestFall();
    Core().MatchManager->NeedCheckMatchReasons.push_back(
        MatchReason_AutoMatch(CheckMatchesCondition_ChipNotFalling(_chip)));
}

VisualProcessBase* BornChip_LogicProcess::GetVisualProcess() {
    // DoOnEnter sets the chip, so it has to run before this.
    return New<BornChip_VisualProcess>(_chip, _tunerBorn, DurationFrames());
}

}  // namespace Kavro::Match3
