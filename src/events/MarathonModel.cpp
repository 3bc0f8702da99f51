/*
 * Answers what the game asks about one marathon and moves it along. Questions about levels, stages
 * and rewards are worked out from the config and the saved state, which this code only reads; the
 * state is changed by commands handed to the session's command processor. Level counts come in two
 * scopes, within the current stage and over the whole marathon, and the two must not be mixed.
 * OnUpdateOffers brings the state up to date, and the Show and TryShow methods then pick the
 * cutscene, window or queue step that fits it.
 */
#include <fmt/format.h>

#include <utility>

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"

#include "cutscenes/CutsceneHelper.h"
#include "events/MarathonCommands.h"
#include "events/MarathonQueueActions.h"
#include "events/MarathonUI.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "events/map/MarathonMainUI.h"
#include "events/map/SEMapEvents.h"
#include "events/map/SEMapObjects.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/LevelResult.h"
#include "offers/OfferResources.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"
#include "town/map/TownBuildingView.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {

namespace {

// Quiet: the level after the last completed one lies past every range once the stage is done.
std::optional<SeStageLevelsRange> RangeOf(const std::vector<SEStage>& stages, int levelIndex) {
    for (const SeStageLevelsRange& range : SEBaseConfig::GetStageRanges(stages)) {
        if (range.ContainsLevelIndex(levelIndex)) return range;
    }
    return std::nullopt;
}

// Adds the drawn rewards of one entry to the fixed ones already in the list. The two are paired by
// position alone; with nothing drawn, or an index past the drawn list, the fixed rewards stay as
// they are.
void Append(std::vector<Reward>& rewards, const std::optional<std::vector<SECollectionState>>& drawn,
            std::size_t index) {
    if (drawn && index < drawn->size())
        rewards.insert(rewards.end(), (*drawn)[index].Rewards.begin(), (*drawn)[index].Rewards.end());
}

}  // namespace

SEMarathonModel::SEMarathonModel(GameSession& gameSession, std::shared_ptr<SERepository> repository,
                                 std::shared_ptr<SEStateMarathon> state, OfferResourcesConfig resourcesConfig)
    : SEBaseModel(gameSession, std::move(repository), std::move(state), std::move(resourcesConfig)) {}

// Counts the current stage only. The state has a method of the same name whose count is held
// against marathon-wide levels, so choose between them with care.
int SEMarathonModel::GetLevelsComplete() const {
    return MarathonState()->GetStageCompletedLevels(MarathonState()->CurrentStage);
}

int SEMarathonModel::GetTotalLevelsCount() const {
    return MarathonConfig()->GetTotalLevelsCount(MarathonState()->CurrentStage);
}

// Moves an index within the stage past the count the config gives for the current stage: with a
// count of 20, index 3 becomes 23.
int SEMarathonModel::LevelIdInSet(int levelIndex) const {
    return levelIndex + MarathonConfig()->GetTotalLevelsCountForStages(MarathonState()->CurrentStage);
}

namespace {

// Null when the saved stage lies outside the configured ones. The pointer leads into the config,
// so it must not be kept longer than the config lives.
const std::vector<SEStage>* CurrentSubStages(const SEMarathonConfig& config, const SEStateMarathon& state) {
    // The negative case has to be ruled out here, since the cast below would turn it into a huge
    // index.
    if (state.CurrentStage < 0 || state.CurrentStage >= static_cast<int>(config.MarathonStages.size())) return nullptr;
    return &config.MarathonStages[static_cast<std::size_t>(state.CurrentStage)].Stages;
}

}  // namespace

// Only the last level of a range carries a reward: in a range of levels 6 to 10, level 10 gives a
// list and level 9 gives nothing. CreateWinUI relies on this difference to choose its window.
std::optional<std::vector<Reward>> SEMarathonModel::GetLevelRewards(int levelId) const {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    const auto range = stages ? MarathonConfig()->GetStageByLevelIndex(*stages, levelId) : std::nullopt;
    if (!range || range->LastLevelIndex != levelId) return std::nullopt;
    std::vector<Reward> rewards = GameDataDeserializeHelper::DeserializeToListReward(range->RewardsString);
    // Drawn rewards of the current stage are found by the range's own index, in the same order as
    // the stage list.
    Append(rewards, MarathonState()->StageCollections, static_cast<std::size_t>(range->StageIndex));
    return rewards;
}

