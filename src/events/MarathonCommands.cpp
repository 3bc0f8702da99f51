/*
 * Carries out the changes to a marathon's saved state, with each command split into a list of
 * preconditions and an Execute that counts on them having passed. Apart from the validation
 * command, which works on the state it was given, Execute looks the marathon up in the player's
 * progress and writes to it in place. A marathon moves through its stages by time, gathers won
 * levels and rewards, is marked as succeeded or expired, and is finished by a separate command
 * afterwards. A stage update also drops the drawn collection items, which another command then
 * draws anew.
 */
#include "events/MarathonCommands.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "events/Marathon.h"
#include "events/SEChecks.h"
#include "events/SECommands.h"
#include "events/SEManager.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/LevelEvents.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

using Result = RequirementCheckResult;
namespace RC = RequirementChecks;

namespace {

// Callers dereference the result at once, so the marathon must be present by the time Execute
// runs. The returned pointer is a temporary there, and the reference taken from it relies on the
// offers state still owning the object.
std::shared_ptr<SEStateMarathon> Marathon(const PlayerProgress& progress, std::string_view id) {
    return FindActiveMarathon(progress.OffersState, id);
}

// The cast turns a null model, or one of another event type, into null, so the result is null in
// those cases as well as without an SEManager. The stage update and the collection draw
// dereference it directly and need a configured marathon; the special reward tests it first.
std::shared_ptr<SEMarathonConfig> ConfigOf(const ManagersHub& managers, const std::string& id) {
    const auto* manager = managers.TryGet<SEManager>();
    const auto model = manager ? std::dynamic_pointer_cast<SEMarathonModel>(manager->GetModel(id)) : nullptr;
    return model ? model->MarathonConfig() : nullptr;
}

// Gives null in the same cases as ConfigOf, for callers that need the model's own lookups, such as
// GetProgressRewardByLevel.
std::shared_ptr<SEMarathonModel> ModelOf(const ManagersHub& managers, const std::string& id) {
    const auto* manager = managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEMarathonModel>(manager->GetModel(id)) : nullptr;
}

// CurrentStage must be a valid index into MarathonStages, as it is not tested here. A stage that
// began at 1000 and lasts 100 seconds ends at 1100.
std::int64_t StageEnd(const SEStateMarathon& state, const SEMarathonConfig& config) {
    return state.CurrentStageStartTime +
           config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].DurationSec;
}

void SendStageEvent(const char* name, const std::string& id, int stage) {
    Analytics().SendEvent({name, {{"marathon", id}, {"stage", stage}}}, AnalyticsApiTypes::Standard);
}

// Ten completed levels are the line between the two events: a stage with 10 reports success, one
// with 9 reports failure. The stage is passed separately from the state, so the caller chooses
// which one is judged.
void SendStageResult(const SEStateMarathon& state, int stage) {
    SendStageEvent(state.GetStageCompletedLevels(stage) >= 10 ? "marathonSuccess" : "marathonFailure", state.Id, stage);
}

// The checks that every marathon command on a running marathon begins with.
Preconditions Running(const CommandContext& context, const std::string& id) {
    // Both lambdas hold the context and the id by reference, so the list may be run only while the
    // context and the command that owns the id are alive.
    return {{[&context, id] { return RC::CheckOfferIsStarted(context.Progress, id); },
             RequirementCheckFailureBehavior::Stop},
            {[&context, id] { return RC::CheckOfferIsStartedAndNotFinished(context.Progress, id); },
             RequirementCheckFailureBehavior::Stop}};
}

// Takes the common checks by value and appends to that copy, which keeps the running checks ahead
// of the command's own.
Preconditions With(Preconditions checks, std::initializer_list<RequirementCheckFunc> more) {
    checks.insert(checks.end(), more);
    return checks;
}

void ApplyRewards(const CommandContext& context, const std::vector<Reward>& rewards, ItemChangeReason reason) {
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards, reason);
}

}  // namespace

