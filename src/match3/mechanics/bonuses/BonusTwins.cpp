// The fireworks of the bonus chips.
#include "core/sound/SoundIds.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/bonuses/BonusExplosions.h"

namespace Kavro::Match3 {

namespace {

// Shows one link of the chain as a beam between two cells. The effect comes from a cache on entry,
// and the exit only stops it, without destroying it.
class LightningBeam_VisualProcess final : public VisualProcessBase {
public:
    LightningBeam_VisualProcess(IPoint start, IPoint end) : _start(start), _end(end) {}

private:
    void DoOnEnter() override {
        constexpr float BeamZ = -2;

        Node& node = Core().ResourceManager->GetFxInstanceFromCache(Match3Constants::LightningBeamPrefab).GetNode();
        _fx = node.Require<FxPointToPointBeam>();
        _fx->Play(Match3Utils::GridToWorld(_start, BeamZ), Match3Utils::GridToWorld(_end, BeamZ));
    }

    void DoOnExit() override { _fx->Stop(); }

    IPoint _start;
    IPoint _end;
    Handle<FxPointToPointBeam> _fx;
};

}  // namespace

void ShowBlast(IPoint pos) {
    PlayBoardSound(SoundIds::Explosion);
    PlayFx(Match3Constants::FxExplodeBlast, pos);
}

VisualProcessBase* ExplodeBlast_LogicProcess::GetVisualProcess() {
    // The cue captures the process itself and reads _pos when it runs, so the process must still
    // exist then.
    return Cue([this] { ShowBlast(_pos); });
}

VisualProcessBase* LightningBeam_LogicProcess::GetVisualProcess() {
    // The target's position is copied here, when the visual is made, so the beam keeps its end
    // point whatever happens to the cell afterwards.
    return New<LightningBeam_VisualProcess>(_startPoint, _targetCell->Pos);
}

}  // namespace Kavro::Match3
