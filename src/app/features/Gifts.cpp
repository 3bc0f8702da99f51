#include "app/features/LiveFeatures.h"
#include "clans/events/ClanEvents.h"
#include "clans/manager/ClansManager.h"
#include "social/gifts/GiftsManager.h"

namespace Kavro {

FeatureRegistration RegisterGifts() {
    FeatureRegistration feature{.Name = "gifts"};
    // It takes the social account from the hub, which is there from the session's creation.
    feature.Managers.push_back(ManagerRow::Of<GiftsManager>("GiftsManager"));
    // The lives that clan members sent are the clans' to report and to announce.
    feature.MomentSteps.push_back(
        {Moment::ProgressReady, "clan lives", [](GameSession& session) {
             auto* gifts = session.Managers.TryGet<GiftsManager>();
             if (!gifts) return;
             gifts->OnClanLifeReceived = [&session](const std::string& clanId, const std::string& userId) {
                 if (auto* clans = session.Managers.TryGet<ClansManager>())
                     clans->Analytics.TrackLivesReceived(clanId, userId, 1);
             };
             gifts->OnClanLivesAccepted = [] { GlobalEventManager::Publish(ClanLivesUpdatedEvent{}); };
         }});
    feature.MomentSteps.push_back({Moment::TownResumed, "gifts inbox", [](GameSession& session) {
                                       if (auto* gifts = session.Managers.TryGet<GiftsManager>())
                                           gifts->LoadOnTownVisit();
                                   }});
    return feature;
}

}  // namespace Kavro
