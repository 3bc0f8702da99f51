/*
 * Runs a colour or bonus tournament from its first popup to its last reward, and turns a won level
 * into points. The manager supplies the commands and decorators, while a live model reacts to
 * events, clicks and town entry by asking for its flow state: INIT, PROGRESS or RESULTS. Windows
 * that must wait their turn go through queue steps, which carry the tournament's id and look the
 * model up again when they run. Progress changes mostly go through commands, so a method runs its
 * command before it reads the new league or announces it. Two flags, reset on town entry, keep a
 * board or welcome popup from being offered again during the same visit.
 */
#include "tournaments/TOManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "core/analytics/IAnalyticsManager.h"
#include "core/events/CoreEvents.h"
#include "core/files/ResourcesHelper.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "offers/OfferConfigs.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOQueueSteps.h"
#include "tournaments/TOWindows.h"
#include "tournaments/airships/TOAManager.h"
#include "tournaments/medals/TOMManager.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

template <class Action>
void RemoveWaiting(const std::string& toId) {
    auto& queue = TownActionQueueManager::Instance();
    for (const auto& action : queue.GetAllActions<Action>()) {
        if (action->ToId() == toId) action->Dispose();
    }
}

}  // namespace

TOModel::TOModel(GameSession& gameSession, std::shared_ptr<TOConfig> config, std::shared_ptr<TOStateData> state,
                 OfferResourcesConfig resourcesConfig)
    : TOModelBase(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    // Subscribing comes after the base part is built, so the config and state that the handlers
    // read are in place. Self() can't be used in this constructor: shared_from_this works only
    // once a shared_ptr owns the model.
    Subscribe();
}

// Only the league the player started in counts, so an item that another league pays gives false.
// Each reward id of that league is expanded into its actual rewards, and one match on the item id
// is enough.
bool TOModel::CanGiveReward(std::string_view itemId, const GameData& /*gameData*/,
                            const PlayerProgress& /*playerProgress*/) const {
    const auto& leagues = TypedConfig().Leagues();
    const auto league = std::ranges::find(leagues, TypedState().LeagueStartedWith, &TournamentLeagueParams::_uid);
    // A starting league that the config doesn't list gives no rewards, rather than an error.
    if (league == leagues.end()) return false;
    return std::ranges::any_of(league->Rewards(), [&](const TournamentReward& reward) {
        return std::ranges::any_of(GetRewardByType(reward.Id()),
                                   [&](const Reward& given) { return given.Id == itemId; });
    });
}

// The first number is the whole level's score and the second is the part made after the offer of
// more moves. With 40 chips destroyed, 12 of them after the offer, the pair is {40, 12}; the
// second is a share of the first, so the two must not be added.
std::pair<int, int> TOModel::GetLastGameScore(const Match3::Match3GameStatistics& statistics) const {
    return {TOHelper::GetLastGameTOScore(*this, statistics, false),
            TOHelper::GetLastGameTOScore(*this, statistics, true)};
}

// Colour tournaments count destroyed chips, while bonus tournaments count created bonuses, whether
// or not they were used. Another tournament type throws, so an airship race must not be passed
// here.
int TOHelper::GetLastGameTOScore(const TOModel& model, const Match3::Match3GameStatistics& statistics,
                                 bool afterPreDefeat) {
    const TOConfig& config = model.TypedConfig();
    {
        if (config.TournamentType() == TournamentType::Color)
            return statistics.GameElementStatistics.GetColorDestroyedCount(config.Color(), afterPreDefeat);
        if (config.TournamentType() != TournamentType::Bonuses)
            throw std::out_of_range("GetTOScoreDelta: Uknown TournamentType: " +
                                    std::string(EnumName(config.TournamentType())));
        // The tournament's bonus names differ from the board's: BOMB is counted as BLAST and CROSS
        // as STAR. A new TOBonusType needs its own case, or it ends in the throw below.
        switch (config.Bonus()) {
            case TOBonusType::BOMB:
                return statistics.GameElementStatistics.GetBonusCreatedCount(BonusType::BLAST, afterPreDefeat);
            case TOBonusType::CROSS:
                return statistics.GameElementStatistics.GetBonusCreatedCount(BonusType::STAR, afterPreDefeat);
            case TOBonusType::LIGHTNING:
                return statistics.GameElementStatistics.GetBonusCreatedCount(BonusType::LIGHTNING, afterPreDefeat);
            case TOBonusType::ANY: return statistics.GameElementStatistics.GetAllBonusCreatedCount(afterPreDefeat);
        }
        throw std::out_of_range("GetTOScoreDelta: Uknown bonusType: " +
                                std::to_string(static_cast<int>(config.Bonus())));
    }
}

