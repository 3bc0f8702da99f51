/*
 * Registers the clans' manager, its start once the player's progress is ready, and the clan
 * tutorial.
 */
#include "app/features/LiveFeatures.h"
#include "clans/manager/ClansManager.h"
#include "clans/ui/IconSlotClan.h"
#include "town/screen/TownMainUI.h"
#include "tutorials/clans/ClansTutorial.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

FeatureRegistration RegisterClans() {
    FeatureRegistration feature{.Name = "clans"};
    feature.Managers = {ManagerRow::Of<ClansManager>("ClansManager")};
    feature.MomentSteps = {
        {Moment::ProgressReady, "clans",
         [](GameSession& session) {
             auto& manager = session.Managers.Get<ClansManager>();
             // Get needs the manager to exist, which holds here because the session receives its
             // managers before this moment runs.
             manager.Initialize();
             // The town screen's clan button.
             TownMainUI::RefreshingSpots().Add(&manager,
                                               [&session](TownMainUI& town) { InitializeClans(session, town); });
             // The spot added above serves later refreshes; this call sets up a town screen that
             // is already open.
             if (auto* town = UiManager::GetUI<TownMainUI>()) InitializeClans(session, *town);
         }},
    };
    feature.Tutorials = {
        {"ClansTutorial", [](GameSession& session) { return std::make_unique<ClansTutorial>(session); }},
    };
    return feature;
}

}  // namespace Kavro
