// How chips look while they slide in, fall, pass through a teleport and land.
#pragma once

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/mechanics/falling/FallManager.h"
#include "platform/base/Math.h"

namespace Kavro::Match3 {

class TunerBornBase;

class FallChip_CommonReason_VisualProcess : public VisualProcessBase {
public:
    FallChip_CommonReason_VisualProcess(Chip* chip, IPoint from, IPoint to, FallSpeedType speed, int durationFrames);

    void OnUpdate() override;

protected:
    void DoOnEnter() override;
    void DoOnExit() override;

    // The share of the way that the chip has covered.
    float Covered() const;

    Chip* _chip;
    Vec3 _startPos;
    Vec3 _endPos;
    FallSpeedType _speed;
};

// The chip sinks into the entry, and at half time comes out above the exit.
class FallChip_TeleportReason_VisualProcess final : public FallChip_CommonReason_VisualProcess {
public:
    FallChip_TeleportReason_VisualProcess(Chip* chip, IPoint from, IPoint to, FallSpeedType speed, int durationFrames);

    void OnUpdate() override;

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    IPoint _in;
    bool _isOut = false;  // Past the entry: the chip comes out above the exit.
};

class BornChip_VisualProcess final : public FallChip_CommonReason_VisualProcess {
public:
    BornChip_VisualProcess(Chip* chip, TunerBornBase* tunerBorn, int durationFrames);

private:
    void DoOnEnter() override;
    void DoOnExit() override;

    TunerBornBase* _tunerBorn;
};

}  // namespace Kavro::Match3
