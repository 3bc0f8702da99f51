/*
 * Runs the casket offer from its start to the payout. A model per offer decides which casket a
 * level has, draws its rewards and opens its windows, while the manager spawns offers, finishes
 * expired ones and creates the window decorators. Entering a level notes the casket by the
 * attempts so far and then counts the new attempt; the noted type drives popups, analytics and
 * payout until the level is left. Main rewards are kept in the offer's state, and the random extra
 * ones in a cache that lasts for the level.
 */
#include "offers/casket/MCOManager.h"

#include <algorithm>
#include <charconv>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/random/RandomUtils.h"
#include "cutscenes/CutsceneHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/briefing/BriefingPopupAction.h"
#include "match3/screens/level/Match3State.h"
#include "offers/casket/MCODecorators.h"
#include "offers/casket/MCOWindows.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownScreenEvents.h"

namespace Kavro {

namespace {

// The whole text has to be a number: "42" gives 42, while "42a", an empty id and a number too
// large for int give 0, so such ids compare as equal.
int NumericId(const std::string& id) {
    int value = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    return error == std::errc{} && end == id.data() + id.size() ? value : 0;
}

bool LevelAdmitsCaskets() {
    // The order matters: Core() is read after IsMatch3() holds, and the context is tested for null
    // before it is asked about the offer.
    return Match3::M3Core::IsMatch3() && Match3::Core().Context &&
           Match3::Core().Context->IsOfferActiveInMatch3Context(OfferType::MCO);
}

// What the reward of a won casket is paid as: its reason type and its segmentation.
std::pair<ItemChangeReasonType, std::string> PayoutReason(CasketType type) {
    // None has to be filtered out by the caller, as PayCaskets does, because the default branch
    // would pay it as Gold with segmentation "2".
    switch (type) {
        case CasketType::Bronze: return {ItemChangeReasonType::CasketOffer0, "0"};
        case CasketType::Silver: return {ItemChangeReasonType::CasketOffer1, "1"};
        default: return {ItemChangeReasonType::CasketOffer2, "2"};
    }
}

}  // namespace

MCOModel::MCOModel(GameSession& gameSession, std::shared_ptr<MCOConfig> config, std::shared_ptr<MCOStateData> state,
                   OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    Subscribe();
}

// Reads None until the repeat welcome scene is marked as seen, which keeps popups, slots and
// payout off until then.
CasketType MCOModel::Match3StartedWithCasketType() const {
    return TypedState()->WelcomeRepeatSceneSeen ? _match3StartedWithCasketType : CasketType::None;
}

// The count is of attempts already made, so the casket drops one step with each of them, and from
// a count of 3 on the level has none.
CasketType MCOModel::GetCasketType(int attempts) const {
    if (!TypedState()->WelcomeRepeatSceneSeen) return CasketType::None;
    switch (attempts) {
        case 0: return CasketType::Gold;
        case 1: return CasketType::Silver;
        case 2: return CasketType::Bronze;
        default: return CasketType::None;
    }
}

CasketType MCOModel::GetCasketType(const LevelInfo& level) const {
    return GetCasketType(TypedState()->GetAttemptsByLevel(&level));
}

void MCOModel::OnEvent(const Match3StateEnteredEvent& e) {
    if (LevelAdmitsCaskets()) OnLevelStarted(e.LevelInfo);
}

void MCOModel::OnLevelStarted(const LevelInfo& level) {
    // Read before the command below counts this attempt: a first try sees 0 and notes Gold. In the
    // opposite order it would note Silver.
    _match3StartedWithCasketType = GetCasketType(TypedState()->GetAttemptsByLevel(&level));
    _gameSession.CommandProcessor().TryExecute(MCOAddLevelAttemptCommand(OfferId(), level));
    // The popup is queued, not opened here. When its turn comes, the action publishes
    // MCOMatch3ShowInfoPopupEvent, and the handler below opens the popup.
    if (_match3StartedWithCasketType != CasketType::None)
        Match3ActionQueueManager::Instance().AddAction(
            std::make_shared<MCOMatch3ShowInfoPopupAction>(_gameSession, OfferId()));
}

void MCOModel::OnEvent(const MCOMatch3ShowInfoPopupEvent& e) {
    // The event is published globally, so the models of other offers can receive it too and must
    // ignore it.
    if (e.OfferId != OfferId()) return;
    GetMCOMatch3InfoPopup().Initialize(OfferId());
}

void MCOModel::OnEvent(const OnGameStateExitEvent& e) {
    // Leaving a game state of another kind keeps the noted casket and the cache.
    if (dynamic_cast<const Match3State*>(e.GameState)) OnLevelLeft();
}

// Both are cleared together, so a later level draws its extra rewards anew and can't be paid for
// the casket of this one.
void MCOModel::OnLevelLeft() {
    _match3RewardsCache.clear();
    _match3StartedWithCasketType = CasketType::None;
}

void MCOModel::OnEvent(const Match3ContinueReportedEvent& e) {
    // Extra turns are reported for levels played with a casket of an active offer; other continues
    // send nothing from here.
    if (!State->IsActive() || Match3StartedWithCasketType() == CasketType::None) return;
    IAnalyticsManager& analytics = Analytics();
    analytics.SendEvent({"casketExtraTurns",
                         {{"payload", analytics.GetVarString(AnalyticsVar::PurchasePayload)},
                          {"type", e.ItemId},
                          {"amount", e.Amount},
                          {"casket_id", OfferId()},
                          {"source", e.ItemId},
                          {"level_id", analytics.GetVarInt(AnalyticsVar::LevelNumber, 0)},
                          {"group_id", analytics.GetVarString(AnalyticsVar::LevelGroup)},
                          {"version", analytics.GetVarInt(AnalyticsVar::LevelVersion, 0)},
                          {"game_id", analytics.GetVarInt(AnalyticsVar::GameId, 0)}}},
                        AnalyticsApiTypes::Standard);
}

void MCOModel::OnEvent(const Match3WonEvent& /*e*/) {
    // Queued without a test, because the action checks the level, the casket type and the prefab
    // itself when its turn comes.
    Match3ActionQueueManager::Instance().AddAction(
        std::make_shared<MCOMatch3ShowWinPopupAction>(_gameSession, OfferId()));
}

void MCOModel::OnEvent(const ShowMCOClickedEvent& e) {
    if (e.OfferId == OfferId()) TryShowOffer();
}

// Draws the main rewards once and stores them, so the briefing and the payout work from the same
// draw; ResetMainReward in PayCaskets makes room for a new one. Throws std::logic_error when the
// config has no casket of this type.
std::vector<Reward> MCOModel::GetMainRewards(CasketType type) {
    const CasketOfferReward* casket = TypedConfig()->GetCasket(type);
    if (!casket) throw std::logic_error(fmt::format("The casket offer {} has no {} casket", OfferId(), EnumName(type)));
    const MCOStateData& state = *TypedState();

    MCOStateData::RewardInfo stored;
    if (const MCOStateData::RewardInfo* found = state.GetMainReward(type)) {
        stored = *found;
    } else {
        stored = GenerateMainReward(type);
        _gameSession.CommandProcessor().TryExecute(MCOSetRewardCommand(OfferId(), stored));
    }

    std::vector<Reward> rewards;
    for (const std::string& text : stored.Rewards) rewards.push_back(Reward::FromCell(text));
    // Casket types are counted from 1 here and the collection states from 0, so the type with
    // value 1 reads entry 0. The size test below covers a list with fewer entries than there are
    // caskets.
    const auto index = static_cast<std::size_t>(type) - 1;
    if (state.CollectionStates && index < state.CollectionStates->size()) {
        const auto& extra = (*state.CollectionStates)[index].Rewards;
        rewards.insert(rewards.end(), extra.begin(), extra.end());
    }
    // Done on the way out and not stored, so the replacement follows the player's progress at the
    // time of the call while the stored draw stays as it was.
    return RewardHelper::ReplaceWithBackupRewards(rewards, _gameSession.GameData, _gameSession.PlayerProgress(),
                                                  casket->GetBackupRewardForPuzzles());
}

std::optional<std::vector<Reward>> MCOModel::GetMainRewards(const LevelInfo& level) {
    const CasketType type = GetCasketType(level);
    // An empty optional stands for a level without a casket; None isn't passed on, since the other
    // overload throws for a casket the config lacks.
    if (type == CasketType::None) return std::nullopt;
    return GetMainRewards(type);
}

std::vector<Reward> MCOModel::GetAllRewards(CasketType type) {
    // The extra rewards are random, so the first list made in a level is kept and handed to later
    // callers. A second draw could show the player one reward and pay another.
    if (const auto cached = _match3RewardsCache.find(type); cached != _match3RewardsCache.end()) return cached->second;

    // Comes first because it throws for a casket type the config lacks, which lets the loop below
    // use GetCasket without a null test.
    std::vector<Reward> rewards = GetMainRewards(type);
    // Carries the drawn texts from list to list. With the lists {A, B} and {A, C}, a first draw of
    // A leaves just C for the second.
    std::vector<std::string> drawn;
    for (const SerializableListOfRewardsWithWeight& list : TypedConfig()->GetCasket(type)->_additionalRewards) {
        // A list whose entries were all drawn before adds nothing, rather than a reward the casket already gives.
        if (auto text = GenerateWeightedReward(list.Rewards, drawn)) drawn.push_back(std::move(*text));
    }
    for (const std::string& text : drawn) rewards.push_back(Reward::FromCell(text));
    _match3RewardsCache[type] = rewards;
    return rewards;
}

std::optional<std::string> MCOModel::GenerateWeightedReward(const std::vector<RewardWithWeight>& weightedRewards,
                                                            const std::vector<std::string>& excludedRewards) {
    const bool excludeNone = weightedRewards.size() == excludedRewards.size();
    std::vector<std::pair<std::string, float>> candidates;
    for (const RewardWithWeight& entry : weightedRewards) {
        if (!excludeNone && std::ranges::find(excludedRewards, entry._reward) != excludedRewards.end()) continue;
        candidates.emplace_back(entry._reward, entry._weight);
    }
    // An empty list ends here too; the caller then adds nothing for it and goes on to the next
    // list.
    if (candidates.empty()) {
        GameLogger::LogWarning("Can't get random with weight: every reward of a casket list was drawn before");
        return std::nullopt;
    }
    return RandomUtils::GetRandomWithWeight(*_gameSession.PlayerProgress().Random, candidates);
}

// Called when the state holds no main reward for this casket yet, after GetMainRewards has made
// sure that the config has the casket. A random building material becomes one concrete item before
// it is serialized, so the stored reward no longer changes with the materials the player gathers.
MCOStateData::RewardInfo MCOModel::GenerateMainReward(CasketType type) {
    MCOStateData::RewardInfo info{.Type = type};
    // Taken by value, since the entry may be replaced below and the config has to stay as it is.
    for (Reward reward : TypedConfig()->GetCasket(type)->GetMainRewards()) {
        if (reward.Type == RewardType::RandomRequiredBuildingMaterial)
            reward = Reward(RewardType::Item, RandomRequiredMaterial(), reward.Count);
        info.Rewards.push_back(reward.Serialize());
    }
    return info;
}

std::string MCOModel::RandomRequiredMaterial() {
    const GameData& gameData = _gameSession.GameData;
    PlayerProgress& progress = _gameSession.PlayerProgress();
    IRandom& random = *progress.Random;
    // What the player lacks right now goes first: the draw is among the missing materials of the
    // first quest that still needs some.
    if (const auto quest = BuildingsHelper::GetFirstQuestIdWithRequiredMaterials(gameData, progress)) {
        const std::vector<std::string> missing =
            BuildingsHelper::GetRequiredMaterialsIdsForQuest(gameData, progress, *quest);
        if (!missing.empty()) return RandomUtils::GetRandomElementFromList(random, missing);
    }
    // Every material is gathered: any material that some quest of the game asks for. Buildings and quests that ask
    // for none are passed over, so that the draw always has something to draw from.
    const TemplatesData& templates = gameData.Templates();
    const auto needsItems = [&](const std::string& questId) {
        const QuestTemplate* quest = templates.GetQuestTemplate(questId);
        return quest && !quest->RequiredItems.empty();
    };
    std::vector<const BuildingTemplate*> buildings;
    for (const BuildingTemplate& building : templates.GetAllBuildingsTemplates()) {
        if (std::ranges::any_of(building.QuestsToDisenchant, needsItems)) buildings.push_back(&building);
    }
    // The draw has three steps: building, quest, item. Materials are therefore not equally likely:
    // given even draws, with one building of a single quest and another of two, the single quest
    // is picked half of the time and the other two a quarter each.
    const BuildingTemplate& building = *RandomUtils::GetRandomElementFromList(random, buildings);
    std::vector<std::string> quests;
    // A building qualifies with one quest that needs items, so its quests are filtered again here.
    // The filter also makes sure that the template dereferenced next exists.
    std::ranges::copy_if(building.QuestsToDisenchant, std::back_inserter(quests), needsItems);
    const QuestTemplate& quest = *templates.GetQuestTemplate(RandomUtils::GetRandomElementFromList(random, quests));
    return RandomUtils::GetRandomElementFromList(random, quest.RequiredItems).ItemId;
}

// A list yields at most one reward, so the number of lists is the most random rewards the casket
// can add: three lists, up to three extras.
int MCOModel::GetAdditionalRewardsCount(CasketType type) const {
    const CasketOfferReward* casket = TypedConfig()->GetCasket(type);
    return casket ? static_cast<int>(casket->_additionalRewards.size()) : 0;
}

int MCOModel::GetAdditionalRewardsCount(const LevelInfo& level) const {
    return GetAdditionalRewardsCount(GetCasketType(level));
}

// Looks at the main rewards as configured and at the collection rewards; the weighted extra lists
// are not consulted. A match in one casket is enough, whichever casket the player would get next.
bool MCOModel::CanGiveReward(std::string_view itemId, const GameData& /*gameData*/,
                             const PlayerProgress& /*playerProgress*/) const {
    for (const CasketType type : {CasketType::Gold, CasketType::Silver, CasketType::Bronze}) {
        const CasketOfferReward* casket = TypedConfig()->GetCasket(type);
        if (!casket) continue;
        for (const Reward& reward : casket->GetMainRewards()) {
            if (reward.Id == itemId) return true;
        }
    }
    if (const auto& collections = TypedState()->CollectionStates) {
        for (const auto& collection : *collections) {
            if (std::ranges::find(collection.Rewards, itemId, &Reward::Id) != collection.Rewards.end()) return true;
        }
    }
    return false;
}

void MCOModel::OnOfferStarted() {
    // Requested before the window can open, as GetMainRewards adds the collection rewards to what
    // a casket holds.
    _gameSession.CommandProcessor().TryExecute(MCOGenerateCollectionRewardsCommand(OfferId(), TypedConfig()));
    AutoOpenWindowIfNeeded();
}

// Runs when the offer starts and again from UpdateOffers, so the WindowWasOpened test is what
// keeps a window the player has already had from coming back.
void MCOModel::AutoOpenWindowIfNeeded() {
    if (TypedConfig()->AutoOpenOnActive && !TypedState()->WindowWasOpened)
        MCOAutoOpenPopupAction::Enqueue<MCOAutoOpenPopupAction>(_gameSession, OfferId());
}

bool MCOModel::CanOpenWindow() const {
    // With no active window the cast yields null, and the answer is false.
    return dynamic_cast<TownMainUI*>(UiManager::ActiveUI()) != nullptr;
}

// True means that the offer was set going, not that its window is up: one or two cutscenes may
// still play before it.
bool MCOModel::TryAutoOpenWindow() {
    // Without its bundle the scenes lead to no window, and the town's queue would wait for one.
    if (!CanOpenWindow() || !HasBundle()) return false;
    TryShowOffer();
    return true;
}

// Chains its steps through callbacks: the repeat welcome, the welcome, then the window. Once both
// scenes are behind the player, the calls run straight through and the window opens within this
// call.
void MCOModel::TryShowOffer() {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    commands.TryExecute(StartOfferCommand(OfferId()));
    TryShowCutscene(MCOWelcomeRepeatSceneSeenCommand(OfferId()), "welcome_repeat", [this] {
        TryShowCutscene(MCOWelcomeSceneSeenCommand(OfferId()), "welcome", [this] { ShowOfferWindow(); });
    });
}

void MCOModel::TryShowCutscene(const BaseCommand& seenCommand, const std::string& resource, Action then) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    // A rejected command means that there is no scene to play, so the chain goes on at once.
    if (!commands.CheckFast(seenCommand)) return then();
    // Executed before the scene starts, so the record doesn't depend on the scene running to its
    // end.
    commands.Execute(seenCommand);
    CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, ResourcesConfig.GetResourceName(resource), BundleId(),
                                                 Callback<>(this, std::move(then)));
}

