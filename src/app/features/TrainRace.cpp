/*
 * Builds the registration record that joins the train race to the rest of the game. The function
 * itself only fills in tables; the lambdas stored in them run later, with the session, panel or
 * command context they are handed. Manager lookup at that point goes through the session, so the
 * lambdas hold no state of their own.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/CompetitionPassTasks.h"
#include "legacy/offers/OfferConversions.h"
#include "offers/OfferIcons.h"
#include "progress/PlayerProgress.h"
#include "tournaments/train/TROM3Manager.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "tutorials/train/TROTutorials.h"

namespace Kavro {

FeatureRegistration RegisterTrainRace() {
    FeatureRegistration feature{.Name = "train race"};
    feature.Managers = {ManagerRow::Of<TROManager>("TROManager", {"ManifestManager", "LoadableContentManager"})};
    feature.MomentSteps = {
        {Moment::SessionCreated, "train race in levels", [](GameSession&) { TROM3Manager::PlugIn(); }}};
    feature.TownIcons = {{OfferType::TRO, [](GameSession& session, TownOffersPanel& panel) {
                              // The manager is looked up at call time and may be absent; the panel
                              // then simply gets no train icons.
                              const auto* manager = session.Managers.TryGet<TROManager>();
                              if (!manager) return;
                              for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
                                  // An offer that already has a slot is skipped, so filling the
                                  // same panel again adds no second icon for it.
                                  if (panel.IsIconSlotExists(model->OfferId())) continue;
                                  const auto race = manager->GetModel(model->OfferId());
                                  IconSlotTRO& icon = race->GetTROSlotIcon();
                                  icon.Initialize(race, panel.HostSEId());
                                  panel.AddIconSlot(model->OfferId(), icon);
                              }
                          }}};
    // Only a stored value of zero is replaced, with 86400 seconds (24 hours), so values already
    // set survive and a repeated run changes nothing.
    feature.MigrationSteps = {{Version(50, 23, 0), 3, "troState.TakeRewardSeconds", [](const CommandContext& context) {
                                   for (const auto& race : context.Progress.OffersState.GetActiveOffers<TROStateData>())
                                       if (race->TakeRewardSeconds == 0) race->TakeRewardSeconds = 86400;
                               }}};
    feature.ScreenContexts = {{&typeid(TROGameState), "train"}};
    feature.Tutorials = {
        {"TROMatch3Tutorial", [](GameSession& session) { return std::make_unique<TROMatch3Tutorial>(session); }},
        {"TROMapTutorial", [](GameSession& session) { return std::make_unique<TROMapTutorial>(session); }},
    };
    feature.OldOffers = {{"train_offer", AirToVelqorMigrateHelper::ConvertTROOffer}};
    feature.PassTasks = {{BPTaskType::tickets, BPTaskFactory::Row<BPTicketsTaskModel>()}};
    return feature;
}

}  // namespace Kavro
