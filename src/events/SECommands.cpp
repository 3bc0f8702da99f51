/*
 * Carries out the event commands: each lists its checks in GetPreconditionFuncs, and Execute then
 * changes the player's progress, often without testing again what the checks vouch for. An event
 * enters OffersState through SpawnSeCommand, and later commands find its state again by offer id
 * and state type. Starting a level of a roll-back event leaves a roll-back pending, which either
 * finishing the level or RollBackSECommand clears. For a blockers event, saga wins add keys and
 * SEUnblockNextCommand opens the next stage. Models supply the config and rewards, while lasting
 * changes go into the states.
 */
#include "events/SECommands.h"
#include "events/SEState.h"

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/SEChecks.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "gamedata/GameData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelEnums.h"
#include "match3/engine/level/LevelResult.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/LevelEvents.h"
#include "town/collections/CollectionsManager.h"
#include "town/levels/LevelResultSteps.h"

namespace Kavro {

using Result = RequirementCheckResult;

namespace RC = RequirementChecks;

namespace {

// Null without an SEManager, and also when the model found under the id is not an SEModel. Callers
// either test for that or count on a precondition that went through the managers.
std::shared_ptr<SEModel> StagedModel(const ManagersHub& managers, const std::string& id) {
    const auto* manager = managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEModel>(manager->GetModel(id)) : nullptr;
}

// The state type works as a filter along with the id: StartSEMatch3Command asks for
// SEStateRollBack and does nothing when it gets null.
template <class T>
std::shared_ptr<T> ActiveState(const PlayerProgress& progress, std::string_view id) {
    return progress.OffersState.GetActiveOffer<T>(id);
}

}  // namespace

Preconditions SpawnSeCommand::GetPreconditionFuncs(const CommandContext& context) const {
    Preconditions checks{Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
                         Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till())};
    const auto staged = std::dynamic_pointer_cast<SEConfig>(_config);
    // Only a blockers event is tied to a house here. For a marathon the cast above gives null, so
    // it keeps just the two general checks.
    if (staged && staged->StagedSEType == StagedSEType::Blockers)
        checks.push_back(Require(RC::BuildingIsDisenchanted, context.Progress, staged->AssociatedHouseId));
    return checks;
}

void SpawnSeCommand::Execute(const CommandContext& context) const {
    std::shared_ptr<SEStateBase> state;
    // The config's class decides between staged event and marathon, and StagedSEType then picks
    // the state class that later commands look for.
    if (const auto staged = std::dynamic_pointer_cast<SEConfig>(_config)) {
        switch (staged->StagedSEType) {
            case StagedSEType::Rollback: state = std::make_shared<SEStateRollBack>(_entry.Id(), _entry); break;
            case StagedSEType::Blockers: state = std::make_shared<SEStateBlockers>(_entry.Id(), _entry); break;
            // A new StagedSEType gets the default state until it has a case of its own.
            default: state = std::make_shared<SEStateDefault>(_entry.Id(), _entry); break;
        }
    } else {
        state = std::make_shared<SEStateMarathon>(_entry.Id(), _entry);
    }
    context.Progress.OffersState.AddOffer(state, true);
    // Entries of other distribution types are added without being started. Until they are,
    // FinishSEMatch3Command passes over them when it records a win.
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

void StartSEMatch3Command::Execute(const CommandContext& context) const {
    StartMatch3Command::Execute(context);
    // The level group doubles as the event's offer id. Levels of other events find no roll-back
    // state and are left alone.
    if (const auto state = ActiveState<SEStateRollBack>(context.Progress, LevelInfo->LevelGroup))
        state->RollBackPending = true;
}

Preconditions RollBackSECommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckSEHasRollback, context.Managers, _offerId),
            Require(RC::CheckSERollbackIsPending, context.Progress, _offerId)};
}

// Has the same effect on the state as a lost level in FinishSEMatch3Command: 6 completed levels
// and loop id 2 become 0 and 3. The state is used untested, on the strength of the two
// preconditions.
void RollBackSECommand::Execute(const CommandContext& context) const {
    const auto state = ActiveState<SEStateRollBack>(context.Progress, _offerId);
    state->LastLevelChangeSeconds = TimeHelper::NowTotalSeconds();
    SetSELevelsComplete(context.Progress.OffersState, *state, 0);
    state->RollBackPending = false;
    ++state->RollbackLoopId;
}