void MCOModel::ShowOfferWindow() {
    // The offer may have ended while its welcome played: its window would have nothing to show.
    if (!HasBundle() || State->IsFinished()) return;
    GetMCOPopup().Initialize(OfferId());
}

void MCOModel::SelectBuildingAndOpenBrief() {
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    BuildingsHelper::Buildings buildings = BuildingsHelper::GetBuildingsOfStateInActiveTown(
        _gameSession.GameData, progress, BuildingsEnchantState::Disenchanted);
    // The front element is taken below, which needs at least one building.
    if (buildings.empty()) {
        GameLogger::LogWarning("The casket offer's play button found no restored building");
        return;
    }
    const MCOStateData& state = *TypedState();
    auto attempts = [&](const BuildingState* building) {
        const auto level = progress.Buildings.GetMatch3Level(building->Id);
        return state.GetAttemptsByLevel(level.get());
    };
    // Fewest attempts come first, so the pick has the best casket still to be had; ties go to the
    // higher numeric id. With attempts 1, 0, 0 for the ids 30, 12, 25 the order is 25, 12, 30. The
    // stable sort keeps the given order where both values are equal, as with two ids that aren't
    // numbers.
    std::ranges::stable_sort(buildings, [&](const BuildingState* a, const BuildingState* b) {
        const int attemptsA = attempts(a), attemptsB = attempts(b);
        if (attemptsA != attemptsB) return attemptsA < attemptsB;
        return NumericId(a->Id) > NumericId(b->Id);
    });
    const std::string buildingId = buildings.front()->Id;
    GlobalEventManager::Publish(FindBuildingOnMapEvent{buildingId});
    QueueInTown<BriefingImmediatePopupAction>(_gameSession, buildingId);
}

