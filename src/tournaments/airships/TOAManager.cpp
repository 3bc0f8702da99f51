/*
 * Runs a timed race from the moment it is spawned to the payout of its result. The manager spawns
 * races from its repositories, then either expires an active one or lets its model queue windows
 * for the town. A queued step and a click on the icon end in the same handlers: the first state
 * leads through welcome scenes to the airship choice, the last one to the board, whose flight
 * event brings the reward and CompleteTO. Commands, addressed by state id, carry joining, rewards
 * and completion, while the models keep two flags for the current visit to the town. Callbacks
 * hold the model by shared pointer and may run after the manager has dropped it, so the methods
 * they reach ask IsRunning before opening a window.
 */
#include "tournaments/airships/TOAManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "core/events/CoreEvents.h"
#include "core/files/ResourcesHelper.h"
#include "core/random/Random.h"
#include "cutscenes/CutsceneHelper.h"
#include "cutscenes/WindowAfterScene.h"
#include "cutscenes/window/CutsceneUI.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "offers/OfferConfigs.h"
#include "platform/scene/Routine.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOLevelDecorations.h"
#include "tournaments/TOWindows.h"
#include "tournaments/airships/TOACommands.h"
#include "tournaments/airships/TOAWindows.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/QueueActionPriority.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

TOAModel::TOAModel(GameSession& gameSession, std::shared_ptr<TOAConfig> config, std::shared_ptr<TOAStateData> state,
                   OfferResourcesConfig resourcesConfig)
    : TOModelBase(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    // Comes after the base is built, because the handlers compare an event's id with State->Id.
    Subscribe();
}

// The model is not read. The score is a plain count of destroyed propellers, and the flag is
// passed on to the statistics to choose which of them count.
int TOHelper::GetLastGameTOAScore(const TOAModel& /*model*/, const Match3::Match3GameStatistics& statistics,
                                  bool afterPreDefeat) {
    return statistics.GameElementStatistics.GetDestroyedPropellersCount(afterPreDefeat);
}

// The first number is counted with afterPreDefeat false, the second with it true. Both are plain
// ints, so a swapped order would go unnoticed by the compiler.
std::pair<int, int> TOAModel::GetLastGameScore(const Match3::Match3GameStatistics& statistics) const {
    return {TOHelper::GetLastGameTOAScore(*this, statistics, false),
            TOHelper::GetLastGameTOAScore(*this, statistics, true)};
}

// The step takes the race's id and not the model: it looks the race up again when its turn comes,
// and by then the race may have ended.
void TOAModel::EnqueueM3WinPopups(int score) {
    Match3ActionQueueManager::Instance().AddAction(
        std::make_shared<Match3TOAWinPopupAction>(Session(), State->Id, score));
}

Sprite TOAModel::GetIconSprite() const {
    return ResourcesHelper::LoadSprite(ResourcesConfig.GetResourceName("to_airship"), "Sprites/Icons", true);
}

// UpdateOffers hands this moment to the expiry command. An early end applies only while no airship
// is chosen: with a timeout of 1 and an expire time of 5000 the answer is 5000, and once an
// airship is selected the same race falls back to the base's time.
std::int64_t TOAModel::ResultStateStartTimestamp() const {
    // The early end counts once it is set, as the race starts: until then (0) the race ends as usual, rather than
    // have its results period begin at the epoch and the race expire before the player has seen it.
    if (!TypedState().IsAirshipSelected() && TypedConfig().EarlyCompletionTimeout() >= 1 &&
        TypedState().EarlyCompletionExpireTime > 0)
        return TypedState().EarlyCompletionExpireTime;
    return TOModelBase::ResultStateStartTimestamp();
}

// OnUpdateOffers tries the same command again, so an attempt refused at the start is repeated
// later.
void TOAModel::OnOfferStarted() {
    Session().CommandProcessor().TryExecute(TOAGenerateCollectionRewardsCommand(State->Id, TypedConfigPtr()));
}

