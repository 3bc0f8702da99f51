// The members of chips and models that touch their views.
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/chips/ColorModels.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ChipObjectController.h"
#include "platform/base/TypeName.h"

namespace Kavro::Match3 {

namespace {

// A larger z is nearer to the viewer, so models further down the list lie behind: the third one is
// at -0.4.
constexpr float DepthPerModel = -0.2f;

}  // namespace

// The holder has one view at a time. A view that is still there is logged and destroyed, or it
// would stay on the board with nothing pointing to it.
void VisualHolder::SetSceneObject(Node* node) {
    if (SceneObject) {
        GameLogger::LogError(fmt::format("{}: SceneObject already exists", TypeName(typeid(*this))));
        SceneObject->Destroy();
    }
    SceneObject = node;
}

void Chip::ActualizeVisualPosition() {
    PlaceView(*this, Match3Utils::GridToWorld(Pos));
}

void Chip::OrderVisualModelsInChip() {
    float z = 0;
    for (const ChipModelBase* model : _models) {
        if (model->SceneObject) model->SceneObject->SetLocalPosition({0, 0, z});
        // Models without a view take up a depth too, so the others keep theirs when a view comes
        // or goes.
        z += DepthPerModel;
    }
}

// The controller must be found before the level is shown, since ShowLevel does nothing without
// one.
void ChipModelBase::OnVisualCreated(SetVisualLevelParams params) {
    if (!SceneObject) return;

    ChipObjectController = SceneObject->Get<BaseChipObjectController>();
    ShowLevel(1, params);
}

void ChipModelBase::ShowLevel(int level, SetVisualLevelParams params) {
    if (ChipObjectController) ChipObjectController->SetNewLevel(level, params);
}

// The icon's name lives on the view, so a model whose view has not been created cannot answer and
// throws.
std::string ChipModelBase::GetFlyUiElementName() const {
    if (!ChipObjectController) throw std::logic_error("ChipModel: " + GetTypeName() + " can't fly to level task panel");
    return Match3Constants::UiElementsPath_TaskFly_Path + ChipObjectController->FlyUiElementName;
}

// The animation needs the view that the base call sets up. It plays for bonuses placed at the
// start, not for those made during play.
void ChipModelBonusBase::OnVisualCreated(SetVisualLevelParams params) {
    ChipModelColor::OnVisualCreated(params);
    if (params.Reason == ChipGenerateReason::OnStart) TriggerAnimation(*this, "appear");
}

}  // namespace Kavro::Match3
