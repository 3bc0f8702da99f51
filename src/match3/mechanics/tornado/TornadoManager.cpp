/*
 * Keeps one record per tornado beside the chip model that blocks its cell; the two are matched by
 * position, so they must change together. Moves of the player are counted on the records, and
 * GetTornadosMoveProcess turns those that are due into jumps. A jump picks a target, takes the
 * model off the old cell, flies, then strikes the target and puts a new model there.
 * DestroyTornado drops the record of a beaten tornado, while its view blows away on its own.
 */
#include "match3/mechanics/tornado/TornadoManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/random/RandomUtils.h"
#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/chips/LogicFactory.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/hits/HitCell.h"
#include "match3/engine/hits/HitReason.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tiles/TileSteps.h"
#include "match3/mechanics/tornado/ChipModelTornado.h"
#include "platform/motion/Tweens.h"

namespace Kavro::Match3 {

using Match3Constants::TornadoZ;
using Match3Utils::GridToWorld;

namespace {

class TornadoMove_VisualProcess final : public VisualProcessBase {
public:
    // The start is passed in because the jump has already set tornado.Pos to the target.
    TornadoMove_VisualProcess(const Tornado& tornado, IPoint start, int durationFrames)
        : VisualProcessBase(durationFrames),
          _go(tornado.SceneObject),
          _startPos(GridToWorld(start, TornadoZ)),
          _endPos(GridToWorld(tornado.Pos, TornadoZ)) {}

    void OnUpdate() override { Show(Clamp01(Progress())); }

private:
    void DoOnExit() override { Show(1); }

    void Show(float progress) const {
        _go->SetWorldPosition(Lerp(_startPos, _endPos, Timings::TornadoMoveCurve.Evaluate(progress)));
        _go->SetScale(Timings::TornadoScaleWhileMoveCurve.Evaluate(progress));
    }

    Handle<Node> _go;
    Vec3 _startPos;
    Vec3 _endPos;
};

// Hits the cell, then settles on whatever is left in it.
class TornadoPlace_LogicProcess final : public ImmediateProcessBase {
public:
    explicit TornadoPlace_LogicProcess(Cell* targetCell) : _targetCell(targetCell) {}

private:
    void DoOnEnter() override {
        if (_targetCell->Chip) Strike(_targetCell->Chip->TopModel()->GetTornadoAffectType());

        // Read again, as the strike may have emptied the cell. A chip that is left gets the
        // tornado model on top; an empty cell gets a new chip made for it.
        if (Chip* chip = _targetCell->Chip) {
            Start<AddModelOnTop_LogicProcess>(chip, New<ChipModelTornado>(chip));
        } else {
            Start<AddChipToCell_LogicProcess>(_targetCell, LogicFactory::CreateChipTornadoInCell(_targetCell));
        }
    }

    void Strike(TornadoAffectType effect) const {
        const IPoint pos = _targetCell->Pos;
        const auto& reason = *New<HitReasonTornadoMove>(HitReasonBase::HitId(), pos);

        if (effect == TornadoAffectType::HIT) {
            Start<HitCell_LogicProcess>(_targetCell, reason);
        } else if (effect == TornadoAffectType::SILENT_DESTROY) {
            Start<DestroyChip_LogicProcess>(_targetCell, 0.0f, 0.0f);
            // The chip goes without a hit, so a tuner tile in the cell is given its own.
            if (Core().TileManager->TunerTileExists(pos)) Start<HitTunerTile_LogicProcess>(pos, reason);
        }
    }

    Cell* _targetCell;
};

// In the air a tornado has no model, so nothing can hit it.
class TornadoMove_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit TornadoMove_LogicProcess(Tornado& tornado)
        : LogicProcessTimedBase(Timings::TornadoFlyDuration),
          _tornado(tornado),
          _startCell(Core().Grid->GetCell(tornado.Pos)) {}

private:
    // Chooses the target too.
    bool CheckPreconditions() override {
        // The tornado may have been beaten between the planning of the jump and its start.
        if (_tornado.IsDestroyed) return false;

        // Chips that already carry a tornado are left out as targets. With no candidate the jump
        // does not start and the tornado stays where it is.
        std::vector<Chip*> candidates = Core().Grid->GetChipsByFunc(
            [](const Chip& chip) { return chip.IsValidForMoveTornadoOnMe() && !chip.Properties.HasTornado; });
        if (candidates.empty()) return false;

        RandomUtils::Shuffle(candidates, *Core().Random);
        _target = candidates.front();
        return true;
    }