// A new visit allows the automatic windows once more. The flags are set by the click handlers and
// not when a step is queued, so opening a window through the icon uses up the visit's turn as
// well.
void TOAModel::OnTownEnter() {
    _isFinalLeaderboardShownThisTownEnter = false;
    _isInitialLeaderboardShownThisTownEnter = false;
}

// Reached from UpdateOffers only when the race was not expired in that pass. It opens nothing
// itself: it queues a step that calls the click handler later, when the town's queue gets to it.
void TOAModel::OnUpdateOffers() {
    const TOProgressState flow = GetTOFlowState();
    const auto self = Self();
    if (flow == TOProgressState::RESULTS) {
        // A player without points is not shown the results unasked, though the icon still opens
        // them. The flag stays false until the queued step runs, so the search of the waiting
        // steps is what keeps repeated updates from queueing a second one.
        if (LeaderBoard() && !_isFinalLeaderboardShownThisTownEnter && TypedState().Score > 0 &&
            CanAddResultPopupAction())
            QueueInTown<TOAResultPopupAction>([self] { self->OnClickResultsState(); }, State->Id, Session());
    } else if (flow == TOProgressState::INIT && TypedConfig().AutoOpenOnActive) {
        // The results period is checked apart from the flow state, so a race that was not joined
        // in time does not invite the player to choose an airship.
        if (!TypedState().IsWelcomeScreenSeen && !IsResultsPeriod() && CanAddTOSpawnedAction() &&
            !_isInitialLeaderboardShownThisTownEnter)
            QueueInTown<TOASpawnedPopupAction>([self] { self->OnClickInitialState(); }, State->Id, Session());
    }
    Session().CommandProcessor().TryExecute(TOAGenerateCollectionRewardsCommand(State->Id, TypedConfigPtr()));
}

// Compares ids, so a step waiting for another race does not hold this one back.
bool TOAModel::CanAddTOSpawnedAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOASpawnedPopupAction>();
    return std::ranges::none_of(waiting, [this](const auto& action) { return action->ToId() == State->Id; });
}

// Looks at result steps alone: a welcome step still waiting for the same race does not count.
bool TOAModel::CanAddResultPopupAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOAResultPopupAction>();
    return std::ranges::none_of(waiting, [this](const auto& action) { return action->ToId() == State->Id; });
}

// The event names one race by its id, and the models of other races have to ignore it.
void TOAModel::OnEvent(const ShowTOClickedEvent& e) {
    if (e.Id == State->Id) OnOffersIconClicked();
}

// These are the handlers the queued steps call too, so a click in the first or last state also
// sets the flag that stops the automatic window for this visit.
void TOAModel::OnOffersIconClicked() {
    switch (GetTOFlowState()) {
        case TOProgressState::INIT: return OnClickInitialState();
        case TOProgressState::PROGRESS: return OnClickProgressState();
        case TOProgressState::RESULTS: return OnClickResultsState();
    }
}

// The command's check answers whether the scene is still due. When it is refused, `completed` runs
// at once, inside this call; otherwise it is handed to the scene as its callback. Callers must
// therefore be ready for both a direct and a delayed continuation.
void TOAModel::TryShowCutscene(const BaseCommand& seenCommand, const std::string& cutscene,
                               std::function<void()> completed) {
    CommandProcessor& commands = Session().CommandProcessor();
    if (!commands.CheckFast(seenCommand)) return completed();
    // Executed before the scene starts and not at its end, so the mark stands even if the scene is
    // cut short.
    commands.Execute(seenCommand);
    CutsceneHelper::ShowOfferCutsceneImmediately(Session(), ResourcesConfig.GetResourceName(cutscene), BundleId(),
                                                 Callback<>(&_owner, std::move(completed)));
}

