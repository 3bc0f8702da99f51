/*
 * Carries out the growth and removal of wax on the board. A growth step gathers the candidate
 * places, lets Growth draw from them, and starts a small step for each place drawn. Those steps
 * test their own place again before they change it.
 */
#include "match3/mechanics/wax/WaxSteps.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/common/Growth.h"
#include "match3/mechanics/wax/WaxManager.h"

namespace Kavro::Match3 {

void GrowWax_LogicProcess::DoOnEnter() {
    const Grid& grid = *Core().Grid;
    const WaxManager& wax = *Core().WaxManager;

    // A place beside two generators is listed twice, which doubles its odds.
    std::vector<IPoint> freePlaces;
    std::vector<IPoint> thinPlaces;
    for (const IPoint generator : wax.GetAllWaxGenerators()) {
        for (const Chip* neighbour : grid.GetAvailableNeigboursWithChip(generator)) {
            // The place must have a chip that lets wax under it and no floor layer yet.
            if (neighbour->IsValidForGrowWaxUnderMe() && !wax.TunerExists(neighbour->Pos))
                freePlaces.push_back(neighbour->Pos);
        }
        // No null check is needed: GetAllWaxGenerators lists only places that have a chip.
        if (grid.GetChip(generator)->IsValidForGrowWaxOnMe()) thinPlaces.push_back(generator);
    }

    const Growth growth = Growth::Draw(freePlaces, thinPlaces);
    for (const IPoint pos : growth.Created) Start<GenerateNewTunerWax_LogicProcess>(pos);
    for (const IPoint pos : growth.Thickened) Start<IncrementTunerWaxLevel_LogicProcess>(pos);
}

bool GenerateNewTunerWax_LogicProcess::CheckPreconditions() {
    // CreateTunerWax throws if the cell already has a layer, so this turns a repeated place into a
    // step that does nothing.
    return !Core().WaxManager->TunerExists(_pos);
}

void GenerateNewTunerWax_LogicProcess::DoOnEnter() {
    Core().LevelTasksProgress->OnWaxCreated();
    _tunerWax = Core().WaxManager->CreateTunerWax(_pos);
}

bool IncrementTunerWaxLevel_LogicProcess::CheckPreconditions() {
    _chip = Core().Grid->GetChip(_pos);
    return _chip != nullptr;
}

void IncrementTunerWaxLevel_LogicProcess::DoOnEnter() {
    Start<AddModelOnTop_LogicProcess>(_chip, New<ChipModelWax>(_chip));
}

// The layer is looked up now and may be null, which the precondition catches. The hit reason is
// kept by reference, so it must outlive this step.
DestroyTunerWax_LogicProcess::DestroyTunerWax_LogicProcess(IPoint pos, const HitReasonBase& hitReason)
    : _tuner(Core().WaxManager->Get(pos)), _hitReason(hitReason) {}

bool DestroyTunerWax_LogicProcess::CheckPreconditions() {
    return _tuner && _hitReason.CanHitTunerWax();
}

void DestroyTunerWax_LogicProcess::DoOnEnter() {
    Core().WaxManager->DestroyTunerWax(_tuner->Pos);
}

}  // namespace Kavro::Match3
