/*
 * Turns the destruction of a lizard-move piece into a step for the lizard, or into a plain
 * destruction when no lizard can use it.
 */
#include "match3/mechanics/lizard/LizardModels.h"

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/mechanics/lizard/LizardSteps.h"
#include "match3/mechanics/lizard/RoadManager.h"

namespace Kavro::Match3 {

void ChipModelLizardMove::OnDestroy(const HitReasonBase&) {
    const Chip* lizard = Core().RoadManager->GetLizard();
    if (!lizard || lizard->States.Freezed.Exists()) {
        Start<DestroyChipModel_LogicProcess>(this, DestroyOptions{.Duration = Timings::SimpleMatchDestroyingChip});
        return;
    }

    // A level played without pictures has none to fly.
    Start<CollectLizardMove_LogicProcess>(*this, *lizard, ChipObjectController ? GetFlyUiElementName() : std::string());
    // The flight must start first, since its constructor reads this model's position.
    DestroyModel(this);
}

}  // namespace Kavro::Match3
