/*
 * Spreads webs by destroying a piece beside a generator and creating a web in its cell. On
 * entering, a step collects the generators, lists the neighbours that can be taken, draws from
 * them and hands the result to DoGrow; on leaving, it releases the webs it held. The simple step
 * draws a single cell, while the metal step shares its growth between new webs and thin ones.
 */
#include "match3/mechanics/webs/WebSteps.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/common/Growth.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/webs/WebModels.h"

namespace Kavro::Match3 {
namespace {

// Besides the state of the piece itself, wax in its cell keeps a web out.
bool CanBeTaken(const Chip& chip) {
    return chip.CanBeHittedNow() && !chip.States.Freezed.Exists() && chip.IsValidForBeingReplacedBySpiderWeb() &&
           !Core().WaxManager->TunerExists(chip.Pos);
}

enum class Duplicates { Keep, Drop };

// Kept duplicates make a piece beside two generators twice as likely to be taken.
std::vector<IPoint> FindCandidates(const std::vector<Chip*>& generators, Duplicates duplicates) {
    std::vector<IPoint> candidates;
    for (const Chip* generator : generators) {
        for (const Chip* neighbour : Core().Grid->GetAvailableNeigboursWithChip(generator->Pos)) {
            if (!CanBeTaken(*neighbour)) continue;
            // With piece A beside two generators and piece B beside one, Keep lists A, A, B and
            // Drop lists A, B.
            if (duplicates == Duplicates::Drop && std::ranges::count(candidates, neighbour->Pos) > 0) continue;
            candidates.push_back(neighbour->Pos);
        }
    }
    return candidates;
}

// The new web is held until its step ends.
template <class Web, class... Args>
Chip* DoGrow(IPoint pos, Args... args) {
    Cell* cell = Core().Grid->GetCell(pos);
    // The old piece has to leave the cell before the web is created there.
    Start<DestroyChip_LogicProcess>(cell, 0.0f, 0.0f);

    Chip* web = LogicFactory::CreateChipInCell<Web>(cell, args...);
    // Paired with the Release in the step's DoOnExit, so the caller must keep the returned chip
    // until then.
    Hold(*web);
    Core().LevelTasksProgress->OnSpiderWebCreated();
    return web;
}

}  // namespace

void GrowSimpleSpiderWeb_LogicProcess::DoOnEnter() {
    const auto generators =
        Core().Grid->GetChipsByFunc([](const Chip& chip) { return chip.CanGenerateSimpleSpiderWeb(); });
    // Draws one cell at most. Without candidates the loop does not run and the web stays null,
    // which the timer, the exit and the visual each check.
    for (const IPoint pos : DrawPoints(FindCandidates(generators, Duplicates::Keep), 1)) {
        _newWeb = DoGrow<ChipModelSimpleSpiderWeb>(pos);
    }
    SetTimer(_newWeb ? Timings::Timing_SpiderWebGrow : 0);
}

void GrowSimpleSpiderWeb_LogicProcess::DoOnExit() {
    if (_newWeb) Release(*_newWeb);
}

// The time is fixed at construction, whereas the simple step sets its own only once it knows
// whether a web was made.
GrowMetalSpiderWeb_LogicProcess::GrowMetalSpiderWeb_LogicProcess()
    : LogicProcessTimedBase(Timings::Timing_SpiderWebGrow) {}

void GrowMetalSpiderWeb_LogicProcess::DoOnEnter() {
    const Grid& grid = *Core().Grid;
    const auto generators = grid.GetChipsByFunc([](const Chip& chip) { return chip.CanGenerateMetalSpiderWeb(); });

    std::vector<IPoint> thinWebs;
    for (const Chip* generator : generators) {
        // The model is used without a null check because a chip counts as a metal generator only
        // with this model on top.
        if (generator->FindModel<ChipModelMetalSpiderWeb>()->CanIncrementLevel()) thinWebs.push_back(generator->Pos);
    }

    // Duplicates are dropped so that one cell cannot be drawn twice, which would destroy a web
    // made a moment earlier.
    const Growth growth = Growth::Draw(FindCandidates(generators, Duplicates::Drop), thinWebs);
    // New webs begin at level 1, so they can themselves be thickened in a later growth.
    for (const IPoint pos : growth.Created) _newWebs.push_back(DoGrow<ChipModelMetalSpiderWeb>(pos, 1));
    for (const IPoint pos : growth.Thickened) {
        auto* web = grid.GetChip(pos)->FindModel<ChipModelMetalSpiderWeb>();
        Start<IncrementModelLevel_LogicProcess>(web, web);
    }
}

void GrowMetalSpiderWeb_LogicProcess::DoOnExit() {
    // Only the new webs were held here; thickened ones are left to the steps started for them.
    for (Chip* web : _newWebs) Release(*web);
}

}  // namespace Kavro::Match3