// The step gets the id and not the model, so a tournament that ends while the step waits is
// noticed when it runs.
void TOModel::EnqueueM3WinPopups(int score) {
    Match3ActionQueueManager::Instance().AddAction(
        std::make_shared<Match3TOWinPopupAction>(Session(), State->Id, score));
}

// A bonus tournament for BOMB gives "to_bomb". The result is a resource key, so renaming an enum
// value also changes which sprite is looked up. An airship race has no such key and throws.
std::string TOModel::GetIconSpriteName() const {
    const TOConfig& config = TypedConfig();
    switch (config.TournamentType()) {
        case TournamentType::Bonuses: return "to_" + Lower(EnumName(config.Bonus()));
        case TournamentType::Color: return "to_" + Lower(EnumName(config.Color()));
        case TournamentType::AirShip: break;
    }
    throw std::runtime_error("Can't select icon sprite for " + std::string(EnumName(config.TournamentType())));
}

Sprite TOModel::GetIconSprite() const {
    return ResourcesHelper::LoadSprite(ResourcesConfig.GetResourceName(GetIconSpriteName()), "Sprites/Icons", true);
}

// The collection rewards are generated by a command, from the config that this model holds.
void TOModel::OnOfferStarted() {
    Session().CommandProcessor().TryExecute(TOGenerateCollectionRewardsCommand(State->Id, TypedConfigPtr()));
}

// The flags are cleared before the update, since OnUpdateOffers reads them to decide what may be
// queued for this visit.
void TOModel::OnTownEnter() {
    _isInitialLeaderboardShownThisTownEnter = false;
    _isFinalLeaderboardShownThisTownEnter = false;
    OnUpdateOffers();
}

// Can run repeatedly during one visit, so both branches check that no equal step is already
// waiting. PROGRESS queues nothing: a running tournament opens its board only on a click.
void TOModel::OnUpdateOffers() {
    const TOProgressState flow = GetTOFlowState();
    // The welcome popup needs a config that opens by itself, a welcome screen not yet seen and a
    // tournament not yet in its results period. The flag is not set here but by the click handler,
    // so until then the check for a waiting step is what stops duplicates.
    if (flow == TOProgressState::INIT && TypedConfig().AutoOpenOnActive && !TypedState().IsWelcomeScreenSeen &&
        !IsResultsPeriod() && CanAddTOSpawnedAction() && !_isInitialLeaderboardShownThisTownEnter) {
        QueueInTown<TOSpawnedPopupAction>(Session(), State->Id);
    } else if (flow == TOProgressState::RESULTS && LeaderBoard() && !_isFinalLeaderboardShownThisTownEnter &&
               CanAddResultPopupAction()) {
        // Set before queueing, so that later updates in this visit don't bring the final board up
        // again after the player has closed it.
        _isFinalLeaderboardShownThisTownEnter = true;
        QueueInTown<TOLeaderboardPopupAction>(Session(), State->Id, LeaderBoard());
    }
}

// Compares ids, because steps of several tournaments can wait in the same queue and one must not
// block another.
bool TOModel::CanAddTOSpawnedAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOSpawnedPopupAction>();
    return std::ranges::none_of(waiting, [this](const auto& action) { return action->ToId() == State->Id; });
}

// True also when no board step is waiting, as all_of holds for an empty range.
bool TOModel::CanAddResultPopupAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOLeaderboardPopupAction>();
    return std::ranges::all_of(waiting, [this](const auto& action) { return action->ToId() != State->Id; });
}

void TOModel::OnEvent(const ShowTOClickedEvent& e) {
    // The event reaches each subscribed model, so the id picks the one whose icon was clicked.
    if (e.Id == State->Id) OnOffersIconClicked();
}

void TOModel::OnOffersIconClicked() {
    switch (GetTOFlowState()) {
        case TOProgressState::INIT: return OnClickInitialState();
        case TOProgressState::PROGRESS: return ShowLeaderboard();
        case TOProgressState::RESULTS: return OnClickResultsState();
    }
}

