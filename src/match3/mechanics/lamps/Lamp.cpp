/*
 * Charges a lamp that spans several cells and fires a line from each of them when it is full. The
 * root holds one Level for the whole lamp and spreads it over the views of its cells. Its
 * destruction starts ExplodeLamp_LogicProcess, which starts a line step for each cell and then
 * removes the models. The line steps hit their cells after the same delay and keep falls locked
 * until they end.
 */
#include "match3/mechanics/lamps/Lamp.h"

#include <algorithm>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"

namespace Kavro::Match3 {
namespace {

// A cell's view counts down as it lights up: 2 is half lit and 1 fully.
constexpr int UnlitLevel = 3;

std::string EndPrefabName(bool isStart) {
    return ElementPath(isStart ? "PREF_Chip_Model_LampStart" : "PREF_Chip_Model_LampEnd");
}

class ExplodeLampLine_VisualProcess final : public VisualProcessWithStepsBase {
public:
    ExplodeLampLine_VisualProcess(IPoint pos, bool vertical, int durationFrames)
        : VisualProcessWithStepsBase(durationFrames), _pos(pos), _vertical(vertical) {}

private:
    // The first step does nothing but fill the time of the charge, so the effect appears when the
    // delayed hits begin.
    void DoOnEnter() override {
        const double charged = TimeStart + Timings::LampDestroyDelay;
        AddStep({.TimeStart = TimeStart, .TimeEnd = charged});
        AddStep({.TimeStart = charged, .TimeEnd = TimeEnd, .OnEnter = [this] { Fire(); }});
        StartSteps();
    }

    void Fire() const { PlayFx("PREF_FX_Destroy_Lamp", _pos).GetNode().SetRotation(_vertical ? 0 : 90); }

    IPoint _pos;
    bool _vertical;
};

}  // namespace

void ChipModelLampRoot::Initialize(std::vector<ChipModelBase*> models) {
    // Turning the order round for a rotated lamp also turns the order in which UpdateChargeLevel
    // lights the cells.
    if (IsRotated) std::ranges::reverse(models);
    for (ChipModelBase* model : models) {
        if (auto* child = dynamic_cast<ChipModelLampChild*>(model)) child->Initialize(this);
    }

    // Counted before the list is moved away in the next call. A lamp of 3 cells with 2 hits each
    // starts at 6.
    Level = HitsPerCell * static_cast<int>(models.size());
    Flagged::Initialize(std::move(models), {});
}

void ChipModelLampRoot::OnHit(const HitReasonBase& hitReason) {
    Flagged::OnHit(hitReason);
    UpdateChargeLevel();
}

void ChipModelLampRoot::OnDestroy(const HitReasonBase&) {
    // With nothing left every cell counts as charged, so the whole lamp is lit before it explodes,
    // even if it was destroyed early.
    Level = 0;
    UpdateChargeLevel();
    Start<ExplodeLamp_LogicProcess>(this);
}

// Fills the cells in order, each up to HitsPerCell. With 3 cells of 2 hits and Level at 3, 3 hits
// are used: the first cell shows 1, the second 2 and the last stays at 3.
void ChipModelLampRoot::UpdateChargeLevel() {
    int used = HitsPerCell * static_cast<int>(_allModels.size()) - Level;
    for (ChipModelBase* model : _allModels) {
        const int charge = std::min(used, HitsPerCell);
        model->ShowLevel(UnlitLevel - charge, SetVisualLevelParams::InGame);
        used -= charge;
    }
}

std::string ChipModelLampRoot::GetPrefabName() const {
    return EndPrefabName(!IsRotated);
}

void ChipModelLampRoot::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    if (IsRotated) {
        SceneObject->SetRotation(-90);
        SceneObject->SetScale({-1, 1});
    }
    ShowLevel(UnlitLevel, params);
}

// An edge takes the end that the root does not: the root is the start unless rotated, and the edge
// is the start only when rotated.
std::string ChipModelLampChild::GetPrefabName() const {
    return IsLampEdge ? EndPrefabName(IsRotated) : ElementPath("PREF_Chip_Model_LampMiddle");
}

void ChipModelLampChild::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    if (IsRotated) {
        SceneObject->SetRotation(90);
        SceneObject->SetScale({1, -1});
    }
    ShowLevel(UnlitLevel, params);
}

ExplodeLamp_LogicProcess::ExplodeLamp_LogicProcess(ChipModelLampRoot* lampRoot)
    : LogicProcessTimedBase(Timings::LampDestroyDelay), _lampRoot(lampRoot) {}

void ExplodeLamp_LogicProcess::DoOnEnter() {
    Hold(*_lampRoot->RootChip);

    const int hitId = HitReasonBase::HitId();
    for (const ChipModelBase* model : _lampRoot->GetAllModelsOfBigEntity()) {
        const IPoint pos = model->RootChip->Pos;
        // Lines run across the lamp's cells, one from each, and share one hit id. Each has its own
        // reason, which carries the cell that it starts from.
        Start<ExplodeLampLine_LogicProcess>(pos, !_lampRoot->IsRotated, *New<HitReasonLampExplosion>(hitId, pos));
    }
}

void ExplodeLamp_LogicProcess::DoOnExit() {
    Release(*_lampRoot->RootChip);

    // The root's times are used for every cell, so the parts of the lamp vanish together.
    const DestroyOptions likeRoot{.Duration = _lampRoot->GetDestroyDuration(),
                                  .DestroyDelay = _lampRoot->GetDestroyDelay()};
    for (ChipModelBase* model : _lampRoot->GetAllModelsOfBigEntity()) {
        AddChildProcess(New<DestroyChipModel_LogicProcess>(model, likeRoot));
        model->ShowLevel(0, SetVisualLevelParams::InGame);
    }
}

ExplodeLampLine_LogicProcess::ExplodeLampLine_LogicProcess(IPoint pos, bool vertical, const HitReasonBase& hitReason)
    : LogicProcessTimedBase(Timings::LampDestroyDelay + Timings::SimpleMatchDestroyingChip),
      _pos(pos),
      _vertical(vertical),
      _hitReason(hitReason) {}

void ExplodeLampLine_LogicProcess::DoOnEnter() {
    _affectedCells = _vertical ? Core().Grid->GetCellsOfX(_pos.X) : Core().Grid->GetCellsOfY(_pos.Y);
    // Falls are locked at once although the hits come later, so the pieces in the line stay in
    // place through the delay.
    for (Cell* cell : _affectedCells) {
        StartWithDelay<HitCell_LogicProcess>(Timings::LampDestroyDelay, cell, _hitReason);
        LockFalls(*cell);
    }
}

void ExplodeLampLine_LogicProcess::DoOnExit() {
    // Uses the list saved on entry, so each lock is matched by one unlock. The fall is requested
    // only when all the cells are free.
    for (Cell* cell : _affectedCells) UnlockFalls(*cell);
    RequestFall();
}

VisualProcessBase* ExplodeLampLine_LogicProcess::GetVisualProcess() {
    return New<ExplodeLampLine_VisualProcess>(_pos, _vertical, DurationFrames());
}

}  // namespace Kavro::Match3
