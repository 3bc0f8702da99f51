// How the floor layer of wax looks as it comes and goes.
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/wax/WaxManager.h"
#include "match3/mechanics/wax/WaxSteps.h"
#include "platform/motion/Animator.h"

namespace Kavro::Match3 {

using namespace Match3Constants;

namespace {

class TunerWaxView final : public Animator {
public:
    // Shared by both ways of showing wax, so the two start from the same trigger.
    static constexpr const char* AppearAnimTrigger = "appear";

    void PlaAppearAnim() { SetTrigger(AppearAnimTrigger); }

    // Sets the appear trigger and then the immediate one in the same call. Wax made during play
    // gets the appear trigger alone.
    void SetIdle() {
        PlaAppearAnim();
        SetTrigger("Immediate");
    }
};
KAVRO_COMPONENT(TunerWaxView);

}  // namespace

// The view has to exist before OnVisualCreated runs, because that method looks up the view
// component on the scene object.
void VisualFactory::CreateVisualTunerWax(TunerWax& wax, SetVisualLevelParams params) {
    CreateVisualFor(wax, TunerWax::GetPrefabName(), wax.Pos, TunerTileZ);
    wax.OnVisualCreated(params);
}

// Wax that belongs to the level's start goes straight to idle; wax made for another reason plays
// its appearance.
void TunerWax::OnVisualCreated(SetVisualLevelParams params) {
    auto& view = SceneObject->Require<TunerWaxView>();
    params.Reason == ChipGenerateReason::OnStart ? view.SetIdle() : view.PlaAppearAnim();
}

// The object is switched on before its triggers are set. Switching off leaves the animator alone.
void TunerWax::SetActive(bool active) {
    SceneObject->SetActive(active);
    if (active) SceneObject->Require<TunerWaxView>().SetIdle();
}

VisualProcessBase* GenerateNewTunerWax_LogicProcess::GetVisualProcess() {
    return Cue([this] { VisualFactory::CreateVisualTunerWax(*_tunerWax, SetVisualLevelParams::InGame); });
}

// The effect is placed by the wax's logical cell, not by its view, and is started before that view
// is destroyed.
VisualProcessBase* DestroyTunerWax_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        PlayFx(FxDestroyWax1, Match3Utils::GridToWorld(_tuner->Pos, RemoveTunerWaxFxZ));
        DestroyView(*_tuner);
    });
}

}  // namespace Kavro::Match3