// Tells how far a level is within its range, counted from one: level 8 in a range of 6 to 10 gives
// 3 of 5. Outside every range the result is value-initialized.
SeLevelsProgress SEMarathonModel::GetProgressForRewardByLevelIndex(int levelIndex) const {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    const auto range = stages ? MarathonConfig()->GetStageByLevelIndex(*stages, levelIndex) : std::nullopt;
    if (!range) return {};
    return {levelIndex - range->StartLevelIndex + 1, range->LastLevelIndex - range->StartLevelIndex + 1,
            range->StageIndex};
}

// Looks for the range of the level to be played next. With 7 levels done, level 8 falls in a range
// of 6 to 10 and the answer is 10; once no range holds the next level it is 0.
int SEMarathonModel::GetNearestRewardLevel() const {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    const auto range = stages ? RangeOf(*stages, GetLevelsComplete() + 1) : std::nullopt;
    return range ? range->LastLevelIndex : 0;
}

// Takes the first configured reward at exactly this marathon-wide level. Nothing comes back for a
// level without one.
std::optional<std::vector<Reward>> SEMarathonModel::GetProgressRewardByLevel(int levelIndex) const {
    const auto& rewards = MarathonConfig()->MarathonRewards;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].LevelIndex() != levelIndex) continue;
        std::vector<Reward> parsed = GameDataDeserializeHelper::DeserializeToListReward(rewards[i].Rewards());
        // The index here counts in the config's own order, not in the order of SortedRewards that
        // the taken marks follow.
        Append(parsed, MarathonState()->LevelsCollections, i);
        return parsed;
    }
    return std::nullopt;
}

// Looks first at the progress rewards still ahead over the whole marathon, then at those of the
// current stage. A reward at a level already reached no longer counts, taken or not.
bool SEMarathonModel::CanGiveReward(std::string_view itemId, const GameData&, const PlayerProgress&) const {
    const auto holds = [&](const std::vector<Reward>& rewards) {
        return std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; });
    };
    const SEStateMarathon& state = *MarathonState();
    for (const MarathonReward& reward : MarathonConfig()->MarathonRewards) {
        // The optional can be read unchecked: the level comes from the very list that
        // GetProgressRewardByLevel searches, so at least this entry matches.
        if (reward.LevelIndex() > state.GetLevelsComplete() && holds(*GetProgressRewardByLevel(reward.LevelIndex())))
            return true;
    }
    return CanShowReward(itemId);
}

// Covers only the stage rewards still ahead in the current stage, the ones ShowReward can point at
// on the map. Progress rewards are left to CanGiveReward.
bool SEMarathonModel::CanShowReward(std::string_view itemId) const {
    const auto holds = [&](const std::vector<Reward>& rewards) {
        return std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; });
    };
    const SEStateMarathon& state = *MarathonState();
    const auto* stages = CurrentSubStages(*MarathonConfig(), state);
    if (!stages) return false;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        // With 10 levels done, a range ending at 10 is behind the player and one ending at 15 is
        // still ahead.
        if ((*stages)[i].LastLevelIndex() <= GetLevelsComplete()) continue;
        if (holds(GameDataDeserializeHelper::DeserializeToListReward((*stages)[i].Rewards()))) return true;
        // The drawn rewards are checked apart from the fixed ones, under the same index as the
        // stage.
        std::vector<Reward> drawn;
        Append(drawn, state.StageCollections, i);
        if (holds(drawn)) return true;
    }
    return false;
}

// Points at the nearest level ahead that gives the item, in the order of the stage list.
void SEMarathonModel::ShowReward(std::string_view itemId) {
    const auto* stages = CurrentSubStages(*MarathonConfig(), *MarathonState());
    if (!stages) return;
    for (const SEStage& stage : *stages) {
        if (stage.LastLevelIndex() <= GetLevelsComplete()) continue;
        const auto rewards = GetLevelRewards(stage.LastLevelIndex());
        if (!rewards || std::ranges::none_of(*rewards, [&](const Reward& reward) { return reward.Id == itemId; }))
            continue;
        if (Node* view = FindMapViewOfLevel<SEMapLevelView>(stage.LastLevelIndex()))
            GlobalEventManager::Publish(SEMapShowArrowEvent{*view});
        // The search ends at the first match even if the map has no view of that level; then no
        // arrow is shown.
        return;
    }
}

