// What a mechanical clock does: it shoots an arrow when it is hit, and is shut and opened with the others.
#pragma once

#include <vector>

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;

// Shoots at a random plain piece. With none free, the clock winds up and waits for the board to settle.
class HitMechanicalClockAndGenerateArrow_LogicProcess final : public LogicProcessTimedBase {
public:
    HitMechanicalClockAndGenerateArrow_LogicProcess(Chip& clock, bool hitAfterFieldStable)
        : _clock(clock), _hitAfterFieldStable(hitAfterFieldStable) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;

    Chip& _clock;
    bool _hitAfterFieldStable;  // A second try, whose arrow is promised already.
};

class ActivateMechanicalClocks_LogicProcess final : public ImmediateProcessBase {
public:
    explicit ActivateMechanicalClocks_LogicProcess(const std::vector<Chip*>& chips) : _chips(chips) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    const std::vector<Chip*>& _chips;
};

class DeactivateMechanicalClocks_LogicProcess final : public ImmediateProcessBase {
public:
    explicit DeactivateMechanicalClocks_LogicProcess(const std::vector<Chip*>& chips) : _chips(chips) {}

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    const std::vector<Chip*>& _chips;
};

}  // namespace Kavro::Match3
