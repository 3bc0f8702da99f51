/*
 * Keeps lit petards in a list until their chips are at rest, then launches them. ActivatePetard
 * adds a petard and starts its fuse, whose Hitted state keeps it waiting. FixedUpdate polls the
 * list and, for each one that is ready, starts the flight and the destruction of its model.
 */
#include "match3/mechanics/petards/PetardManager.h"

#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/falling/FallManager.h"
#include "match3/mechanics/petards/ChipModelPetard.h"
#include "match3/mechanics/petards/PetardFlights.h"

namespace Kavro::Match3 {
namespace {

// The fuse. The chip stays protected after it, until the petard's flight sets off.
class ActivatePetard_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ActivatePetard_LogicProcess(ChipModelPetard* petard)
        : LogicProcessTimedBase(Timings::PetardFlyDelay), _petard(petard) {}

private:
    void DoOnEnter() override {
        _petard->RootChip->States.ProtectedFromHit.Add();
        _petard->RootChip->States.Hitted.Add();
    }

    // Only Hitted is removed, which lets IsReadyToFly pass; ProtectedFromHit is left for the
    // flight to remove.
    void DoOnExit() override {
        _petard->RootChip->States.Hitted.Remove();
        RequestFall();
    }

    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] { TriggerAnimation(*_petard, "fuse"); });
    }

    ChipModelPetard* _petard;
};

bool IsReadyToFly(const Chip& chip) {
    // The chip's group id can outlive the group's fall, so the group itself is asked.
    const int group = chip.Properties.FallGroupId;
    // Group 0 means that there is no group to wait for; otherwise the petard waits until no chip
    // of its group is falling.
    return !chip.States.Matching.Exists() && !chip.States.Falling.Exists() && !chip.States.Hitted.Exists() &&
           (group == 0 || !Core().FallManager->HasFallingChipsInGroup(group));
}

}  // namespace

void PetardManager::ActivatePetard(ChipModelPetard* petard) {
    _activatedPetards.push_back(petard);
    Start<ActivatePetard_LogicProcess>(petard);
}

void PetardManager::FixedUpdate() {
    // Going backwards, an erase shifts only entries already visited. With A, B and C lit and B not
    // ready, C goes, then A, and B stays.
    for (size_t i = _activatedPetards.size(); i-- > 0;) {
        ChipModelPetard* petard = _activatedPetards[i];
        if (!IsReadyToFly(*petard->RootChip)) continue;

        _activatedPetards.erase(_activatedPetards.begin() + static_cast<std::ptrdiff_t>(i));
        // The flight is started first, as its constructor reads the position and colour from the
        // model that the next step destroys.
        Start<FlyPetard_LogicProcess>(petard);
        Start<DestroyChipModel_LogicProcess>(petard);
    }
}

}  // namespace Kavro::Match3
