/*
 * Keeps a record for each counted move and decides from these records whether webs grow. A record
 * notes whether a generator was on the board when the move was made, and later damage to a web
 * marks the newest record. GetGrowSpiderWebProcess turns the records that still qualify into a
 * chain of growth steps, and Reset then clears the way for the next round. The chip predicates ask
 * the managers whether a web is too new, so the check before growth and the steps themselves go by
 * the same rule.
 */
#include "match3/mechanics/webs/SpiderWebManagers.h"

#include <algorithm>

#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/mechanics/webs/WebModels.h"
#include "match3/mechanics/webs/WebSteps.h"

namespace Kavro::Match3 {

// A cover blocks everything, even a spider. An uncovered spider generates regardless of how new it
// is, while a web must be the chip's top model and must not be on the skip list.
bool Chip::CanGenerateSimpleSpiderWeb() const {
    if (Properties.HasCover) return false;
    if (Properties.HasSpider) return true;
    return Properties.HasSimpleSpiderWeb && dynamic_cast<const ChipModelSimpleSpiderWeb*>(TopModel()) &&
           Core().SimpleSpiderWebManager->CanGrow(Pos);
}

bool Chip::CanGenerateMetalSpiderWeb() const {
    return Properties.HasMetalSpiderWeb && !Properties.HasCover &&
           dynamic_cast<const ChipModelMetalSpiderWeb*>(TopModel()) && Core().MetalSpiderWebManager->CanGrow(Pos);
}

// The list holds positions, not chips, so a cell stays barred until Reset even if its web has gone
// and another has taken its place.
bool SpiderWebManagerBase::CanGrow(IPoint pos) const {
    return std::ranges::find(_skipGrowSpiderWebs, pos) == _skipGrowSpiderWebs.end();
}

bool SpiderWebManagerBase::CheckNeedAnyGrow() const {
    return std::ranges::any_of(_moves, [this](const SpiderGrowMoveData& move) { return CheckNeedGrow(move); });
}

// The records are only read, so calling this again before Reset would build the same steps again.
// Three records with one marked as destroyed give two steps, and none that qualify give an empty
// process, not null. Whether the board can grow is asked now, while the chain is built, so a later
// step may still find nothing to take.
LogicProcessBase* SpiderWebManagerBase::GetGrowSpiderWebProcess() const {
    auto* head = New<EmptyProcess>();
    for (const SpiderGrowMoveData& move : _moves) {
        if (CheckNeedGrow(move)) head->EnqueueSerialProcessToTheEnd(CreateGrowStep());
    }
    return head;
}

void SpiderWebManagerBase::Reset() {
    _moves.clear();
    _skipGrowSpiderWebs.clear();
}

void SpiderWebManagerBase::OnCreated(const Chip& chip) {
    _skipGrowSpiderWebs.push_back(chip.Pos);
}

bool SpiderWebManagerBase::CheckNeedGrow(const SpiderGrowMoveData& move) const {
    return move.AnyGeneratorExistedOnStartMove && !move.SpiderWebDestroyed && IsAbleToGrow();
}

void SimpleSpiderWebManager::OnLevelLoaded() {
    if (HasSpider() && !HasSpiderWeb()) _skipGrow = 1;
}

// A move spent on the grace leaves no record, so it can never earn growth.
void SimpleSpiderWebManager::OnMoveMade() {
    if (_skipGrow > 0) {
        --_skipGrow;
        return;
    }
    _moves.push_back({.AnyGeneratorExistedOnStartMove = HasSpider() || HasSpiderWeb()});
}

// The grace set here works twice: IsAbleToGrow refuses while it is above zero, and the next move
// uses it up without a record. Without a recorded move nothing changes, the grace included.
void SimpleSpiderWebManager::OnSpiderWebDestroyed() {
    SpiderGrowMoveData* move = GetLastMove();
    if (!move) return;

    move->SpiderWebDestroyed = true;
    if (!HasSpiderWeb()) _skipGrow = 1;
}

bool SimpleSpiderWebManager::HasSpider() const {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.Properties.HasSpider; });
}

// Counts covered and newly made webs too, unlike the check for generating.
int SimpleSpiderWebManager::GetAmountForLevelTask() const {
    return Core().Grid->CountChipsByFunc([](const Chip& chip) { return chip.Properties.HasSimpleSpiderWeb; });
}

bool SimpleSpiderWebManager::IsAbleToGrow() const {
    return _skipGrow <= 0 &&
           Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.CanGenerateSimpleSpiderWeb(); });
}

LogicProcessBase* SimpleSpiderWebManager::CreateGrowStep() const {
    return New<GrowSimpleSpiderWeb_LogicProcess>();
}

void MetalSpiderWebManager::OnMoveMade() {
    _moves.push_back({.AnyGeneratorExistedOnStartMove = HasMetalSpiderWeb()});
}

void MetalSpiderWebManager::OnMetalSpiderWebDestroyed() {
    if (SpiderGrowMoveData* move = GetLastMove()) move->SpiderWebDestroyed = true;
}

bool MetalSpiderWebManager::HasMetalSpiderWeb() const {
    return Core().Grid->HasAnyChipByFunc([](const Chip& chip) { return chip.CanGenerateMetalSpiderWeb(); });
}

int MetalSpiderWebManager::GetAmountForLevelTask() const {
    return Core().Grid->CountChipsByFunc([](const Chip& chip) { return chip.Properties.HasMetalSpiderWeb; });
}

LogicProcessBase* MetalSpiderWebManager::CreateGrowStep() const {
    return New<GrowMetalSpiderWeb_LogicProcess>();
}

}  // namespace Kavro::Match3