Preconditions SEFinishSagaMatch3Command::GetPreconditionFuncs(const CommandContext& context) const {
    // A null context fails with ContextIsNotSaga too. The lambda captures this, so the list must
    // not be run after the command is destroyed.
    return {Require(RC::CheckSEHasBlockers, context.Managers, _offerId), Require([this] {
                return OkIf(_context && _context->GameReason() == Match3::Match3GameReason::Saga,
                            Result::ContextIsNotSaga);
            }),
            Require(RC::CheckBuildingIsAssociatedWithSE, _context, context.Managers, _offerId)};
}

void SEFinishSagaMatch3Command::Execute(const CommandContext& context) const {
    const auto model = StagedModel(context.Managers, _offerId);
    const int keys = model->GetKeysRewardCountForSagaLevel(_isHardLevel);
    // Only the saved total depends on a blockers state; the model's counter below grows either
    // way.
    if (auto* state = model->BlockersState()) state->BlockerKeysCollected += keys;
    // Added up and not replaced, so two saga levels worth 1 and 3 keys leave 4 here unless
    // something resets it in between.
    model->KeysCollectedOnLastMatch3 += keys;
}

Preconditions SEGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckSECollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void SEGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    const auto state = ActiveState<SEStateDefault>(context.Progress, _offerId);
    const auto model = StagedModel(context.Managers, _offerId);
    // Leaves before CollectionStates is touched, so a run without state or model does not leave an
    // empty draw behind.
    if (!state || !model) return;

    const SEConfig& config = *model->StagedConfig();
    const auto* collections = context.Managers.TryGet<CollectionsManager>();
    // Without a CollectionsManager the seasonal list is empty, but the ordinary draw of each stage
    // still takes place.
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};
    // Makes the optional hold a fresh empty list, dropping any earlier draw. It holds a value from
    // here on even if the config has no stages.
    state->CollectionStates.emplace();
    for (const SEStage& stage : config.Stages) {
        SECollectionState drawn;
        if (auto item = CollectionHelper::GenerateOfferCollectionReward(
                context.GameData, context.Progress, stage.CollectionRewards(), config.CollectionItem))
            drawn.Rewards.push_back(std::move(*item));
        if (auto item = CollectionHelper::GenerateOfferSeasonalCollectionReward(
                seasonal, context.GameData, context.Progress, stage.SeasonalCollectionRewards()))
            drawn.Rewards.push_back(std::move(*item));
        // Added even when neither draw gave anything, so that entry i belongs to config.Stages[i].
        // If the second of three stages draws nothing, entry 1 is empty and the third stage stays
        // at 2.
        state->CollectionStates->push_back(std::move(drawn));
    }
}

Preconditions CompleteSECommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::SEIsActive, context.Progress, _seId),
            Require(RC::SEAllLevelsComplete, context.Progress, context.Managers, _seId)};
}

// SEIsActive stands behind the untested pointer; the success reason is fixed, unlike in
// FinishSeCommand.
void CompleteSECommand::Execute(const CommandContext& context) const {
    ActiveState<SEStateBase>(context.Progress, _seId)
        ->Finish(OfferFinishReason::Success, context.Progress.SessionsState.InGameTime);
}

// The event id comes from the model but the level from _levelInfo, so both must describe the same
// event. The model must be non-null even before any check runs.
Preconditions FinishSEMatch3Command::GetPreconditionFuncs(const CommandContext& context) const {
    return {
        Require(RC::SEIsActive, context.Progress, _model->OfferId()),
        Require(RC::CheckSeFinishedLevelIsNextAfterLastWon, context.Progress, _model->OfferId(), _levelInfo.LevelId)};
}

// Builds the level result by hand, with the win and the SE game reason fixed, so it must be called
// for won levels only. The steps of one stage all run before those of the next.
void ApplyEventLevelWinToCompetitions(const CommandContext& context, const LevelInfo& levelInfo,
                                      const Match3::Match3GameStatistics* statistics,
                                      std::shared_ptr<const Match3::MateData> mate) {
    Match3::LevelResult result;
    result.LevelInfo = levelInfo;
    result.Mate = std::move(mate);
    result.GameReason = Match3::Match3GameReason::SE;
    result.Result = Match3GameResult::PlayerWin;
    result.Statistics = statistics;
    for (const LevelResultStage stage :
         {LevelResultStage::Tournaments, LevelResultStage::MedalTournaments, LevelResultStage::BattlePass}) {
        for (const LevelResultStep* step : LevelResultSteps::Of(stage)) step->Apply(context, result);
    }
}