    void DoOnEnter() override {
        // The record moves first, so a lookup by position finds the tornado at its target during
        // the flight. The old cell is then closed to falling pieces and the target chip held until
        // landing.
        _tornado.Pos = _target->Pos;
        DestroyModel(_startCell->Chip->TopModel());
        _startCell->AddState(CellState::LOCK_FROM_FALL_IN_ME);
        Hold(*_target);
    }

    void DoOnExit() override {
        _startCell->RemoveState(CellState::LOCK_FROM_FALL_IN_ME);
        Release(*_target);
        AddChildProcess(New<TornadoPlace_LogicProcess>(Core().Grid->GetCell(_tornado.Pos)));
    }

    VisualProcessBase* GetVisualProcess() override {
        return New<TornadoMove_VisualProcess>(_tornado, _startCell->Pos, DurationFrames());
    }

    Tornado& _tornado;
    Cell* _startCell;
    Chip* _target = nullptr;
};

// The board does not wait for the beaten tornado to blow away.
class DestroyTornado_LogicProcess final : public ImmediateProcessBase {
public:
    explicit DestroyTornado_LogicProcess(Tornado& tornado) : _tornado(tornado) {}

private:
    // Read by a jump that is still waiting to start, which then gives up.
    void DoOnEnter() override { _tornado.IsDestroyed = true; }

    VisualProcessBase* GetVisualProcess() override {
        return Cue([this] {
            constexpr float Duration = Timings::Timing_VisualDestroyTornado;
            Node& node = *_tornado.SceneObject;
            auto& view = node.Require<ReusableObject>();

            Sequence(&view)
                .Append(
                    Tweens::WorldMove(&view, node, GridToWorld(_tornado.Pos, TornadoZ) + Vec3(-10, -10, 0), Duration)
                        .SetEase(Ease::Linear))
                .OnComplete([&view] { view.ReturnToCache(); });
        });
    }

    Tornado& _tornado;
};

}  // namespace

bool Tornado::CheckNeedMove() const {
    const Chip* chip = Core().Grid->GetChip(Pos);
    // A count of 1 is not enough and 2 is. A tornado with a cover, or with another model on top,
    // stays until it is free again.
    return _movesMade > 1 && chip && !chip->Properties.HasCover && dynamic_cast<ChipModelTornado*>(chip->TopModel());
}

Tornado* TornadoManager::CreateTornado(Cell* cell) {
    // The chip and the record start at the same position, which is how DestroyTornado later finds
    // the record from the chip. The view is made only when the board is shown.
    LogicFactory::CreateChipTornadoInCell(cell);
    Tornado* tornado = _tornados.emplace_back(New<Tornado>(cell->Pos));

    if (WithVisual()) {
        tornado->SetSceneObject(
            &Core().ResourceManager->GetInstanceFromCache(Match3Constants::TornadoPrefabName).GetNode());
        PlaceView(*tornado, GridToWorld(cell->Pos, TornadoZ));
    }
    return tornado;
}

void TornadoManager::DestroyTornado(IPoint pos) {
    Tornado* tornado = GetTornadoSafe(pos);
    if (!tornado) throw std::logic_error("Trying to destroy torando that doesn't exist" + pos.ToString());

    // Out of the list at once, so it counts no more moves and starts no new jump; the process
    // keeps using the object itself.
    std::erase(_tornados, tornado);
    Start<DestroyTornado_LogicProcess>(*tornado);
}

Tornado* TornadoManager::GetTornadoSafe(IPoint pos) const {
    const auto found = std::ranges::find(_tornados, pos, &Tornado::Pos);
    return found != _tornados.end() ? *found : nullptr;
}

void TornadoManager::OnMoveMade() {
    for (Tornado* tornado : _tornados) tornado->OnMoveMade();
}

bool TornadoManager::CheckAnyTornadoNeedMove() const {
    return std::ranges::any_of(_tornados, &Tornado::CheckNeedMove);
}

LogicProcessBase* TornadoManager::GetTornadosMoveProcess() {
    auto* jumps = New<EmptyProcess>();
    for (Tornado* tornado : _tornados) {
        if (!tornado->CheckNeedMove()) continue;
        jumps->AddChildProcess(New<TornadoMove_LogicProcess>(*tornado));
        tornado->Reset();
    }
    // Null tells the caller that no tornado is due. Otherwise the jumps are children of one
    // process, with a wait for a stable board after them.
    if (!jumps->HasChildren()) return nullptr;

    jumps->EnqueueSerialProcessToTheEnd(New<WaitForFieldStable_LogicProcess>());
    return jumps;
}

}  // namespace Kavro::Match3