// The stage number is added after the resource name has been resolved, and counts from zero: the
// first stage ends in _0.
std::string SEMarathonModel::GetMapPrefabName() const {
    return fmt::format("{0}_{1}", ResourcesConfig.GetResourceName("PREF_LevelMap"), MarathonState()->CurrentStage);
}

// The taken marks are kept by position in the sorted list, so the loop has to run over
// SortedRewards and not over the config's own order.
bool SEMarathonModel::CanGiveAnyReward() const {
    const auto sorted = MarathonConfig()->SortedRewards();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!MarathonState()->IsProgressRewardTaken(static_cast<int>(i)) &&
            sorted[i]->LevelIndex() <= MarathonState()->GetLevelsComplete())
            return true;
    }
    return false;
}

// A win is recorded here, as soon as it is reported, and this is the only path that passes on the
// result's Mate.
void SEMarathonModel::OnWinMatch3(const Match3::LevelResult& result) {
    _gameSession.CommandProcessor().Execute(
        FinishMarathonMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                                    std::static_pointer_cast<SEMarathonModel>(shared_from_this()), result.Mate));
}

// Records a level that was not won, then leaves the level. A win is skipped because OnWinMatch3
// sends the same command, and sending it here too would finish the level twice.
void SEMarathonModel::OnFinishMatch3(const Match3::LevelResult& result) {
    if (!result.IsWon()) {
        _gameSession.CommandProcessor().Execute(
            FinishMarathonMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                                        std::static_pointer_cast<SEMarathonModel>(shared_from_this())));
    }
    // Only a won level is handed on as just completed; otherwise both arguments say that there is
    // no such level.
    SELevelFlow::ReturnFromLevel(_gameSession, OfferId(), result.IsWon() ? result.LevelInfo.LevelId : SENoLevel,
                                 SENoLevel);
}

void SEMarathonModel::OnOfferStarted() {
    _gameSession.CommandProcessor().TryExecute(SEMarathonGenerateCollectionRewardsCommand(OfferId()));
}

// Tries each step the marathon may be due for, in the order of its life: start, stage, end,
// expiry, then the draw of collection rewards. Callers run it before they read the state to choose
// a window.
void SEMarathonModel::OnUpdateOffers() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    if (!State->IsStarted()) commands.TryExecute(StartOfferCommand(OfferId()));
    // Asks the state again instead of using an else, so that a marathon started by the line above
    // gets its stage in the same pass.
    if (State->IsStarted()) commands.TryExecute(UpdateMarathonStageCommand(OfferId()));
    // Either ending is enough to try both commands; the processor is left to turn down the one
    // that does not apply.
    if (IsReadyForPreCompletion()) {
        commands.TryExecute(PreCompleteMarathonCommand(OfferId()));
        commands.TryExecute(PreExpireMarathonCommand(OfferId()));
    }
    commands.TryExecute(ExpireNotStartedMarathonCommand(OfferId()));
    commands.TryExecute(SEMarathonGenerateCollectionRewardsCommand(OfferId()));
}

// Leads the player to the view when the end is due or has been recorded, so that the outro and the
// final progress get shown.
void SEMarathonModel::OnTownEnter() {
    if (IsReadyForPreCompletion() || MarathonState()->IsPreCompleted()) MarathonShowViewAction();
}

// Only asks whether one of the two endings could run now; OnUpdateOffers is what runs them.
bool SEMarathonModel::IsReadyForPreCompletion() const {
    const CommandProcessor& commands = _gameSession.CommandProcessor();
    return commands.CheckFast(PreCompleteMarathonCommand(OfferId())) ||
           commands.CheckFast(PreExpireMarathonCommand(OfferId()));
}

bool SEMarathonModel::IsStageComplete(int stage) const {
    return MarathonState()->GetStageCompletedLevels(stage) >= MarathonConfig()->GetTotalLevelsCount(stage);
}

// Stages count from zero: of three stages, stage 2 is the last, as 2 + 1 reaches 3.
bool SEMarathonModel::IsCurrentStageLast() const {
    return MarathonState()->CurrentStage + 1 >= static_cast<int>(MarathonConfig()->MarathonStages.size());
}

