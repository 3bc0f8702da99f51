#include "events/MarathonCommands.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/SEManager.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/levels/LevelEvents.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

using Result = RequirementCheckResult;
namespace RC = RequirementChecks;

namespace {

std::shared_ptr<SEStateMarathon> Marathon(const PlayerProgress& progress, std::string_view id) {
    return progress.OffersState.GetActiveOffer<SEStateMarathon>(id);
}

std::shared_ptr<SEMarathonConfig> ConfigOf(const ManagersHub& managers, const std::string& id) {
    const auto* manager = managers.TryGet<SEManager>();
    const auto model = manager ? std::dynamic_pointer_cast<SEMarathonModel>(manager->GetModel(id)) : nullptr;
    return model ? model->MarathonConfig() : nullptr;
}

std::shared_ptr<SEMarathonModel> ModelOf(const ManagersHub& managers, const std::string& id) {
    const auto* manager = managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEMarathonModel>(manager->GetModel(id)) : nullptr;
}

std::int64_t StageEnd(const SEStateMarathon& state, const SEMarathonConfig& config) {
    return state.CurrentStageStartTime +
           config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].DurationSec;
}

std::int64_t MarathonEnd(const SEStateMarathon& state, const SEMarathonConfig& config) {
    std::int64_t end = state.CurrentStageStartTime;
    for (std::size_t stage = static_cast<std::size_t>(std::max(0, state.CurrentStage));
         stage < config.MarathonStages.size(); ++stage)
        end += config.MarathonStages[stage].DurationSec;
    return end;
}

void SendStageEvent(const char* name, const std::string& id, int stage) {
    Analytics().SendEvent({name, {{"marathon", id}, {"stage", stage}}}, AnalyticsApiTypes::Standard);
}

void SendStageResult(const SEStateMarathon& state, int stage) {
    SendStageEvent(state.GetStageCompletedLevels(stage) >= 10 ? "marathonSuccess" : "marathonFailure", state.Id, stage);
}

RequirementCheckFunc Check(std::function<Result()> check) {
    return {std::move(check), RequirementCheckFailureBehavior::Stop};
}

// The checks that every marathon command on a running marathon begins with.
Preconditions Running(const CommandContext& context, const std::string& id) {
    return {Check([&context, id] { return RC::CheckOfferIsStarted(context.Progress, id); }),
            Check([&context, id] { return RC::CheckOfferIsStartedAndNotFinished(context.Progress, id); })};
}

// A check on the active marathon and its configuration.
RequirementCheckFunc OnMarathon(const CommandContext& context, const std::string& id,
                                std::function<Result(const SEStateMarathon&, const SEMarathonConfig&)> check) {
    return Check([&context, id, check = std::move(check)] {
        const auto state = Marathon(context.Progress, id);
        const auto config = ConfigOf(context.Managers, id);
        if (!state || !config || state->CurrentStage < 0 ||
            state->CurrentStage >= static_cast<int>(config->MarathonStages.size()))
            return Result::OfferIsNotActive;
        return check(*state, *config);
    });
}

Preconditions With(Preconditions checks, std::initializer_list<RequirementCheckFunc> more) {
    checks.insert(checks.end(), more);
    return checks;
}

Result NotPreCompleted(const SEStateMarathon& state, const SEMarathonConfig&) {
    return OkIf(!state.IsPreCompleted(), Result::MarathonIsPreCompleted);
}

Result ReadyForPreExpire(const SEStateMarathon& state, const SEMarathonConfig& config) {
    if (TimeHelper::NowTotalSeconds() < MarathonEnd(state, config)) return Result::MarathonStageTimeIsNotEnded;
    return OkIf(state.GetStageCompletedLevels(state.CurrentStage) < config.GetTotalLevelsCount(state.CurrentStage),
                Result::MarathonAllLevelsComplete);
}