// A loader can exist before its bundle is loaded, so both tests are needed before a prefab is
// asked for.
bool MCOModel::HasBundle() const {
    BaseBundleLoader* loader = OfferResources::GetBundleLoader(_gameSession, BundleId());
    return loader && loader->IsLoaded();
}

// Turns a widget key into the prefab name configured for this offer. The windows go through
// GetOrCreateUi instead.
template <class T>
T& MCOModel::GetWidget(std::string_view key) {
    return OfferResources::GetUiPrefab<T>(_gameSession, BundleId(), ResourcesConfig.GetResourceName(key));
}

MCOOfferUI& MCOModel::GetMCOPopup() {
    return OfferResources::GetOrCreateUi<MCOOfferUI>(_gameSession, BundleId(),
                                                     ResourcesConfig.GetResourceName("PREF_UI_MCOOfferUI"));
}

IconSlotMCO& MCOModel::GetMCOSlotIcon() {
    return GetWidget<IconSlotMCO>("PREF_IconSlot");
}

MCOBriefReward& MCOModel::GetMCOBriefReward() {
    return GetWidget<MCOBriefReward>("PREF_MCOBriefReward");
}

MCOMatch3InfoPopup& MCOModel::GetMCOMatch3InfoPopup() {
    return OfferResources::GetOrCreateUi<MCOMatch3InfoPopup>(
        _gameSession, BundleId(), ResourcesConfig.GetResourceName("PREF_UI_MCOMatch3InfoPopup"));
}