void SEMarathonModel::UpdateLastSeenStage() {
    _gameSession.CommandProcessor().TryExecute(UpdateMarathonLastSeenStage(OfferId()));
}

// Chooses the way into the marathon. A marathon at its end shows the outro and then the progress;
// one whose welcome was seen goes to the stage change or the progress; otherwise the intro plays
// first. The update comes first because all three choices read the state it may change.
void SEMarathonModel::ShowCutsceneAndMarathonView() {
    OnUpdateOffers();
    if (MarathonState()->IsPreCompleted()) {
        // The callback is stored in a field of this model, so a shared pointer in it would keep
        // the model alive through itself.
        const std::weak_ptr<SEMarathonModel> self = std::static_pointer_cast<SEMarathonModel>(shared_from_this());
        return TryShowOutroCutscene(true, [self] {
            if (const auto model = self.lock()) model->ShowMarathonProgressView();
        });
    }
    if (MarathonState()->WelcomeSceneSeen) return ShowStageChangeOrProgressView();

    // A player who first enters after stage 0 gets the late intro instead of the regular one.
    const std::string name =
        ResourcesConfig.GetResourceName(MarathonState()->CurrentStage == 0 ? "marathon_intro" : "marathon_intro_late");
    // Sent before the check for the cutscene, so the event also goes out when the bundle has none.
    Analytics().SendEvent({"marathonIntro", {{"marathon", OfferId()}, {"stage", MarathonState()->CurrentStage}}},
                          AnalyticsApiTypes::Standard);
    // Marks the welcome as seen and goes on, whether the scene has been played or was not there.
    const auto seen = [this] {
        _gameSession.CommandProcessor().TryExecute(SeWelcomeSceneSeenCommand(OfferId()));
        ShowStageChangeOrProgressView();
    };
    // A bundle without the story goes straight on, as if it had been told.
    if (!CutsceneHelper::IsCutsceneExists(_gameSession, name, BundleId())) return seen();
    CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, name, BundleId(), {&_cutscenes, seen});
}

// The change window opens only if the player last saw another stage, a stage after the first is
// running, and the stage last seen was left unfinished. Last seen 0 with levels missing and
// current 1 opens it; with stage 0 complete the progress window opens directly.
void SEMarathonModel::ShowStageChangeOrProgressView() {
    const SEStateMarathon& state = *MarathonState();
    if (state.LastSeenStage == state.CurrentStage || state.CurrentStage < 1 || IsStageComplete(state.LastSeenStage))
        return ShowMarathonProgressView();
    const std::weak_ptr<SEMarathonModel> self = std::static_pointer_cast<SEMarathonModel>(shared_from_this());
    ShowMarathonStageChangeView([self] {
        if (const auto model = self.lock()) model->ShowMarathonProgressView();
    });
}

void SEMarathonModel::ShowMarathonStageChangeView(Action onClose) {
    OfferResources::GetOrCreateUi<MarathonStageChangeUI>(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName("PREF_UI_MarathonStageChangeUI"))
        .Initialize(_gameSession, std::static_pointer_cast<SEMarathonModel>(shared_from_this()), std::move(onClose));
}

void SEMarathonModel::ShowMarathonProgressView() {
    // A window that is still open is left alone, as a second Initialize would restart its timer
    // and progress animation.
    if (const auto* open = UiManager::GetUI<MarathonProgressUI>(); open && !open->IsClosed()) return;
    OfferResources::GetOrCreateUi<MarathonProgressUI>(_gameSession, BundleId(),
                                                      ResourcesConfig.GetResourceName("PREF_UI_MarathonProgressUI"))
        .Initialize(_gameSession, std::static_pointer_cast<SEMarathonModel>(shared_from_this()));
}

void SEMarathonModel::ShowMarathonInfoUi(Action onClose) {
    OfferResources::GetOrCreateUi<MarathonInfoUI>(_gameSession, BundleId(),
                                                  ResourcesConfig.GetResourceName("PREF_UI_MarathonInfoUI"))
        .Initialize(std::static_pointer_cast<SEMarathonModel>(shared_from_this()), std::move(onClose));
}

MarathonRewardUI& SEMarathonModel::CreateMarathonRewardUi() {
    return OfferResources::GetOrCreateUi<MarathonRewardUI>(_gameSession, BundleId(),
                                                           ResourcesConfig.GetResourceName("PREF_UI_MarathonRewardUI"));
}