void FinishSEMatch3Command::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    Match3LevelsState& levels = progress.Match3Levels;
    ++levels.FinishLevelsCount;

    // Null for events of other types, which therefore keep their completed levels after a loss.
    auto* rollBack = dynamic_cast<SEStateRollBack*>(_model->State.get());
    if (rollBack) {
        // Done for a win and a loss alike: the level is over, so nothing is left pending for
        // RollBackSECommand.
        rollBack->LastLevelChangeSeconds = TimeHelper::NowTotalSeconds();
        rollBack->RollBackPending = false;
        _model->JustLostAtLevel = _levelInfo.LevelId;
    }

    if (_result == Match3GameResult::PlayerWin) {
        ++levels.WinInRowCount;
        levels.LoseInRowCount = 0;
        // This life is booked as internal logic, apart from the level's own rewards, which carry
        // the SEReward reason.
        RewardHelper::ApplyReward(progress, context.GameData, Reward(RewardType::Life, "", 1),
                                  ItemChangeReasonType::InternalLogic);
        progress.OrangesState.ReturnOnePaidLife();

        // A level without rewards skips both the grant and the event, but its win is still
        // recorded below.
        if (const auto rewards = _model->GetLevelRewards(_levelInfo.LevelId)) {
            const SEBaseConfig& config = *_model->SEConfigBase();
            // The downcast is unchecked, so this command's model must carry an SEConfig and not a
            // marathon's config.
            const auto stage = config.GetStageByLevelIndex(std::static_pointer_cast<SEConfig>(_model->Config)->Stages,
                                                           _levelInfo.LevelId);
            ItemChangeReason reason(ItemChangeReasonType::SEReward, _model->OfferId());
            // A stage with StageIndex 2 gives "stage_2"; a level that belongs to no stage gives
            // "stage_0".
            reason.Source = "stage_" + std::to_string(stage ? stage->StageIndex : 0);
            RewardHelper::ApplyRewards(progress, context.GameData, *rewards, reason);
            // Published before the completed count is raised, so a handler that runs at once still
            // reads the old count.
            GlobalEventManager::Publish(SELevelRewardReceivedEvent{_model->OfferId(), _levelInfo.LevelId});
        }

        for (const auto& state : progress.OffersState.GetActiveOffers<SEStateBase>()) {
            if (!state->IsStarted() || state->Id != _levelInfo.LevelGroup) continue;
            // The level id is stored as the number of completed levels: winning level 5 sets 5.
            // The precondition on the next level keeps this from skipping any.
            SetSELevelsComplete(progress.OffersState, *state, _levelInfo.LevelId);
            // Has to follow the new count, since a later loss puts the count back to 0.
            if (auto* typed = dynamic_cast<SEStateRollBack*>(state.get())) typed->UpdateMaxLevelsComplete();
            break;
        }
    } else {
        levels.WinInRowCount = 0;
        ++levels.LoseInRowCount;
        // A loss costs a roll-back event its whole chain: lost at level 5, its 4 completed levels
        // become 0 and a new loop begins.
        if (rollBack) {
            SetSELevelsComplete(progress.OffersState, *rollBack, 0);
            ++rollBack->RollbackLoopId;
        }
        // A win returned the paid life above; on a loss it counts as spent, unless lives were
        // infinite.
        if (progress.OrangesState.HasPendingPaidLife() && !progress.LivesState.IsInfiniteLives())
            AnalyticsHelper::OnPaidLifeSpent();
    }

    if (_result == Match3GameResult::PlayerWin)
        ApplyEventLevelWinToCompetitions(context, _levelInfo, _statistics, _mate);
    // Comes last, for wins and losses, so handlers find the progress already updated. The level
    // info is a shared copy that may outlive the command, while the statistics remain a raw
    // pointer.
    GlobalEventManager::Publish(OnMatch3GameResultEvent{std::make_shared<LevelInfo>(_levelInfo), _statistics, _result});
}

