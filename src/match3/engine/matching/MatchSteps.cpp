/*
 * Carries a found match through to its end on the board. The preconditions collect the cells and
 * their chips, the entry marks the chips and starts a hit on each cell, and the exit takes the
 * marks off and asks the board to move on. A larger match also freezes its chips, locks its cells
 * and puts a bonus into one of them. Each state added on entry is removed on exit from the same
 * stored chips and cells.
 */
#include "match3/engine/matching/MatchSteps.h"

#include "core/events/GlobalEventManager.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/boosters/BonusHelper.h"

namespace Kavro::Match3 {
namespace {

// What a larger match turns into, with a function that makes the hit reason, as that needs the
// match itself.
struct Merge {
    BonusType Bonus;
    BoosterId Booster;
    const HitReasonBase* (*MakeHitReason)(const MatchInfo&);
};

template <class Reason>
const HitReasonBase* MakeReason(const MatchInfo& match) {
    return New<Reason>(HitReasonBase::HitId(), match);
}

Merge MergeOf(MatchType type) {
    switch (type) {
        case MatchType::Match5l: return {BonusType::LIGHTNING, BoosterId::LIGHTNING, MakeReason<HitReasonMatch5>};
        case MatchType::MatchCross: return {BonusType::STAR, BoosterId::STAR, MakeReason<HitReasonMatchStar>};
        // Stands for Match4 in practice, since HandleMatch sends a plain Match3 to the other step.
        default: return {BonusType::BLAST, BoosterId::BLAST, MakeReason<HitReasonMatch4>};
    }
}

// One list for both adding and removing, so that the two stay in balance.
constexpr ChipState StatesOfNewBonus[] = {ChipState::PROTECTED_FROM_HIT, ChipState::BORNING, ChipState::FREEZED,
                                          ChipState::MATCHING};

}  // namespace

// Besides checking, fills both lists that the entry and the exit work on, so it must pass before
// them and run only once.
bool HandleMatchBase_LogicProcess::CheckPreconditions() {
    for (const IPoint point : _matchInfo.Points) {
        Cell* cell = Core().Grid->GetCellSafe(point);
        if (!cell || !cell->Chip) return false;

        _cells.push_back(cell);
        _chips.push_back(cell->Chip);
    }
    return true;
}

void HandleMatchBase_LogicProcess::HitCells(const HitReasonBase& hitReason) {
    // Separate loops, so that each chip is marked and each fall group cleared before the first hit
    // starts.
    for (Chip* chip : _chips) chip->States.Matching.Add();
    for (Cell* cell : _cells) cell->Properties.FallGroupId = 0;
    for (Cell* cell : _cells) Start<HitCell_LogicProcess>(cell, hitReason);
}

void HandleMatch3_LogicProcess::DoOnEnter() {
    // One reason is made for the whole match and shared by its cells.
    HitCells(*MakeReason<HitReasonMatch3>(_matchInfo));
}

void HandleMatch3_LogicProcess::DoOnExit() {
    for (Chip* chip : _chips) chip->States.Matching.Remove();
    RequestFall();
}

HandleMatchMerge_LogicProcess::HandleMatchMerge_LogicProcess(MatchInfo matchInfo)
    : HandleMatchBase_LogicProcess(std::move(matchInfo), Timings::MatchMerge) {}

// A chip that leaves a flying copy needs a view to copy. Without views no chip has one, and the board must play as it
// does with them, so the copies are only gathered while the board is shown.
bool HandleMatchMerge_LogicProcess::CheckPreconditions() {
    // The base check goes first because it fills the list of chips that is read below.
    if (!HandleMatchBase_LogicProcess::CheckPreconditions()) return false;
    if (!WithVisual()) return true;

    for (const Chip* chip : _chips) {
        if (!chip->CanCreateCopyDuringMatchMerge()) continue;
        if (!chip->SceneObject) return false;
        _gos.push_back(chip->SceneObject);
    }
    return true;
}

void HandleMatchMerge_LogicProcess::DoOnEnter() {
    const HitReasonBase* hitReason = MergeOf(_matchInfo.Type).MakeHitReason(_matchInfo);
    // Chosen before the hits start, while the cells still hold the matched chips.
    Cell* bonusCell = BonusHelper::GetPointToGenerateBonus(_matchInfo, _cells);

    for (Chip* chip : _chips) chip->States.Freezed.Add();
    // Keeps other chips from falling into the cells until the exit. Locked before the hits, which
    // may empty them.
    for (Cell* cell : _cells) cell->AddState(CellState::LOCK_FROM_FALL_IN_ME);

    HitCells(*hitReason);
    // The bonus comes after the hits are started and is not among the stored chips, so its states
    // are handled apart.
    if (bonusCell) CreateBonus(bonusCell);
}

void HandleMatchMerge_LogicProcess::CreateBonus(Cell* cell) {
    const Merge merge = MergeOf(_matchInfo.Type);
    _bonusChip = LogicFactory::CreateBonusInCell(cell, merge.Bonus, static_cast<ChipColor>(_matchInfo.MatchingValue));
    // Set before the event goes out, so listeners meet a bonus that is already protected.
    for (const ChipState state : StatesOfNewBonus) _bonusChip->States.GetStateObjectByType(state).Add();

    GlobalEventManager::Publish(Match3ChipBonusCreatedEvent{_bonusChip->TopModel()});
    Core().Services.OnBoosterCreated(merge.Booster);
}

void HandleMatchMerge_LogicProcess::DoOnExit() {
    for (Chip* chip : _chips) {
        chip->States.Freezed.Remove();
        // Pairs with the mark from HitCells, while Freezed was added by this step's own entry.
        chip->States.Matching.Remove();
    }
    for (Cell* cell : _cells) cell->RemoveState(CellState::LOCK_FROM_FALL_IN_ME);

    if (_bonusChip) {
        for (const ChipState state : StatesOfNewBonus) _bonusChip->States.GetStateObjectByType(state).Remove();
    }
    // Comes last, when locks and states are gone and no longer hold the chips in place.
    RequestSettle();
}

}  // namespace Kavro::Match3