Preconditions UpdateMarathonStageCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckNeedUpdateMararthonStage, context.Progress, context.Managers, _marathonId)});
}

void UpdateMarathonStageCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    const SEMarathonConfig& config = *ConfigOf(context.Managers, _marathonId);
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    // Must come before the loop, while CurrentStage still names the stage being left. On the first
    // update the flag is false and there is no earlier stage to report. Stages skipped by the loop
    // get no result event of their own.
    if (state.IsStageInitialized) SendStageResult(state, state.CurrentStage);
    state.IsStageInitialized = true;

    // The bound is tested first because StageEnd indexes the configuration, and it also keeps the
    // last stage from being left. With stages of 100, 200 and 300 seconds, a start at 1000 and now
    // at 1350, the start moves to 1100 and then 1300, and the loop stops on stage 2. A stage
    // ending exactly now is kept.
    while (state.CurrentStage + 1 < static_cast<int>(config.MarathonStages.size()) && StageEnd(state, config) < now) {
        // Adds the duration of the stage being left, so it has to precede the increment. Building
        // on the old start instead of the current time keeps the stages on their schedule however
        // late the player returns.
        state.CurrentStageStartTime += config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].DurationSec;
        ++state.CurrentStage;
    }
    // The drawn items belong to the stage that was current before. Clearing both lists returns
    // them to the not-yet-drawn state that SEMarathonGenerateCollectionRewardsCommand fills.
    state.StageCollections.reset();
    state.LevelsCollections.reset();
    // Published after the stage, its start and the cleared lists are in place, so a handler that
    // reads the state finds the new stage.
    GlobalEventManager::Publish(MarathonStageUpdatedEvent{_marathonId, state.CurrentStage});
    SendStageEvent("marathonStart", _marathonId, state.CurrentStage);
}

Preconditions PreCompleteMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMararthonIsReadyForPreComplete, context.Progress, context.Managers, _marathonId),
                 Require(RC::CheckMararthonIsNotPreCompletedAlready, context.Progress, _marathonId)});
}

void PreCompleteMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    // Only records the reason; the marathon is not finished yet. CompleteMarathonCommand later
    // turns this value into the finish reason, which leaves time for the rewards and the outro.
    state.PreCompleteReason = MarathonPreCompleteReason::Success;
    if (state.ShouldGiveSpecialReward()) state.IsSpecialRewardAvailable = true;
}

Preconditions PreExpireMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMararthonIsReadyForPreExpire, context.Progress, context.Managers, _marathonId),
                 Require(RC::CheckMararthonIsNotPreCompletedAlready, context.Progress, _marathonId)});
}

void PreExpireMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.PreCompleteReason = MarathonPreCompleteReason::Expired;
    // An expired marathon can earn the special reward too: the same test decides here as on
    // success. The flag is only ever raised here, and taking the reward lowers it.
    if (state.ShouldGiveSpecialReward()) state.IsSpecialRewardAvailable = true;
}

Preconditions CompleteMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMararthonIsReadyForComplete, context.Progress, _marathonId),
                 Require(RC::CheckAllMararthonRewardsTaken, context.Progress, context.Managers, _marathonId),
                 Require(RC::MarathonOutroSceneIsAlreadySeen, context.Progress, _marathonId)});
}

void CompleteMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    // Any reason other than Success finishes the marathon as expired, so the reason has to be
    // recorded by one of the two earlier commands for a success to count.
    state.Finish(state.PreCompleteReason == MarathonPreCompleteReason::Success ? OfferFinishReason::Success
                                                                               : OfferFinishReason::Expired,
                 context.Progress.SessionsState.InGameTime);
    // A stage update reports the stage it leaves, but the stage on which the marathon ends has no
    // later update, so its result is sent here.
    SendStageResult(state, state.CurrentStage);
}

Preconditions ExpireNotStartedMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMararthonIsReadyForPreExpire, context.Progress, context.Managers, _marathonId),
                 Require(RC::WelcomeSceneIsAlreadySeen, context.Progress, _marathonId)});
}