void TOModel::OnClickInitialState() {
    // Set first, so that an offer update during the rest of this click or visit doesn't queue the
    // welcome popup on top of what the player has just opened.
    _isInitialLeaderboardShownThisTownEnter = true;
    // Enough points lead to the initial reward, whose callback joins the tournament. Otherwise the
    // offer is started and the info popup is shown, without joining.
    if (TypedConfig().IsInitScoreReached(TypedState().Score)) {
        ShowTournamentInitialRewardUi();
    } else {
        Session().CommandProcessor().TryExecute(StartOfferCommand(State->Id));
        ShowInfoPopupAsNotJoinedToTournament();
    }
    // Recorded only for tournaments that open by themselves, since OnUpdateOffers reads this mark
    // only for them. Unlike the visit flags, it is kept in the tournament's state.
    if (TypedConfig().AutoOpenOnActive && !TypedState().IsWelcomeScreenSeen)
        Session().CommandProcessor().TryExecute(SetTOWelcomeScreenSeenCommand(State->Id));
}

void TOModel::ShowTournamentInitialRewardUi() {
    // The callbacks hold a shared_ptr to the model, so it stays alive for as long as the window
    // keeps them, even if the manager drops it meanwhile.
    const auto self = Self();
    GetTournamentRewardUi().InitializeAsInitialReward(
        State->Id, [self] { self->JoinTO(); }, [self] { self->ShowLeaderboard(); });
}

// The command takes the score threshold and the initial rewards together. The state is passed to
// InsertProgress only afterwards, so that it already reflects the join.
void TOModel::JoinTO() {
    Session().CommandProcessor().TryExecute(
        JoinTOCommand(State->Id, TypedConfig().InitRewardScore(), GetRewardByType(TournamentRewardTypes::Initial)));
    TOHelper::InsertProgress(Session(), &TypedState());
}

void TOModel::ShowLeaderboard() {
    RefreshVisualLeaderboard();
    OpenLeaderboard(LeaderBoard());
}

void TOModel::OpenLeaderboard(std::shared_ptr<LeaderBoardData> data) {
    // The board opens directly if the player has a profile or has already seen the profile screen.
    // Otherwise the profile step is queued and takes the board data along, so that the board need
    // not be asked for again.
    if (!Session().PlayerProgress().ProfileState.IsEmpty() || TypedState().IsProfileScreenSeen)
        ShowLeaderboardUI(std::move(data));
    else
        QueueInTown<TOPlayerProfileSettingsPopupAction>(Session(), State->Id, std::move(data));
}

void TOModel::ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data) {
    TOQueueSteps::QueueBoard<TOLeaderboardPopupAction>(Session(), State->Id, std::move(data));
}

// With a board at hand, it is opened at once, even when the final one is still being fetched.
// Without one, this click only reports the missing connection and starts a fetch; no board opens.
void TOModel::OnClickResultsState() {
    // The player has opened the results, so OnUpdateOffers must not queue the same board again in
    // this visit.
    _isFinalLeaderboardShownThisTownEnter = true;
    if (LeaderBoard()) {
        if (IsFinalLeaderboardRecieved)
            BuildVisualLeaderboard();
        else
            FetchAndBuildVisualLeaderboard();
        OpenLeaderboard(LeaderBoard());
        return;
    }
    GlobalEventManager::Publish(NoInternetEvent{});
    FetchAndBuildVisualLeaderboard();
}

void TOModel::OnEvent(const TOLeaderWinAnimationEvent& e) {
    // Ignores other tournaments' animations, and also this one's own while it is still running,
    // because the reward steps below belong to RESULTS alone.
    if (e.ToStateId != State->Id || GetTOFlowState() != TOProgressState::RESULTS) return;
    // A place read from a board of the race would pay the wrong chest: while the final board has not come, the
    // board is asked for again, and shown once more when it answers.
    if (!IsFinalLeaderboardRecieved) return FetchAndBuildVisualLeaderboard();
    OnResultLeaderBoardAnimationComplete();
}