// Entering the town and a stage change in the progress window can both ask for the view, so a step
// already in the queue is not doubled. The namespace is spelled out because the bare name would
// mean this method.
void SEMarathonModel::MarathonShowViewAction() {
    if (TownActionQueueManager::Instance().HasAction<Kavro::MarathonShowViewAction>()) return;
    QueueInTown<Kavro::MarathonShowViewAction>(_gameSession,
                                               std::static_pointer_cast<SEMarathonModel>(shared_from_this()));
}

// Plays the outro that fits the result and then runs the callback, which may be empty. Before the
// end is recorded the call does nothing and drops the callback; an outro already seen goes
// straight to it.
void SEMarathonModel::TryShowOutroCutscene(bool immediate, Action onCompleteOrSeen) {
    const SEStateMarathon& state = *MarathonState();
    if (!state.IsPreCompleted()) return;
    if (state.IsOutroCutsceneSeen) {
        if (onCompleteOrSeen) onCompleteOrSeen();
        return;
    }
    // The full ending needs each level of the marathon, not just those of the last stage.
    const bool all = state.GetLevelsComplete() == MarathonConfig()->GetTotalLevelsCount();
    const std::string name = ResourcesConfig.GetResourceName(all ? "marathon_outro_complete" : "marathon_outro_part");
    _outroCutsceneOnComplete = std::move(onCompleteOrSeen);
    const auto ended = [this] {
        // The mark has to come before the callback: a progress window opened by it closes itself
        // on its next tick while the outro counts as unseen.
        _gameSession.CommandProcessor().TryExecute(MarathonOutroSceneSeenCommand(OfferId()));
        // Taking the callback out of the field first means it runs once, even if it leads back
        // into this model.
        if (const Action done = std::exchange(_outroCutsceneOnComplete, {})) done();
    };
    if (!CutsceneHelper::IsCutsceneExists(_gameSession, name, BundleId())) return ended();
    if (immediate) {
        CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, name, BundleId(), {&_cutscenes, ended});
    } else {
        CutsceneHelper::ShowOfferCutscene(_gameSession, name, BundleId(), {&_cutscenes, ended});
    }
}

// Queues a popup for each progress reward that is reached and not taken, one for the special
// reward if it is due, and the marathon view.
void SEMarathonModel::TryShowMarathonRewards() {
    const SEStateMarathon& state = *MarathonState();
    // Must return before the view is queued. The progress window calls this each time it closes,
    // so without the check closing it would bring it back again and again.
    if (!CanGiveAnyReward() && !state.IsSpecialRewardAvailable) return;
    const auto self = std::static_pointer_cast<SEMarathonModel>(shared_from_this());
    const auto sorted = MarathonConfig()->SortedRewards();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // The position in the sorted list travels with the popup and later tells the command which
        // reward to take.
        if (sorted[i]->LevelIndex() <= state.GetLevelsComplete() && !state.IsProgressRewardTaken(static_cast<int>(i)))
            QueueInTown<MarathonRewardPopupAction>(_gameSession, self, static_cast<int>(i), sorted[i]->LevelIndex(),
                                                   false);
    }
    // The special reward belongs to no level and no place in the list, hence -1 for both.
    if (state.IsSpecialRewardAvailable) QueueInTown<MarathonRewardPopupAction>(_gameSession, self, -1, -1, true);
    QueueInTown<Kavro::MarathonShowViewAction>(_gameSession, self);
}

// Callers try this after a reward popup or the progress window closes, without asking first
// whether the marathon is ready to complete.
void SEMarathonModel::TryCompleteMarathon() {
    _gameSession.CommandProcessor().TryExecute(CompleteMarathonCommand(OfferId()));
}

// Read backwards from the command: the scene counts as seen when the command that marks it can no
// longer run, whatever the reason for its refusal.
bool SEMarathonModel::IsLevelMapWelcomeCutsceneSeen() const {
    return !_gameSession.CommandProcessor().CheckFast(
        MarathonStageWelcomeSceneSeenCommand(OfferId(), MarathonState()->CurrentStage));
}

