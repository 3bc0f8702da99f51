/*
 * Answers what the rest of the game asks about a running event: which level comes next, what it
 * pays, which gate is shut, which scene or window to show. The answers are worked out on each call
 * from the fixed config and the saved state. The methods here don't write to the saved state
 * themselves; they send commands that carry the event's id or the model. LevelsComplete is a
 * count, so the next level is that count plus 1, and most stage and gate rules start from there.
 * Prefabs and scenes are looked up by a key that ResourcesConfig turns into a name in the event's
 * own bundle.
 */
#include "events/SEModel.h"

#include "events/SEDecorators.h"
#include "events/SETownIcon.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "events/map/SEMapObjects.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "ui/queues/ActionQueueManagers.h"

#include <fmt/format.h>

#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/utils/CommonUtils.h"
#include "events/SECommands.h"
#include "events/SELevel.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/engine/level/M3Core.h"
#include "offers/OfferResources.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "session/GameSession.h"

namespace Kavro {

namespace {

/// The scene that plays when a gate opens; the marker is the number, from 1, of the stage it opens.
constexpr char SE_UNBLOCK_CUTSCENE_NAME[] = "unblock_stage_<STAGE>";
constexpr char SE_STAGE_REPLACE[] = "<STAGE>";

}  // namespace

// The base class is initialised before _repository, so repository->Config() is read while the
// pointer still holds its object; the move comes after.
SEBaseModel::SEBaseModel(GameSession& gameSession, std::shared_ptr<SERepository> repository,
                         std::shared_ptr<SEStateBase> state, OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, repository->Config(), std::move(state), std::move(resourcesConfig)),
      _repository(std::move(repository)) {}

SEBaseModel::SEBaseModel(GameSession& gameSession, std::shared_ptr<SEBaseConfig> config,
                         std::shared_ptr<SEStateBase> state, OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    // The throw means that no object comes into being. _repository is not set on this path, and
    // GetLevelStructureByLevelIndex dereferences it without a check.
    throw std::logic_error("An event's model is made by SEManager, with its level set");
}

// The index in the chain is first turned into the set's own id by LevelIdInSet, which a kind of
// event may override. Null covers two cases: the repository has no level set, or the set gives no
// such level.
const ILevelStructure* SEBaseModel::GetLevelStructureByLevelIndex(int levelIndex) const {
    const ILevelStructure* level =
        _repository->LevelsData ? _repository->LevelsData->GetLevelStructure(LevelIdInSet(levelIndex), true) : nullptr;
    if (!level)
        GameLogger::LogWarning(
            fmt::format("There Is no level structure with id: {} in the event {}", levelIndex, OfferId()),
            LogTag::SECore);
    return level;
}

// A kind of event whose levels can be won has to override this, as SEModel does.
WinUIBase& SEBaseModel::CreateWinUI(int /*levelId*/) {
    throw std::logic_error("The event " + OfferId() + " has no win window");
}

// No shared_ptr owns the object until the constructor has returned, so nothing called from here
// may use shared_from_this; the command therefore works with the event's id. It also runs before
// Subscribe, so OnEvent does not have to deal with a model that has not been through it.
SEModel::SEModel(GameSession& gameSession, std::shared_ptr<SERepository> repository,
                 std::shared_ptr<SEStateDefault> state, OfferResourcesConfig resourcesConfig)
    : SEBaseModel(gameSession, std::move(repository), std::move(state), std::move(resourcesConfig)) {
    _gameSession.CommandProcessor().TryExecute(SEInitSyncCommand(OfferId()));
    Subscribe();
}

void SEModel::Dispose() {
    SEBaseModel::Dispose();
}

// Looks up the stage of the next level, not of the last one won. With stages ending at 3 and 7 and
// 3 levels complete, it asks for level 4 and returns 7. When no stage holds the next level, as
// after the last one, the result is 0.
int SEModel::GetNearestRewardLevel() const {
    const auto range = StagedConfig()->GetStageByLevelIndex(StagedConfig()->Stages, GetLevelsComplete() + 1);
    return range ? range->LastLevelIndex : 0;
}

// Both ends of a stage count, hence the two additions of 1. For level 5 in a stage of levels 4 to
// 7 the place is 5 - 4 + 1 = 2 and the size is 7 - 4 + 1 = 4. A level outside the stages gives
// zeros.
SeLevelsProgress SEModel::GetProgressForRewardByLevelIndex(int levelIndex) const {
    const auto range = StagedConfig()->GetStageByLevelIndex(StagedConfig()->Stages, levelIndex);
    if (!range) return {};
    return {levelIndex - range->StartLevelIndex + 1, range->LastLevelIndex - range->StartLevelIndex + 1,
            range->StageIndex};
}

bool SEModel::SEHasLevelAvailableToPlay() const {
    if (StagedConfig()->StagedSEType == StagedSEType::Blockers && BlockersState())
        return GetLevelsComplete() + 1 < GetLevelBeforeNextBlocker();
    return !IsAllLevelsCompleted();
}

bool SEModel::IsLastLevelInRollBackSE(int levelId) const {
    return levelId == GetTotalLevelsCount() && StagedConfig()->StagedSEType == StagedSEType::Rollback;
}

// Joins the configured rewards of a level with those drawn for its stage. The list is a copy, so
// adding to it leaves the config as it was.
std::optional<std::vector<Reward>> SEModel::GetLevelRewards(int levelId) const {
    auto rewards = StagedConfig()->GetRewardOfLevel(levelId);
    const auto& collections = StagedState()->CollectionStates;
    // Drawn rewards are only added to a configured one. A level without a reward of its own stays
    // empty, which CreateWinUI relies on to tell a plain level from the end of a stage.
    if (!rewards || !collections) return rewards;
    const auto range = StagedConfig()->GetStageByLevelIndex(StagedConfig()->Stages, levelId);
    // The saved list is matched to the stages by index and may be shorter than the config's, so a
    // stage without an entry keeps just its configured rewards.
    if (range && range->StageIndex < static_cast<int>(collections->size())) {
        const auto& drawn = (*collections)[static_cast<std::size_t>(range->StageIndex)].Rewards;
        rewards->insert(rewards->end(), drawn.begin(), drawn.end());
    }
    return rewards;
}

// Covers the stages already passed as well as those ahead, and an item that several stages pay
// appears several times.
std::vector<Reward> SEModel::GetAllRewards() const {
    std::vector<Reward> all;
    for (const SEStage& stage : StagedConfig()->Stages) {
        if (const auto rewards = GetLevelRewards(stage.LastLevelIndex()))
            all.insert(all.end(), rewards->begin(), rewards->end());
    }
    return all;
}

// Searches the stages still to be finished. With stages ending at 3 and 7 and 3 levels complete,
// the first is skipped because 3 >= 3 and the second is searched. If a roll-back lowers the count,
// the earlier stages are searched again.
bool SEModel::CanGiveReward(std::string_view itemId, const GameData&, const PlayerProgress&) const {
    const auto& stages = StagedConfig()->Stages;
    const auto& collections = StagedState()->CollectionStates;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (GetLevelsComplete() >= stages[i].LastLevelIndex()) continue;
        std::vector<Reward> rewards =
            StagedConfig()->GetRewardOfLevel(stages[i].LastLevelIndex()).value_or(std::vector<Reward>{});
        if (collections && i < collections->size())
            rewards.insert(rewards.end(), (*collections)[i].Rewards.begin(), (*collections)[i].Rewards.end());
        for (const Reward& reward : rewards) {
            if (reward.Id == itemId) return true;
        }
    }
    return false;
}

