// How covers look on the board: what they hide, the pieces that fly into them, and their opening.
#include "core/sound/SoundIds.h"
#include "match3/engine/grid/Walls.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/covers/CoverController.h"
#include "match3/mechanics/covers/CoverManager.h"
#include "match3/mechanics/jam/JamManager.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tornado/TornadoManager.h"
#include "match3/mechanics/wax/WaxManager.h"

namespace Kavro::Match3 {
namespace {

using namespace Match3Constants;

// Moves the views of all that lies in the covered cells away from the camera, or back again. On the way back each chip
// is put where its cell is, which also undoes any move made while it lay hidden.
void ShiftCoveredViews(const Cover& cover, float depth) {
    const M3Core& core = Core();
    const auto shift = [depth](const VisualHolder* holder) {
        if (holder && holder->SceneObject) holder->SceneObject->SetZ(holder->SceneObject->Z() + depth);
    };

    for (Chip* chip : cover.Chips) {
        const IPoint pos = chip->Pos;
        depth > 0 ? shift(chip) : chip->ActualizeVisualPosition();
        shift(core.TornadoManager->GetTornadoSafe(pos));
        shift(core.TileManager->GetTunerTileSafe(pos));
        shift(core.WaxManager->Get(pos));
        shift(core.JamManager->Get(pos));
        if (pos.X < cover.Block.MaxX) shift(core.WallManager->GetWallBetweenCells(pos, pos + IPoint::RIGHT));
        if (pos.Y < cover.Block.MaxY) shift(core.WallManager->GetWallBetweenCells(pos, pos + IPoint::Down));

        // A buried object spans several cells, so its depth is set and not added to.
        const UndertileObject* buried = core.TileManager->GetUndertileSafe(pos);
        if (buried && buried->SceneObject) buried->SceneObject->SetZ(UndertileZ + std::max(depth, 0.0f));
    }
}

// The piece swells where it was, then darts to the cover.
class CollectCoverFly_VisualProcess final : public VisualProcessWithStepsBase {
public:
    CollectCoverFly_VisualProcess(const ChipModelBase& model, IPoint start, Vec2 end, int durationFrames)
        : VisualProcessWithStepsBase(durationFrames),
          _model(model),
          _start(Match3Utils::GridToWorld(start, CommonDestroyFxZ)),
          _end(end, CommonDestroyFxZ) {}

private:
    void DoOnEnter() override {
        _piece = Core().ResourceManager->GetInstanceFromCache(_model.GetCoverFlyPrefabName());
        _model.CoverFlyInitializeObject(_piece->GetNode());
        _piece->GetNode().SetWorldPosition(_start);

        const double takeOff = TimeStart + Timings::CoverDelayBeforeFly;
        AddStep(
            {TimeStart, takeOff, [this](float progress) { Show(0, Timings::CoverFlyScale1Curve.Evaluate(progress)); }});
        AddStep({takeOff, TimeEnd, [this](float progress) {
                     Show(Timings::CoverFlyMoveCurve.Evaluate(progress),
                          Timings::CoverFlyScale2Curve.Evaluate(progress));
                 }});
        StartSteps();
    }

    void DoOnExit() override {
        ReturnToCache(_piece);
        PlayBoardSound(SoundIds::CoverСollect);
    }

    void Show(float shareOfWay, float scale) const {
        if (!_piece) return;

        _piece->GetNode().SetWorldPosition(Lerp(_start, _end, shareOfWay));
        _piece->GetNode().SetScale(scale);
    }

    const ChipModelBase& _model;
    Vec3 _start;
    Vec3 _end;
    Handle<ReusableObject> _piece;
};

}  // namespace

void Cover::CreateVisual() {
    const Chip& root = *Chips.front();
    Node& view = VisualFactory::CreateVisual("PREF_Cover_" + ColorSuffix(Color), root.Pos, ChipNormalZ);
    view.SetParent(root.SceneObject.Get(), true);

    Controller = view.Require<CoverController>();
    Controller->Initialize(Block.Width(), Block.Height());
    Controller->SetAmount(LevelVisual, false);
}

void Cover::ShowCharge() const {
    Controller->SetAmount(LevelVisual, true);
}

VisualProcessBase* SetCover_LogicProcess::GetVisualProcess() {
    return Cue([this] { ShiftCoveredViews(*_cover, UnderCoverZOffset); });
}

VisualProcessBase* CollectCoverFly_LogicProcess::GetVisualProcess() {
    if (_model->GetCoverFlyPrefabName().empty()) return nullptr;
    return New<CollectCoverFly_VisualProcess>(*_model, _startPos, _coverPos, DurationFrames());
}

VisualProcessBase* RemoveCover_LogicProcess::GetVisualProcess() {
    return Cue(
        [this] {
            _cover->Controller->Open();
            PlayBoardSound(SoundIds::CoverDestroy);
        },
        [this] {
            ShiftCoveredViews(*_cover, -UnderCoverZOffset);
            _cover->Controller->GetNode().Destroy();
        });
}

}  // namespace Kavro::Match3
