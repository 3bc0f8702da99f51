// How tiles and the objects under them look as they are laid, worn down and released.
#include <algorithm>

#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/engine/view/ChipObjectController.h"
#include "match3/engine/view/VisualFactory.h"
#include "match3/mechanics/tiles/TileManager.h"
#include "match3/mechanics/tiles/TileSteps.h"
#include "platform/draw/Label.h"

namespace Kavro::Match3 {

using namespace Match3Constants;

namespace {

// Thicker tiles look like this level, and show a number.
constexpr int HighestDrawnLevel = 3;

}  // namespace

void VisualFactory::CreateVisualTunerTile(TunerTile& tile, bool taskUndertile, SetVisualLevelParams params) {
    CreateVisualFor(tile, TunerTile::GetPrefabName(taskUndertile), tile.Pos, TunerTileZ);
    // Works on the tile's SceneObject, so the view has to be created first.
    tile.UpdateVisualLevel(params);
}

// One view serves the whole rectangle, placed by its top left cell; the size is part of the
// prefab's name.
void VisualFactory::CreateVisualUndertileObject(UndertileObject& object) {
    CreateVisualFor(object, object.GetPrefab(), object.TopLeft(), UndertileZ);
}

// At level 5 the tile gets the look of level 3 and the number 5; at level 3 the number is hidden.
// The view must exist by now.
void TunerTile::UpdateVisualLevel(SetVisualLevelParams params) {
    SceneObject->Require<BaseChipObjectController>().SetNewLevel(std::min(Level, HighestDrawnLevel), params);

    Node& number = SceneObject->ById("number");
    number.SetActive(Level > HighestDrawnLevel);
    number.Require<Label>().SetText(std::to_string(Level));
}

// Takes the level as an argument because the tile has already lost it when the effect is chosen.
std::string TunerTile::GetDestroyFxOfLevel(int level) const {
    return SceneObject->Require<BaseChipObjectController>().GetDestroyFxOfLevel(std::min(level, HighestDrawnLevel));
}

VisualProcessBase* HitTunerTile_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        // Comes before DestroyView, since the effect's name is read through the tile's view.
        PlayFx(_tunerTile->GetDestroyFxOfLevel(_oldLevel), _tunerTile->Pos);
        if (_glowFx) PlayFx(FXNameGlowOnDestroyeTileWithUndertile, _tunerTile->Pos);

        _tunerTile->Level > 0 ? _tunerTile->UpdateVisualLevel(SetVisualLevelParams::InGame) : DestroyView(*_tunerTile);
    });
}

VisualProcessBase* DestroyUndertileObject_LogicProcess::GetVisualProcess() {
    // Gold glows on each of its cells as it is released; a petard pack has its burst in
    // DestroyPetardPack_LogicProcess instead.
    const bool isGold = dynamic_cast<GoldbarUndertileObject*>(_undertileObject) != nullptr;
    const auto glow = [this, isGold] {
        if (!isGold) return;
        for (const IPoint pos : _undertileObject->Points) PlayFx(FXNameGlowOnDestroyeTileWithUndertile, pos);
    };
    const auto release = [this] { DestroyView(*_undertileObject); };
    return Cue(glow, release);
}

VisualProcessBase* DestroyPetardPack_LogicProcess::GetVisualProcess() {
    return Cue([this] {
        // Whole coordinates are the centres of cells, hence the minus one: a 2x3 pack at (4, 1)
        // has its middle at (4.5, 2), and a 1x1 pack at its own cell.
        const Vec2 middle = Vec2(_petard->X, _petard->Y) + Vec2(_petard->Width - 1, _petard->Height - 1) * 0.5f;
        PlayFx(_petard->GetFlyPrefabOnCollected(), Match3Utils::GridToWorld(middle.x, middle.y, PetardPackDestroyFxZ));
    });
}

}  // namespace Kavro::Match3