// The prefab is checked for first because asking for an instance of a missing one throws. A null
// result lets callers treat the picture or figure as optional.
Node* SEBaseModel::GetPrefabFromBundleSafe(std::string_view key) {
    const std::string name = ResourcesConfig.GetResourceName(std::string(key));
    if (!OfferResources::CheckPrefabExists(_gameSession, BundleId(), name)) return nullptr;
    return &OfferResources::GetPrefabInstance(_gameSession, BundleId(), name);
}

Node& SEBaseModel::CreateLevelMapPrefab() {
    return OfferResources::GetPrefabInstance(_gameSession, BundleId(), GetMapPrefabName());
}

Node* SEBaseModel::GetLoadingImage() {
    return GetPrefabFromBundleSafe("PREF_UI_SELoader");
}

Match3MainUI& SEBaseModel::GetMatch3MainUi() {
    const std::string name = ResourcesConfig.GetResourceName("PREF_UI_Match3MainUI");
    if (OfferResources::CheckPrefabExists(_gameSession, BundleId(), name))
        return OfferResources::GetOrCreateUi<Match3MainUI>(_gameSession, BundleId(), name);
    return UiManager::GetOrCreateUi<Match3MainUI>(_gameSession);
}

IconSlotBase& SEBaseModel::GetSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotBase>(_gameSession, BundleId(),
                                                     ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

// Any game state other than an event's map fails the cast and gives null. The id is compared as
// well, since the open map may belong to another event, and an arrow must not land there.
Node* SEBaseModel::OpenMap() const {
    const auto* state = dynamic_cast<const SEGameState*>(_gameSession.FSM.CheatGetCurrentState());
    return state && state->Core().SEId() == OfferId() ? state->Core().LevelMapGo() : nullptr;
}

std::string SEBaseModel::GetMapPrefabName() const {
    return ResourcesConfig.GetResourceName("PREF_LevelMap");
}

// Walks the stages in order and stops at the first shut gate or the first chest that pays the
// item. With stages ending at 5, 10 and 15, LastUnlockedStageInd at 1 and 7 levels complete, stage
// 0 is passed, the chest at 10 is checked, and if it lacks the item the arrow goes to the gate at
// 10, since stage 2 is shut.
void SEModel::ShowReward(std::string_view itemId) {
    const auto& stages = StagedConfig()->Stages;
    const int complete = GetLevelsComplete();
    const SEStateBlockers* blockers = BlockersState();
    Node* target = nullptr;
    for (std::size_t i = 0; i < stages.size() && !target; ++i) {
        const int last = stages[i].LastLevelIndex();
        if (last < complete) continue;
        // This test comes before the rewards are read: a chest behind a shut gate can't be reached
        // yet, so the arrow goes to the gate after the last open stage.
        if (blockers && blockers->LastUnlockedStageInd < static_cast<int>(i)) {
            const auto gate = static_cast<std::size_t>(blockers->LastUnlockedStageInd);
            target = FindMapViewOfLevel<SEMapBlockerView>(stages[gate].LastLevelIndex());
            break;
        }
        if (last <= complete) continue;
        const auto rewards = GetLevelRewards(last);
        if (rewards && std::ranges::any_of(*rewards, [&](const Reward& reward) { return reward.Id == itemId; })) {
            target = FindMapViewOfLevel<SEMapChestView>(last);
            break;
        }
    }
    // With another screen open, or without a view for that level, there is no target and nothing
    // is published.
    if (target) GlobalEventManager::Publish(SEMapShowArrowEvent{*target});
}

// The start command goes first, and its result is ignored, so the window also opens for an event
// that was started earlier.
void SEModel::OnIconSlotClicked() {
    _gameSession.CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    OfferResources::GetOrCreateUi<SEWelcomePopup>(_gameSession, BundleId(),
                                                  ResourcesConfig.GetResourceName("PREF_UI_WelcomePopup"))
        .Initialize(OfferId());
}

// Records a win, together with its mate. OnFinishMatch3 counts on this having been done and
// records losses alone.
void SEModel::OnWinMatch3(const Match3::LevelResult& result) {
    _gameSession.CommandProcessor().Execute(
        FinishSEMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                              std::static_pointer_cast<SEBaseModel>(shared_from_this()), result.Mate));
}