// The scenes are chained through their callbacks, and a link whose command is refused is skipped.
// With both refused, the airship choice is tried within this very call.
void TOAModel::OnClickInitialState() {
    // Set before the scenes, so an update that comes while they play does not queue the welcome
    // again.
    _isInitialLeaderboardShownThisTownEnter = true;
    const auto self = Self();
    // The first race ever has the long welcome, every later one a short one, and the choice follows either way.
    const std::string repeat = fmt::format("welcome_repeat_{}", GlobalRandom().NextRange(1, 4));
    TryShowCutscene(TOAWelcomeRepeatSceneSeenCommand(State->Id), repeat, [self] {
        self->TryShowCutscene(TOAWelcomeSceneSeenCommand(self->State->Id), "welcome",
                              [self] { self->ShowAirshipChoosePopup(); });
    });
}

// The refresh goes first, so the window gets the rows as they stand now. The board may still be
// null here, which ShowLeaderboardUI allows for.
void TOAModel::ShowLeaderboard() {
    RefreshVisualLeaderboard();
    ShowLeaderboardUI(LeaderBoard());
}

void TOAModel::OnClickResultsState() {
    // Set ahead of both branches, so the loading message counts as this visit's showing too.
    _isFinalLeaderboardShownThisTownEnter = true;
    if (LeaderBoard()) {
        // The board held is shown at once; the final board, asked for meanwhile, is in by the time the airships have
        // flown, and the result is read from it.
        if (IsFinalLeaderboardRecieved)
            BuildVisualLeaderboard();
        else
            FetchAndBuildVisualLeaderboard();
        ShowLeaderboardUI(LeaderBoard());
        return;
    }
    // With no board there are no rows to show, so a message that the player can close covers the
    // wait while the board is fetched.
    UiManager::GetOrCreateUi<CommonMessageUI>(Session()).Initialize(
        UILocalizedTextData(TextId::BillingBuyRubiesItemLoading), {.CloseButton = true, .MainButton = true});
    FetchAndBuildVisualLeaderboard();
}

// The results shown once in a visit to the town are not queued again when the final board comes: the board shown
// reads its result from the final board at its end.
void TOAModel::OnFinalLeaderboardReceived() {}

void TOAModel::ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data) {
    // The board may be asked for after the race has ended and left the manager (an airship chosen in its last moment,
    // an answer of the server that came late): a race that has gone has no board to show.
    if (!IsRunning()) return;
    if (!data) {
        // Alone on the board until the server has answered.
        data = std::make_shared<LeaderBoardData>();
        auto me = std::make_shared<LeaderBoardItemData>("", "", 1, 0);
        // A profile without an avatar leaves the row's own default in place.
        if (const auto avatar = Session().PlayerProgress().ProfileState.GetAvatar()) me->SetAvatarId(*avatar);
        me->IsPlayer = true;
        data->Leaderboard = LeaderBoardRows{me};
        data->Index = 0;
    }
    GetLeaderboardPopup().Initialize(State->Id, std::move(data));
}

void TOAModel::ShowInfoPopup() {
    GetTounamentInfoPopup().Init(BundleId());
}

void TOAModel::ShowInitialInfoPopup(std::function<void()> closeCallback) {
    GetInitialInfoUi().Init(State->Id, std::move(closeCallback));
}

void TOAModel::ShowAirshipChoosePopup() {
    // A welcome scene plays on over the next screen: when it ends over a level, or while a screen is loading, the
    // choice is left to the race's icon. It may also end after the race has ended and left the manager, and a race
    // that has gone has no airship to choose.
    const UiBase* active = UiManager::ActiveUI();
    const bool onAMap = UiManager::CurrentContext == UIContext::Town || UiManager::CurrentContext == UIContext::SE;
    // Requiring a main screen also keeps the choice from opening on top of another window that is
    // already active on the map.
    if (!onAMap || !active || !active->IsMainScreen() || !IsRunning()) return;
    GetAirshipChoosePopup().Initialize(State->Id);
}

// Compares the model itself and not just the id: if the manager holds another model under the same
// id, this one counts as gone. Without a manager the answer is false.
bool TOAModel::IsRunning() const {
    const auto* manager = Session().Managers.TryGet<TOAManager>();
    return manager && manager->GetModel(State->Id).get() == this;
}

