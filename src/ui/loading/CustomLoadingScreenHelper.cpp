/*
 * Stores the design data's loading screen periods as JSON in the player prefs, and later picks a
 * background path from them by the present time. Writer and reader share one key and one template
 * type.
 */
#include "ui/loading/CustomLoadingScreenHelper.h"

#include "core/Constants.h"
#include "core/json/JsonHelper.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "platform/storage/PlayerPrefs.h"

namespace Kavro::CustomLoadingScreenHelper {
namespace {

std::vector<CustomLoadingScreenTemplate> StoredPeriods() {
    try {
        return JsonHelper::Deserialize<std::vector<CustomLoadingScreenTemplate>>(
            PlayerPrefs::GetString(Constants::CUSTOM_LOADING_SCREEN_PLAYER_PREFS_KEY, "[]"));
    } catch (const std::exception&) {
        // Unreadable data counts as no periods, just like the "[]" of a missing key, so the caller
        // ends up with the default background.
        return {};
    }
}

}  // namespace

void SaveDataToPlayerPrefs(const GameData& gameData) {
    PlayerPrefs::SetString(Constants::CUSTOM_LOADING_SCREEN_PLAYER_PREFS_KEY,
                           JsonHelper::SerializeToString(gameData.Templates().GetAllCustomLoadingScreenTemplates()));
}

std::string GetBgPrefabNameFromPlayerPrefs() {
    for (const CustomLoadingScreenTemplate& period : StoredPeriods()) {
        if (TimeHelper::NowIsBetweenDates(period.StartDate, period.EndDate))
            return Constants::LOADING_BG_ROOT + period.BackgroundType;
    }
    return Constants::DEFAULT_LOADING_BG_PREFAB;
}

}  // namespace Kavro::CustomLoadingScreenHelper