// Finishes in one step: no pre-complete reason is stored, no special reward is offered and no
// stage result is sent.
void ExpireNotStartedMarathonCommand::Execute(const CommandContext& context) const {
    Marathon(context.Progress, _marathonId)
        ->Finish(OfferFinishReason::Expired, context.Progress.SessionsState.InGameTime);
}

Preconditions UpdateMarathonLastSeenStage::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckNeedUpdateLasrSeenMararthonStage, context.Progress, _marathonId)});
}

void UpdateMarathonLastSeenStage::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    // Copies the current stage at this moment; a later stage update moves CurrentStage on alone,
    // and the two then differ until this command runs again.
    state.LastSeenStage = state.CurrentStage;
}

Preconditions MarathonLevelsCompleteSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return Running(context, _marathonId);
}

void MarathonLevelsCompleteSeenCommand::Execute(const CommandContext& context) const {
    // Stores the caller's number as it is, without comparing it with the old value or with the
    // levels really completed.
    Marathon(context.Progress, _marathonId)->LastSeenLevelsComplete = _levelsCompleteSeen;
}

Preconditions MarathonOutroSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::MarathonOutroSceneIsNotSeen, context.Progress, _marathonId)};
}

void MarathonOutroSceneSeenCommand::Execute(const CommandContext& context) const {
    // CompleteMarathonCommand has an outro check among its preconditions, so this flag is set
    // before the marathon can be finished.
    Marathon(context.Progress, _marathonId)->IsOutroCutsceneSeen = true;
}

Preconditions MarathonStageWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::MarathonStageWelcomeSceneIsAlreadySeen, context.Progress, _marathonId, _stage)};
}

void MarathonStageWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    auto state = Marathon(context.Progress, _marathonId);
    // The list is optional and is created with the first scene seen. Entries are appended without
    // a search for duplicates.
    if (!state->StageWelcomeCutscenesSeen) state->StageWelcomeCutscenesSeen.emplace();
    state->StageWelcomeCutscenesSeen->push_back(_stage);
}

Preconditions FinishMarathonMatch3Command::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckMarathonFinishedLevelIsNextAfterLastWon, context.Progress, _model->OfferId(),
                    _levelInfo.LevelId)};
}

void FinishMarathonMatch3Command::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    ++progress.Match3Levels.FinishLevelsCount;
    // Each result resets the other's streak, so at most one of the two counters is above zero
    // after this command. FinishLevelsCount has already grown for either result.
    if (_result != Match3GameResult::PlayerWin) {
        progress.Match3Levels.WinInRowCount = 0;
        ++progress.Match3Levels.LoseInRowCount;
        // A paid life is reported as spent only on a loss, and not while lives are infinite.
        if (progress.OrangesState.HasPendingPaidLife() && !progress.LivesState.IsInfiniteLives())
            AnalyticsHelper::OnPaidLifeSpent();
    } else {
        ++progress.Match3Levels.WinInRowCount;
        progress.Match3Levels.LoseInRowCount = 0;
        RewardHelper::ApplyReward(progress, context.GameData, Reward(RewardType::Life, "", 1),
                                  ItemChangeReasonType::InternalLogic);
        progress.OrangesState.ReturnOnePaidLife();

        const auto rewards = _model->GetLevelRewards(_levelInfo.LevelId);
        // The state is found by the level's group while the precondition uses the model's offer
        // id, so both must name the same marathon.
        SEStateMarathon& state = *Marathon(progress, _levelInfo.LevelGroup);
        if (rewards) {
            // The number goes into both the reward's source and the event name. Winning level 3 in
            // stage 2 gives "stage_2_0" and "marathonReward0"; another rewarded level there gives
            // "stage_2_1" and "marathonReward1".
            const int n = _levelInfo.LevelId == 3 ? 0 : 1;
            ApplyRewards(context, *rewards,
                         ItemChangeReason(ItemChangeReasonType::MarathonStage, state.Id,
                                          "stage_" + std::to_string(state.CurrentStage) + "_" + std::to_string(n)));
            Analytics().SendEvent(
                {"marathonReward" + std::to_string(n), {{"marathon", state.Id}, {"stage", state.CurrentStage}}},
                AnalyticsApiTypes::Standard);
        }
        // Adds one instead of storing the level's number, which is right only because the
        // precondition admits just the level after the last one won; a repeated level would
        // otherwise be counted twice.
        state.SetStageCompletedLevels(state.CurrentStage, state.GetStageCompletedLevels(state.CurrentStage) + 1);
        // The event's total is taken from the state, so it has to follow the stage's new count.
        SetSELevelsComplete(progress.OffersState, state, state.GetLevelsComplete());
        ApplyEventLevelWinToCompetitions(context, _levelInfo, _statistics, _mate);
    }
    // Sent for wins and losses alike, after progress has been updated. The level info is copied
    // into a shared object that can outlive the command, while the statistics go on as the
    // caller's plain pointer.
    GlobalEventManager::Publish(OnMatch3GameResultEvent{std::make_shared<LevelInfo>(_levelInfo), _statistics, _result});
}

