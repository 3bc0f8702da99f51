// The petards whose fuses are lit, until they take off.
#pragma once

#include <vector>

namespace Kavro::Match3 {

class ChipModelPetard;

class PetardManager {
public:
    void ActivatePetard(ChipModelPetard* petard);
    // Launches those that have burnt down and come to rest, the last lit first.
    void FixedUpdate();

private:
    std::vector<ChipModelPetard*> _activatedPetards;
};

}  // namespace Kavro::Match3
