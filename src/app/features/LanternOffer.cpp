/*
 * Registers the lantern offer's manager, town icon, old-offer converter and pass task, and adds
 * its boost to the levels. The boost is plugged in once progress is ready; from then on, the added
 * function makes an extension for the level that asks.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/OfferPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "offers/OfferIcons.h"
#include "offers/lantern/LOLevelBoost.h"
#include "offers/lantern/LOManager.h"

namespace Kavro {

namespace {

// Every town level asks the lantern for its start step; a sandbox has no player to give one.
void PlugInLevelBoost(GameSession&) {
    // The function captures nothing and reads the session when it is called, so it follows the
    // level being built, not the session that plugged it in.
    Match3::LevelExtensions::Add(Match3::LevelExtensionStage::BeforeGoals, []() -> Match3::LevelExtension* {
        GameSession* session = Match3::LevelSession();
        // Null means that the level gets no lantern extension.
        return session ? Match3::New<Match3::LOM3Manager>(*session) : nullptr;
    });
}

}  // namespace

FeatureRegistration RegisterLanternOffer() {
    FeatureRegistration feature{.Name = "lantern offer"};
    feature.Managers = {ManagerRow::Of<LOManager>("LOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.MomentSteps = {{Moment::ProgressReady, "lantern level boost", PlugInLevelBoost}};
    feature.TownIcons = {{OfferType::LO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<LOManager, IconSlotLO>(session, panel, "PREF_IconSlot");
                          }}};
    feature.OldOffers = {{"lantern_offer", AirToVelqorMigrateHelper::ConvertLOOffer}};
    feature.PassTasks = {{BPTaskType::level_lantern, BPTaskFactory::Row<BPLevelLanternTaskModel>()}};
    return feature;
}

}  // namespace Kavro
