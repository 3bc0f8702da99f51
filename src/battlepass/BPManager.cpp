/*
 * Takes battle pass seasons from their spawn to their finish. A one-second timer refreshes the
 * tasks, while the offer update spawns seasons, ends those that are due, offers the first opening
 * and refreshes the sale, in that order. The manager reads each season's model and issues
 * commands, which check their preconditions before they change the player's progress. Both
 * finishing commands close the season's state, pay rewards and then, if the gold pass was bought,
 * bring back the normal lives settings. The free functions at the end serve the purchase and
 * level-win flows and reach the models through the manager found in the command context.
 */
#include "battlepass/BPManager.h"

#include "battlepass/map/BPTutorialSteps.h"

#include "battlepass/BPQueueSteps.h"
#include "battlepass/BPTaskUpdates.h"
#include "battlepass/BPTextId.h"
#include "battlepass/ui/BPWindows.h"
#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "server/texts/LocaleManager.h"
#include "town/collections/CollectionsPanel.h"
#include "town/screen/TownMainUI.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

BPManager::BPManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    AddSupportedManifestEntryType("battle_pass");
    SetCurrentGeneration(OfferGenerationsConfig::BP);
    SetOfferType(OfferType::BP);
    // The callback holds a bare pointer to the manager, so the timer has to be stopped in Dispose
    // before the manager goes away.
    _updateTimer = MonoGameHelper::AddTimer(this, 1.0f, [this] { OnUpdate(); });
}

void BPManager::Dispose() {
    OfferManagerBase::Dispose();
    _updateTimer.Dispose();
    _updateTimer = {};
}

void BPManager::UpdateOfferTasks() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BPStateData>()) {
        // An active season can be without a model, and then its tasks are not updated.
        if (!GetModel(state->Id)) continue;
        TryExecute(BPUpdateWeeklyTasksCommand(state->Id));
        TryExecute(BPUpdateDailyTasksCommand(state->Id));
    }
}

void BPManager::UpdateOffers() {
    // The later steps each read the active offers afresh, so they work with the list as the
    // earlier steps left it.
    TrySpawnBPOffers();
    TryFinishExpiredOffers();
    TryAutoStartOffers();
    UpdateDiscountOffer();
}

void BPManager::TrySpawnBPOffers() {
    // The loop runs over a copy, so a spawn that changes the list of repositories cannot
    // invalidate the iteration.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig()) TryExecute(SpawnBPCommand(repository->Entry(), repository->Config()));
    }
}

void BPManager::TryFinishExpiredOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BPStateData>()) {
        const std::shared_ptr<BPModel> model = GetModel(state->Id);
        if (!model) continue;
        switch (model->GetBPFlowState()) {
            case BPProgressState::RESULTS:
                // Passing true leaves gold rewards out of the count unless the pass was bought, so
                // a player without it is not held up by rewards that cannot be taken. The popup is
                // queued only if none is queued yet, because this code runs again on later
                // updates.
                if (model->WaitingRewardsCount(true) != 0) {
                    if (!TownActionQueueManager::Instance().HasAction<BPCompletedPopupAction>())
                        QueueInTown<BPCompletedPopupAction>(_gameSession, model);
                } else {
                    // Nothing is waiting, so the season is finished without a popup and with an
                    // empty reward list.
                    TryExecute(CompleteBPCommand(model, {}));
                }
                break;
            // This command gathers the waiting rewards itself, so a player who let the results
            // period pass still receives them.
            case BPProgressState::FINISHED: TryExecute(FinishExpiredBPCommand(model)); break;
            default: break;
        }
    }
}

void BPManager::TryAutoStartOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BPStateData>()) {
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

void BPManager::UpdateDiscountOffer() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<BPStateData>()) {
        if (const auto model = GetModel(state->Id)) model->UpdateSale();
    }
}

void BPManager::OnOfferStarted(const std::string& id) {
    const auto repository = GetRepository(id, true);
    const auto model = GetModel(id);
    if (repository && model) model->OnOfferStarted();
}

void BPManager::OnModelAdded(const std::string& id) {
    const auto model = GetModel(id);
    if (!model) return;
    const std::string name = model->ResourcesConfig.GetResourceName("locales");
    if (!OfferResources::HasAssetInBundle(_gameSession, model->BundleId(), name)) return;
    // All seasons share one locale manager, so the id in the keys keeps the texts of one season
    // from replacing those of another.
    if (const auto texts = OfferResources::GetLocalesTextAsset(_gameSession, model->BundleId(), name))
        LocaleManager::Instance().AddTextsFromBundle(Strings::Replace(*texts, BPTextId::BFID, id));
}

void BPManager::OnOfferFinished(const std::string& id) {
    const auto model = GetModel(id);
    if (!model) return;
    // Disposing of the model takes its collection out of the collections manager, so it has to
    // come before the open panel rebuilds its list below.
    model->Dispose();
    if (const auto& close = BPTutorialSteps::Instance().CloseIcon) close();
    // The season's collection has left the collections list that the open settings panel shows.
    if (const auto* settings = UiManager::GetUI<SettingsUI>(); settings && !settings->IsFolded()) {
        if (auto* collections = settings->FindContent<CollectionsPanel>()) collections->UpdateList();
    }
}

