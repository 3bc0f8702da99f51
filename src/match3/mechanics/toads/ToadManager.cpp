/*
 * Decides where toads appear, how many are wanted and which may hop. OnLevelLoaded gathers the
 * born and target points, which must be known before it places the first toads. A move by the
 * player first goes to PendingMoves; OnGridStable turns it into Moves, which GetToadsWithMoves
 * looks for and ToadMoveCompleted uses up. FixedUpdate tops the toads up after a move, once the
 * grid has settled.
 */
#include "match3/mechanics/toads/ToadManager.h"

#include <algorithm>

#include "core/random/RandomUtils.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/toads/ToadSteps.h"

namespace Kavro::Match3 {

void ToadRegistry::Add(Chip* toad) {
    // Freed slots are used again, last freed first, before the list grows. Growth may move the
    // entries, so a pointer from Find must not be kept across Add.
    if (_freeSlots.empty()) return _slots.push_back({toad});

    _slots[_freeSlots.back()] = {toad};
    _freeSlots.pop_back();
}

void ToadRegistry::Remove(const Chip* toad) {
    Entry* entry = Find(toad);
    // An unknown toad is ignored, so a slot does not get onto the free list twice.
    if (!entry) return;

    *entry = {};
    _freeSlots.push_back(static_cast<size_t>(entry - _slots.data()));
}

ToadRegistry::Entry* ToadRegistry::Find(const Chip* toad) {
    const auto found = std::ranges::find(_slots, toad, &Entry::Toad);
    return found != _slots.end() ? &*found : nullptr;
}

Chip* ToadRegistry::ToadAt(IPoint pos) const {
    const auto found =
        std::ranges::find_if(_slots, [pos](const Entry& slot) { return slot.Toad && slot.Toad->Pos == pos; });
    return found != _slots.end() ? found->Toad : nullptr;
}

void ToadManager::OnLevelLoaded() {
    InitializeBornPoints();
    InitializeTargetPoints();
    CreateToads(true);
}

void ToadManager::InitializeBornPoints() {
    const ILevelStructure& level = _levelStructure;

    int bottomRow = 0;
    for (int x = 0; x < level.GetWidth(); ++x) {
        for (int y = 0; y < level.GetHeight(); ++y) {
            if (level.GetTunerToad(x, y) > 0) _primaryBornPoints.push_back({x, y});
            if (level.GetFieldValue(x, y) > 0) bottomRow = std::max(bottomRow, y);
        }
    }

    // Secondary points are the field cells of the lowest row in use, less the primary ones, so no
    // cell is in both lists.
    for (int x = 0; x < level.GetWidth(); ++x) {
        if (level.GetFieldValue(x, bottomRow) > 0 && level.GetTunerToad(x, bottomRow) <= 0) {
            _secondaryBornPoints.push_back({x, bottomRow});
        }
    }
}

void ToadManager::InitializeTargetPoints() {
    for (const Cell* cell : Core().Grid->GetAllExistingCells()) {
        // Keeps the first cell listed for each column. This relies on the grid listing its cells
        // column by column; otherwise a column would get several targets.
        if (_targetPoints.empty() || _targetPoints.back().X != cell->Pos.X) _targetPoints.push_back(cell->Pos);
    }
}

void ToadManager::OnMoveMade() {
    ToadMoves.ForEach([](ToadRegistry::Entry& toad) { ++toad.PendingMoves; });
    _needCreateToads = true;
}

void ToadManager::OnGridStable() {
    ToadMoves.ForEach([](ToadRegistry::Entry& toad) { toad.Moves += std::exchange(toad.PendingMoves, 0); });
}

void ToadManager::FixedUpdate() {
    if (!_needCreateToads || Core().OnGridStableManagers->IsWaitingForStable) return;

    _needCreateToads = false;
    CreateToads(false);
}

LogicProcessBase* ToadManager::GetToadMoveProcess() const {
    return New<CheckMoveToads_LogicProcess>();
}

std::vector<Chip*> ToadManager::GetToadsWithMoves() {
    std::vector<Chip*> toads;
    ToadMoves.ForEach([&](const ToadRegistry::Entry& entry) {
        if (entry.Moves > 0) toads.push_back(entry.Toad);
    });
    // Y grows downwards, so the highest toads come first.
    std::ranges::stable_sort(toads, {}, [](const Chip* toad) { return toad->Pos.Y; });
    return toads;
}

bool ToadManager::IsTarget(IPoint pos) const {
    return std::ranges::count(_targetPoints, pos) > 0;
}

void ToadManager::OnToadFalled(const Chip* toad) {
    // Only granted moves are lost. With Moves 1 and PendingMoves 1, a fall leaves 0 and 1, and the
    // next OnGridStable grants the one that was pending.
    if (auto* entry = ToadMoves.Find(toad)) entry->Moves = 0;
}

void ToadManager::ToadMoveCompleted(const Chip* toad) {
    if (auto* entry = ToadMoves.Find(toad)) --entry->Moves;
}

int ToadManager::NeedToadsAmount(bool fieldSetup) const {
    int wanted = static_cast<int>(_primaryBornPoints.size());
    if (const auto* goal = Core().LevelTasksProgress->FindTask(LevelTaskType::REMOVE_TOAD)) {
        wanted = std::min(wanted, goal->CurrentAmount);
    }
    // A GetToadMax of 0 sets no limit. With 5 primary points, a goal of 3, a maximum of 2 and one
    // toad on the board, the result is 2 at setup and 1 later.
    if (!fieldSetup && _levelStructure.GetToadMax() != 0) wanted = std::min(wanted, _levelStructure.GetToadMax());

    return wanted - ToadMoves.Count();
}

std::vector<Cell*> ToadManager::GetUnblockedBornPoints() const {
    struct Place {
        int Priority;
        Cell* Where;
    };
    std::vector<Place> places;

    const auto consider = [&](const std::vector<IPoint>& points, int handicap) {
        for (const IPoint pos : points) {
            const Chip* chip = Core().Grid->GetChip(pos);
            if (!chip || chip->PriorityForCreateToadOnMe() == ToadAppearPriority::NotValid) continue;
            places.push_back(
                {static_cast<int>(chip->PriorityForCreateToadOnMe()) + handicap, Core().Grid->GetCell(pos)});
        }
    };
    consider(_primaryBornPoints, 0);
    // Lower values are taken first, so the handicap puts these behind primary points whose chips
    // have the same priority.
    consider(_secondaryBornPoints, 1);

    RandomUtils::Shuffle(places, *Core().Random);
    // A stable sort keeps the shuffled order among equals, so ties are broken at random.
    std::ranges::stable_sort(places, {}, &Place::Priority);

    std::vector<Cell*> cells;
    for (const Place& place : places) cells.push_back(place.Where);
    return cells;
}

void ToadManager::CreateToads(bool fieldSetup) {
    const int need = NeedToadsAmount(fieldSetup);
    // Also keeps a negative number from the cast to size_t below, where it would become huge.
    if (need <= 0) return;

    std::vector<Cell*> cells = GetUnblockedBornPoints();
    // Never lengthens the list: when places are short, fewer toads appear.
    cells.resize(std::min(cells.size(), static_cast<size_t>(need)));

    if (fieldSetup) {
        for (Cell* cell : cells) Start<CreateToad_LogicProcess>(cell, true);
    } else if (!cells.empty()) {
        // In play the new toads all hang on one wait step, so they appear only after the field has
        // settled.
        auto* wait = New<WaitForFieldStable_LogicProcess>();
        for (Cell* cell : cells) wait->AddChildProcess(New<CreateToad_LogicProcess>(cell, false));
        Core().ProcessManager->StartLogicProcess(wait);
    }
}

}  // namespace Kavro::Match3