// The open board is closed, then both the reward step and a fresh board step are queued. The
// reward window isn't opened directly, so it can't appear over another window of the town queue.
void TOModel::OnResultLeaderBoardAnimationComplete() {
    if (auto* popup = UiManager::GetUI<TOLeaderboardPopup>()) popup->CloseWithTween();
    QueueInTown<TOResultRewardPopupAction>(Session(), State->Id);
    QueueInTown<TOLeaderboardPopupAction>(Session(), State->Id, LeaderBoard());
}

void TOModel::ShowTournamentResultRewardUi() {
    // Keeps the final reward from being offered twice. Returning without a window is a normal
    // outcome, and the queue step that calls this has to allow for it.
    if (TypedState().FinishRewardTaken) return;
    // The place is fixed when the window opens and handed to the close callback, so a board that
    // changes while the window is up doesn't alter which league result is shown.
    const int place = GetPlayerLeaderboardPlace();
    const auto self = Self();
    GetTournamentRewardUi().InitializeAsResultReward(
        State->Id, [self] { self->CompleteTO(); }, [self, place] { self->OnResultRewardClosed(place); });
}

// Rewards, place and league action are all worked out before the command, which may change the
// state they are read from.
void TOModel::CompleteTO() {
    const std::vector<Reward> rewards = GetRewardByType(GetRewardType());
    const int place = GetPlayerLeaderboardPlace();
    const TOResultLeagueAction action = TypedConfig().GetLeagueResultAction(TypedState().LeagueStartedWith, place);
    Session().CommandProcessor().TryExecute(
        CompleteTOCommand(State->Id, rewards, action, place, LeagueLadder(TypedConfig())));
    // Published after the command, so that the event carries the player's new league. Other
    // actions, NONE among them, leave the league as it is and send nothing.
    if (action == TOResultLeagueAction::PROMOTE || action == TOResultLeagueAction::DEMOTE)
        GlobalEventManager::Publish(TOLeagueChangedEvent{Session().PlayerProgress().League});
}

void TOModel::OnResultRewardClosed(int place) {
    const int league = TypedState().LeagueStartedWith;
    const TOResultLeagueAction action = TypedConfig().GetLeagueResultAction(league, place);
    // NONE means that the place neither moves the player nor earns a league window, so the town
    // queue goes straight on.
    if (action != TOResultLeagueAction::NONE)
        QueueInTown<TOLeagueResultPopupAction>(Session(), State->Id, league, action);
}

// The old league has to be passed in: by now the progress holds the new one, and the window needs
// both. CreateDemoteUI differs only in the final flag.
void TOModel::CreatePromoteUI(int oldLeague) {
    GetTOLeagueChangePopup().Initialize(State->Id, State->Manifest.BundleId(), oldLeague,
                                        Session().PlayerProgress().League, true);
}

void TOModel::CreateDemoteUI(int oldLeague) {
    GetTOLeagueChangePopup().Initialize(State->Id, State->Manifest.BundleId(), oldLeague,
                                        Session().PlayerProgress().League, false);
}

// Shows the place stored in the state, not one read from the current board.
void TOModel::CreateLeagueChampionUI() {
    GetTOLeagueChampionPopup().Initialize(State->Manifest.BundleId(), TypedState().Place);
}

// A league change caused by one tournament reaches the others through this event. The command's
// own check decides whether this tournament may take the new league; if it refuses, nothing is
// changed or announced.
void TOModel::OnEvent(const TOLeagueChangedEvent& e) {
    const ChangeTOLeagueStartedWithCommand command(State->Id, e.NewLeague);
    if (!Session().CommandProcessor().CheckFast(command)) return;
    Session().CommandProcessor().Execute(command);
    GlobalEventManager::Publish(TOLeagueStartedWithChangedEvent{State->Id, e.NewLeague});
}

// The info step is queued before the leaderboard closes, so it is already waiting when the queue
// hears of the closed window.
void TOModel::ShowLeagueInfoPopup() {
    QueueInTown<TOLeagueInfoPopupAction>(Session(), State->Id);
    if (auto* popup = UiManager::GetUI<TOLeaderboardPopup>()) popup->CloseWithTween();
}

void TOModel::ShowInfoPopupLeagueInfo() {
    GetTournamentInfoPopup().InitializeAsLeagueInfo(Self(), Session());
}

void TOModel::ShowInfoPopupAsNotJoinedToTournament() {
    GetTournamentInfoPopup().InitializeAsNotJoined(Self());
}

