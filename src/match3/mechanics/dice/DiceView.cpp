// How a dice looks as it rolls from one colour to the next.
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/dice/Dice.h"
#include "platform/motion/Animator.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {
namespace {

// The template's clips show the face of the colour "From", and on the trigger "Rotate" turn the dice over from "From"
// to "To". "From" follows a frame later, once the turn has been chosen by the colour that it starts from.
class DiceController final : public Animator {
public:
    void SetColor(ChipColor color) { SetInteger("From", static_cast<int>(color)); }

    void RotateToColor(ChipColor color) {
        SetInteger("To", static_cast<int>(color));
        SetTrigger("Rotate");
        RunNextFrame(this, [this, color] { SetColor(color); });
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
