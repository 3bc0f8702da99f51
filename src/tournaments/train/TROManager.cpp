/*
 * Runs the train race outside the level. The manager spawns races whose map has enough stations,
 * finishes the expired ones and updates the rest, and each model then queues the town popups that
 * are due. Race state is changed through commands, and several steps go on only if their command
 * was accepted. Opening a race joins its leaderboard, starts the offer, plays the stories not yet
 * seen and then switches the session to the race's loader state. Tickets won in a level are added
 * up in the model until a queued action announces them or a station reward is applied.
 */
#include "tournaments/train/TROManager.h"

#include <fmt/format.h>

#include "core/events/CoreEvents.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/script/BundleCutscenesLoader.h"
#include "cutscenes/script/CutscenesLoader.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOHelper.h"
#include "tournaments/train/TROCommands.h"
#include "tournaments/train/TROLeaderboard.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

TROModel::TROModel(GameSession& gameSession, std::shared_ptr<TROConfig> config, std::shared_ptr<TROStateData> state,
                   OfferResourcesConfig resourcesConfig)
    : TOModelBase(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    Subscribe();
}

void TROModel::OnEvent(const ShowTROClickedEvent& e) {
    // The event is broadcast, so a model answers only to its own offer id.
    if (e.OfferId == OfferId()) StartOfferAndTryShowPopup(e.OpenedFromSeId);
}

// The steps are chained by callbacks: the repeat story, then the welcome story, then the loader
// state. A story that is not due calls its callback at once, so with neither due the state changes
// within this call.
void TROModel::StartOfferAndTryShowPopup(const std::string& openedFromSEId) {
    TrySendInitialScoreLeaderboard();
    Session().CommandProcessor().TryExecute(StartOfferCommand(OfferId()));
    TryShowWelcomeRepeatCutscene([this, openedFromSEId] {
        TryShowWelcomeCutscene([this, openedFromSEId] {
            // The stories take time, and the race may have finished or reached its results period
            // by the time they end.
            if (Race().IsFinished() || IsResultsPeriod()) return;
            Session().FSM.SetState(std::make_shared<ToTROLoaderState>(Session(), OfferId(), openedFromSEId));
        });
    });
}

void TROModel::TrySendInitialScoreLeaderboard() {
    // Joining happens once, from the INIT state; later openings of the race leave here.
    if (FlowState() != TOProgressState::INIT) return;
    // Progress is inserted only after the join command was accepted, so a refused join leaves it
    // untouched.
    if (Session().CommandProcessor().TryExecute(
            JoinTOCommand(OfferId(), TypedConfig().InitRewardScore(), GetRewardByType(TournamentRewardTypes::Initial))))
        TOHelper::InsertProgress(Session(), &Race());
}

void TROModel::TryShowWelcomeRepeatCutscene(std::function<void()> completed) {
    // This command only serves the check in TryShowCutscene. The callback builds a new one,
    // because this local is gone when the story ends.
    const TROWelcomeRepeatSceneSeenCommand seen(OfferId());
    // The count of repeats seen picks the next story: with 0 seen the name is welcome_repeat1,
    // with 2 seen it is welcome_repeat3.
    const int count = Session().PlayerProgress().OffersState.TROWelcomeRepeatSceneSeenCount;
    TryShowCutscene(
        seen, [this] { Session().CommandProcessor().TryExecute(TROWelcomeRepeatSceneSeenCommand(OfferId())); },
        fmt::format("welcome_repeat{}", count + 1), std::move(completed));
}

void TROModel::TryShowWelcomeCutscene(std::function<void()> completed) {
    const TROWelcomeSceneSeenCommand seen(OfferId());
    TryShowCutscene(
        seen, [this] { Session().CommandProcessor().TryExecute(TROWelcomeSceneSeenCommand(OfferId())); }, "welcome",
        std::move(completed));
}

