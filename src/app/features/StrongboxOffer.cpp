/*
 * Describes SBOManager with everything tied to the strongbox: its sales, town icon, pass task and
 * the conversion of the older client's offers.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/OfferPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/OfferSales.h"
#include "offers/strongbox/SBOManager.h"

namespace Kavro {

FeatureRegistration RegisterStrongboxOffer() {
    FeatureRegistration feature{.Name = "strongbox offer"};
    feature.Managers = {ManagerRow::Of<SBOManager>("SBOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.Sales = {OfferSales::FinishOnSuccess<SBOManager>("SBOStateData")};
    feature.TownIcons = {{OfferType::SBO, [](GameSession& session, TownOffersPanel& panel) {
                              // AddWith is used because this icon is initialized with the model as
                              // well as the state. The cast gives the icon a null model if the
                              // offer is of another kind.
                              OfferIcons::AddWith<SBOManager, IconSlotSBO>(
                                  session, panel, "PREF_IconSlot",
                                  [](IconSlotSBO& icon, const std::shared_ptr<BaseOfferModel>& model) {
                                      icon.Initialize(*model->State, std::dynamic_pointer_cast<SBOModel>(model));
                                  });
                          }}};
    // The key is the older client's name for the offer, so it must not follow renames here.
    feature.OldOffers = {{"strongbox_offer", AirToVelqorMigrateHelper::ConvertSBOOffer}};
    feature.PassTasks = {{BPTaskType::strongbox, BPTaskFactory::Row<BPStrongboxTaskModel>()}};
    return feature;
}

}  // namespace Kavro
