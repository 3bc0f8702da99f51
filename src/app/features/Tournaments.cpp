/*
 * Describes three kinds of tournament, TO, TOM and TOA, as one feature. Each has its own manager
 * and town icon, while the tutorials, pass tasks and level steps are listed together. When a
 * session is created the tournaments are plugged into the match-3 levels, and after a level its
 * result passes through a step for scores and another for medals. The briefing decoration is set
 * directly during registration.
 */
#include "app/features/LiveFeatures.h"
#include "app/passtasks/CompetitionPassTasks.h"
#include "events/SELevel.h"
#include "events/SEState.h"
#include "legacy/offers/OfferConversions.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferIcons.h"
#include "progress/commands/BaseCommand.h"
#include "tournaments/TOM3Manager.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOWindows.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/airships/TOAWindows.h"
#include "tournaments/medals/TOMLevelDecorations.h"
#include "tournaments/medals/TOMManager.h"
#include "tournaments/medals/TOMWindows.h"
#include "tutorials/tournaments/TournamentTutorials.h"

namespace Kavro {

FeatureRegistration RegisterTournaments() {
    FeatureRegistration feature{.Name = "tournaments"};
    feature.Managers = {ManagerRow::Of<TOManager>("TOManager", {"ManifestManager", "LoadableContentManager"}),
                        ManagerRow::Of<TOMManager>("TOMManager", {"ManifestManager", "LoadableContentManager"}),
                        ManagerRow::Of<TOAManager>("TOAManager", {"ManifestManager", "LoadableContentManager"})};
    feature.TownIcons = {{OfferType::TOM,
                          [](GameSession& session, TownOffersPanel& panel) {
                              // TryGet allows for a session without this manager; the panel then
                              // simply gets no such icons.
                              const auto* manager = session.Managers.TryGet<TOMManager>();
                              if (!manager) return;
                              for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
                                  // An offer that already has a slot is passed over, so the panel
                                  // can be filled again without doubling its icons.
                                  if (panel.IsIconSlotExists(model->OfferId())) continue;
                                  // The model is fetched again by id because the icon and typed
                                  // state are reached through the manager's own model type.
                                  const auto tournament = manager->GetModel(model->OfferId());
                                  IconSlotTOM& icon = tournament->GetToOfferSlotIcon();
                                  // The icon is initialized before the panel receives it, so the
                                  // panel is not handed a slot without its session and state.
                                  icon.Initialize(session, tournament->TypedState());
                                  panel.AddIconSlot(model->OfferId(), icon);
                              }
                          }},
                         {OfferType::TOA,
                          [](GameSession& session, TownOffersPanel& panel) {
                              // Follows the same steps as the medal tournaments above, with
                              // TOAManager and its own slot type. A change to how slots are
                              // skipped or added belongs in all three.
                              const auto* manager = session.Managers.TryGet<TOAManager>();
                              if (!manager) return;
                              for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
                                  if (panel.IsIconSlotExists(model->OfferId())) continue;
                                  const auto race = manager->GetModel(model->OfferId());
                                  IconSlotTOA& icon = race->GetToOfferSlotIcon();
                                  icon.Initialize(session, race->TypedState());
                                  panel.AddIconSlot(model->OfferId(), icon);
                              }
                          }},
                         {OfferType::TO, [](GameSession& session, TownOffersPanel& panel) {
                              const auto* manager = session.Managers.TryGet<TOManager>();
                              if (!manager) return;
                              // Only the models that fit the panel's present state are listed, so
                              // the icons differ from one state of the panel to another.
                              for (const auto& model : manager->GetAllModelsForState(OfferIcons::PanelStateOf(panel))) {
                                  if (panel.IsIconSlotExists(model->OfferId())) continue;
                                  const auto tournament = manager->GetModel(model->OfferId());
                                  IconSlotTO& icon = tournament->GetToOfferSlotIcon();
                                  icon.Initialize(session, tournament->TypedState());
                                  panel.AddIconSlot(model->OfferId(), icon);
                              }
                          }}};
    // The medal of a level shows on a special event's briefing of that level too.
    TOMBriefingDecorator::OtherBriefings() = {typeid(SEBriefingUI)};
    // Converts the older client's offers kept under this name; the key has to match the old data,
    // not the names used now.
    feature.OldOffers = {{"tournament_offer", AirToVelqorMigrateHelper::ConvertTournament}};
    feature.Tutorials = {
        {"TOAMatch3Tutorial", [](GameSession& session) { return std::make_unique<TOAMatch3Tutorial>(session); }},
        {"TOMLeaderboardTutorial",
         [](GameSession& session) { return std::make_unique<TOMLeaderboardTutorial>(session); }},
    };
    feature.MomentSteps = {{Moment::SessionCreated, "tournaments in levels", [](GameSession&) {
                                // Runs at each session's creation, together with the hook below,
                                // and not at registration.
                                TOM3Manager::PlugIn();
                                // A level that a special event rolled back was won before: it earns no medal again.
                                TOMModel::LevelCompletedBefore = [](const GameSession& session,
                                                                    const LevelInfo& level) {
                                    // The level's group is used as the offer's id. No active offer
                                    // of that id, or one that is not a roll-back event, leaves
                                    // this null and the answer false.
                                    const auto event = std::dynamic_pointer_cast<SEStateRollBack>(
                                        session.PlayerProgress().OffersState.FindActiveOffer(level.LevelGroup));
                                    // MaxLevelsComplete is compared because it keeps the furthest
                                    // point reached. If it is 12 and the player was put back to 8,
                                    // level 10 counts as won before and level 13 does not.
                                    return event && event->MaxLevelsComplete >= level.LevelId;
                                };
                            }}};
    // The two steps are filed under separate stages, so scores and medals are handled apart: a
    // result without statistics ends the first and has no bearing on the second.
    feature.LevelResultSteps = {
        {LevelResultStage::Tournaments, "tournaments",
         [](const CommandContext& context, const Match3::LevelResult& result) {
             // Statistics may be absent, and the call below dereferences them.
             if (!result.Statistics) return;
             TOHelper::UpdateToScoreOnMatch3Finished(context.Managers, context.Progress, *result.Statistics);
         }},
        {LevelResultStage::MedalTournaments, "medal tournaments",
         [](const CommandContext& context, const Match3::LevelResult& result) {
             // The manager is looked up for each result, so nothing is kept from one session to
             // the next.
             const auto* manager = context.Managers.TryGet<TOMManager>();
             if (!manager) return;
             // The next start of a won level plays for gold again. Like the pass, the walk ends at the first
             // tournament that is not running or plays for no medal.
             for (const auto& model : manager->AllModels()) {
                 // This is a break and not a continue, so the order of the models matters. If the
                 // second of three tournaments has no medal, the first gets the win and the third
                 // is not reached. The activity test comes first, so the medal is asked only of a
                 // running tournament.
                 if (!model->State->IsActive() || model->CurrentTOMedalType() == TournamentMedalTypes::None) break;
                 // Every win is passed on here whatever the result's statistics hold; the state
                 // itself works out what the win changes.
                 model->TypedState().OnLevelWin(result.LevelInfo);
             }
         }}};
    using F = BPTaskFactory;
    // The numbered personal tasks pass their number less one: tournament_personal_1 passes 0 and
    // tournament_personal_3 passes 2. The plain tournament_personal passes an empty optional,
    // which is not the same as 0, so the two must not be swapped.
    feature.PassTasks = {{BPTaskType::propellers, F::Row<BPPropellersTaskModel>()},
                         {BPTaskType::tournament_personal, F::Row<BPTournamentPersonalTaskModel>(std::optional<int>())},
                         {BPTaskType::tournament_personal_1, F::Row<BPTournamentPersonalTaskModel>(std::optional(0))},
                         {BPTaskType::tournament_personal_2, F::Row<BPTournamentPersonalTaskModel>(std::optional(1))},
                         {BPTaskType::tournament_personal_3, F::Row<BPTournamentPersonalTaskModel>(std::optional(2))},
                         {BPTaskType::to_league_prize, F::Row<BPTournamentTopPlacesTaskModel>()}};
    return feature;
}

}  // namespace Kavro