void SEModel::OnFinishMatch3(const Match3::LevelResult& result) {
    if (!result.IsWon()) {
        _gameSession.CommandProcessor().Execute(
            FinishSEMatch3Command(result.LevelInfo, result.Result, result.Statistics,
                                  std::static_pointer_cast<SEBaseModel>(shared_from_this())));
    }
    // Exactly one of the two carries the level and the other is SENoLevel: a loss at level 4
    // passes SENoLevel as completed and 4 as failed. GetCutsceneName takes a pair of the same
    // form.
    const int completed = result.IsWon() ? result.LevelInfo.LevelId : SENoLevel;
    const int failed = result.IsWon() ? SENoLevel : result.LevelInfo.LevelId;
    SELevelFlow::ReturnFromLevel(_gameSession, OfferId(), completed, failed);
}

// OnUpdateOffers sends the same command, so a draw that does not take place here gets another
// chance there.
void SEModel::OnOfferStarted() {
    _gameSession.CommandProcessor().TryExecute(SEGenerateCollectionRewardsCommand(OfferId()));
}

void SEModel::OnUpdateOffers() {
    // The count stays above zero until the queued step has run, so updates that come before then
    // pass this test again.
    if (KeysCollectedOnLastMatch3 > 0) {
        GameLogger::Log(fmt::format("{} keys earned for the event {}", KeysCollectedOnLastMatch3, OfferId()),
                        LogTag::SECore);
        // One step at a time: each would announce the same keys again.
        auto& queue = TownActionQueueManager::Instance();
        // The queue is searched by the type of the step, so one queued for another event also
        // holds this one back. The count is kept, and a later update queues it. The step owns a
        // shared pointer, which keeps the model alive while it waits.
        if (!queue.HasAction<SEShowLastCollectedKeysAction>())
            queue.AddAction(std::make_shared<SEShowLastCollectedKeysAction>(
                _gameSession, std::static_pointer_cast<SEModel>(shared_from_this()), OfferId(),
                KeysCollectedOnLastMatch3));
    }
    _gameSession.CommandProcessor().TryExecute(SEGenerateCollectionRewardsCommand(OfferId()));
}