// Looks at the active window only and does not ask which race it belongs to. With no active window
// the cast of null gives null, hence false. UpdateOffers passes the answer to the expiry command.
bool TOAModel::IsAirshipChoosePopupOpened() const {
    return dynamic_cast<const TOAAirshipChoosePopup*>(UiManager::ActiveUI()) != nullptr;
}

void TOAModel::JoinTO(int selectedAirship, const std::string& selectedAirshipNameKey, bool isPremiumAirship) {
    Session().CommandProcessor().TryExecute(
        JoinTOACommand(State->Id, selectedAirship, selectedAirshipNameKey, isPremiumAirship));
    // Follows the command, so that it works on the state as joining has left it.
    TOHelper::InsertProgress(Session(), &TypedState());
}

// The index is a position in ScoreRewards, not a step's id; with 5 steps, -1 and 5 both give an
// empty list. The configured rewards come first and the drawn collection items are added behind
// them.
std::vector<Reward> TOAModel::GetPersonalRewards(int index) const {
    const auto& steps = TypedConfig().ScoreRewards();
    if (index < 0 || index >= static_cast<int>(steps.size())) return {};
    std::vector<Reward> rewards = steps[static_cast<std::size_t>(index)].GetRewardsWithReplacedPuzzles(
        Session().GameData, Session().PlayerProgress());
    const auto& drawn = TypedState().CollectionPersonalRewards;
    // The drawn list may be unset or shorter than the steps. With 5 steps and 3 drawn entries,
    // index 4 gives the configured rewards alone.
    if (drawn && index < static_cast<int>(drawn->size())) {
        const auto& items = (*drawn)[static_cast<std::size_t>(index)].Rewards;
        rewards.insert(rewards.end(), items.begin(), items.end());
    }
    return rewards;
}

// Opens at most one present per call, the first in config order that is reached and not taken; the
// caller asks again for the next. With steps at 10, 20 and 30, a score of 25 and the first one
// taken, the step at 20 is opened. When none is due, only noRewards is called.
void TOAModel::TryShowPersonalRewardUI(std::function<void(int)> onRewardOpened, std::function<void(int)> onRewardClosed,
                                       std::function<void()> noRewards) {
    // A board left open while its race ends and leaves the manager has no present to open: the window looks its race
    // up by id. The board goes on as when none is due, and so takes input again.
    if (!IsRunning()) {
        if (noRewards) noRewards();
        return;
    }
    const auto& steps = TypedConfig().ScoreRewards();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        const TournamentScoreReward& step = steps[static_cast<std::size_t>(i)];
        if (step.Score() > TypedState().Score || TypedState().IsPersonalRewardTaken(step.Id())) continue;
        const int rewardId = step.Id();
        // Worked out once and captured by the callback. The puzzle replacement depends on the
        // player's progress, so a second call at the time of payment could give a different list.
        const auto rewards = GetPersonalRewards(i);
        const auto self = Self();
        GetPersonalRewardUi().Initialize(
            State->Id, rewardId,
            [self, rewardId, rewards] {
                self->Session().CommandProcessor().TryExecute(
                    TOAApplyPersonalRewardCommand(self->State->Id, self->TypedConfigPtr(), rewardId, rewards));
            },
            [onRewardClosed, rewardId] {
                if (onRewardClosed) onRewardClosed(rewardId);
            });
        if (onRewardOpened) onRewardOpened(rewardId);
        return;
    }
    if (noRewards) noRewards();
}

// The same test of reached and not taken as in TryShowPersonalRewardUI, but without a board the
// answer is no, even if a step is due.
bool TOAModel::HaveAnyPrizes() const {
    if (!LeaderBoard()) return false;
    return std::ranges::any_of(TypedConfig().ScoreRewards(), [this](const TournamentScoreReward& step) {
        return step.Score() <= TypedState().Score && !TypedState().IsPersonalRewardTaken(step.Id());
    });
}