// Plays a story if its seen command could still be executed, then runs executeSeen and completed
// in that order. With atOnce the request is published directly, otherwise it goes through the
// cutscene queue.
void TROModel::TryShowCutscene(const BaseCommand& seenCommand, std::function<void()> executeSeen,
                               const std::string& cutscene, std::function<void()> completed, bool atOnce) {
    // A refused check means that the story is not due, and the caller's next step must still run.
    if (!Session().CommandProcessor().CheckFast(seenCommand)) return completed();
    Session().CommandProcessor().TryExecute(SetOfferWindowWasOpened(OfferId()));
    auto loader = std::make_shared<BundleCutscenesLoader>(
        Session(), BundleId(), std::make_shared<ResourcesCutscenesLoader>(CutsceneConst::DEFAULT_SCENE_PACK));
    // The race may end while its story plays, and its model with it: what follows the story is then left undone.
    const std::weak_ptr<BaseOfferModel> self = weak_from_this();
    StartCutsceneEvent request{Resource(cutscene), BundleId(), "", std::move(loader),
                               Callback<>(&Session(), [self, executeSeen, completed] {
                                   // Both callbacks may hold a plain pointer to this model, so the
                                   // lock has to last until they have returned.
                                   const std::shared_ptr<BaseOfferModel> alive = self.lock();
                                   if (!alive) return;
                                   // The story is marked before the next step, which may itself
                                   // check for a story or open a window.
                                   executeSeen();
                                   completed();
                               })};
    atOnce ? GlobalEventManager::Publish(request) : CutsceneHelper::Enqueue(Session(), std::move(request));
}

void TROModel::OnOfferStarted() {
    Session().CommandProcessor().TryExecute(TROGenerateCollectionRewardsCommand(OfferId()));
}

// Queues whatever popups the race's state calls for. It is called repeatedly, so each condition
// must either be cleared when it is used or be guarded by a look into the queue.
void TROModel::OnOfferUpdate() {
    const TROStateData& state = Race();
    auto& town = TownActionQueueManager::Instance();
    // Asked again each second while the popup is due, but one waits at a time: more would show it more than once.
    if (state.NextIterationPopupPending && !town.HasAction<TRONextIterationPopupAction>())
        QueueInTown<TRONextIterationPopupAction>(OfferId(), Session());
    Session().CommandProcessor().TryExecute(TROGenerateCollectionRewardsCommand(OfferId()));
    // The exchange reads and clears the flag together, so one win opens the race once. The return
    // leaves the ticket and consolation popups to a later update.
    if (std::exchange(_autoOpenPending, false)) {
        QueueInTown<TROAutoOpenAction>(OfferId(), Session());
        return;
    }
    // The count stays above zero until the queued action resets it, so without the queue check
    // each update would add another action.
    if (_ticketsCollectedOnLastMatch3 > 0 && !town.HasAction<TROShowLastCollectedTicketsAction>())
        QueueInTown<TROShowLastCollectedTicketsAction>(OfferId(), Session(), _ticketsCollectedOnLastMatch3);
    // Consolation is for a player who has opened the race's window and has no station reward
    // waiting, where -1 stands for none, once the results period has begun.
    if (state.WindowWasOpened && state.RewardPendingForStation == -1 && IsResultsPeriod() &&
        !town.HasAction<TROConsolationRewardPopupAction>())
        QueueInTown<TROConsolationRewardPopupAction>(OfferId(), Session());
}

// A refused command stops everything here: no score is sent, nothing opens by itself and no
// tickets are announced.
void TROModel::AddTicketsOnMatch3Win(int ticketsAdded, const Match3::Match3GameStatistics* gameStatistics) {
    if (!Session().CommandProcessor().TryExecute(TROAddTicketsCommand(gameStatistics, OfferId(), ticketsAdded))) return;
    TrySendProgressScoreLeaderboard();
    // Read after the command, so that a station reached with these very tickets counts.
    if (Race().RewardPendingForStation != -1 && TypedConfig()._autoOpenOnStationReward) _autoOpenPending = true;
    // Wins add up until they are announced: 3 tickets and then 4 are shown as 7.
    _ticketsCollectedOnLastMatch3 += ticketsAdded;
}

