/*
 * Describes the cryptex offer to the game: its two managers, its town icon, the converter for old
 * offers and its pass tasks.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/OfferPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/cryptex/COManager.h"

namespace Kavro {

FeatureRegistration RegisterCryptexOffer() {
    FeatureRegistration feature{.Name = "cryptex offer"};
    // The second row goes under the interface's name, not the class's, and names COManager as what
    // it depends on, so the two strings must stay equal.
    feature.Managers = {
        ManagerRow::Of<COManager>("COManager", {"ManifestManager", "LoadableContentManager"}),
        ManagerRow::Of<COBuildingTapInterceptor, IBuildingTapInterceptor>("IBuildingTapInterceptor", {"COManager"})};
    feature.TownIcons = {{OfferType::CO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<COManager, IconSlotCO>(session, panel, "PREF_IconSlot");
                          }}};
    feature.OldOffers = {{"cryptex_offer", AirToVelqorMigrateHelper::ConvertCOOffer}};
    feature.PassTasks = {{BPTaskType::cryptex, BPTaskFactory::Row<BPCryptexTaskModel>()},
                         {BPTaskType::cryptex_stage, BPTaskFactory::Row<BPCryptexStageTaskModel>()}};
    return feature;
}

}  // namespace Kavro
