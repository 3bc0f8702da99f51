#include "app/features/LiveFeatures.h"
#include "offers/AllOffersManager.h"
#include "offers/OfferPacks.h"
#include "town/collections/ItemSources.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace {

// The live offers that can still give an item, for the collections' "where from".
ItemSource OffersWithReward() {
    return {[](GameSession& session, const std::string& itemId) {
                const auto* offers = session.Managers.TryGet<AllOffersManager>();
                return offers && !offers->FindOfferWithReward(itemId).empty();
            },
            [](GameSession& session, const std::string& itemId) {
                auto found = session.Managers.Get<AllOffersManager>().FindOfferWithReward(itemId);
                if (found.empty()) return;
                FoldSidePanel();
                // The pass if it is among them, else the offer whose window in the manifest ends first.
                std::ranges::stable_sort(found, {}, [](const auto& model) {
                    return std::pair(model->State->Manifest.Type() != "battle_pass", model->State->Manifest.Till());
                });
                QueueInTown<ShowOfferArrowQueueAction>(session, found.front()->OfferId());
            }};
}

}  // namespace

FeatureRegistration RegisterOffers() {
    FeatureRegistration feature{.Name = "offers"};
    feature.Managers = {
        ManagerRow::Of<OfferPackManager>("OfferPackManager", {"ManifestManager", "LoadableContentManager"}),
        ManagerRow::Of<AllOffersManager>("AllOffersManager"),
    };
    feature.MomentSteps = {
        {Moment::SessionCreated, "offer sources",
         [](GameSession&) {
             ShopHooks::Instance().RunningOfferPacks = OfferPackManager::RunningOfferPacks;
             ItemSources::Add(OffersWithReward());
         }},
    };
    feature.MigrationSteps = {{Version(45, 364, 3), 1, "offer packs", OPStateData::MigrateManifests}};
    return feature;
}

}  // namespace Kavro