void TROModel::TrySendProgressScoreLeaderboard() {
    if (FlowState() != TOProgressState::PROGRESS) return;
    // The places are updated locally before the score goes to the server, so the board need not
    // wait for an answer.
    UpdatePlacesLocally(true);
    UpdateMyScoreOnServer();
}

// Stations are counted from 0. With five stations in the lap, 0 to 3 take the regular popup and 4
// the final one.
void TROModel::ShowStationRewardPopup(int stationNum) {
    if (stationNum < TROHelper::GetStationsCount(TypedConfig(), Race().Iteration) - 1)
        ShowRegularStationRewardPopup(stationNum);
    else
        ShowFinalStationRewardPopup(stationNum);
}

void TROModel::ShowRegularStationRewardPopup(int stationNum) {
    TryShowFirstStationCutscene(stationNum, [this, stationNum] {
        // The variants are worked out inside the callback, so they reflect the race as it stands
        // after the story.
        auto variants = TROHelper::GetRewardVariantsForStation(Race(), TypedConfig(), Race().Iteration, stationNum);
        // The window gets the station counted from 1, so station 0 is passed as 1.
        OfferResources::ForceCreateUi<TROStationRewardUI>(Session(), BundleId(), Resource("PREF_UI_TROStationRewardUI"))
            .Initialize(std::move(variants), OfferId(), stationNum + 1);
    });
}

void TROModel::ShowFinalStationRewardPopup(int stationNum) {
    TryShowFinalStationCutscene(stationNum, [this, stationNum] {
        const auto variants =
            TROHelper::GetRewardVariantsForStation(Race(), TypedConfig(), Race().Iteration, stationNum);
        // Every final station reports itself as station 5, whatever the lap's length.
        OfferResources::ForceCreateUi<TROFinalStationRewardUI>(Session(), BundleId(),
                                                               Resource("PREF_UI_TROFinalStationRewardUI"))
            .Initialize(variants.empty() ? StationRewardVariant{} : variants.front(), OfferId(), 5);
    });
}

void TROModel::TryShowFirstStationCutscene(int stationNum, std::function<void()> completed) {
    // Only the lap's first station has this story; for the others the popup follows at once.
    if (stationNum != 0) return completed();
    // The story is started at once instead of being queued, because the reward popup waits for its
    // end.
    TryShowCutscene(
        TROFirstStationSceneSeenCommand(OfferId()),
        [this] { Session().CommandProcessor().TryExecute(TROFirstStationSceneSeenCommand(OfferId())); },
        "first_station", std::move(completed), true);
}

void TROModel::TryShowFinalStationCutscene(int stationNum, std::function<void()> completed) {
    // The same test for the last station as in ShowStationRewardPopup: in a lap of five only
    // station 4 passes.
    if (stationNum + 1 != TROHelper::GetStationsCount(TypedConfig(), Race().Iteration)) return completed();
    TryShowCutscene(
        TROFinalStationSceneSeenCommand(OfferId()),
        [this] { Session().CommandProcessor().TryExecute(TROFinalStationSceneSeenCommand(OfferId())); },
        "final_station", std::move(completed), true);
}

void TROModel::ApplyPendingStationReward(const StationRewardVariant& rewardVariant) {
    // Applying a reward also drops the tickets not yet announced, so the next update queues no
    // popup for them. A refused command keeps the count.
    if (Session().CommandProcessor().TryExecute(TROApplyPendingStationRewardCommand(OfferId(), rewardVariant)))
        _ticketsCollectedOnLastMatch3 = 0;
}

