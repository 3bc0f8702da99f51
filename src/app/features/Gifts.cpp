#include "app/features/LiveFeatures.h"
#include "social/gifts/GiftsManager.h"

namespace Kavro {

FeatureRegistration Gifts() {
    FeatureRegistration feature{.Name = "gifts"};
    // It takes the social account from the hub, which is there from the session's creation.
    feature.Managers.push_back(ManagerRow::Of<GiftsManager>("GiftsManager"));
    feature.MomentSteps.push_back({Moment::TownResumed, "gifts inbox", [](GameSession& session) {
                                       if (auto* gifts = session.Managers.TryGet<GiftsManager>())
                                           gifts->LoadOnTownVisit();
                                   }});
    return feature;
}

}  // namespace Kavro
