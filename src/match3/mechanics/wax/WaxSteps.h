// The steps that make wax and take it away.
#pragma once

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;
class HitReasonBase;
class TunerWax;

// Adds two units of wax, each a new floor layer or an upper layer on an old one.
class GrowWax_LogicProcess final : public ImmediateProcessBase {
    void DoOnEnter() override;
};

// Lays a floor layer, unless the cell has one.
class GenerateNewTunerWax_LogicProcess final : public ImmediateProcessBase {
public:
    explicit GenerateNewTunerWax_LogicProcess(IPoint pos) : _pos(pos) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    IPoint _pos;
    TunerWax* _tunerWax = nullptr;
};

// Puts the upper layer over the cell's chip.
class IncrementTunerWaxLevel_LogicProcess final : public ImmediateProcessBase {
public:
    explicit IncrementTunerWaxLevel_LogicProcess(IPoint pos) : _pos(pos) {}

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;

    IPoint _pos;
    Chip* _chip = nullptr;
};

// Removes the floor layer, if there is one.
class DestroyTunerWax_LogicProcess final : public ImmediateProcessBase {
public:
    DestroyTunerWax_LogicProcess(IPoint pos, const HitReasonBase& hitReason);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    TunerWax* _tuner;
    const HitReasonBase& _hitReason;
};

}  // namespace Kavro::Match3