void TOModel::ShowInfoPopupAsJoinedToTournament() {
    GetTournamentInfoPopup().InitializeAsJoined(Self());
}

// This getter and its neighbours may create the window they return. To find out whether a window
// is open, ask UiManager::GetUI instead, as the queue steps do.
TOInfoPopup& TOModel::GetTournamentInfoPopup() {
    return OfferResources::GetOrCreateUi<TOInfoPopup>(Session(), BundleId(),
                                                      ResourcesConfig.GetResourceName("PREF_TOInfoPopup"));
}

TORewardUI& TOModel::GetTournamentRewardUi() {
    return OfferResources::GetOrCreateUi<TORewardUI>(Session(), BundleId(),
                                                     ResourcesConfig.GetResourceName("PREF_TORewardPopup"));
}

TOLeagueChangePopup& TOModel::GetTOLeagueChangePopup() {
    return OfferResources::GetOrCreateUi<TOLeagueChangePopup>(
        Session(), BundleId(), ResourcesConfig.GetResourceName("PREF_TOLeagueChangePopup"));
}

TOLeagueChampionPopup& TOModel::GetTOLeagueChampionPopup() {
    return OfferResources::GetOrCreateUi<TOLeagueChampionPopup>(
        Session(), BundleId(), ResourcesConfig.GetResourceName("PREF_TOLeagueChampionPopup"));
}

TOLeaderboardPopup& TOModel::GetLeaderboardPopup() {
    return OfferResources::GetOrCreateUi<TOLeaderboardPopup>(
        Session(), BundleId(), ResourcesConfig.GetResourceName("PREF_TOLeaderboardPopup"));
}

TOCountLevelPopup& TOModel::GetTOCountLevelPopup() {
    return OfferResources::GetOrCreateUi<TOCountLevelPopup>(Session(), BundleId(),
                                                            ResourcesConfig.GetResourceName("PREF_TOCountLevelPopup"));
}

TOLeaguePanelUI& TOModel::GetToLeagueInfoPanelUi() {
    return OfferResources::GetOrCreateUi<TOLeaguePanelUI>(Session(), BundleId(),
                                                          ResourcesConfig.GetResourceName("PREF_TOLeaguePanelUI"));
}

// Goes through GetUiPrefab, not GetOrCreateUi: what comes back is the slot's prefab, not an opened
// window.
TOPreDefeatSlot& TOModel::GetTOPreDefeatSlot() {
    return OfferResources::GetUiPrefab<TOPreDefeatSlot>(Session(), BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_TOPreDefeatSlot"));
}

IconSlotTO& TOModel::GetToOfferSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotTO>(Session(), BundleId(),
                                                   ResourcesConfig.GetResourceName("PREF_IconSlot"));
}

// Both manifest kinds share one manager, one model class and one generation number. InitDecorators
// is called from this constructor's body, where virtual calls already reach this class's
// MakeDecorators; from a base constructor they would not.
TOManager::TOManager(GameSession& gameSession) : TOManagerBase(gameSession) {
    AddSupportedManifestEntryType("tournament_offer_colors");
    AddSupportedManifestEntryType("tournament_offer_bonuses");
    SetCurrentGeneration(OfferGenerationsConfig::TO);
    SetOfferType(OfferType::TO);
    InitDecorators();
}

std::vector<std::shared_ptr<BaseUIDecorator>> TOManager::MakeDecorators() const {
    return {std::make_shared<TOMatch3DefeatDecorator>()};
}

// A pointer to member lets the shared base code work on this kind's league field without knowing
// its name.
int PlayerProgress::*TOManager::PlayerLeague() const {
    return &PlayerProgress::League;
}

// The shared update is given this kind's own commands for spawning, expiring and generating
// collection rewards.
void TOManager::UpdateOffers() {
    UpdateTournaments<SpawnTOCommand, FinishExpiredTOCommand, TOGenerateCollectionRewardsCommand>();
}