void ApplyRewards(const CommandContext& context, const std::vector<Reward>& rewards, ItemChangeReason reason) {
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards, reason);
}

}  // namespace

Preconditions UpdateMarathonStageCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {OnMarathon(context, _marathonId, [](const SEStateMarathon& state, const SEMarathonConfig& config) {
                    if (state.CurrentStage + 1 >= static_cast<int>(config.MarathonStages.size()))
                        return Result::MarathonIsAtLastStage;
                    return OkIf(TimeHelper::NowTotalSeconds() >= StageEnd(state, config),
                                Result::MarathonStageTimeIsNotEnded);
                })});
}

void UpdateMarathonStageCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    const SEMarathonConfig& config = *ConfigOf(context.Managers, _marathonId);
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    if (state.IsStageInitialized) SendStageResult(state, state.CurrentStage);
    state.IsStageInitialized = true;

    while (state.CurrentStage + 1 < static_cast<int>(config.MarathonStages.size()) && StageEnd(state, config) < now) {
        state.CurrentStageStartTime += config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].DurationSec;
        ++state.CurrentStage;
    }
    state.StageCollections.reset();
    state.LevelsCollections.reset();
    GlobalEventManager::Publish(MarathonStageUpdatedEvent{_marathonId, state.CurrentStage});
    SendStageEvent("marathonStart", _marathonId, state.CurrentStage);
}

Preconditions PreCompleteMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {OnMarathon(context, _marathonId,
                            [](const SEStateMarathon& state, const SEMarathonConfig& config) {
                                if (state.CurrentStage + 1 != static_cast<int>(config.MarathonStages.size()))
                                    return Result::MarathonIsNotAtLastStage;
                                if (state.GetStageCompletedLevels(state.CurrentStage) <
                                    config.GetTotalLevelsCount(state.CurrentStage))
                                    return Result::MarathonNotAllLevelsComplete;
                                return OkIf(state.WelcomeSceneSeen, Result::MarathonWelcomeScreenIsNotSeen);
                            }),
                 OnMarathon(context, _marathonId, NotPreCompleted)});
}

void PreCompleteMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.PreCompleteReason = MarathonPreCompleteReason::Success;
    if (state.ShouldGiveSpecialReward()) state.IsSpecialRewardAvailable = true;
}

Preconditions PreExpireMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId), {OnMarathon(context, _marathonId, ReadyForPreExpire),
                                                OnMarathon(context, _marathonId, NotPreCompleted)});
}

void PreExpireMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.PreCompleteReason = MarathonPreCompleteReason::Expired;
    if (state.ShouldGiveSpecialReward()) state.IsSpecialRewardAvailable = true;
}

Preconditions CompleteMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {OnMarathon(context, _marathonId,
                            [](const SEStateMarathon& state, const SEMarathonConfig&) {
                                return OkIf(state.IsPreCompleted(), Result::MarathonIsNotPreCompleted);
                            }),
                 OnMarathon(context, _marathonId,
                            [](const SEStateMarathon& state, const SEMarathonConfig& config) {
                                const auto sorted = config.SortedRewards();
                                for (std::size_t i = 0; i < sorted.size(); ++i) {
                                    if (sorted[i]->LevelIndex() <= state.GetLevelsComplete() &&
                                        !state.IsProgressRewardTaken(static_cast<int>(i)))
                                        return Result::NotAllLevelsRewardsTaken;
                                }
                                return OkIf(!state.IsSpecialRewardAvailable, Result::SpecialRewardIsNotTaken);
                            }),
                 OnMarathon(context, _marathonId, [](const SEStateMarathon& state, const SEMarathonConfig&) {
                     return OkIf(state.IsOutroCutsceneSeen, Result::MarathonOutroSceneIsNotSeen);
                 })});
}

void CompleteMarathonCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.Finish(state.PreCompleteReason == MarathonPreCompleteReason::Success ? OfferFinishReason::Success
                                                                               : OfferFinishReason::Expired,
                 context.Progress.SessionsState.InGameTime);
    SendStageResult(state, state.CurrentStage);
}

Preconditions ExpireNotStartedMarathonCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {OnMarathon(context, _marathonId, ReadyForPreExpire), Check([&context, id = _marathonId] {
                     const auto state = context.Progress.OffersState.GetActiveOffer<SEStateBase>(id);
                     if (!state) return Result::SEIsNotActive;
                     return OkIf(!state->WelcomeSceneSeen, Result::WelcomeSceneIsAlreadySeen);
                 })});
}

void ExpireNotStartedMarathonCommand::Execute(const CommandContext& context) const {
    Marathon(context.Progress, _marathonId)
        ->Finish(OfferFinishReason::Expired, context.Progress.SessionsState.InGameTime);
}

Preconditions UpdateMarathonLastSeenStage::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId),
                {OnMarathon(context, _marathonId, [](const SEStateMarathon& state, const SEMarathonConfig&) {
                    return OkIf(state.LastSeenStage != state.CurrentStage, Result::MarathonIsAtLastSeenStage);
                })});
}

void UpdateMarathonLastSeenStage::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    state.LastSeenStage = state.CurrentStage;
}

Preconditions MarathonLevelsCompleteSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return Running(context, _marathonId);
}

void MarathonLevelsCompleteSeenCommand::Execute(const CommandContext& context) const {
    Marathon(context.Progress, _marathonId)->LastSeenLevelsComplete = _levelsCompleteSeen;
}

Preconditions MarathonOutroSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {OnMarathon(context, _marathonId, [](const SEStateMarathon& state, const SEMarathonConfig&) {
        return OkIf(!state.IsOutroCutsceneSeen, Result::MarathonOutroSceneIsAlreadySeen);
    })};
}

void MarathonOutroSceneSeenCommand::Execute(const CommandContext& context) const {
    Marathon(context.Progress, _marathonId)->IsOutroCutsceneSeen = true;
}

Preconditions MarathonStageWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Check([&context, id = _marathonId, stage = _stage] {
        const auto state = Marathon(context.Progress, id);
        if (!state) return Result::SEIsNotActive;
        return OkIf(!state->IsStageWelcomeCutsceneSeen(stage), Result::WelcomeSceneIsAlreadySeen);
    })};
}

void MarathonStageWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    auto state = Marathon(context.Progress, _marathonId);
    if (!state->StageWelcomeCutscenesSeen) state->StageWelcomeCutscenesSeen.emplace();
    state->StageWelcomeCutscenesSeen->push_back(_stage);
}

Preconditions FinishMarathonMatch3Command::GetPreconditionFuncs(const CommandContext& context) const {
    return {Check([&context, this] {
        const auto state = Marathon(context.Progress, _model->OfferId());
        if (!state) return Result::SEIsNotActive;
        return OkIf(_levelInfo.LevelId == state->GetStageCompletedLevels(state->CurrentStage) + 1,
                    Result::FinishedLevelIsNotNextAfterLastWon);
    })};
}

