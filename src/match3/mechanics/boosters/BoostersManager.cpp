/*
 * Swaps randomly chosen chips for bonus chips, one for each waiting booster. Entry pairs the
 * boosters in order with a shuffled list of chips and adds a child process for each pair, and exit
 * hands the boosters left over back to the manager. Each placement changes the cell's chip on
 * entry and holds the new chip until its own exit, which then asks the board to settle.
 */
#include "match3/mechanics/boosters/BoostersManager.h"

#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

namespace {

BonusType BonusOf(BoosterId id) {
    switch (id) {
        case BoosterId::BLAST: return BonusType::BLAST;
        case BoosterId::STAR: return BonusType::STAR;
        case BoosterId::LIGHTNING: return BonusType::LIGHTNING;
    }
    throw std::invalid_argument("Uknown boosterId: " + EnumName(id));
}

}  // namespace

// The process works on its own copy of the list. The manager keeps the full list until the process
// exits and writes back the rest.
LogicProcessBase* BoostersManager::GetAddBoostersOnFieldProcess() const {
    return New<AddBoostersOnField_LogicProcess>(_boosters);
}

std::vector<Chip*> DrawChipsForBoosters() {
    std::vector<Chip*> chips =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.IsValidForApplyBooster(); });
    RandomUtils::Shuffle(chips, *Core().Random);
    return chips;
}

Chip* CreateBoosterChip(BoosterId id, const Chip& replaced) {
    // The matching value is cast to a colour without a check, so the replaced chip must be one
    // whose value is a colour.
    return LogicFactory::CreateBonus(replaced.Pos, BonusOf(id), static_cast<ChipColor>(replaced.GetMatchingValue()));
}

void AddBoostersOnField_LogicProcess::DoOnEnter() {
    const std::vector<Chip*> chips = DrawChipsForBoosters();
    for (size_t i = 0; i < std::min(_boosters.size(), chips.size()); ++i) {
        Cell* cell = _appliedCells.emplace_back(Core().Grid->GetCell(chips[i]->Pos));
        AddChildProcess(New<PlaceBooster_LogicProcess>(cell, CreateBoosterChip(_boosters[i], *chips[i])));
    }
}

void AddBoostersOnField_LogicProcess::DoOnExit() {
    // Boosters are used from the front, so the number of filled cells is also the number used.
    // With three boosters and two chips, the third stays; with no chips, the whole list does.
    Core().BoostersManager->SetBoosters({_boosters.begin() + std::ssize(_appliedCells), _boosters.end()});
}

VisualProcessBase* AddBoostersOnField_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        for (const Cell* cell : _appliedCells) PlayFx(Match3Constants::FxName_ChipGlow, cell->Pos);
    });
}

PlaceBooster_LogicProcess::PlaceBooster_LogicProcess(Cell* rootCell, Chip* newChip)
    : PlaceBooster_LogicProcess(rootCell, newChip, Timings::PlaceBoosterDuration) {}

PlaceBooster_LogicProcess::PlaceBooster_LogicProcess(Cell* rootCell, Chip* newChip, float duration)
    : LogicProcessTimedBase(duration), _rootCell(rootCell), _newChip(newChip) {}

void PlaceBooster_LogicProcess::DoOnEnter() {
    // The old chip is remembered because the cue still has to destroy its view after the cell has
    // let go of it.
    _oldChip = std::exchange(_rootCell->Chip, _newChip);
    Hold(*_newChip);
}

void PlaceBooster_LogicProcess::DoOnExit() {
    Release(*_newChip);
    RequestSettle();
}

VisualProcessBase* PlaceBooster_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        VisualFactory::CreateVisualChip(*_newChip, SetVisualLevelParams::OnStart);
        if (_oldChip) DestroyView(*_oldChip);
    });
}

}  // namespace Kavro::Match3