void TOAModel::UpdatePlacesLocally(bool /*updateInCommand*/) {
    if (!LeaderBoard()) return;
    // Must precede the sort, which reads the player's score from the row.
    UpdatePlayerScoreLocally();
    // A board can be held without its list of rows, and then there is nothing to rank.
    if (!LeaderBoard()->Leaderboard) return;
    const auto player = GetGlobalPlayerLeaderBoardItemData(*LeaderBoard());
    LeaderBoardRows order = *LeaderBoard()->Leaderboard;
    // By score, the player first among equals, the others as downloaded; the rows keep their own order.
    std::ranges::stable_sort(order, [&](const auto& a, const auto& b) {
        if (a->Score != b->Score) return a->Score > b->Score;
        // The second half matters: comparing the player's row with itself has to give false, since
        // the sort requires a strict ordering.
        return a == player && b != player;
    });
    // The sorted copy shares its row objects with the board, so writing Place here updates the
    // board. Equal scores still get different places: with A at 50, B at 30 and the player at 30,
    // A is 1, the player 2 and B 3.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->Place = static_cast<int>(i) + 1;
}

// A score of zero gets the consolation reward whatever the place, before the base is asked.
TournamentRewardTypes TOAModel::GetRewardType() const {
    if (TypedState().Score == 0) return TournamentRewardTypes::Booby;
    const TournamentRewardTypes type = TOModelBase::GetRewardType();
    // Only places beyond the tenth are consoled: if the base finds no reward, place 11 gives Booby
    // and place 8 stays at NONE.
    if (type == TournamentRewardTypes::NONE && TypedState().Place > 10) return TournamentRewardTypes::Booby;
    return type;
}

// Decides how the race moves the player between leagues. If nobody on the board has scored, nobody
// moves; without a board, the player's own zero is enough to decide that.
TOResultLeagueAction TOAModel::GetLeagueResultAction() const {
    const int score = TypedState().Score;
    if (LeaderBoard()) {
        // value_or returns a copy, which the reference keeps alive. A board without rows becomes
        // an empty list, for which all_of is true, so the result is NONE.
        const auto& rows = LeaderBoard()->Leaderboard.value_or(LeaderBoardRows{});
        if (std::ranges::all_of(rows, [](const auto& row) { return row->Score == 0; }))
            return TOResultLeagueAction::NONE;
    } else if (score == 0) {
        return TOResultLeagueAction::NONE;
    }
    const TOResultLeagueAction action =
        TypedConfig().GetLeagueResultAction(TypedState().LeagueStartedWith, GetPlayerLeaderboardPlace());
    // A player without points can fall but not rise: PROMOTE or TOP3 earned by place alone, with a
    // score of 0, turns into NONE, while DEMOTE stands.
    if (score == 0 && action != TOResultLeagueAction::DEMOTE) return TOResultLeagueAction::NONE;
    return action;
}

// The action is chosen now and run later. The starting league is captured by value, so the window
// can still name it after the race is completed. NONE gives an empty function, which the caller
// has to test before calling.
std::function<void()> TOAModel::GetResultVisualLeagueAction() {
    const int league = TypedState().LeagueStartedWith;
    const auto self = Self();
    switch (GetLeagueResultAction()) {
        case TOResultLeagueAction::DEMOTE: return [self, league] { self->CreateDemoteUI(league); };
        case TOResultLeagueAction::PROMOTE: return [self, league] { self->CreatePromoteUI(league); };
        case TOResultLeagueAction::TOP3: return [self] { self->CreateLeagueChampionUI(); };
        case TOResultLeagueAction::NONE: break;
    }
    return {};
}

void TOAModel::OnEvent(const TOLeaderWinAnimationEvent& e) {
    if (e.ToStateId != State->Id || GetTOFlowState() != TOProgressState::RESULTS) return;
    if (IsFinalLeaderboardRecieved) return ShowTounamentResultRewardUi();
    // A place read from a board of the race would pay the wrong reward. When the final board has not come by the end
    // of the flights, it is asked for again, and the result follows it on the board that is still open.
    const auto self = Self();
    FetchLeaderBoardData([self] {
        self->BuildVisualLeaderboard();
        // The answer may again not be the final board, the race may have left the manager, or the
        // player may have closed the board meanwhile. In those cases no reward window is opened
        // from here.
        if (self->IsFinalLeaderboardRecieved && self->IsRunning() && UiManager::GetUI<TOALeaderboardPopup>())
            self->ShowTounamentResultRewardUi();
    });
}

