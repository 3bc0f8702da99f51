#include "app/features/LiveFeatures.h"
#include "events/SEManager.h"
#include "events/map/SELoader.h"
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
                // On an event's map that event shows where on it the item is won; another offer is found in the town.
                if (const auto* map = dynamic_cast<SEGameState*>(session.FSM.CheatGetCurrentState())) {
                    const std::string eventId = map->Core().SEId();
                    if (std::ranges::any_of(found, [&](const auto& model) { return model->OfferId() == eventId; })) {
                        const auto event = session.Managers.Get<SEManager>().GetModel(eventId);
                        if (event && event->CanShowReward(itemId)) event->ShowReward(itemId);
                        return;
                    }
                    session.FSM.SetState(std::make_shared<ToTownLoaderState>(session));
                }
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
