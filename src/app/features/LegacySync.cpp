#include "app/features/LiveFeatures.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "legacy/LegacySyncManager.h"
#include "server/restore/PlayerProgressSaviourManager.h"

namespace Kavro {

FeatureRegistration RegisterLegacySync() {
    FeatureRegistration feature{.Name = "legacy sync"};
    feature.Managers = {ManagerRow::Of<LegacySyncManager, IPendingSyncData>("LegacySyncManager")};
    feature.MomentSteps = {
        {Moment::SessionCreated, "older client's saves on restore",
         [](GameSession&) {
             auto& hooks = PlayerProgressSaviourManager::Plugged();
             hooks.IsOlderClientSave = AirToVelqorMigrateHelper::IsAirFormat;
             hooks.ConvertOlderClientSave = [](const std::string& text, const GameData& gameData) {
                 return AirToVelqorMigrateHelper::ConvertStateAirToVelqor(text, gameData);
             };
         }},
        {Moment::ProgressReady, "legacy sync",
         [](GameSession& session) { session.Managers.Get<LegacySyncManager>().Initialize(); }},
    };
    return feature;
}

}  // namespace Kavro