// The stage's intro goes before a win scene. Names count stages from one: with CurrentStage 1, the
// intro ends in 2 and a win of level 5 in 2_5, while the map prefab of that stage ends in 1.
std::optional<std::string> SEMarathonModel::GetCutsceneName(int justCompletedLevel, int /*justFailedLevel*/) const {
    const std::string stage = std::to_string(MarathonState()->CurrentStage + 1);
    if (!IsLevelMapWelcomeCutsceneSeen()) return ResourcesConfig.GetResourceName("marathon_stage_intro_" + stage);
    if (justCompletedLevel == SENoLevel) return std::nullopt;
    return ResourcesConfig.GetResourceName(
        fmt::format("marathon_stage_level_win_{}_{}", stage, std::to_string(justCompletedLevel)));
}

void SEMarathonModel::SetWelcomeCutsceneCompleted() {
    _gameSession.CommandProcessor().TryExecute(
        MarathonStageWelcomeSceneSeenCommand(OfferId(), MarathonState()->CurrentStage));
}

IBriefRewardItemSlot* SEMarathonModel::GetBriefReward() {
    Node& slot = OfferResources::GetPrefabInstance(_gameSession, BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_MarathonBriefReward"));
    return &slot.Require<MarathonBriefReward>();
}

// Both checks are made without running anything. Expiry is tested first since it leads to the
// plain town, while a stage that is over also opens the marathon there.
void SEMarathonModel::OnSeMapLevelClick(int levelIndex) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    const bool stageOver = commands.CheckFast(UpdateMarathonStageCommand(OfferId()));
    // Past the stage's time the map has nothing to play: the town shows the marathon, past its whole time the town.
    if (commands.CheckFast(PreExpireMarathonCommand(OfferId())))
        return _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
    if (stageOver)
        return _gameSession.FSM.SetState(
            std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenMarathon, OfferId()));
    SELevelFlow::OpenBriefing(_gameSession, *this, levelIndex);
}

WinUIBase& SEMarathonModel::CreateWinUI(int levelId) {
    // An empty reward list still counts as a stage win; what decides is that the level closes its
    // range.
    const bool stage = GetLevelRewards(levelId).has_value();
    const std::string prefab =
        ResourcesConfig.GetResourceName(stage ? "PREF_UI_MarathonWinStageUI" : "PREF_UI_MarathonWinLevelUI");
    if (stage) return OfferResources::GetOrCreateUi<SEWinStageUI>(_gameSession, BundleId(), prefab);
    return OfferResources::GetOrCreateUi<MarathonWinLevelUI>(_gameSession, BundleId(), prefab);
}

MarathonMainUI& SEMarathonModel::GetMarathonMainUI() {
    return OfferResources::GetOrCreateUi<MarathonMainUI>(_gameSession, BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_UI_MarathonMainUI"));
}

Node& SEMarathonModel::GetLevelCompletedUIAnimation() {
    return OfferResources::GetPrefabInstance(_gameSession, BundleId(), ResourcesConfig.GetResourceName("PREF_Stars"));
}

BaseTownBuildingView* SEMarathonModel::GetTownBuilding() {
    // The town rebuilds the building whenever an offer changes: a bundle without one leaves the town without it, and
    // says so once.
    Node* building = GetPrefabFromBundleSafe("PREF_Building");
    auto* view = building ? building->Get<BaseTownBuildingView>() : nullptr;
    if (!view) {
        // A template without the view is of no use to the town and has no other owner here, so the
        // instance is removed.
        if (building) building->Destroy();
        if (!std::exchange(_townBuildingMissingLogged, true))
            GameLogger::LogError(fmt::format(
                "Marathon {} has a town building, but its bundle {} has no building template", OfferId(), BundleId()));
        return nullptr;
    }
    // Ties the building to this marathon, as the prefab itself knows no offer.
    view->SetId(OfferId());
    return view;
}

// This and the two characters below can be null when the bundle lacks the prefab, as
// GetTownBuilding also allows for.
Node* SEMarathonModel::GetPreDefeatCharacter() {
    return GetPrefabFromBundleSafe("PREF_MarathonPreDefeatCharacter");
}

Node* SEMarathonModel::GetDontGiveUpCharacter() {
    return GetPrefabFromBundleSafe("PREF_MarathonDontGiveUpCharacter");
}

Node* SEMarathonModel::GetM3TaskCharacter() {
    return GetPrefabFromBundleSafe("PREF_MarathonTaskCharacter");
}

}  // namespace Kavro
