#include <fmt/format.h>

#include "core/analytics/IAnalyticsManager.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"

#include "events/MarathonCommands.h"
#include "events/MarathonUI.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "events/map/MarathonMainUI.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferResources.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"

namespace Kavro {

namespace {

std::optional<SeStageLevelsRange> RangeOf(const std::vector<SEStage>& stages, int levelIndex) {
    for (const SeStageLevelsRange& range : SEBaseConfig::GetStageRanges(stages)) {
        if (range.ContainsLevelIndex(levelIndex)) return range;
    }
    return std::nullopt;
}

void Append(std::vector<Reward>& rewards, const std::optional<std::vector<SECollectionState>>& drawn,
            std::size_t index) {
    if (drawn && index < drawn->size())
        rewards.insert(rewards.end(), (*drawn)[index].Rewards.begin(), (*drawn)[index].Rewards.end());
}

}  // namespace

SEMarathonModel::SEMarathonModel(GameSession& gameSession, std::shared_ptr<SERepository> repository,
                                 std::shared_ptr<SEStateMarathon> state, OfferResourcesConfig resourcesConfig)
    : SEBaseModel(gameSession, std::move(repository), std::move(state), std::move(resourcesConfig)) {}

int SEMarathonModel::GetLevelsComplete() const {
    return MarathonState()->GetStageCompletedLevels(MarathonState()->CurrentStage);
}

int SEMarathonModel::GetTotalLevelsCount() const {
    return MarathonConfig()->GetTotalLevelsCount(MarathonState()->CurrentStage);
}

int SEMarathonModel::LevelIdInSet(int levelIndex) const {
    return levelIndex + MarathonConfig()->GetTotalLevelsCountForStages(MarathonState()->CurrentStage);
}

namespace {

const std::vector<SEStage>* CurrentSubStages(const SEMarathonConfig& config, const SEStateMarathon& state) {
    if (state.CurrentStage < 0 || state.CurrentStage >= static_cast<int>(config.MarathonStages.size())) return nullptr;
    return &config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].Stages;
}

}  // namespace

std::optional<std::vector<Reward>> SEMarathonModel::GetLevelRewards(int levelId) const {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    const auto range = stages ? RangeOf(*stages, levelId) : std::nullopt;
    if (!range || range->LastLevelIndex != levelId) return std::nullopt;
    std::vector<Reward> rewards;
    for (const SEStage& stage : *stages) {
        if (stage.LastLevelIndex() != levelId) continue;
        rewards = GameDataDeserializeHelper::DeserializeToListReward(stage.Rewards());
        break;
    }
    Append(rewards, MarathonState()->StageCollections, static_cast<std::size_t>(range->StageIndex));
    return rewards;
}

int SEMarathonModel::GetNearestRewardLevel() const {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    const auto range = stages ? RangeOf(*stages, GetLevelsComplete() + 1) : std::nullopt;
    return range ? range->LastLevelIndex : 0;
}

std::optional<std::vector<Reward>> SEMarathonModel::GetProgressRewardByLevel(int levelIndex) const {
    const auto& rewards = MarathonConfig()->MarathonRewards;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].LevelIndex() != levelIndex) continue;
        std::vector<Reward> parsed = GameDataDeserializeHelper::DeserializeToListReward(rewards[i].Rewards());
        Append(parsed, MarathonState()->LevelsCollections, i);
        return parsed;
    }
    return std::nullopt;
}

bool SEMarathonModel::CanGiveReward(std::string_view itemId, const GameData&, const PlayerProgress&) const {
    const auto holds = [&](const std::vector<Reward>& rewards) {
        return std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; });
    };
    const SEStateMarathon& state = *MarathonState();
    for (const MarathonReward& reward : MarathonConfig()->MarathonRewards) {
        if (reward.LevelIndex() > state.GetLevelsComplete() && holds(*GetProgressRewardByLevel(reward.LevelIndex())))
            return true;
    }
    const auto* stages = CurrentSubStages(*MarathonConfig(), state);
    if (!stages) return false;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        if ((*stages)[i].LastLevelIndex() <= GetLevelsComplete()) continue;
        if (holds(GameDataDeserializeHelper::DeserializeToListReward((*stages)[i].Rewards()))) return true;
        std::vector<Reward> drawn;
        Append(drawn, state.StageCollections, i);
        if (holds(drawn)) return true;
    }
    return false;
}

bool SEMarathonModel::CanGiveAnyReward() const {
    const auto sorted = MarathonConfig()->SortedRewards();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!MarathonState()->IsProgressRewardTaken(static_cast<int>(i)) &&
            sorted[i]->LevelIndex() <= MarathonState()->GetLevelsComplete())
            return true;
    }
    return false;
}

void SEMarathonModel::OnWinMatch3(const Match3::LevelResult& result) {
    _gameSession.CommandProcessor().Execute(
        FinishMarathonMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                                    std::static_pointer_cast<SEMarathonModel>(shared_from_this())));
}

void SEMarathonModel::OnFinishMatch3(const Match3::LevelResult& result) {
    if (!result.IsWon()) {
        _gameSession.CommandProcessor().Execute(
            FinishMarathonMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                                        std::static_pointer_cast<SEMarathonModel>(shared_from_this())));
    }
    SELevelFlow::ReturnFromLevel(_gameSession, OfferId(), result.IsWon() ? result.LevelInfo.LevelId : SENoLevel,
                                 SENoLevel);
}

void SEMarathonModel::OnOfferStarted() {
    _gameSession.CommandProcessor().TryExecute(SEMarathonGenerateCollectionRewardsCommand(OfferId()));
}

