/*
 * Gathers what the casket offer adds to the game into one registration: a manager, a step on the
 * level's result, a town icon, a converter for old offers and four battle-pass tasks. Nothing runs
 * here; the rows hold functions for others to call later.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/OfferPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "offers/casket/MCOManager.h"
#include "offers/casket/MCOWindows.h"

namespace Kavro {

FeatureRegistration RegisterCasketOffer() {
    FeatureRegistration feature{.Name = "casket offer"};
    feature.Managers = {ManagerRow::Of<MCOManager>("MCOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.LevelResultSteps = {{LevelResultStage::CasketOffers, "caskets", ApplyMCOLevelResult}};
    feature.TownIcons = {{OfferType::MCO, [](GameSession& session, TownOffersPanel& panel) {
                              OfferIcons::Add<MCOManager, IconSlotMCO>(session, panel, "PREF_IconSlot");
                          }}};
    feature.OldOffers = {{"casket_offer", AirToVelqorMigrateHelper::ConvertMCOOffer}};
    using F = BPTaskFactory;
    // The plain task has a model of its own. The three others share one model and differ only in
    // the casket type given to their row, so caskets_gold is built with CasketType::Gold.
    feature.PassTasks = {{BPTaskType::caskets, F::Row<BPCasketsTaskModel>()},
                         {BPTaskType::caskets_gold, F::Row<BPCasketsStageTaskModel>(CasketType::Gold)},
                         {BPTaskType::caskets_silver, F::Row<BPCasketsStageTaskModel>(CasketType::Silver)},
                         {BPTaskType::caskets_bronze, F::Row<BPCasketsStageTaskModel>(CasketType::Bronze)}};
    return feature;
}

}  // namespace Kavro
