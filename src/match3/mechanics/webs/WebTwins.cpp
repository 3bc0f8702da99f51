// How growing webs look.
#include "match3/engine/chips/Chip.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/processes/VisualProcess.h"
#include "match3/engine/tuning/Timings.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/webs/WebSteps.h"

namespace Kavro::Match3 {
namespace {

// Swells a new simple web from nothing to full size along a tuned curve. The view is created on
// entering and not before, so the logic chip exists for a moment without one.
class GrowSimpleSpiderWeb_VisualProcess final : public VisualProcessBase {
public:
    GrowSimpleSpiderWeb_VisualProcess(Chip& chip, int durationFrames)
        : VisualProcessBase(durationFrames), _chip(chip) {}

    // Progress is clamped so that the curve is never read outside 0 to 1.
    void OnUpdate() override { _chip.SceneObject->SetScale(Timings::SpiderWebGrowCurve.Evaluate(Clamp01(Progress()))); }

private:
    void DoOnEnter() override { VisualFactory::CreateVisualChip(_chip, SetVisualLevelParams::InGame).SetScale(0); }
    // Full size is set outright, whatever value the curve ended on.
    void DoOnExit() override { _chip.SceneObject->SetScale(1); }

    Chip& _chip;
};

}  // namespace

VisualProcessBase* GrowSimpleSpiderWeb_LogicProcess::GetVisualProcess() {
    // Depends on what DoOnEnter found, so it must be asked for after that. The visual takes its
    // length from the logic step, which keeps the two together.
    return _newWeb ? New<GrowSimpleSpiderWeb_VisualProcess>(*_newWeb, DurationFrames()) : nullptr;
}

VisualProcessBase* GrowMetalSpiderWeb_LogicProcess::GetVisualProcess() {
    // When the metal went only into thickening, this step has no view to create.
    if (_newWebs.empty()) return nullptr;

    return Cue([this] {
        for (Chip* web : _newWebs) VisualFactory::CreateVisualChip(*web, SetVisualLevelParams::InGame);
    });
}

}  // namespace Kavro::Match3