MCOPreDefeatSlot& MCOModel::GetMCOPreDefeatSlot() {
    return GetWidget<MCOPreDefeatSlot>("PREF_MCOPreDefeatSlot");
}

MCOWinSlot& MCOModel::GetMCOWinSlot() {
    return GetWidget<MCOWinSlot>("PREF_MCOWinSlot");
}

MCOWinPopupUI& MCOModel::GetMCOMatch3WinPopup() {
    return OfferResources::GetOrCreateUi<MCOWinPopupUI>(_gameSession, BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_UI_MCOWinPopupUI"));
}

MCOManager::MCOManager(GameSession& gameSession) : DecoratingOfferManager(gameSession) {
    // Covers an offer that is already active when the manager is built; one that starts later gets
    // its decorators through OnOfferStarted.
    InitDecorators();
    AddSupportedManifestEntryType("casket_offer");
    SetCurrentGeneration(OfferGenerationsConfig::MCO);
    SetOfferType(OfferType::MCO);
}

void MCOManager::InitDecorators() {
    const auto active = _gameSession.PlayerProgress().OffersState.GetActiveOffers<MCOStateData>();
    // One set is built, for the first active offer, and an existing set is left alone, so repeated
    // calls don't decorate a window twice.
    if (active.empty() || !_decorators.empty()) return;
    const std::string& id = active.front()->Id;
    _decorators = {std::make_shared<MCOBriefingDecorator>(id), std::make_shared<MCOMatch3DefeatDecorator>(id),
                   std::make_shared<MCOMatch3WinDecorator>(id)};
}

void MCOManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
    InitDecorators();
}

