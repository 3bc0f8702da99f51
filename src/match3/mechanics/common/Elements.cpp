/*
 * Small helpers for the element families: they pin chips to their cells, read the level's colours,
 * start a model's destruction, pass a neighbour's hit down a layer and report blocker hits.
 */
#include "match3/mechanics/common/Elements.h"

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/level/M3Core.h"

namespace Kavro::Match3 {

// Unpin finds the cell through the chip's position again, so the chip must still be in the cell
// where it was pinned.
void Pin(Chip& chip) {
    Core().Grid->GetCell(chip.Pos)->AddState(CellState::LOCK_FROM_FALL_FROM_ME);
    Hold(chip);
}

void Unpin(Chip& chip) {
    Core().Grid->GetCell(chip.Pos)->RemoveState(CellState::LOCK_FROM_FALL_FROM_ME);
    Release(chip);
}

std::vector<ChipColor> GetLevelColors() {
    std::vector<ChipColor> colors;
    for (const auto& [color, weight] : Core().LevelStructure.GetAvailableColorsByWeights()) {
        colors.push_back(color);
    }
    return colors;
}

void DestroyModel(ChipModelBase* model, const char* fxName) {
    Start<DestroyChipModel_LogicProcess>(model, DestroyOptions{.FxName = fxName});
}

bool IsNeighbourHittableThrough(const ChipModelBase& layer, IPoint hitPosition, const HitReasonBase& hitReason) {
    // With no model under the layer the answer is false.
    const ChipModelBase* under = layer.GetModelUnderMe();
    return under && under->IsNeighbourHittable(hitPosition, hitReason);
}

void CountBlockerHit(std::string_view blockerId) {
    Core().Services.OnBlockerHit(blockerId);
}

}  // namespace Kavro::Match3
