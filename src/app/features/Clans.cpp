#include "app/features/LiveFeatures.h"
#include "clans/manager/ClansManager.h"

namespace Kavro {

FeatureRegistration RegisterClans() {
    FeatureRegistration feature{.Name = "clans"};
    feature.Managers = {ManagerRow::Of<ClansManager>("ClansManager")};
    feature.MomentSteps = {
        {Moment::ProgressReady, "clans",
         [](GameSession& session) { session.Managers.Get<ClansManager>().Initialize(); }},
    };
    return feature;
}

}  // namespace Kavro