// Can be reached from the flight event, from a late answer of the server and from the board's own
// completion call, so a reward already taken ends it at once.
void TOAModel::ShowTounamentResultRewardUi() {
    if (TypedState().FinishRewardTaken) return;
    // Chosen before CompleteTO can run, while state and board still describe the race that is
    // being paid.
    const std::function<void()> onComplete = GetResultVisualLeagueAction();
    const auto self = Self();
    const auto done = [onComplete] {
        if (onComplete) onComplete();
    };
    switch (GetRewardType()) {
        // Without a reward there is no window to wait for, so the race is completed directly. The
        // league window comes after that, because it reads the player's current league when it
        // opens.
        case TournamentRewardTypes::NONE: CompleteTO(); return done();
        case TournamentRewardTypes::Booby:
            return GetPersonalRewardUi().InitializeAsBoobyReward(
                State->Id, GetRewardByType(TournamentRewardTypes::Booby), [self] { self->CompleteTO(); }, done);
        default:
            return GetTounamentRewardUi().InitializeAsResultReward(
                State->Id, [self] { self->CompleteTO(); }, done);
    }
}

// Reward, league action and place are all worked out here from the state and the board, so the
// model must still hold both when this runs.
void TOAModel::CompleteTO() {
    Session().CommandProcessor().TryExecute(CompleteTOACommand(State->Id, GetRewardByType(GetRewardType()),
                                                               GetLeagueResultAction(), GetPlayerLeaderboardPlace(),
                                                               LeagueLadder(TypedConfig())));
}

// Shows the move from the league the race started with to the one in the player's progress at this
// moment. The last argument tells the two directions apart: false here, true in CreatePromoteUI.
void TOAModel::CreateDemoteUI(int oldLeague) {
    GetTOLeagueChangePopup().Initialize(State->Id, BundleId(), oldLeague, Session().PlayerProgress().LeagueAirships,
                                        false);
}

void TOAModel::CreatePromoteUI(int oldLeague) {
    GetTOLeagueChangePopup().Initialize(State->Id, BundleId(), oldLeague, Session().PlayerProgress().LeagueAirships,
                                        true);
}

void TOAModel::CreateLeagueChampionUI() {
    GetTOLeagueChampionPopup().Initialize(BundleId(), TypedState().Place);
}

// Tells whether the race could still pay an item, not whether the player has earned it: steps
// beyond the current score count as long as they are not taken, and so do the rewards for places
// in the starting league.
bool TOAModel::CanGiveReward(std::string_view itemId, const GameData& /*gameData*/,
                             const PlayerProgress& /*playerProgress*/) const {
    const auto& steps = TypedConfig().ScoreRewards();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        if (TypedState().IsPersonalRewardTaken(steps[static_cast<std::size_t>(i)].Id())) continue;
        const auto rewards = GetPersonalRewards(i);
        if (std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; })) return true;
    }
    const auto& leagues = TypedConfig().Leagues();
    // Searches by the league's _uid, not by its position in the list. If the config has no such
    // league, only the steps above could have given the item.
    const auto league = std::ranges::find(leagues, TypedState().LeagueStartedWith, &TournamentLeagueParams::_uid);
    if (league == leagues.end()) return false;
    return std::ranges::any_of(league->Rewards(), [&](const TournamentReward& reward) {
        return std::ranges::any_of(GetRewardByType(reward.Id()),
                                   [&](const Reward& given) { return given.Id == itemId; });
    });
}