Preconditions TakeMarathonProgressRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMarathonProgressRewardIsAvailable, context.Progress, _marathonId, _rewardIndex)});
}

void TakeMarathonProgressRewardCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    // The level id finds the reward and the reward index marks it as taken, so the caller must
    // pass a matching pair. For level id 30 the source reads "main_30".
    if (const auto model = ModelOf(context.Managers, _marathonId)) {
        if (const auto rewards = model->GetProgressRewardByLevel(_levelId))
            ApplyRewards(
                context, *rewards,
                ItemChangeReason(ItemChangeReasonType::MarathonStage, state.Id, "main_" + std::to_string(_levelId)));
    }
    if (!state.RewardsTaken) state.RewardsTaken.emplace();
    // Recorded whether or not a reward was found above. The list is created on first use, and the
    // precondition is given the same index to decide whether the reward is still available.
    state.RewardsTaken->push_back(_rewardIndex);
    // The event's "stage" field carries the reward index here, not the marathon's stage.
    SendStageEvent("marathonReward", _marathonId, _rewardIndex);
}

Preconditions TakeMarathonSpecialRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {Require(RC::CheckMarathonSpecialRewardIsAvailable, context.Progress, _marathonId)});
}

void TakeMarathonSpecialRewardCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    if (const auto config = ConfigOf(context.Managers, _marathonId))
        ApplyRewards(context, config->GetSpecialReward(), ItemChangeReason(ItemChangeReasonType::Marathon, state.Id));
    // Lowers the flag that the pre-complete and pre-expire commands raise, so the reward is not
    // offered a second time.
    state.IsSpecialRewardAvailable = false;
    SendStageEvent("marathonReward", _marathonId, 0);
}

Preconditions SEMarathonGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _marathonId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _marathonId),
            Require(RC::CheckSEMarathonCollectionRewardsAreNotGenerated, context.Progress, _marathonId)};
}

void SEMarathonGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    const SEMarathonConfig& config = *ConfigOf(context.Managers, _marathonId);
    // Without a collections manager the seasonal list is empty, and the draws still go ahead with
    // it.
    const auto* collections = context.Managers.TryGet<CollectionsManager>();
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};
    // Makes one entry from up to two independent draws, an ordinary item and a seasonal one.
    // Either may yield nothing, so an entry can hold two items, one or none.
    const auto draw = [&](int count, int seasonalCount) {
        SECollectionState drawn;
        if (auto item = CollectionHelper::GenerateOfferCollectionReward(context.GameData, context.Progress, count,
                                                                        config.CollectionItem))
            drawn.Rewards.push_back(std::move(*item));
        if (auto item = CollectionHelper::GenerateOfferSeasonalCollectionReward(seasonal, context.GameData,
                                                                                context.Progress, seasonalCount))
            drawn.Rewards.push_back(std::move(*item));
        return drawn;
    };
    // Both lists are created before anything is drawn, so they exist afterwards even if they stay
    // empty.
    state.StageCollections.emplace();
    state.LevelsCollections.emplace();
    // A saved stage that the configuration lacks (a damaged save's) draws nothing for its parts.
    if (const auto* current = CommonUtils::ElementAt(config.MarathonStages, state.CurrentStage)) {
        // An entry is added for each sub-stage even when its draw is empty, so that entry i of the
        // saved list matches sub-stage i of the configuration.
        for (const SEStage& stage : current->Stages)
            state.StageCollections->push_back(draw(stage.CollectionRewards(), stage.SeasonalCollectionRewards()));
    }
    // Covers all of the marathon's progress rewards, whatever the current stage, with entries in
    // the order of the configuration.
    for (const MarathonReward& reward : config.MarathonRewards)
        state.LevelsCollections->push_back(draw(reward.CollectionRewards(), reward.SeasonalCollectionRewards()));
}

Preconditions MarathonLevelsCompletedCheatCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return Running(context, _marathonId);
}

void MarathonLevelsCompletedCheatCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    // The count is written without a range check, and the total is computed from the state
    // afterwards so that it includes the new value.
    state.SetStageCompletedLevels(_stageId, _levelsCompletedNum);
    SetSELevelsComplete(context.Progress.OffersState, state, state.GetLevelsComplete());
}

Preconditions MarathonResetStageCheatCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return Running(context, _marathonId);
}

void MarathonResetStageCheatCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.SetStageCompletedLevels(_stageId, 0);
    SetSELevelsComplete(context.Progress.OffersState, state, state.GetLevelsComplete());
    // Removes every entry of this stage, which matters because the seen command can append the
    // same stage more than once. A list that was never created is left alone.
    if (state.StageWelcomeCutscenesSeen) std::erase(*state.StageWelcomeCutscenesSeen, _stageId);
}

// The id is read through the member, since the parameter has been moved from by then. This relies
// on _state being declared before _marathonId, as members are initialized in declaration order. A
// null state leaves the id empty.
ValidateMarathonCommand::ValidateMarathonCommand(std::shared_ptr<SEStateBase> state,
                                                 std::shared_ptr<const SEBaseConfig> config)
    : _state(std::move(state)), _config(std::move(config)), _marathonId(_state ? _state->Id : std::string()) {}

Preconditions ValidateMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsOfType<SEStateMarathon>, context.Progress, _marathonId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _marathonId),
            Require(RC::CheckSEMarathonWasMigrated, context.Progress, _marathonId)};
}

void ValidateMarathonCommand::Execute(const CommandContext&) const {
    // The cast is unchecked, so the state given to the constructor must be the same marathon whose
    // type the precondition confirms by id.
    auto& state = static_cast<SEStateMarathon&>(*_state);
    const auto* config = dynamic_cast<const SEMarathonConfig*>(_config.get());
    if (!config) return;
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    std::int64_t start = state.Manifest.From();
    // Walks the stages from the start of the manifest until one ends after now. With a start at
    // 1000, stages of 100 and 200 seconds and now at 1150, stage 0 ends at 1100 and is passed, and
    // stage 1 ends at 1300 and is chosen. If all have ended, the state stays unchanged.
    for (std::size_t stage = 0; stage < config->MarathonStages.size(); ++stage) {
        const std::int64_t end = start + config->MarathonStages[stage].DurationSec;
        if (end > now) {
            state.CurrentStage = static_cast<int>(stage);
            // A player who joined in the middle of the stage gets the joining time as its start:
            // in the case above, StartedSec 1120 wins over 1100.
            state.CurrentStageStartTime = std::max(start, state.StartedSec);
            return;
        }
        start = end;
    }
}

CommandInfo ValidateMarathonCommand::Describe() const {
    return CommandInfo(" marathonId: {}").Logged(_marathonId);
}

}  // namespace Kavro
