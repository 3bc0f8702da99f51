/*
 * Builds buried objects from level records and gives each kind its release. Check turns a bad
 * record down while the level is being laid, then Create picks the class by type and the
 * constructor lists the covered cells. TileManager calls OnDestroy after taking the object off its
 * map: a gold bar reports to the level's tasks, and a petard pack starts the step that launches
 * its petards.
 */
#include "match3/mechanics/tiles/Undertiles.h"

#include "core/random/RandomUtils.h"
#include "core/sound/SoundIds.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/common/Elements.h"
#include "match3/mechanics/tiles/TileSteps.h"

namespace Kavro::Match3 {

UndertileObject::UndertileObject(IPoint topLeft, int width, int height)
    : X(topLeft.X), Y(topLeft.Y), Width(width), Height(height) {
    // A 2x2 object at (3, 4) gives (3, 4), (3, 5), (4, 4), (4, 5). A width or height of zero gives
    // no points.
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
    // The engine's own source, not the level's: the sound changes nothing on the board.
    PlayBoardSound(RandomUtils::GetBoolRandom(GlobalRandom(), 0.5f) ? SoundIds::UndertileRelease2
                                                                    : SoundIds::UndertileRelease1);
    Core().LevelTasksProgress->OnGoldbarDestroyed(*this);
}

std::string PetardPackUndertileObject::GetPrefab() const {
    return ElementPath("PREF_PetardPack_") + SizeSuffix();
}

std::string PetardPackUndertileObject::GetFlyPrefabOnCollected() const {
    return "PREF_Fx_Destroy_PetardPack_" + SizeSuffix();
}

void PetardPackUndertileObject::OnDestroy() {
    // The step keeps a pointer to this object and reads its points when it ends, so the object has
    // to last until then.
    Start<DestroyPetardPack_LogicProcess>(this);
}

UndertileTypeNotImplemented::UndertileTypeNotImplemented(int type)
    : LevelRefused("Undertile type " + std::to_string(type)) {}

void UndertileObjectFactory::Check(const UndertileObjectData& data, int boardWidth, int boardHeight) {
    // A chest's objects are spread in the middle of a level: an unknown one is refused before it starts.
    if (data.Type != UndertileObjectData::GoldbarType && data.Type != UndertileObjectData::PetardPackType)
        throw UndertileTypeNotImplemented(data.Type);
    // The grids of the board have no cells beyond it.
    if (data.Width > boardWidth - data.X || data.Height > boardHeight - data.Y)
        RefuseLevel({data.X, data.Y}, "the buried object reaches past the board");
}

UndertileObject* UndertileObjectFactory::Create(int x, int y, int type, int width, int height) {
    if (type == UndertileObjectData::PetardPackType) return New<PetardPackUndertileObject>(IPoint{x, y}, width, height);
    if (type == UndertileObjectData::GoldbarType) return New<GoldbarUndertileObject>(IPoint{x, y}, width, height);
    // Reached only with a type that has not been through Check.
    throw UndertileTypeNotImplemented(type);
}

}  // namespace Kavro::Match3