void TROModel::ShowNextIterationPopup() {
    OfferResources::ForceCreateUi<TRONextIterationUI>(Session(), BundleId(), Resource("PREF_UI_TRONextIterationUI"))
        .Initialize(OfferId());
}

void TROModel::SetNextIterationPopupSeen() {
    Session().CommandProcessor().TryExecute(TROSetNextIterationPopupSeenCommand(OfferId()));
}

// The reward is applied as soon as the popup is filled, without waiting for it to close. Both
// calls derive it from the race's score, so what is shown matches what is given.
void TROModel::ShowConsolationRewardPopup() {
    OfferResources::ForceCreateUi<TROConsolationRewardUI>(Session(), BundleId(),
                                                          Resource("PREF_UI_TROConsolationRewardUI"))
        .Initialize(OfferId(), TROHelper::GetConsolationReward(TypedConfig(), Race().Score));
    ApplyConsolationReward();
}

void TROModel::ApplyConsolationReward() {
    const int score = Race().Score;
    // The last argument tells whether the score reached the first station of the first lap: if
    // that takes 10 tickets, 9 gives false and 10 gives true.
    Session().CommandProcessor().TryExecute(
        TROApplyConsolationReward(OfferId(), TROHelper::GetConsolationReward(TypedConfig(), score),
                                  score >= TROHelper::GetTicketsNeededForStation(TypedConfig(), 0, 0)));
}

void TROModel::ShowLeaderboard() {
    // The board held now opens at once; without one the player is told there is no connection while it is fetched.
    RefreshVisualLeaderboard();
    ShowLeaderboardUI(LeaderBoard());
}

void TROModel::ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data) {
    if (!data) return GlobalEventManager::Publish(NoInternetEvent{});
    GetLeaderboardPopup().Initialize(OfferId(), std::move(data));
}

// Tells whether the item is among the rewards of the stations still ahead in the current lap.
bool TROModel::CanGiveReward(std::string_view itemId, const GameData& /*gameData*/,
                             const PlayerProgress& /*playerProgress*/) const {
    const TROStateData& state = Race();
    // Laps beyond the presets repeat the last one: with three presets, iteration 5 uses index 2.
    const int lap = std::min(state.Iteration, static_cast<int>(TypedConfig()._presetIterations.size()) - 1);
    for (const TROStationConfig& station : TypedConfig()._presetIterations[static_cast<std::size_t>(lap)]._stations) {
        // The limit is the score last seen on the map, not the current one. A station that needs
        // 20 in total is passed over once 20 has been seen, but still counts at 19.
        if (station.ticketsNeededTotal <= state.LastScoreSeenOnMap) continue;
        for (const Reward& reward : TROHelper::GetRewardsForStation(state, TypedConfig(), lap, station.stationNum)) {
            if (reward.Id == itemId) return true;
        }
    }
    return false;
}

IconSlotTRO& TROModel::GetTROSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotTRO>(Session(), BundleId(), Resource("PREF_IconSlot"));
}

void TROModel::ShowTROInfoPopup() {
    OfferResources::GetOrCreateUi<TROInfoUI>(Session(), BundleId(), Resource("PREF_UI_TROInfoUI"))
        .Initialize(OfferId());
}

TROPreDefeatSlot& TROModel::GetTROPreDefeatSlot() {
    return OfferResources::GetUiPrefab<TROPreDefeatSlot>(Session(), BundleId(), Resource("PREF_TROPreDefeatSlot"));
}

TROCountLevelUI& TROModel::GetTROCountLevelPopup() {
    return OfferResources::GetOrCreateUi<TROCountLevelUI>(Session(), BundleId(), Resource("PREF_UI_TROCountLevelUI"));
}

TROMainUI& TROModel::GetTROMainUI() {
    return OfferResources::GetOrCreateUi<TROMainUI>(Session(), BundleId(), Resource("PREF_UI_TROMainUI"));
}

