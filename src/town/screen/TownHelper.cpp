/*
 * Answers questions about whole towns from the player's progress and chooses where a building's
 * glow effect comes from. The main town is settled first by its empty id, so it does not depend on
 * the IFurtherTowns manager.
 */
#include "town/screen/TownHelper.h"

#include "core/log/GameLogger.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/map/TownEffects.h"
#include "town/screen/TownSeams.h"

namespace Kavro::TownHelper {

bool IsTownSeen(const PlayerProgress& progress, std::string_view townId) {
    // The main town counts as seen without an entry in the list.
    return IsMainTown(townId) || std::ranges::count(progress.TownsState.Seen, townId) > 0;
}

bool IsTownCompleted(const GameData& gameData, const PlayerProgress& progress) {
    const BuildingTemplate* last = BuildingsHelper::GetLastBuildingOfTown(gameData, GetActiveTown(progress));
    // A town without a last building counts as not completed.
    if (!last) GameLogger::LogError("No building in town");
    return last && progress.Buildings.GetEnchantState(last->Id) == BuildingsEnchantState::Disenchanted;
}

bool IsTownLoaded(const GameSession& gameSession, const std::string& townId) {
    // While no such manager is registered, only the main town counts as loaded.
    const auto* towns = gameSession.Managers.TryGet<IFurtherTowns>();
    return IsMainTown(townId) || (towns && towns->HasModel(townId));
}

Node& CreateBuildingGlowFx(GameSession& gameSession, Node& building, const std::string& buildingId) {
    const std::string town = GetActiveTown(gameSession.PlayerProgress());
    if (IsMainTown(town)) return TownVisualFactory::CreateBuildingGlowFx(building, buildingId);
    return TownVisualFactory::CreateBuildingGlowFxFromBundle(gameSession.Managers.Get<IFurtherTowns>(), building,
                                                             buildingId, town);
}

}  // namespace Kavro::TownHelper
