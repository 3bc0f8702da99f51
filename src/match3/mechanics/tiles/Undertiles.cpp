#include "match3/mechanics/tiles/Undertiles.h"

#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/tiles/TileSteps.h"

namespace Kavro::Match3 {

UndertileObject::UndertileObject(IPoint topLeft, int width, int height)
    : X(topLeft.X), Y(topLeft.Y), Width(width), Height(height) {
    for (int x = X; x < X + Width; ++x) {
        for (int y = Y; y < Y + Height; ++y) Points.push_back({x, y});
    }
}

std::string GoldbarUndertileObject::GetPrefab() const {
    return ElementPath("PREF_Goldbar_") + SizeSuffix();
}

std::string GoldbarUndertileObject::GetFlyPrefabOnCollected() const {
    return Match3Constants::UiElementsPath_TaskFly_Path + ("GoldbarCollected_" + SizeSuffix());
}

void GoldbarUndertileObject::OnDestroy() {
    Core().LevelTasksProgress->OnGoldbarDestroyed(*this);
}

std::string PetardPackUndertileObject::GetPrefab() const {
    return ElementPath("PREF_PetardPack_") + SizeSuffix();
}

std::string PetardPackUndertileObject::GetFlyPrefabOnCollected() const {
    return "PREF_Fx_Destroy_PetardPack_" + SizeSuffix();
}

void PetardPackUndertileObject::OnDestroy() {
    Start<DestroyPetardPack_LogicProcess>(this);
}

void UndertileObjectFactory::Check(const UndertileObjectData& data, int boardWidth, int boardHeight) {
    const IPoint pos{data.X, data.Y};
    if (data.Type != UndertileObjectData::GoldbarType && data.Type != UndertileObjectData::PetardPackType)
        RefuseLevel(pos, "Undertile type " + std::to_string(data.Type));
    if (data.Width < 1 || data.Height < 1) RefuseLevel(pos, "the buried object covers no cell");
    if (data.Width > boardWidth - data.X || data.Height > boardHeight - data.Y) {
        RefuseLevel(pos, "the buried object reaches past the board");
    }
}

UndertileObject* UndertileObjectFactory::Create(const UndertileObjectData& data) {
    const IPoint topLeft{data.X, data.Y};
    if (data.Type == UndertileObjectData::GoldbarType)
        return New<GoldbarUndertileObject>(topLeft, data.Width, data.Height);
    return New<PetardPackUndertileObject>(topLeft, data.Width, data.Height);
}

}  // namespace Kavro::Match3
