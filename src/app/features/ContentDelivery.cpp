/*
 * Registers the managers that bring content to the game and ties them to the start-up moments. The
 * plugs go in when the session is created, the manifest starts once progress is ready, and the
 * bundle cache is handled after that. Each entry into the town then asks for the remote manifest
 * again.
 */
#include "app/DeliveryPlugs.h"
#include "app/features/LiveFeatures.h"
#include "server/bundles/BundlesCacheSteps.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/downloads/ConfigUpdateManagers.h"
#include "server/manifest/ManifestManager.h"
#include "server/restore/PlayerProgressSaviourManager.h"

namespace Kavro {

FeatureRegistration RegisterContentDelivery() {
    FeatureRegistration feature{.Name = "content delivery"};
    // The saviour's row is written out in full because a function of DeliveryPlugs makes that
    // manager.
    feature.Managers = {
        ManagerRow::Of<ManifestManager>("ManifestManager"),
        ManagerRow::Of<LoadableContentManager>("LoadableContentManager", {"ManifestManager"}),
        {"PlayerProgressSaviourManager",
         &typeid(PlayerProgressSaviourManager),
         {},
         DeliveryPlugs::CreateSaviourManager},
        ManagerRow::Of<GameDataUpdateManager>("GameDataUpdateManager"),
        ManagerRow::Of<LevelsUpdateManager>("LevelsUpdateManager"),
        ManagerRow::Of<LocalesUpdateManager>("LocalesUpdateManager"),
    };
    feature.MomentSteps = {
        {Moment::SessionCreated, "delivery plugs", DeliveryPlugs::PlugIn},
        {Moment::ProgressReady, "manifest",
         [](GameSession& session) { session.Managers.Get<ManifestManager>().Initialize(); }},
        {Moment::BundlesCache, "bundle cache", BundlesCacheSteps::Run},
        {Moment::TownEntered, "manifest refresh",
         [](GameSession& session) {
             // Unlike the first start above, this step does nothing if the session has no manifest
             // manager.
             if (auto* manifest = session.Managers.TryGet<ManifestManager>()) manifest->LoadRemote(false);
         }},
    };
    return feature;
}

}  // namespace Kavro