TROMapController& TROModel::GetTROMapController() {
    return OfferResources::GetUiPrefab<TROMapController>(Session(), BundleId(), Resource("PREF_TROMap"));
}

TROLeaderboardUI& TROModel::GetLeaderboardPopup() {
    return OfferResources::GetOrCreateUi<TROLeaderboardUI>(Session(), BundleId(), Resource("PREF_UI_TROLeaderboardUI"));
}

TROManager::TROManager(GameSession& gameSession) : BaseOfferManager(gameSession) {
    // Covers races that are already active in the loaded progress; a race started later gets its
    // decorator in OnOfferStarted.
    InitDecorators();
    AddSupportedManifestEntryType("train_offer");
    SetCurrentGeneration(OfferGenerationsConfig::TRO);
    SetOfferType(OfferType::TRO);
}

// Makes one decorator, for the first active race. It may be called again at each start, since a
// filled list is left as it is.
void TROManager::InitDecorators() {
    const auto races = GetActiveTROs(_gameSession.PlayerProgress().OffersState);
    if (races.empty() || !_decorators.empty()) return;
    _decorators.push_back(std::make_shared<TROMatch3DefeatDecorator>(races.front()->Id));
}

void TROManager::TrySpawnTROOffers() {
    // Loops over a copy, so a change to the list during a spawn cannot invalidate the iteration.
    for (const auto& repository : std::vector(_repositories)) {
        if (repository->HasConfig() && MapHoldsStations(*repository))
            TryExecute(SpawnTROCommand(repository->Entry(), repository->Config()));
    }
}

// Builds the race's map once to see whether it has the stations that the config asks for. The
// answer, good or bad, is kept by entry id, so later updates neither build the map nor log the
// warning again.
bool TROManager::MapHoldsStations(const TRORepository& repository) {
    const std::string id = repository.Entry().Id();
    if (const auto found = _mapChecks.find(id); found != _mapChecks.end()) return found->second;
    const TROConfig& config = *repository.Config();
    int needed = static_cast<int>(config._defaultIterationTicketsNeededDelta.size());
    // The longest lap decides: with 5 default stations and presets of 4 and 6, the map must have
    // 6.
    for (const TrainIteration& lap : config._presetIterations)
        needed = std::max(needed, static_cast<int>(lap._stations.size()));
    bool fits = false;
    // An exception while the texts or the map load leaves fits false, so the race does not start
    // and the update goes on.
    try {
        // The stations' nameplates read the bundle's texts as the map is made.
        LoadLocalesContent(repository.Entry().BundleId());
        Node& map = OfferResources::GetPrefabInstance(_gameSession, repository.Entry().BundleId(),
                                                      repository.ResourcesConfig()->GetResourceName("PREF_TROMap"));
        const auto* controller = map.Get<TROMapController>();
        fits = controller && controller->HasStations(needed);
        // The map was made only for this check and must not stay in the scene.
        map.Destroy();
    } catch (const std::exception&) {
    }
    if (!fits)
        GameLogger::LogWarning(fmt::format("The train race {} does not start: its map lacks a station of the {} that "
                                           "its config names",
                                           id, needed),
                               LogTag::BaseOfferManager);
    return _mapChecks[id] = fits;
}

void TROManager::UpdateOffers() {
    // Spawning comes first, so a race that starts now can be updated in the same pass.
    TrySpawnTROOffers();
    for (const auto& state : _gameSession.PlayerProgress().OffersState.GetActiveOffers<TROStateData>()) {
        // An accepted finish command means that the race is over, so its model gets no update.
        if (TryExecute(FinishExpiredTROCommand(state->Id))) continue;
        if (const auto model = GetModel(state->Id)) model->OnOfferUpdate();
    }
}

void TROManager::OnTownEnter() {
    UpdateOffers();
}

void TROManager::OnOfferStarted(const std::string& id) {
    if (const auto model = GetModel(id)) model->OnOfferStarted();
    // At construction there may have been no active race to make a decorator for.
    InitDecorators();
}

