// How a dice looks as it rolls from one colour to the next.
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/dice/Dice.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {
namespace {

// The template's clips show the face of the colour "From", and turn the dice over on the trigger "Rotate".
class DiceController final : public Animator {
public:
    void SetColor(ChipColor color) { SetInteger("From", static_cast<int>(color)); }

    void RotateToColor(ChipColor color) {
        SetTrigger("Rotate");

        // The face changes while the dice is seen edge on.
        constexpr float HalfTurnDuration = 0.14f;
        RunAfter(this, HalfTurnDuration, [this, color] { SetColor(color); });
    }
};
KAVRO_COMPONENT(DiceController);

}  // namespace

void ChipModelDice::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);
    SceneObject->Require<DiceController>().SetColor(static_cast<ChipColor>(RootChip->Properties.Color));
}

VisualProcessBase* HitDice_LogicProcess::GetVisualProcess() {
    return Cue([this] { _model->SceneObject->Require<DiceController>().RotateToColor(_newColor); });
}

}  // namespace Kavro::Match3
