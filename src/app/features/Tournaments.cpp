#include "app/features/LiveFeatures.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferIcons.h"
#include "progress/commands/BaseCommand.h"
#include "tournaments/TOM3Manager.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOWindows.h"

namespace Kavro {

FeatureRegistration RegisterTournaments() {
    FeatureRegistration feature{.Name = "tournaments"};
    feature.Managers = {ManagerRow::Of<TOManager>("TOManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::TO, [](GameSession& session, TownOffersPanel& panel) {
                              const auto* manager = session.Managers.TryGet<TOManager>();
                              if (!manager) return;
                              for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
                                  if (panel.IsIconSlotExists(model->OfferId())) continue;
                                  const auto tournament = manager->GetModel(model->OfferId());
                                  IconSlotTO& icon = tournament->GetToOfferSlotIcon();
                                  icon.Initialize(session, tournament->TypedState());
                                  panel.AddIconSlot(model->OfferId(), icon);
                              }
                          }}};
    feature.MomentSteps = {
        {Moment::SessionCreated, "tournaments in levels", [](GameSession&) { TOM3Manager::PlugIn(); }}};
    feature.LevelResultSteps = {{LevelResultStage::Tournaments, "tournaments",
                                 [](const CommandContext& context, const Match3::LevelResult& result) {
                                     if (!result.Statistics) return;
                                     TOHelper::UpdateToScoreOnMatch3Finished(context.Managers, context.Progress,
                                                                             *result.Statistics);
                                 }}};
    return feature;
}

}  // namespace Kavro