void MCOManager::OnTownEnter() {
    // The loop runs over a copy, so a command that changes the repositories can't invalidate it.
    for (const auto& repository : std::vector(_repositories)) {
        if (!repository->HasConfig()) continue;
        // The spawn goes first because the next command addresses the offer by its id and needs
        // the offer to be there.
        TryExecute(SpawnMCOCommand(repository->Entry(), repository->Config()));
        TryExecute(MCOGenerateCollectionRewardsCommand(repository->Entry().Id(), repository->Config()));
    }
}

void MCOManager::UpdateOffers() {
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<MCOStateData>()) {
        // An offer finished here is passed over, so its window isn't queued any more.
        if (TryExecute(FinishExpiredOfferCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->AutoOpenWindowIfNeeded();
    }
}

namespace {

// Unlike LiveModel of the decorators, this doesn't ask for a loaded bundle; the actions below
// check for the prefab they need.
std::shared_ptr<MCOModel> FindModel(GameSession& session, const std::string& offerId) {
    const auto* manager = session.Managers.TryGet<MCOManager>();
    return manager ? manager->GetModel(offerId) : nullptr;
}

}  // namespace

void MCOMatch3ShowInfoPopupAction::DoExecute() {
    const auto model = FindModel(_gameSession, _offerId);
    // Completing at once matters: the action otherwise ends when its popup closes, and without a
    // popup that event wouldn't come, so the action would stay unfinished.
    if (!model ||
        !OfferResources::CheckPrefabExists(_gameSession, model->BundleId(),
                                           model->ResourcesConfig.GetResourceName("PREF_UI_MCOMatch3InfoPopup")))
        return Complete();
    // Opening is left to the model, which initializes the popup on this event. The action stays
    // open until the handler below sees the popup closed.
    GlobalEventManager::Publish(MCOMatch3ShowInfoPopupEvent{_offerId});
}

void MCOMatch3ShowInfoPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<MCOMatch3InfoPopup>()) Complete();
}

