// The steps that wear tiles down and release what lay under them.
#pragma once

#include "match3/engine/grid/IPoint.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Cell;
class HitReasonBase;
class PetardPackUndertileObject;
class TunerTile;
class UndertileObject;

// Takes a level off the cell's tile, which takes no other hit while the step lasts.
class HitTunerTile_LogicProcess final : public LogicProcessTimedBase {
public:
    HitTunerTile_LogicProcess(IPoint pos, const HitReasonBase& hitReason);

private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    TunerTile* _tunerTile;
    const HitReasonBase& _hitReason;
    Cell* _cell;
    int _oldLevel = 0;
    bool _glowFx = false;  // The hit has bared a part of an object that is still held elsewhere.
};

class DestroyUndertileObject_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit DestroyUndertileObject_LogicProcess(UndertileObject* undertileObject);

private:
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    UndertileObject* _undertileObject;
};

// The pack's petards take off when the step ends.
class DestroyPetardPack_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit DestroyPetardPack_LogicProcess(const PetardPackUndertileObject* petard);

private:
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    const PetardPackUndertileObject* _petard;
};

}  // namespace Kavro::Match3