namespace TOHelper {

void UpdateToScoreOnMatch3Finished(ManagersHub& managers, PlayerProgress& /*playerProgress*/,
                                   const Match3::Match3GameStatistics& gameStatistics) {
    // Gathers the models of three managers as base pointers, so the loop below treats them alike.
    // A manager that isn't registered adds nothing. The list holds shared copies, so it doesn't
    // depend on the managers' own lists while the loop runs.
    std::vector<std::shared_ptr<TOModelBase>> models;
    if (const auto* manager = managers.TryGet<TOManager>())
        models.assign(manager->AllModels().begin(), manager->AllModels().end());
    if (const auto* manager = managers.TryGet<TOMManager>())
        models.insert(models.end(), manager->AllModels().begin(), manager->AllModels().end());
    if (const auto* manager = managers.TryGet<TOAManager>())
        models.insert(models.end(), manager->AllModels().begin(), manager->AllModels().end());
    for (const auto& model : models) {
        TOStateDataBase& state = model->TOBaseState();
        // An inactive tournament gets neither points nor a tracking event.
        if (!state.IsActive()) continue;
        const auto [score, extra] = model->GetLastGameScore(gameStatistics);
        // Once the results are in, the total is frozen. With a total of 100, a level worth 15
        // makes 115 during the race, but in RESULTS the total stays 100 while the event still
        // reports the 15.
        if (model->GetTOFlowState() != TOProgressState::RESULTS) {
            // Only the first number is added, since it already includes the extra part. The total
            // is raised before OnMatch3Win and before the event, so both see the new value.
            state.Score += score;
            model->OnMatch3Win();
        }
        TOCommandsHelper::SendEvent("tournamentTrackScore", {{"tournament", state.Id},
                                                             {"game_id", Analytics().GetVarInt("[an]gameid", 0)},
                                                             {"score", score},
                                                             {"extra_score", extra},
                                                             {"total_score", state.Score}});
    }
}

}  // namespace TOHelper

// Null when the manager is missing or doesn't know the id, for instance because the tournament was
// removed while the step waited. Steps have to check for it.
std::shared_ptr<TOModel> TOQueueAction::Model() const {
    const auto* manager = _gameSession.Managers.TryGet<TOManager>();
    return manager ? manager->GetModel(_toId) : nullptr;
}

TOSpawnedPopupAction::TOSpawnedPopupAction(GameSession& session, std::string toId)
    : SpawnedStep(session, std::move(toId), 60) {}

TOLeaderboardPopupAction::TOLeaderboardPopupAction(GameSession& session, std::string toId,
                                                   std::shared_ptr<LeaderBoardData> data)
    : BoardStep(session, std::move(toId), 20, std::move(data)) {}

void TOResultRewardPopupAction::DoExecute() {
    const auto model = Model();
    if (!model) return Complete();
    model->ShowTournamentResultRewardUi();
    // If the reward was already taken, no window opens and no close event will ever come, so the
    // step must finish itself or it would hold up the queue.
    if (!UiManager::GetUI<TORewardUI>()) Complete();
}

// The close event is matched by window type; this is what tells the step that its own window is
// the one that closed.
bool TOResultRewardPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TORewardUI>();
}

TOLeagueResultPopupAction::TOLeagueResultPopupAction(GameSession& session, std::string toId, int oldLeague,
                                                     TOResultLeagueAction action)
    : LeagueResultStep(session, std::move(toId), 23, oldLeague, action) {}

void TOLeagueInfoPopupAction::DoExecute() {
    const auto model = Model();
    // Checked when the step runs, not when it is queued, since the player may have left the main
    // screen in between.
    if (!model || !MainScreenInFront()) return Complete();
    model->ShowInfoPopupLeagueInfo();
}

bool TOLeagueInfoPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOInfoPopup>();
}

TOPlayerProfileSettingsPopupAction::TOPlayerProfileSettingsPopupAction(GameSession& session, std::string toId,
                                                                       std::shared_ptr<LeaderBoardData> data)
    : ProfileSettingsStep(session, std::move(toId), 28, std::move(data)) {}

void Match3TOWinPopupAction::DoExecute() {
    const auto* manager = _gameSession.Managers.TryGet<TOManager>();
    const auto model = manager ? manager->GetModel(_toId) : nullptr;
    // No model or a tournament already in its results period means no "+N", and the step completes
    // at once so the other win popups can follow.
    if (!model || model->IsResultsPeriod()) return Complete();
    model->GetTOCountLevelPopup().Initialize(_score);
}

// The step stays current until the count window closes. Other windows closing meanwhile must not
// end it, or the next popup would come up too early.
void Match3TOWinPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<TOCountLevelPopup>()) Complete();
}

}  // namespace Kavro