// The key goes through ResourcesConfig first, so one window class can be built from a differently
// named resource for another race.
template <class Window>
static Window& BundleWindow(TOAModel& model, GameSession& session, const char* key) {
    return OfferResources::GetOrCreateUi<Window>(session, model.BundleId(), model.ResourcesConfig.GetResourceName(key));
}

TOAInitialInfoPopup& TOAModel::GetInitialInfoUi() {
    return BundleWindow<TOAInitialInfoPopup>(*this, Session(), "PREF_TOInitialInfoPopup");
}
TOAAirshipChoosePopup& TOAModel::GetAirshipChoosePopup() {
    return BundleWindow<TOAAirshipChoosePopup>(*this, Session(), "PREF_TOAirshipChoosePopup");
}
TOAInfoPopup& TOAModel::GetTounamentInfoPopup() {
    return BundleWindow<TOAInfoPopup>(*this, Session(), "PREF_TOInfoPopup");
}
TOALeaderboardPopup& TOAModel::GetLeaderboardPopup() {
    return BundleWindow<TOALeaderboardPopup>(*this, Session(), "PREF_TOLeaderboardPopup");
}
TOAPersonalRewardUI& TOAModel::GetPersonalRewardUi() {
    return BundleWindow<TOAPersonalRewardUI>(*this, Session(), "PREF_TOPersonalRewardPopup");
}
TOARewardUI& TOAModel::GetTounamentRewardUi() {
    return BundleWindow<TOARewardUI>(*this, Session(), "PREF_TORewardPopup");
}
TOALeagueChangePopup& TOAModel::GetTOLeagueChangePopup() {
    return BundleWindow<TOALeagueChangePopup>(*this, Session(), "PREF_TOLeagueChangePopup");
}
TOLeagueChampionPopup& TOAModel::GetTOLeagueChampionPopup() {
    return BundleWindow<TOLeagueChampionPopup>(*this, Session(), "PREF_TOLeagueChampionPopup");
}
TOCountLevelPopup& TOAModel::GetTOCountLevelPopup() {
    return BundleWindow<TOCountLevelPopup>(*this, Session(), "PREF_TOCountLevelPopup");
}
// The icon and the slot below are not opened as windows, so they go to OfferResources directly,
// with the same lookup of names.
IconSlotTOA& TOAModel::GetToOfferSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotTOA>(Session(), BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_IconSlot"));
}
TOPreDefeatSlot& TOAModel::GetTOPreDefeatSlot() {
    return OfferResources::GetUiPrefab<TOPreDefeatSlot>(Session(), BundleId(),
                                                        ResourcesConfig.GetResourceName("PREF_TOPreDefeatSlot"));
}

// --- Manager

TOAManager::TOAManager(GameSession& gameSession) : TOManagerBase(gameSession) {
    // Belongs in this constructor: during the base's own, a virtual call would not yet reach the
    // MakeDecorators of this class.
    InitDecorators();
    AddSupportedManifestEntryType("tournament_offer_airships");
    SetCurrentGeneration(OfferGenerationsConfig::TOA);
    SetOfferType(OfferType::TOA);
}

std::vector<std::shared_ptr<BaseUIDecorator>> TOAManager::MakeDecorators() const {
    return {std::make_shared<TOAMatch3DefeatDecorator>()};
}

// Covers a model added for a state that exists already; UpdateOffers tries the same command
// straight after a spawn. Until the expire time is set, ResultStateStartTimestamp keeps to the
// base's time.
void TOAManager::OnModelAdded(const std::string& id) {
    const TOAUpdateEarlyCompletionExpireTimeCommand update(id);
    CommandProcessor& commands = _gameSession.CommandProcessor();
    if (commands.CheckFast(update)) commands.Execute(update);
}

// Returns a pointer to the member and not a value, so the shared base can reach this race's league
// in whichever PlayerProgress it has at hand.
int PlayerProgress::*TOAManager::PlayerLeague() const {
    return &PlayerProgress::LeagueAirships;
}

