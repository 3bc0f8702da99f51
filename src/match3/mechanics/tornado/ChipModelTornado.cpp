#include "match3/mechanics/tornado/ChipModelTornado.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/hits/HitReason.h"

namespace Kavro::Match3 {

void ChipModelTornado::OnDestroy(const HitReasonBase& hitReason) {
    Start<DestroyChipModel_LogicProcess>(this,
                                         DestroyOptions{.FxName = hitReason.GetDestroyChipFx(), .Duration = 0.0f});
    //+ Start<DestroyTornado_LogicProcess>(RootChip->Pos);
}

}  // namespace Kavro::Match3
