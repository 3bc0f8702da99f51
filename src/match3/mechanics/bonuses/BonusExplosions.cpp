/*
 * Carries out the explosions of the blast, the star and the lightning. Each makes one hit reason
 * and shares it among the hits it starts, while locks keep pieces from falling into the cells
 * concerned. Blast and star hit their cells at once. The lightning picks pieces by colour, locks
 * and freezes them for the length of the chain, and leaves their hits to
 * LightningBeam_LogicProcess, one beam for each target.
 */
#include "match3/mechanics/bonuses/BonusExplosions.h"

#include <algorithm>

#include "core/events/GlobalEventManager.h"
#include "core/random/RandomUtils.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/common/Elements.h"

namespace Kavro::Match3 {

namespace {

constexpr float FirstBeamDelay = 0.1f;

}  // namespace

void LockAgainstFalls(std::span<Cell* const> cells) {
    for (Cell* cell : cells) LockFalls(*cell);
}

// Undoes LockAgainstFalls and needs the same cells. The fall is asked for after the loop, when the
// whole area has been unlocked.
void UnlockForFalls(std::span<Cell* const> cells) {
    for (Cell* cell : cells) UnlockFalls(*cell);
    RequestFall();
}

ExplodeBlast_LogicProcess::ExplodeBlast_LogicProcess(IPoint pos, int xOffset, int yOffset)
    : LogicProcessTimedBase(Timings::ExplodeRectDuration),
      _pos(pos),
      _hitReason(*New<HitReasonBlastExplosion>(HitReasonBase::HitId(), pos)),
      _affectedCells(Core().Grid->GetCellsInRectOfCenter(pos, xOffset, yOffset)) {}

void ExplodeBlast_LogicProcess::DoOnEnter() {
    LockAgainstFalls(_affectedCells);
    for (Cell* cell : _affectedCells) Start<HitCell_LogicProcess>(cell, _hitReason);
}

ExplodeStar_LogicProcess::ExplodeStar_LogicProcess(IPoint pos)
    : LogicProcessTimedBase(Timings::SimpleMatchDestroyingChip),
      _pos(pos),
      _hitReason(*New<HitReasonStarExplosion>(HitReasonBase::HitId(), pos)),
      _affectedCells(Core().Grid->GetCellsOfY(pos.Y)) {
    // Row first, then column, with no check for duplicates: a cell in both lists is locked twice,
    // so unlocking has to walk this same list.
    std::ranges::copy(Core().Grid->GetCellsOfX(pos.X), std::back_inserter(_affectedCells));
}

// The star has no look of its own: the hits along its row and column show it.
void ExplodeStar_LogicProcess::DoOnEnter() {
    for (Cell* cell : _affectedCells) Start<HitCell_LogicProcess>(cell, _hitReason);
    LockAgainstFalls(_affectedCells);
    PlayBoardSound(SoundIds::Line);
}

ExplodeLightning_ProcessLogic::ExplodeLightning_ProcessLogic(IPoint pos, ChipColor color,
                                                             const HitReasonBase* destroyHitReason)
    : LogicProcessTimedBase(Timings::SimpleMatchDestroyingChip),
      _main(Core().Grid->GetCell(pos)),
      _destroyHitReason(destroyHitReason),
      _hitReason(*New<HitReasonLightning>(HitReasonBase::HitId(), pos, color)) {}

void ExplodeLightning_ProcessLogic::DoOnEnter() {
    // Pieces that are protected, already in a match or frozen are left out. As targets get FREEZED
    // below, a second lightning does not pick them while the chain lasts.
    std::vector<Chip*> chips = Core().Grid->GetChipsByFunc([this](const Chip& chip) {
        const ChipStatesStruct& states = chip.States;
        return chip.GetMatchingValue() == static_cast<int>(_hitReason.Color) && chip.Pos != _main->Pos &&
               !states.ProtectedFromHit.Exists() && !states.Matching.Exists() && !states.Freezed.Exists();
    });
    // Shuffled before targets is filled: chips[i] and targets[i] must stay the same piece for the
    // loop below.
    RandomUtils::Shuffle(chips, *Core().Random);

    std::vector<Cell*> targets;
    for (const Chip* chip : chips) targets.push_back(Core().Grid->GetCell(chip->Pos));
    std::vector<Cell*> locked = targets;
    locked.push_back(_main);

    // The locks and the frozen states are timed by this value, which is longer than this process
    // itself lasts.
    const float duration = LightningBeam_LogicProcess::ChainDuration(targets.size());
    Start<SetCellStateProcess>(std::move(locked), CellState::LOCK_FROM_FALL_IN_ME, duration);
    Start<HitNeighbourCells_LogicProcess>(_main, _hitReason);

    for (size_t i = 0; i < targets.size(); ++i) {
        Start<SetChipStateProcess>(chips[i], ChipState::FREEZED, duration);
        LightningBeam_LogicProcess::StartLink(_main->Pos, targets, i, _hitReason);
    }
    if (!targets.empty()) PlayBoardSound(SoundIds::Chainlighting);

    const auto* match = dynamic_cast<const HitReasonMatchBase*>(_destroyHitReason);
    // The event counts the lightning's origin too: a match of 5 points and 8 targets give 13,
    // while without a match 8 targets give 9.
    const size_t destroyedBefore = match ? match->MatchInfo.Points.size() : 1;
    GlobalEventManager::Publish(Match3ExplodeLightningEvent{static_cast<int>(targets.size() + destroyedBefore)});
}

void ExplodeLightning_ProcessLogic::DoOnExit() {
    RequestFall();
}

LightningBeam_LogicProcess::LightningBeam_LogicProcess(IPoint startPoint, Cell* targetCell,
                                                       const HitReasonBase& hitReason)
    : LogicProcessTimedBase(Timings::LightningBeamTiming),
      _startPoint(startPoint),
      _targetCell(targetCell),
      _hitReason(hitReason) {}

// With three targets and a delay d between beams, they start at 0.1, 0.1 + d and 0.1 + 2d. The sum
// counts 3d, so one d is left over after the last beam and SimpleMatchDestroyingChip.
float LightningBeam_LogicProcess::ChainDuration(size_t targetCount) {
    return static_cast<float>(targetCount) * Timings::DelayBetweenStartingBeamsOfOneLightning +
           Timings::LightningBeamTiming + FirstBeamDelay + Timings::SimpleMatchDestroyingChip;
}

void LightningBeam_LogicProcess::StartLink(IPoint start, std::span<Cell* const> targets, size_t index,
                                           const HitReasonBase& hitReason) {
    const float delay = FirstBeamDelay + static_cast<float>(index) * Timings::DelayBetweenStartingBeamsOfOneLightning;
    StartWithDelay<LightningBeam_LogicProcess>(delay, index == 0 ? start : targets[index - 1]->Pos, targets[index],
                                               hitReason);
}

void LightningBeam_LogicProcess::DoOnEnter() {
    // The delay runs from this beam's own start, so the hits follow one another at the pace of the
    // beams.
    StartWithDelay<HitCell_LogicProcess>(Timings::LightningHitDelayAfterStartVisualBeam, _targetCell, _hitReason);
}

}  // namespace Kavro::Match3
