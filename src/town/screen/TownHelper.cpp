#include "town/screen/TownHelper.h"

#include "core/log/GameLogger.h"
#include "core/sound/SoundManager.h"
#include "core/sound/Themes.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/map/TownEffects.h"
#include "town/screen/TownSeams.h"

namespace Kavro::TownHelper {

bool IsTownSeen(const PlayerProgress& progress, std::string_view townId) {
    return IsMainTown(townId) || std::ranges::count(progress.TownsState.Seen, townId) > 0;
}

bool IsTownCompleted(const GameData& gameData, const PlayerProgress& progress) {
    const BuildingTemplate* last = BuildingsHelper::GetLastBuildingOfTown(gameData, GetActiveTown(progress));
    if (!last) GameLogger::LogError("No building in town");
    return last && progress.Buildings.GetEnchantState(last->Id) == BuildingsEnchantState::Disenchanted;
}

bool IsTownLoaded(const GameSession& gameSession, const std::string& townId) {
    const auto* towns = gameSession.Managers.TryGet<IFurtherTowns>();
    return IsMainTown(townId) || (towns && towns->HasModel(townId));
}

void UseTownTheme(GameSession& gameSession, const std::string& townId) {
    constexpr float ChangeOverSpeed = 3;

    SoundManager& sounds = SoundManager::Instance();
    SoundModel* before = sounds.GetModel(SoundIds::TownTheme);
    auto* towns = gameSession.Managers.TryGet<IFurtherTowns>();
    sounds.SetStandIn(SoundIds::TownTheme, towns && !IsMainTown(townId) ? towns->GetTheme(townId) : nullptr);
    SoundModel* after = sounds.GetModel(SoundIds::TownTheme);
    if (before == after || !before || !sounds.IsPlaying(*before)) return;

    Themes::FadeOut(before, ChangeOverSpeed);
    Themes::FadeIn(after);
}

Node& CreateBuildingGlowFx(GameSession& gameSession, Node& building, const std::string& buildingId) {
    const std::string town = GetActiveTown(gameSession.PlayerProgress());
    if (IsMainTown(town)) return TownVisualFactory::CreateBuildingGlowFx(building, buildingId);
    return TownVisualFactory::CreateBuildingGlowFxFromBundle(gameSession.Managers.Get<IFurtherTowns>(), building,
                                                             buildingId, town);
}

}  // namespace Kavro::TownHelper