Preconditions FinishSeCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::SEIsActive, context.Progress, _id)};
}

void FinishSeCommand::Execute(const CommandContext& context) const {
    // Looked up as SEStateBase, so the event's type does not matter here.
    ActiveState<SEStateBase>(context.Progress, _id)->Finish(_reason, context.Progress.SessionsState.InGameTime);
}

Preconditions SESetLastSeenIsEnoughKeysCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckSEHasBlockers, context.Managers, _offerId)};
}

void SESetLastSeenIsEnoughKeysCommand::Execute(const CommandContext& context) const {
    // The precondition goes through the managers and not the saved progress, so the state is
    // tested again and its absence is ignored.
    if (const auto state = ActiveState<SEStateBlockers>(context.Progress, _offerId))
        state->LastSeenIsEnoughKeys = _isEnoughKeys;
}

Preconditions SEUnblockNextCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckSEHasBlockers, context.Managers, _offerId),
            Require(RC::CheckSEEnoughLevelsCompletedToUnblockNext, context.Managers, _offerId),
            Require(RC::CheckSEEnoughKeysToUnblockNext, context.Managers, _offerId)};
}

void SEUnblockNextCommand::Execute(const CommandContext& context) const {
    const auto state = ActiveState<SEStateBlockers>(context.Progress, _offerId);
    if (!state) return;
    // Opens exactly one stage per run, so an index of 1 becomes 2, and the collected keys stay
    // untouched.
    ++state->LastUnlockedStageInd;
    // The flag spoke of the stage just opened, so it starts afresh for the next one.
    state->LastSeenIsEnoughKeys = false;
}

Preconditions SeLevelFailedSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::LevelFailedSceneIsAlreadySeen, context.Progress, _seId)};
}

void SeLevelFailedSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveState<SEStateRollBack>(context.Progress, _seId)->LevelFailedSceneSeen = true;
}

Preconditions SetSERollBackMapTutorialCompletedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::SERollBackMapTutorialIsNotCompleted, context.Progress, _seId)};
}

void SetSERollBackMapTutorialCompletedCommand::Execute(const CommandContext& context) const {
    // The dereference rests on the precondition, which fails when no roll-back event of the id is
    // active.
    ActiveState<SEStateRollBack>(context.Progress, _seId)->MapTutorialCompleted = true;
}

Preconditions SeWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::SEIsActive, context.Progress, _seId),
            Require(RC::WelcomeSceneIsAlreadySeen, context.Progress, _seId)};
}

void SeWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveState<SEStateBase>(context.Progress, _seId)->WelcomeSceneSeen = true;
}

// Built on the first call and shared from then on, so a Find set once serves both the check and
// SEInitSyncCommand.
SESyncSource& SESyncSource::Instance() {
    static SESyncSource source;
    return source;
}

RequirementCheckResult RequirementChecks::CheckSESyncDataExists(const ManagersHub& managers, const std::string& seId) {
    // Tests for an empty Find first, because calling an empty std::function throws.
    const auto& find = SESyncSource::Instance().Find;
    return find && find(managers, seId) ? RequirementCheckResult::Ok : RequirementCheckResult::SESyncDataNotExists;
}

Preconditions SEInitSyncCommand::GetPreconditionFuncs(const CommandContext& context) const {
    // std::cref hands the hub over by reference, so it has to outlive the returned list.
    return {Require(RC::CheckOfferStateExists, context.Progress, _seId),
            Require(RC::CheckSESyncDataExists, std::cref(context.Managers), _seId)};
}

void SEInitSyncCommand::Execute(const CommandContext& context) const {
    GameLogger::Log("[SEInitSyncCommand]: Sync. Update on SE init");
    // Find is called without a test because CheckSESyncDataExists has already failed if it is
    // empty.
    const SESyncData* data = SESyncSource::Instance().Find(context.Managers, _seId);
    // Uses GetOffer and not the active lookup of the other commands, in line with a precondition
    // that asks only for an existing state.
    const auto state = context.Progress.OffersState.GetOffer<SEStateBase>(_seId);
    if (data && state) state->Sync(*data, context.Progress.SessionsState.InGameTime, context.Progress.OffersState);
}

}  // namespace Kavro
