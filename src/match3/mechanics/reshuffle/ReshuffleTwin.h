// The look of a reshuffle: the chips are drawn into a whirl at the board's centre and fly out to their new cells.
#pragma once

#include <vector>

#include "match3/engine/processes/VisualProcess.h"
#include "match3/mechanics/reshuffle/Reshuffle.h"
#include "platform/base/Math.h"
#include "platform/base/Owner.h"

namespace Kavro::Match3 {

class ReusableObject;

class Reshuffle_VisualProcess final : public VisualProcessBase {
public:
    Reshuffle_VisualProcess(const std::vector<ShuffledChip>& chips, int durationFrames);

    void OnUpdate() override;

private:
    struct Flight {
        class Chip* Chip;
        Vec3 From;
        Vec3 To;
        float Delay;  // A share of the flight's time.

        float Covered(float phase) const;
    };

    void DoOnEnter() override;
    void DoOnExit() override;

    std::vector<Flight> _flights;
    Vec3 _centerPos;
    Handle<ReusableObject> _fx;
};

}  // namespace Kavro::Match3