// Publishes the number fixed when the step was queued. The model's count is cleared before
// Complete, so that the next offers update does not queue the same keys again.
void SEShowLastCollectedKeysAction::DoExecute() {
    GlobalEventManager::Publish(ShowSEBlockerKeysCollectedEvent{_offerId, _keys});
    _model->KeysCollectedOnLastMatch3 = 0;
    Complete();
}

void SEModel::OnTownEnter() {
    TryApplyPendingRollBack();
}

// Sent at each entry to the town without a look at the state; whether anything is rolled back is
// left to the command.
void SEModel::TryApplyPendingRollBack() {
    _gameSession.CommandProcessor().TryExecute(RollBackSECommand(OfferId()));
}

void SEModel::OnEvent(const Match3WonEvent& e) {
    // Match3::Core() is used just below, so an event that arrives with no board running has to be
    // dropped first.
    if (!e.Context || !Match3::M3Core::IsMatch3()) return;
    _gameSession.CommandProcessor().TryExecute(
        SEFinishSagaMatch3Command(Match3::Core().LevelStructure.IsHardLevel(), e.Context, OfferId()));
}

void SEModel::OnSeMapLevelClick(int levelIndex) {
    auto& queue = TownActionQueueManager::Instance();
    // Without this a quick double tap would queue two briefings.
    if (queue.HasAction<SEBriefingPopupAction>()) return;
    queue.AddAction(std::make_shared<SEBriefingPopupAction>(
        _gameSession, std::static_pointer_cast<SEBaseModel>(shared_from_this()), levelIndex));
}

SEStageRewardUI* SEBaseModel::TryGetStageRewardUI() {
    const std::string name = ResourcesConfig.GetResourceName(std::string(StageRewardUIKey()));
    // A window that already exists is enough, and the bundle is then not asked. The asset is
    // looked up first because GetStageRewardUI returns a reference and can't report a missing
    // window.
    if (UiManager::GetUI<SEStageRewardUI>() || OfferResources::GetAssetSafe(_gameSession, BundleId(), name))
        return &GetStageRewardUI();
    GameLogger::LogWarning("The event " + OfferId() + " has no stage reward window");
    return nullptr;
}