void TROManager::OnOfferFinished(const std::string& /*id*/) {
    // The decorators stay while at least one race is active.
    if (!_gameSession.PlayerProgress().OffersState.GetActiveOffers<TROStateData>().empty()) return;
    for (const auto& decorator : _decorators) decorator->Dispose();
    _decorators.clear();
}

bool TROManager::ValidateOfferDataCompatibility(const TROStateData& offer, const TRORepository& repository) {
    // An offer whose map falls short is reported as incompatible, and its saved state is not
    // validated.
    if (!MapHoldsStations(repository)) return false;
    const auto state = _gameSession.PlayerProgress().OffersState.GetActiveOffer<TROStateData>(offer.Id);
    // Without an active state for this id there is nothing to adjust, and the offer still counts
    // as compatible.
    if (state) _gameSession.CommandProcessor().Execute(ValidateTROCommand(state, repository.Config()));
    return true;
}

void TROManager::Dispose() {
    BaseOfferManager::Dispose();
    for (const auto& decorator : _decorators) decorator->Dispose();
    _decorators.clear();
}

// Returns a borrowed pointer, or null when there is no manager or no repository for the id. The
// caller must not delete it or keep it longer than the config lives.
const TROConfig* TROConfigOf(const ManagersHub& managers, const std::string& offerId) {
    const auto* manager = managers.TryGet<TROManager>();
    const auto repository = manager ? manager->GetRepository(offerId, true) : nullptr;
    return repository ? repository->Config().get() : nullptr;
}

namespace {
std::shared_ptr<TROModel> FindModel(GameSession& session, const std::string& id) {
    const auto* manager = session.Managers.TryGet<TROManager>();
    return manager ? manager->GetModel(id) : nullptr;
}
}  // namespace

// The model is looked up when the action is made and is held by it, so it stays alive while the
// action waits.
TRONextIterationPopupAction::TRONextIterationPopupAction(std::string id, GameSession& gameSession)
    : BaseQueueAction(gameSession), _model(FindModel(gameSession, id)) {}

void TRONextIterationPopupAction::DoExecute() {
    // The local copy keeps the model alive through the call, even if the action is released
    // meanwhile.
    const auto model = _model;
    if (!model) return Complete();
    // The action is not completed here; it holds the queue until the window's closing is reported
    // below.
    model->ShowNextIterationPopup();
}

void TRONextIterationPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<TRONextIterationUI>()) Complete();
}

void TROAutoOpenAction::DoExecute() {
    // Publishes the same event as a click on the race, so opening goes through the usual join,
    // start and stories. The action completes without waiting for them.
    GlobalEventManager::Publish(ShowTROClickedEvent{_id, {}});
    Complete();
}

void TROShowLastCollectedTicketsAction::DoExecute() {
    GlobalEventManager::Publish(ShowTROTicketsCollectedEvent{_id, _tickets});
    // The count is cleared before the action completes; otherwise the next update would queue the
    // same tickets again.
    if (const auto model = FindModel(_gameSession, _id)) model->SetTicketsCollectedOnLastMatch3(0);
    Complete();
}

TROConsolationRewardPopupAction::TROConsolationRewardPopupAction(std::string id, GameSession& gameSession)
    : BaseQueueAction(gameSession), _model(FindModel(gameSession, id)) {}

// Shows the popup and thereby applies the reward, then keeps the queue waiting until that window
// closes.
void TROConsolationRewardPopupAction::DoExecute() {
    const auto model = _model;
    if (!model) return Complete();
    model->ShowConsolationRewardPopup();
}

void TROConsolationRewardPopupAction::OnEvent(const UIClosedEvent& e) {
    // Other windows may close in the meantime, and they must not end this action.
    if (e.As<TROConsolationRewardUI>()) Complete();
}

}  // namespace Kavro