bool MCOMatch3ShowWinPopupAction::CheckPrecondition() {
    // The same test as on entering a level, so a win where the offer isn't admitted shows no
    // popup.
    return LevelAdmitsCaskets();
}

void MCOMatch3ShowWinPopupAction::DoExecute() {
    const auto model = FindModel(_gameSession, _offerId);
    // The type is None when the level was begun without a casket, as on a fourth try, and then
    // there is nothing to show.
    if (!model || model->Match3StartedWithCasketType() == CasketType::None ||
        !OfferResources::CheckPrefabExists(_gameSession, model->BundleId(),
                                           model->ResourcesConfig.GetResourceName("PREF_UI_MCOWinPopupUI")))
        return Complete();
    MCOWinPopupUI& popup = model->GetMCOMatch3WinPopup();
    popup.Initialize(_offerId);
    popup.Show();
}

void MCOMatch3ShowWinPopupAction::OnEvent(const UIClosedEvent& e) {
    // Other windows may close in the meantime without ending the action.
    if (e.As<MCOWinPopupUI>()) Complete();
}

void ApplyMCOLevelResult(const CommandContext& context, const Match3::LevelResult& result) {
    // Without a casket manager there is nothing to pay, and the level result is left as it is.
    if (const auto* manager = context.Managers.TryGet<MCOManager>()) PayCaskets(context, result, manager->AllModels());
}