void FinishMarathonMatch3Command::Execute(const CommandContext& context) const {
    PlayerProgress& progress = context.Progress;
    ++progress.Match3Levels.FinishLevelsCount;
    if (_result != Match3GameResult::PlayerWin) {
        progress.Match3Levels.WinInRowCount = 0;
        ++progress.Match3Levels.LoseInRowCount;
    } else {
        ++progress.Match3Levels.WinInRowCount;
        progress.Match3Levels.LoseInRowCount = 0;
        RewardHelper::ApplyReward(progress, context.GameData, Reward(RewardType::Life, "", 1),
                                  ItemChangeReasonType::InternalLogic);
        progress.OrangesState.ReturnOnePaidLife();

        const auto rewards = _model->GetLevelRewards(_levelInfo.LevelId);
        SEStateMarathon& state = *Marathon(progress, _levelInfo.LevelGroup);
        if (rewards) {
            const int n = _levelInfo.LevelId == 3 ? 0 : 1;
            ApplyRewards(context, *rewards,
                         ItemChangeReason(ItemChangeReasonType::MarathonStage, state.Id,
                                          "stage_" + std::to_string(state.CurrentStage) + "_" + std::to_string(n)));
            Analytics().SendEvent(
                {"marathonReward" + std::to_string(n), {{"marathon", state.Id}, {"stage", state.CurrentStage}}},
                AnalyticsApiTypes::Standard);
        }
        state.SetStageCompletedLevels(state.CurrentStage, state.GetStageCompletedLevels(state.CurrentStage) + 1);
        SetSELevelsComplete(progress.OffersState, state, state.GetLevelsComplete());
    }
    GlobalEventManager::Publish(OnMatch3GameResultEvent{std::make_shared<LevelInfo>(_levelInfo), _statistics, _result});
}

Preconditions TakeMarathonProgressRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId), {Check([&context, this] {
                    const auto state = Marathon(context.Progress, _marathonId);
                    if (!state) return Result::SEIsNotActive;
                    return OkIf(!state->IsProgressRewardTaken(_rewardIndex),
                                Result::MarathonProgressRewardWasAlreadyTaken);
                })});
}

void TakeMarathonProgressRewardCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    if (const auto model = ModelOf(context.Managers, _marathonId)) {
        if (const auto rewards = model->GetProgressRewardByLevel(_levelId))
            ApplyRewards(
                context, *rewards,
                ItemChangeReason(ItemChangeReasonType::MarathonStage, state.Id, "main_" + std::to_string(_levelId)));
    }
    if (!state.RewardsTaken) state.RewardsTaken.emplace();
    state.RewardsTaken->push_back(_rewardIndex);
    SendStageEvent("marathonReward", _marathonId, _rewardIndex);
}

Preconditions TakeMarathonSpecialRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return With(Running(context, _marathonId), {Check([&context, id = _marathonId] {
                    const auto state = Marathon(context.Progress, id);
                    if (!state) return Result::SEIsNotActive;
                    return OkIf(state->IsSpecialRewardAvailable, Result::MarathonSpecialRewardIsNotAvailable);
                })});
}

void TakeMarathonSpecialRewardCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    if (const auto config = ConfigOf(context.Managers, _marathonId))
        ApplyRewards(context, config->GetSpecialReward(), ItemChangeReason(ItemChangeReasonType::Marathon, state.Id));
    state.IsSpecialRewardAvailable = false;
    SendStageEvent("marathonReward", _marathonId, 0);
}

Preconditions SEMarathonGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Check([&context] { return RC::CollectionsAreUnlocked(context.GameData, context.Progress); }),
            Check([&context, id = _marathonId] { return RC::CheckOfferIsActive(context.Progress, id); }),
            Check([&context, id = _marathonId] { return RC::CheckOfferIsStartedAndNotFinished(context.Progress, id); }),
            OnMarathon(context, _marathonId, [](const SEStateMarathon& state, const SEMarathonConfig&) {
                return OkIf(!state.StageCollections && !state.LevelsCollections, Result::AlreadyGenerated);
            })};
}

void SEMarathonGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    SEStateMarathon& state = *Marathon(context.Progress, _marathonId);
    const SEMarathonConfig& config = *ConfigOf(context.Managers, _marathonId);
    const auto* collections = context.Managers.TryGet<CollectionsManager>();
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};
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
    state.StageCollections.emplace();
    state.LevelsCollections.emplace();
    for (const SEStage& stage : config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].Stages)
        state.StageCollections->push_back(draw(stage.CollectionRewards(), stage.SeasonalCollectionRewards()));
    for (const MarathonReward& reward : config.MarathonRewards)
        state.LevelsCollections->push_back(draw(reward.CollectionRewards(), reward.SeasonalCollectionRewards()));
}

}  // namespace Kavro