// Spawning comes before the walk over active races, so a race started in this pass is already
// looked at in the same pass.
void TOAManager::UpdateOffers() {
    MendLeagues();
    CommandProcessor& commands = _gameSession.CommandProcessor();
    // Walks a copy, so a command that changes the list of repositories does not invalidate the
    // loop.
    for (const auto& repository : std::vector(_repositories)) {
        if (!repository->HasConfig()) continue;
        const SpawnTOACommand spawn(repository->Entry(), repository->Config());
        if (!commands.CheckFast(spawn)) continue;
        commands.Execute(spawn);
        const TOAUpdateEarlyCompletionExpireTimeCommand update(repository->Entry().Id());
        if (commands.CheckFast(update)) commands.Execute(update);
    }
    for (const auto& state : GetActiveTOAs(_gameSession.PlayerProgress().OffersState)) {
        const auto model = GetModel(state->Id);
        // A state can be active while the manager has no model for it; it is passed over and
        // looked at again on a later update.
        if (!model) continue;
        // The command is also told whether an airship choice is on screen, as the race may reach
        // its end while the player is choosing.
        const FinishExpiredTOACommand expire(state->Id, model->ResultStateStartTimestamp(),
                                             model->IsAirshipChoosePopupOpened());
        // Either one or the other: a race that has just been expired must not queue windows.
        if (commands.CheckFast(expire))
            commands.Execute(expire);
        else
            model->OnUpdateOffers();
    }
}

// --- Queue steps

void TOAQueueAction::DoExecute() {
    const UiBase* active = UiManager::ActiveUI();
    if (!active || !active->IsMainScreen() || !_showUiAction) return Complete();
    _showUiAction();
    // Comes after the call, which may have opened the window already or only started the scene
    // before it.
    WaitForWindow();
}

// Closings of other windows arrive here as well, and the subclass decides which one ends the step.
void TOAQueueAction::OnEvent(const UIClosedEvent& e) {
    if (IsMyWindow(e)) Complete();
}

// A welcome scene plays on over the next screen, and the choice follows it there when that is the town or an event's
// map; it opens nothing over a level, or once the race has gone.
void TOASpawnedPopupAction::WaitForWindow() {
    WindowAfterScene::CompleteWhenNoneComes<TOAAirshipChoosePopup>(*this, _watch, _gameSession);
}

bool TOASpawnedPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOAAirshipChoosePopup>();
}

// Without a board held, a message that the board is loading stands in its place, and the step waits for it instead.
void TOAResultPopupAction::WaitForWindow() {
    WindowAfterScene::CompleteWhenNoneComes<TOALeaderboardPopup, NoConnectionUI, CommonMessageUI>(*this, _watch,
                                                                                                  _gameSession);
}

// The message about a missing connection counts too: when it takes the place of the board, its
// closing has to release the queue.
bool TOAResultPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOALeaderboardPopup>() || e.As<NoConnectionUI>() || e.As<CommonMessageUI>();
}

TOASpawnedPopupAction::TOASpawnedPopupAction(std::function<void()> showUiAction, std::string toId, GameSession& session)
    : TOAQueueAction(session, std::move(showUiAction), std::move(toId), QueueActionPriority::TOASpawned) {}

TOAResultPopupAction::TOAResultPopupAction(std::function<void()> showUiAction, std::string toId, GameSession& session)
    : TOAQueueAction(session, std::move(showUiAction), std::move(toId), QueueActionPriority::TOACompleted) {}

int Match3TOAWinPopupAction::GetPriority() const {
    return QueueActionPriority::Match3TOWin;
}

// Skips its turn if the race has left the manager or entered its results period since the level
// was won.
void Match3TOAWinPopupAction::DoExecute() {
    const auto* manager = _gameSession.Managers.TryGet<TOAManager>();
    const auto model = manager ? manager->GetModel(_toId) : nullptr;
    if (!model || model->IsResultsPeriod()) return Complete();
    // The step stays open after this call; the closing of this window completes it in OnEvent.
    model->GetTOCountLevelPopup().Initialize(_score);
}

void Match3TOAWinPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<TOCountLevelPopup>()) Complete();
}

}  // namespace Kavro