void SEMarathonModel::OnUpdateOffers() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    if (!State->IsStarted()) commands.TryExecute(StartOfferCommand(OfferId()));
    if (State->IsStarted()) commands.TryExecute(UpdateMarathonStageCommand(OfferId()));
    if (IsReadyForPreCompletion()) {
        commands.TryExecute(PreCompleteMarathonCommand(OfferId()));
        commands.TryExecute(PreExpireMarathonCommand(OfferId()));
    }
    commands.TryExecute(ExpireNotStartedMarathonCommand(OfferId()));
    commands.TryExecute(SEMarathonGenerateCollectionRewardsCommand(OfferId()));
}

void SEMarathonModel::OnTownEnter() {
    if (IsReadyForPreCompletion() || MarathonState()->IsPreCompleted()) ShowCutsceneAndMarathonView();
}

bool SEMarathonModel::IsReadyForPreCompletion() const {
    const CommandProcessor& commands = _gameSession.CommandProcessor();
    return commands.CheckFast(PreCompleteMarathonCommand(OfferId())) ||
           commands.CheckFast(PreExpireMarathonCommand(OfferId()));
}

bool SEMarathonModel::IsStageComplete(int stage) const {
    return MarathonState()->GetStageCompletedLevels(stage) >= MarathonConfig()->GetTotalLevelsCount(stage);
}

bool SEMarathonModel::IsCurrentStageLast() const {
    return MarathonState()->CurrentStage + 1 >= static_cast<int>(MarathonConfig()->MarathonStages.size());
}

void SEMarathonModel::UpdateLastSeenStage() {
    _gameSession.CommandProcessor().TryExecute(UpdateMarathonLastSeenStage(OfferId()));
}

void SEMarathonModel::ShowCutsceneAndMarathonView() {
    OnUpdateOffers();
    if (!State->IsActive()) return;
    if (MarathonState()->IsPreCompleted()) {
        TryShowOutroCutscene();
        return ShowMarathonProgressView();
    }
    if (!MarathonState()->WelcomeSceneSeen) {
        Analytics().SendEvent({"marathonIntro", {{"marathon", OfferId()}, {"stage", MarathonState()->CurrentStage}}},
                              AnalyticsApiTypes::Standard);
        _gameSession.CommandProcessor().TryExecute(SeWelcomeSceneSeenCommand(OfferId()));
    }
    ShowMarathonProgressView();
}

void SEMarathonModel::ShowMarathonProgressView() {
    if (const auto* open = UiManager::GetUI<MarathonProgressUI>(); open && !open->IsClosed()) return;
    OfferResources::GetOrCreateUi<MarathonProgressUI>(_gameSession, BundleId(),
                                                      ResourcesConfig.GetResourceName("PREF_UI_MarathonProgressUI"))
        .Initialize(OfferId());
}

void SEMarathonModel::TryShowOutroCutscene() {
    if (!MarathonState()->IsPreCompleted()) return;
    // The bundle's outro is told by the progress window; seeing the window is seeing the outro.
    _gameSession.CommandProcessor().TryExecute(MarathonOutroSceneSeenCommand(OfferId()));
}

void SEMarathonModel::TryShowMarathonRewards() {
    const auto sorted = MarathonConfig()->SortedRewards();
    const auto open = [&](int index, int levelId, bool special) {
        OfferResources::GetOrCreateUi<MarathonRewardUI>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_UI_MarathonRewardUI"))
            .Initialize(OfferId(), index, levelId, special);
    };
    // One popup at a time: the next opens when this one closes.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->LevelIndex() <= MarathonState()->GetLevelsComplete() &&
            !MarathonState()->IsProgressRewardTaken(static_cast<int>(i)))
            return open(static_cast<int>(i), sorted[i]->LevelIndex(), false);
    }
    if (MarathonState()->IsSpecialRewardAvailable) return open(-1, -1, true);
    TryCompleteMarathon();
}

void SEMarathonModel::TryCompleteMarathon() {
    _gameSession.CommandProcessor().TryExecute(CompleteMarathonCommand(OfferId()));
}

void SEMarathonModel::OnSeMapLevelClick(int levelIndex) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    const bool stageOver = commands.CheckFast(UpdateMarathonStageCommand(OfferId()));
    if (commands.CheckFast(PreExpireMarathonCommand(OfferId()))) {
        OnUpdateOffers();
        return ShowCutsceneAndMarathonView();
    }
    if (stageOver) return ShowCutsceneAndMarathonView();
    SELevelFlow::OpenBriefing(_gameSession, *this, levelIndex);
}

WinUIBase& SEMarathonModel::CreateWinUI(int levelId) {
    const bool stage = GetLevelRewards(levelId).has_value();
    const std::string prefab =
        ResourcesConfig.GetResourceName(stage ? "PREF_UI_MarathonWinStageUI" : "PREF_UI_MarathonWinLevelUI");
    return OfferResources::GetOrCreateUi<MarathonWinLevelUI>(_gameSession, BundleId(), prefab);
}

MarathonMainUI& SEMarathonModel::GetMarathonMainUI() {
    return OfferResources::GetOrCreateUi<MarathonMainUI>(_gameSession, BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_UI_MarathonMainUI"));
}

Node& SEMarathonModel::GetLevelCompletedUIAnimation() {
    return OfferResources::GetPrefabInstance(_gameSession, BundleId(),
                                             ResourcesConfig.GetResourceName("PREF_MarathonLevelCompletedItem"));
}

}  // namespace Kavro
