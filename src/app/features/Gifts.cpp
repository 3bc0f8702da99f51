/*
 * Registers the gifts' manager and joins it to the clans through callbacks, so that the clans'
 * reporting, events and avatars are supplied from here. The callbacks are set when progress is
 * ready, and the inbox is loaded at each TownResumed moment.
 */
#include "app/features/LiveFeatures.h"
#include "clans/ClansHelper.h"
#include "clans/events/ClanEvents.h"
#include "clans/manager/ClansManager.h"
#include "social/gifts/GiftsManager.h"
#include "social/profile/AvatarsManager.h"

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
             // The clans' manager is looked up at each call, not kept, so a session without clans
             // skips the report. The callback holds the session by reference and must not be
             // called after it is gone.
             gifts->OnClanLifeReceived = [&session](const std::string& clanId, const std::string& userId) {
                 // Each call reports one life, so three lives received need three calls.
                 if (auto* clans = session.Managers.TryGet<ClansManager>())
                     clans->Analytics.TrackLivesReceived(clanId, userId, 1);
             };
             gifts->OnClanLivesAccepted = [] { GlobalEventManager::Publish(ClanLivesUpdatedEvent{}); };
             gifts->LoadClanMemberAvatar = [&session](const std::string& memberId, const std::string& avatar,
                                                      AvatarLoader& loader, Image& builtIn) {
                 const auto& avatars = session.Managers.Get<AvatarsManager>();
                 const auto* clans = session.Managers.TryGet<ClansManager>();
                 // A known member gives the avatar from the member's own record. Without a clans
                 // manager, or with an id it does not find, the avatar string passed by the caller
                 // is used.
                 if (const auto member = clans ? clans->Members.Get(memberId) : nullptr) {
                     ClansHelper::LoadClanMemberAvatar(avatars, member.get(), &loader, &builtIn);
                     return;
                 }
                 ClansHelper::LoadClanUserAvatar(avatars, memberId, avatar, &loader, &builtIn);
             };
         }});
    feature.MomentSteps.push_back({Moment::TownResumed, "gifts inbox", [](GameSession& session) {
                                       if (auto* gifts = session.Managers.TryGet<GiftsManager>())
                                           gifts->LoadOnTownVisit();
                                   }});
    return feature;
}

}  // namespace Kavro