Preconditions SpawnBPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    RequirementParameters extra;
    // The id travels beside the configured requirements, so a requirement can be judged for this
    // very season.
    extra["offerId"] = _entry.Id();
    // The first check refuses an id that was spawned before, which is why the manager can try this
    // command on every update.
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(
                [](const PlayerProgress& progress, const std::vector<RequirementBase>& requirements,
                   const RequirementParameters& parameters) {
                    return RC::CheckRequirements(progress, requirements, parameters);
                },
                context.Progress, _config->Requirements(), extra)};
}

void SpawnBPCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<BPStateData>(_entry.Id(), _entry);
    // InitializeTasks chooses its source by this flag: TasksState when it is true, the separate
    // DailyTasks and WeeklyTasks lists when it is false. It is set before the offer is added, so
    // no reader of the added offer sees the other value.
    state->UseNewTasksState = true;
    // The offer joins the player's state before it starts, so whatever reacts to the start can
    // find it there.
    context.Progress.OffersState.AddOffer(state, true);
    state->Start();
}

Preconditions CompleteBPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // The model goes into the last check by reference, without a copy. The command's shared
    // pointer keeps it alive for as long as the command exists.
    return {Require(RC::CheckOfferIsActive, context.Progress, _model->OfferId()),
            Require(RC::CheckOfferIsStarted, context.Progress, _model->OfferId()),
            Require([](const BPModel& model) { return RC::BPCompleted(model); }, std::cref(*_model))};
}

CommandInfo CompleteBPCommand::Describe() const {
    return CommandInfo(", offerId: {} ").Logged(_model->OfferId());
}

void CompleteBPCommand::Execute(const CommandContext& context) const {
    BPStateData& state = *_model->TypedState();
    state.Finish(OfferFinishReason::Success, context.Progress.SessionsState.InGameTime);
    // The caller decides what is paid here; the manager passes an empty list when nothing is
    // waiting.
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _rewards,
                               ItemChangeReason(ItemChangeReasonType::BP, state.Id));
    // The gold pass changed lives settings that live outside the season's state, so finishing the
    // state alone would leave them in force.
    if (state.GoldPassPurchased) RestoreLivesAfterGoldPass(context);
}

Preconditions FinishExpiredBPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Expiry is enough here: unlike CompleteBPCommand, this command does not ask for a completed
    // season.
    return {Require(RC::CheckOfferIsActive, context.Progress, _model->OfferId()),
            Require(RC::OfferIsExpired, context.Progress, _model->OfferId())};
}

CommandInfo FinishExpiredBPCommand::Describe() const {
    return CommandInfo(", offerId: {} ").Logged(_model->OfferId());
}

void FinishExpiredBPCommand::Execute(const CommandContext& context) const {
    BPStateData& state = *_model->TypedState();
    // What is waiting is counted before the finish, while the season's tasks still add their unseen points.
    const std::vector<Reward> rewards = _model->WaitingRewards();
    state.Finish(OfferFinishReason::Expired, context.Progress.SessionsState.InGameTime);
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards,
                               ItemChangeReason(ItemChangeReasonType::BP, state.Id));
    if (state.GoldPassPurchased) RestoreLivesAfterGoldPass(context);
}

void RestoreLivesAfterGoldPass(const CommandContext& context) {
    const auto& templates = context.GameData.Templates();
    const int maxLives = CommonUtils::GetInt(templates.GetGameSetting(GameSettingId::MaxLivesCount));
    const int refill = CommonUtils::GetInt(templates.GetGameSetting(GameSettingId::SecondsCountForRefillOneLife));
    LivesState& lives = context.Progress.LivesState;
    // Read before the limits change, so the count is taken under the settings that were in force
    // during the season.
    const int counted = lives.GetFiniteLivesCount();
    Constants::SetConstant_MaxLivesCount(maxLives);
    Constants::SetConstant_SecondsForRefillOneLife(refill);
    // Lives above the normal limit are carried over. With 8 lives and a normal limit of 5, the
    // refill is followed by adding 8 - 5 = 3; with 5 or fewer the branch is skipped. The refill
    // must come after the new limit is set.
    if (counted > maxLives) {
        lives.RefillAllLives();
        lives.AddLives(counted - maxLives, true);
    }
}

void SettleBPSale(const CommandContext& context, OfferStateBase& offer, const std::string& productId) {
    // The full-price and the sale product grant the same pass; other products are ignored.
    if (productId != BPConfig::GoldPassProduct && productId != BPConfig::GoldPassSaleProduct) return;
    const auto* manager = context.Managers.TryGet<BPManager>();
    const std::shared_ptr<BPModel> model = manager ? manager->GetModel(offer.Id) : nullptr;
    if (!model) return;
    model->SetGoldPassPurchased();
    const std::string& airship = model->TypedConfig()->PremiumAirshipId();
    if (!airship.empty()) {
        auto& airships = context.Progress.OffersState.AvailablePremiumAirships;
        // The list is optional and comes into being with the first airship.
        if (!airships) airships.emplace();
        airships->push_back(airship);
    }
}

void ApplyLevelWinToPasses(const CommandContext& context, const LevelInfo& levelInfo,
                           const Match3::Match3GameStatistics* statistics, const Match3::MateData* mate) {
    const auto* manager = context.Managers.TryGet<BPManager>();
    if (!manager) return;
    // A copy is walked, so a task that reacts to the win by adding or removing a season cannot
    // invalidate the loop.
    for (const auto& model : std::vector(manager->AllModels())) {
        const BPStateData& state = *model->TypedState();
        if (!state.IsActive() || !state.BPWelcomeSceneSeen) break;
        model->OnLevelWin(levelInfo, statistics, mate);
    }
}

}  // namespace Kavro