SEBriefingReward& SEModel::GetSEBriefingRewardSlot() {
    return OfferResources::GetUiPrefab<SEBriefingReward>(_gameSession, BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_SEBriefingRewardSlot"));
}

SEWinRewardSlot& SEModel::GetSEWinRewardSlot() {
    return OfferResources::GetUiPrefab<SEWinRewardSlot>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_SEWinM3RewardSlot"));
}

SEPreDefeatSlot& SEModel::GetSEPreDefeatSlot() {
    return OfferResources::GetUiPrefab<SEPreDefeatSlot>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_SEPreDefeatSlot"));
}

Node* SEModel::GetPreDefeatCharacter() {
    return GetPrefabFromBundleSafe("PREF_SEPreDefeatCharacter");
}

Node* SEModel::GetDontGiveUpCharacter() {
    return GetPrefabFromBundleSafe("PREF_SEDontGiveUpCharacter");
}

Node* SEModel::GetM3TaskCharacter() {
    return GetPrefabFromBundleSafe("PREF_SETaskCharacter");
}

// The key comes from a virtual method, so another kind of event can change the window by
// overriding StageRewardUIKey alone.
SEStageRewardUI& SEBaseModel::GetStageRewardUI() {
    return OfferResources::GetOrCreateUi<SEStageRewardUI>(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName(std::string(StageRewardUIKey())));
}

int SEModel::GetKeysRewardCountForSagaLevel(bool isHardLevel) const {
    return isHardLevel ? StagedConfig()->KeysRewardForHardSagaLevels : StagedConfig()->KeysRewardForRegularSagaLevels;
}

// BlockerKeysCollected is the total ever earned and is not reduced by opening a gate. The balance
// is that total less the cost of the gates already opened: with 30 keys, costs of 10 and 15 and
// LastUnlockedStageInd at 2, it is 30 - 10 - 15 = 5.
int SEModel::GetCurrentBlockerKeysCount() const {
    const SEStateBlockers* state = BlockersState();
    if (!state) return 0;
    int keys = state->BlockerKeysCollected;
    const auto& stages = StagedConfig()->Stages;
    // A stage holds the cost of the gate after it, so the stages before LastUnlockedStageInd are
    // the ones whose gates were paid for. The second bound matters when that index has run past
    // the last stage.
    for (int i = 0; i < state->LastUnlockedStageInd && i < static_cast<int>(stages.size()); ++i)
        keys -= stages[static_cast<std::size_t>(i)].NextStageBlockerCost();
    return keys;
}

// A cost of 0 means that no gate is left or that the event has no blockers.
int SEModel::GetNextBlockerCost() const {
    const SEStateBlockers* state = BlockersState();
    const auto& stages = StagedConfig()->Stages;
    const auto* stage = state ? CommonUtils::ElementAt(stages, state->LastUnlockedStageInd) : nullptr;
    return stage ? stage->NextStageBlockerCost() : 0;
}

// In an event without blockers both sides are 0, so the answer is true.
bool SEModel::IsEnoughKeysToUnblockNext() const {
    return GetCurrentBlockerKeysCount() >= GetNextBlockerCost();
}

// The last level that can be reached before a key gate stops the player. With stages ending at 5,
// 10 and 15, an index of 1 gives 10; an index of 3 is past the end and gives 15 + 1 = 16.
int SEModel::GetLevelBeforeNextBlocker() const {
    const SEStateBlockers* state = BlockersState();
    const auto& stages = StagedConfig()->Stages;
    if (!state) return 0;
    // Past the last stage every level is open.
    if (state->LastUnlockedStageInd >= static_cast<int>(stages.size())) return GetTotalLevelsCount() + 1;
    // A stage below the first (a damaged save's) opens nothing beyond the first stage.
    const auto* stage = CommonUtils::ElementAt(stages, std::max(state->LastUnlockedStageInd, 0));
    return stage ? stage->LastLevelIndex() : 0;
}

// The level at which the gate opened last stands. Stage 0 is open from the start and has no gate
// before it, hence 0. An index of 2 means the gate after stage 1, so the last level of stages[1]
// is returned; an index past the end is held to the last stage.
int SEModel::GetLastUnlockedBlockerLevelId() const {
    const SEStateBlockers* state = BlockersState();
    const auto& stages = StagedConfig()->Stages;
    if (!state || state->LastUnlockedStageInd == 0) return 0;
    const int index = std::min(state->LastUnlockedStageInd, static_cast<int>(stages.size())) - 1;
    return stages[static_cast<std::size_t>(index)].LastLevelIndex();
}

std::optional<std::string> SEModel::GetLastUnblockedCutsceneName() const {
    const SEStateBlockers* state = BlockersState();
    if (!state) return std::nullopt;
    std::string name = SE_UNBLOCK_CUTSCENE_NAME;
    // The length is taken through string_view, which counts the 7 characters of the marker without
    // the closing zero that sizeof would include. An index of 2 gives "unblock_stage_3".
    name.replace(name.find(SE_STAGE_REPLACE), std::string_view(SE_STAGE_REPLACE).size(),
                 std::to_string(state->LastUnlockedStageInd + 1));
    return ResourcesConfig.GetResourceName(name);
}

bool SEModel::TryUnblock() {
    return _gameSession.CommandProcessor().TryExecute(SEUnblockNextCommand(OfferId()));
}

void SEModel::SetLastSeenIsEnoughKeys(bool isEnoughKeys) {
    _gameSession.CommandProcessor().TryExecute(SESetLastSeenIsEnoughKeysCommand(OfferId(), isEnoughKeys));
}

// Asks whether the command that marks the scene as seen could still run; a refusal reads as seen.
// Any new condition added to that command therefore changes this answer too.
bool SEModel::IsLevelMapWelcomeCutsceneSeen() const {
    return !_gameSession.CommandProcessor().CheckFast(SeWelcomeSceneSeenCommand(OfferId()));
}

bool SEModel::IsLevelFailedCutsceneSeen() const {
    return !_gameSession.CommandProcessor().CheckFast(SeLevelFailedSceneSeenCommand(OfferId()));
}

void SEModel::SetWelcomeCutsceneCompleted() {
    if (!IsLevelMapWelcomeCutsceneSeen())
        _gameSession.CommandProcessor().TryExecute(SeWelcomeSceneSeenCommand(OfferId()));
}

void SEModel::SetLevelFailedCutsceneCompleted() {
    _gameSession.CommandProcessor().TryExecute(SeLevelFailedSceneSeenCommand(OfferId()));
}

// The order sets the priority: the welcome scene hides the others until it is seen, then comes the
// first defeat, then the scene of the level just won.
std::optional<std::string> SEModel::GetCutsceneName(int justCompletedLevel, int justFailedLevel) const {
    if (!IsLevelMapWelcomeCutsceneSeen()) return GetIntroCutsceneName();
    // SENoLevel is INT_MIN, so the comparison also rules out the case of no lost level. A loss at
    // level 1 shows no defeat scene.
    if (justFailedLevel > 1 && !IsLevelFailedCutsceneSeen()) return ResourcesConfig.GetResourceName("defeat");
    if (justCompletedLevel == SENoLevel) return std::nullopt;
    if (StagedConfig()->IsLastLevel(justCompletedLevel)) return GetOutroCutsceneName(justCompletedLevel);
    return ResourcesConfig.GetResourceName("level_win_" + std::to_string(justCompletedLevel));
}

// With fewer than two random intros the fixed scene is used. Otherwise each call draws anew, so a
// caller should ask once and keep the name.
std::string SEModel::GetIntroCutsceneName() const {
    const int count = StagedConfig()->RandomIntroCutscenesCount;
    if (count < 2) return ResourcesConfig.GetResourceName("welcome");
    return ResourcesConfig.GetResourceName("intro_" + std::to_string(GlobalRandom().NextRange(1, count + 1)));
}

std::string SEModel::GetOutroCutsceneName(int justCompletedLevel) const {
    const int count = StagedConfig()->RandomOutroCutscenesCount;
    if (count < 2) return ResourcesConfig.GetResourceName("outro");
    const std::string name =
        ResourcesConfig.GetResourceName("outro_" + std::to_string(GlobalRandom().NextRange(1, count + 1)));
    // The config's count may promise a scene that the bundle lacks. In that case the last level
    // falls back to its ordinary win scene, such as "level_win_15".
    if (OfferResources::GetCutsceneDataTextAsset(_gameSession, BundleId(), name)) return name;
    return ResourcesConfig.GetResourceName("level_win_" + std::to_string(justCompletedLevel));
}

WinUIBase& SEModel::CreateWinUI(int levelId) {
    // This flag picks both the prefab and the class of the window, and the two must stay matched.
    const bool stage = GetLevelRewards(levelId).has_value();
    const std::string prefab = ResourcesConfig.GetResourceName(stage ? "PREF_UI_SEWinStageUI" : "PREF_UI_SEWinLevelUI");
    if (stage) return OfferResources::GetOrCreateUi<SEWinStageUI>(_gameSession, BundleId(), prefab);
    return OfferResources::GetOrCreateUi<SEWinLevelUI>(_gameSession, BundleId(), prefab);
}

}  // namespace Kavro
