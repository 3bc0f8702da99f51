/*
 * A hit removes the blocking model with the hit's own effect and has the manager drop the tornado
 * at the same position.
 */
#include "match3/mechanics/tornado/ChipModelTornado.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/mechanics/tornado/TornadoManager.h"

namespace Kavro::Match3 {

void ChipModelTornado::OnDestroy(const HitReasonBase& hitReason) {
    Start<DestroyChipModel_LogicProcess>(this,
                                         DestroyOptions{.FxName = hitReason.GetDestroyChipFx(), .Duration = 0.0f});
    Core().TornadoManager->DestroyTornado(RootChip->Pos);
}

}  // namespace Kavro::Match3