void PayCaskets(const CommandContext& context, const Match3::LevelResult& result,
                const std::vector<std::shared_ptr<MCOModel>>& models) {
    // Copied because paying calls into models and commands, which could change the list the caller
    // holds.
    for (const auto& model : std::vector(models)) {
        const auto state = model->TypedState();
        const CasketType casket = model->Match3StartedWithCasketType();
        if (!state->IsActive() || casket == CasketType::None) continue;

        // Fetched before the reset below: without a cached list GetAllRewards reads the stored
        // main reward, and after the reset it would draw another one than the player was shown.
        const std::vector<Reward> rewards = model->GetAllRewards(casket);
        state->ResetMainReward(casket);
        state->OnLevelPassed(result.LevelInfo);

        const auto [reasonType, segmentation] = PayoutReason(casket);
        // The offer's id is the source and the casket the segmentation, so a Silver payout carries
        // CasketOffer1, the id and "1".
        const ItemChangeReason reason(reasonType, state->Id, segmentation);
        RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards, reason);

        IAnalyticsManager& analytics = Analytics();
        // One event goes out per reward: two main rewards and one extra make three events.
        for (const Reward& reward : rewards) {
            AnalyticEventData event("casketRewards",
                                    {{"payload", analytics.GetVarString(AnalyticsVar::PurchasePayload)},
                                     {"type", reward.GetIdString()},
                                     {"amount", reward.Count},
                                     {"casket_id", state->Id},
                                     {"source", reason.Source.value_or("")}});
            analytics.SendEvent(
                event.AddParams(AnalyticsHelper::LevelBlock()).AddParams(AnalyticsHelper::GameIdBlock()),
                AnalyticsApiTypes::Standard);
        }
    }
}

}  // namespace Kavro
