/*
 * Keeps the floor wax by cell and decides whether wax spreads. Moves are counted and the loss of
 * either layer is noted until Reset; CheckNeedGrow then weighs both, and GetGrowWaxProcess builds
 * the growth steps.
 */
#include "match3/mechanics/wax/WaxManager.h"

#include <algorithm>
#include <stdexcept>

#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/wax/WaxSteps.h"

namespace Kavro::Match3 {

// Blocks growth like the loss of a floor layer, but does not call OnWaxRemoved, which is kept for
// the floor.
void ChipModelWax::OnDestroy(const HitReasonBase&) {
    Core().WaxManager->OnWaxDestroyed();
    DestroyModel(this, Match3Constants::FxDestroyWax2);
}

TunerWax* WaxManager::CreateTunerWax(IPoint pos) {
    if (TunerExists(pos)) throw std::logic_error("CreateTunerWax error - already exists");

    // Keeps this wax from acting as a generator until Reset clears the list.
    _skipGrowWaxes.push_back(pos);
    return _tuners[pos] = New<TunerWax>(pos);
}

TunerWax* WaxManager::DestroyTunerWax(IPoint pos) {
    if (!TunerExists(pos)) throw std::logic_error("Trying to destroy tunerWax being destoyed " + pos.ToString());

    Core().LevelTasksProgress->OnWaxRemoved();
    OnWaxDestroyed();
    // Empties the cell's slot and returns the object that was in it.
    return std::exchange(_tuners[pos], nullptr);
}

void WaxManager::OnMoveMade() {
    ++_movesMade;
    _wasAnyWaxOnStartMove = HasAnyWaxGenerator();
}

void WaxManager::OnWaxDestroyed() {
    _waxDestroyed = true;
    CountBlockerHit("wax");
}

bool WaxManager::CheckNeedGrow() const {
    // Generators are looked for again, as those seen at the last move may be gone or blocked by
    // now.
    return _movesMade != 0 && _wasAnyWaxOnStartMove && !_waxDestroyed && HasAnyWaxGenerator();
}

LogicProcessTimedBase* WaxManager::GetGrowWaxProcess() const {
    auto* first = New<GrowWax_LogicProcess>();
    // Three moves give the first step and two queued behind it. With no moves there would still be
    // one step, so CheckNeedGrow has to be asked first.
    for (int move = 1; move < _movesMade; ++move) first->EnqueueSerialProcessToTheEnd(New<GrowWax_LogicProcess>());
    return first;
}

void WaxManager::Reset() {
    _movesMade = 0;
    _waxDestroyed = false;
    _wasAnyWaxOnStartMove = false;
    _skipGrowWaxes.clear();
}

bool WaxManager::CanGrow(IPoint pos) const {
    return std::ranges::find(_skipGrowWaxes, pos) == _skipGrowWaxes.end();
}

std::vector<IPoint> WaxManager::GetAllWaxGenerators() const {
    std::vector<IPoint> generators;
    for (const TunerWax* tuner : _tuners.Values()) {
        if (!tuner || !CanGrow(tuner->Pos)) continue;

        const Chip* chip = Core().Grid->GetChip(tuner->Pos);
        if (chip && chip->IsValidForGrowWaxFromUnderneathMe()) generators.push_back(tuner->Pos);
    }
    return generators;
}

}  // namespace Kavro::Match3
