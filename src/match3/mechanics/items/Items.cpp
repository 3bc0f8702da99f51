/*
 * Carries out what the simple elements do when they are laid, shown or destroyed. Calls that must
 * not happen, such as a hit on extra moves or the destruction of a cannon, throw instead of
 * passing unnoticed.
 */
#include "match3/mechanics/items/Items.h"

#include <stdexcept>

#include "match3/engine/chips/ChipSteps.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/falling/CannonController.h"
#include "platform/scene/Node.h"

namespace Kavro::Match3 {

// Never called: the piece goes at its first hit.
void ChipModelAddMoves::OnHit(const HitReasonBase&) {
    throw std::logic_error(GetTypeName() + "can not be OnHit -> always on destroy");
}

void ChipModelAddMoves::OnDestroy(const HitReasonBase&) {
    // Takes the cell and the number of moves while the piece is still on its chip, so it comes
    // before DestroyModel.
    Start<AddMoveCount_LogicProcess>(RootChip->Pos, Level, this);
    DestroyModel(this);
}

void ChipModelCannon::OnDestroy(const HitReasonBase&) {
    throw std::logic_error("Cannon can'tbe hit or destroyed");
}

void ChipModelCannon::OnVisualCreated(SetVisualLevelParams params) {
    Flagged::OnVisualCreated(params);

    auto& view = SceneObject->Require<CannonController>();
    // The view is initialized before it is given the sprites.
    view.Initialize();
    view.SetTypesToGenerateSprites(_canonGenerateTypes);
}

void ChipModelVioletGem::OnAddedIntoChip() {
    RootChip->Properties.Color = Common::VIOLET_GEM;
}

std::string ChipModelVioletGem::GetBlinkPrefabName() const {
    return Match3Constants::PREF_FX_Blink_VioletGem;
}

}  // namespace Kavro::Match3
