/*
 * Plays out the tricks as timed steps. A step that needs the board still calls Hold on entering,
 * which locks its cells and freezes their chips, and Release on leaving, which undoes exactly
 * that. The hits are handed to child processes, and all the cells struck by one trick share a
 * single hit reason. The glove makes no hit: it starts a swap while it holds both cells, then asks
 * for a fall and a match check.
 */
#include "match3/mechanics/tricks/TrickSteps.h"

#include <cmath>
#include <stdexcept>

#include "core/events/GlobalEventManager.h"
#include "core/random/RandomUtils.h"
#include "core/sound/SoundIds.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/input/SwapChip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/processes/StateSteps.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/bonuses/BonusExplosions.h"

namespace Kavro::Match3 {

namespace {

// Hits the tapped cell at once, and the others by a chain of beams.
class UseTrickColor_LogicProcess final : public ImmediateProcessBase {
public:
    UseTrickColor_LogicProcess(Cell* main, std::vector<Cell*> cells, ChipColor color)
        : _main(main), _cells(std::move(cells)), _color(color) {}

private:
    // The tapped cell is taken out of the list, as it is hit directly and must not get a beam too.
    // With four cells of the colour, the tapped one among them, three are left for beams, the
    // locks last ChainDuration(3), and the event reports 4.
    void DoOnEnter() override {
        const HitReasonBase& hitReason = *New<HitReasonTrickColor>(HitReasonBase::HitId(), _main->Pos, _color);
        std::erase(_cells, _main);
        RandomUtils::Shuffle(_cells, *Core().Random);

        std::vector<Cell*> held = _cells;
        // The tapped cell goes back in for the locks and the count, though no beam is sent to it.
        held.insert(held.begin(), _main);
        const float duration = LightningBeam_LogicProcess::ChainDuration(_cells.size());
        Start<SetCellStateProcess>(held, CellState::LOCK_FROM_FALL_IN_ME, duration);
        for (const Cell* cell : held) Start<SetChipStateProcess>(cell->Chip, ChipState::FREEZED, duration);

        Start<HitCell_LogicProcess>(_main, hitReason);
        for (size_t i = 0; i < _cells.size(); ++i)
            LightningBeam_LogicProcess::StartLink(_main->Pos, _cells, i, hitReason);

        GlobalEventManager::Publish(Match3TrickColorUsedEvent{static_cast<int>(held.size())});
    }

    Cell* _main;
    std::vector<Cell*> _cells;
    ChipColor _color;
};

// Moves the glove from the first cell to the second.
class UseTrickGlove_VisualProcess final : public VisualProcessBase {
public:
    UseTrickGlove_VisualProcess(IPoint from, IPoint to)
        : _pos1(Match3Utils::GridToWorld(from, Match3Constants::CommonDestroyFxZ)),
          _pos2(Match3Utils::GridToWorld(to, Match3Constants::CommonDestroyFxZ)) {}

    void OnUpdate() override {
        // Clamped to 0 during the delay, so the glove waits at the first cell, and to 1 once the
        // move is over, so it stays at the second.
        const float moved =
            Clamp01((TimeSpent() - Timings::TrickGloveAnimationMoveDelay) / Timings::TrickGloveAnimationMoveDuration);
        // The sine makes the glove start fast and slow down: at half the time, moved is 0.5 and
        // the glove is already about 71% of the way. An empty handle is passed over.
        if (_gloveFx) _gloveFx->GetNode().SetWorldPosition(Lerp(_pos1, _pos2, std::sin(moved * Pi / 2)));
    }

private:
    void DoOnEnter() override { _gloveFx = PlayFx(Match3Constants::FxTrickGlove, _pos1); }

    Vec3 _pos1;
    Vec3 _pos2;
    Handle<ReusableObject> _gloveFx;
};

}  // namespace

// Call it once for a step: a second call would replace the cell list, and the locks on the first
// cells would never be taken off. A cell without a chip is locked all the same, but adds nothing
// to the frozen chips.
void FreezingTrickStep::Hold(std::vector<Cell*> cells) {
    _affectedCells = std::move(cells);
    for (Cell* cell : _affectedCells) {
        for (const CellState lock : _locks) cell->AddState(lock);
        if (cell->Chip) _frozenChips.emplace_back(cell->Chip)->States.Freezed.Add();
    }
}

// Neither list is cleared, so the bomb can still go through its cells afterwards, but a second
// call would remove states that this step no longer holds. The chips are reached by stored
// pointers, so they must outlive the step even if they leave the board.
void FreezingTrickStep::Release() {
    for (Cell* cell : _affectedCells) {
        for (const CellState lock : _locks) cell->RemoveState(lock);
    }
    for (Chip* chip : _frozenChips) chip->States.Freezed.Remove();
}

UseTrickHummer_LogicProcess::UseTrickHummer_LogicProcess(Cell* cell)
    : LogicProcessTimedBase(Timings::TrickHammerTimeToActivate), _cell(cell) {}

void UseTrickHummer_LogicProcess::DoOnEnter() {
    const HitReasonBase& hitReason = *New<HitReasonTrickHammer>(HitReasonBase::HitId(), _cell->Pos);
    // Added as a child rather than started at once, since the hammer has yet to land.
    AddChildProcess(New<HitCell_LogicProcess>(_cell, hitReason));
}

VisualProcessBase* UseTrickHummer_LogicProcess::GetVisualProcess() {
    return Cue([this] { PlayFx(Match3Constants::FxTrickHammer, _cell->Pos); },
               [] { PlayBoardSound(SoundIds::Match1); });
}

// Both locks are needed to keep the blast area as it is until the bomb lands: nothing drops in and
// nothing drops out.
UseTrickBomb_LogicProcess::UseTrickBomb_LogicProcess(IPoint pos)
    : FreezingTrickStep(Timings::TrickBombTimeToActivate,
                        {CellState::LOCK_FROM_FALL_IN_ME, CellState::LOCK_FROM_FALL_FROM_ME}),
      _pos(pos) {}

void UseTrickBomb_LogicProcess::DoOnEnter() {
    Hold(Core().Grid->GetCellsInRectOfCenter(_pos, 1, 1));
}

// The hold ends first, so that the hits do not meet chips frozen by this very step. Falling was
// locked both ways until now, hence the request for a fall at the end.
void UseTrickBomb_LogicProcess::DoOnExit() {
    Release();

    const HitReasonBase& hitReason = *New<HitReasonTrickBomb>(HitReasonBase::HitId(), _pos);
    for (Cell* cell : _affectedCells) AddChildProcess(New<HitCell_LogicProcess>(cell, hitReason));
    RequestFall();
}

VisualProcessBase* UseTrickBomb_LogicProcess::GetVisualProcess() {
    return Cue([this] { PlayFx(Match3Constants::FxTrickBomb, _pos); }, [this] { ShowBlast(_pos); });
}

ActivateTrickColor_LogicProcess::ActivateTrickColor_LogicProcess(Cell* cell, ChipColor color)
    : FreezingTrickStep(Timings::TrickColorTimeToActivate, {CellState::LOCK_FROM_FALL_IN_ME}),
      _cell(cell),
      _color(color) {
    // Refuses the enum values that come before RED, so a chip without a proper colour cannot
    // become the colour to look for.
    if (color < ChipColor::RED) {
        throw std::invalid_argument("Invalid argument for ActivateTrickColor_LogicProcess: color: " + EnumName(color));
    }
}

void ActivateTrickColor_LogicProcess::DoOnEnter() {
    std::vector<Cell*> cells;
    for (Cell* cell : Core().Grid->GetAllExistingCells()) {
        const Chip* chip = cell->Chip;
        if (!chip || chip->Properties.Color != static_cast<int>(_color)) continue;
        // This test must come before Hold, which sets the same Freezed state on each chip in the
        // list. A chip that is already frozen is left out.
        if (chip->IsValidForTrickColor() && !chip->States.Freezed.Exists() && chip->CanBeHittedNow())
            cells.push_back(cell);
    }

    Hold(std::move(cells));
    // The child gets its own copy of _affectedCells, which it shortens and shuffles. The local
    // list can't be passed here, as it has been moved into Hold.
    AddChildProcess(New<UseTrickColor_LogicProcess>(_cell, _affectedCells, _color));
}

VisualProcessBase* ActivateTrickColor_LogicProcess::GetVisualProcess() {
    return Cue(
        [this] {
            // Reads the member when the cue runs, so Hold must have filled it by then; an empty
            // list would show no marks.
            for (const Cell* cell : _affectedCells) PlayFx(Match3Constants::FxTrickColor, cell->Pos);
        },
        [] { PlayBoardSound(SoundIds::Chainlighting); });
}

UseTrickGlove_LogicProcess::UseTrickGlove_LogicProcess(Cell* cell1, Cell* cell2)
    : FreezingTrickStep(Timings::TrickGloveDuration, {CellState::LOCK_FROM_FALL_FROM_ME}),
      _cell1(cell1),
      _cell2(cell2) {}

// The cells are held from the start, but the swap begins only after the delay. By the time of
// release each chip may stand in the other cell, which is why chips and cells are released
// separately.
void UseTrickGlove_LogicProcess::DoOnEnter() {
    Hold({_cell1, _cell2});
    StartWithDelay<SwapChip_LogicProcess>(Timings::TrickGloveTimeToActivate, _cell1, _cell2, SwapReason::GLOVE);
}

// A chip may have left the board meanwhile, so there may be a gap to fill.
void UseTrickGlove_LogicProcess::DoOnExit() {
    Release();
    RequestFall();
    // The swap may have lined up chips on either side, so a match check is asked for after the
    // chips are released.
    Core().MatchManager->NeedCheckMatchReasons.push_back(MatchReason_Trick());
}

VisualProcessBase* UseTrickGlove_LogicProcess::GetVisualProcess() {
    return New<UseTrickGlove_VisualProcess>(_cell1->Pos, _cell2->Pos);
}

}  // namespace Kavro::Match3
