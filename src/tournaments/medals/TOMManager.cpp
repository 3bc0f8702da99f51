/*
 * Drives a medal tournament from its first popup in town, through the levels it scores, to the
 * payout at its end. TOMModel turns town updates, icon taps and match-3 events into player
 * commands, and opens windows either directly or through steps of the town and match-3 queues. The
 * flow state decides what a tap leads to: joining, the running board or the results. Town steps
 * written out here keep a tournament id and ask TOMManager for the model when they run, so a step
 * can outlive its tournament. At the results, pending score rewards come before the result reward,
 * and the league change follows that reward's closing.
 */
#include "tournaments/medals/TOMManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/events/CoreEvents.h"
#include "core/files/ResourcesHelper.h"
#include "core/states/FSM.h"
#include "cutscenes/CutsceneHelper.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/screens/level/LevelFlowEvents.h"
#include "match3/screens/level/Match3State.h"
#include "offers/OfferConfigs.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOQueueSteps.h"
#include "tournaments/medals/TOMCommands.h"
#include "tournaments/medals/TOMLevelDecorations.h"
#include "tournaments/medals/TOMWindows.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/queues/QueueActionPriority.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

TOMModel::TOMModel(GameSession& gameSession, std::shared_ptr<TOMConfig> config, std::shared_ptr<TOMStateData> state,
                   OfferResourcesConfig resourcesConfig)
    : TOModelBase(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    Subscribe();
}

// Reports no medal until the tournament window has been opened, even if a level has already set
// the stored type. GetLastGameTOMReward relies on this None to mean that there is nothing to pay.
TournamentMedalTypes TOMModel::CurrentTOMedalType() const {
    return State->WindowWasOpened ? _currentTOMedalType : TournamentMedalTypes::None;
}

bool TOMModel::IsLevelCompleteBefore(const LevelInfo& levelInfo) const {
    return LevelCompletedBefore && LevelCompletedBefore(Session(), levelInfo);
}

// The medal falls with the attempts already recorded for the level. With 0 recorded the try is for
// gold, with 1 silver, with 2 bronze, and from the fourth try on it is wood. A level completed
// before earns None, whatever its attempts.
TournamentMedalTypes TOMModel::GetMedalType(const LevelInfo& levelInfo) const {
    if (!State->WindowWasOpened || IsLevelCompleteBefore(levelInfo)) return TournamentMedalTypes::None;
    switch (TypedState().GetAttemptsByLevel(&levelInfo)) {
        case 0: return TournamentMedalTypes::GoldMedal;
        case 1: return TournamentMedalTypes::SilverMedal;
        case 2: return TournamentMedalTypes::BronzeMedal;
        default: return TournamentMedalTypes::WoodMedal;
    }
}

// Returns null when the tournament is not active or no medal is in play, so callers must test the
// result. A medal type without an entry in the config is treated as a broken config and throws.
// The pointer leads into the model's config and is not owned by the caller.
const TournamentMedalRewards* TOHelper::GetLastGameTOMReward(const TOMModel& model) {
    if (!model.State->IsActive() || model.CurrentTOMedalType() == TournamentMedalTypes::None) return nullptr;
    const auto& medals = model.TypedConfig().MedalWinRewards();
    const auto found = std::ranges::find(medals, model.CurrentTOMedalType(), &TournamentMedalRewards::_id);
    if (found == medals.end())
        throw std::runtime_error(
            fmt::format("There is no TO Medal reward set for {}", EnumName(model.CurrentTOMedalType())));
    return &*found;
}

// The first number is the score of the medal in play, the second is the part of it owed to
// purchases: the whole score if turns or bombs were bought, otherwise 0. For a medal worth 10 that
// gives {10, 10} or {10, 0}.
std::pair<int, int> TOMModel::GetLastGameScore(const Match3::Match3GameStatistics& statistics) const {
    const TournamentMedalRewards* reward = TOHelper::GetLastGameTOMReward(*this);
    const int score = reward ? reward->Score() : 0;
    return {score, statistics.TurnOrBombsPurchased() ? score : 0};
}

void TOMModel::OnEvent(const Match3StateEnteredEvent& e) {
    const auto& core = Match3::M3Core::Instance();
    // Levels played in a context where the medal tournament is not active neither record an
    // attempt nor touch the stored medal.
    if (!core.Context || !core.Context->IsOfferActiveInMatch3Context(OfferType::TOM)) return;
    // The medal must be read before the attempt is recorded. In the other order a first try would
    // already count 1 attempt and start at silver, and gold could not be reached.
    _currentTOMedalType = GetMedalType(e.LevelInfo);
    Session().CommandProcessor().TryExecute(TOMAddLevelAttemptCommand(State->Id, e.LevelInfo));
    // The popup announces a medal that can still be won, so it is left out for wood and for levels
    // that earn nothing.
    if (_currentTOMedalType != TournamentMedalTypes::None && _currentTOMedalType != TournamentMedalTypes::WoodMedal)
        Match3ActionQueueManager::Instance().AddAction(
            std::make_shared<TOMMatch3ShowInfoPopupAction>(Self(), Session()));
}

// Leaving a match-3 state clears the medal, so that it does not carry over to the next level.
// Exits of other states leave it alone.
void TOMModel::OnEvent(const OnGameStateExitEvent& e) {
    if (dynamic_cast<const Match3State*>(e.GameState)) _currentTOMedalType = TournamentMedalTypes::None;
}

void TOMModel::ShowM3InfoPopup() {
    GetTOMMatch3InfoPopup().Initialize(Self());
}

// True if the item can still come from a score step not yet taken, or from a reward of the league
// the player started in. The index i matters: GetPersonalRewards uses it to add the rewards drawn
// for that same step.
bool TOMModel::CanGiveReward(std::string_view itemId, const GameData& /*gameData*/,
                             const PlayerProgress& /*playerProgress*/) const {
    const auto& steps = TypedConfig().ScoreRewards();
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        if (TypedState().IsScoreRewardTaken(steps[static_cast<std::size_t>(i)].Id())) continue;
        const auto rewards = GetPersonalRewards(i);
        if (std::ranges::any_of(rewards, [&](const Reward& reward) { return reward.Id == itemId; })) return true;
    }
    // The league is the one stored at the start of this tournament, not the player's present one.
    // If the config has no such league, no place reward is possible and the answer is false.
    const auto& leagues = TypedConfig().Leagues();
    const auto league = std::ranges::find(leagues, TypedState().LeagueStartedWith, &TournamentLeagueParams::_uid);
    if (league == leagues.end()) return false;
    return std::ranges::any_of(league->Rewards(), [&](const TournamentReward& reward) {
        return std::ranges::any_of(GetRewardByType(reward.Id()),
                                   [&](const Reward& given) { return given.Id == itemId; });
    });
}

Sprite TOMModel::GetIconSprite() const {
    return ResourcesHelper::LoadSprite(ResourcesConfig.GetResourceName("to_any"), "Sprites/Icons", true);
}

void TOMModel::OnOfferStarted() {
    Session().CommandProcessor().TryExecute(TOMGenerateCollectionRewardsCommand(State->Id, TypedConfigPtr()));
}

// The flags last for one visit to the town, so each entry may offer the first popup and the final
// board once more. They are reset before the update, which reads them.
void TOMModel::OnTownEnter() {
    _isInitialLeaderboardShownThisTownEnter = false;
    _isFinalLeaderboardShownThisTownEnter = false;
    OnUpdateOffers();
}

// Can run many times during one visit, so each popup is guarded against being queued twice, by a
// flag, by a look at the waiting steps, or by both.
void TOMModel::OnUpdateOffers() {
    const TOProgressState flow = GetTOFlowState();
    if (flow == TOProgressState::INIT && TypedConfig().AutoOpenOnActive && !State->WindowWasOpened &&
        !IsResultsPeriod() && CanAddSpawnedAction() && !_isInitialLeaderboardShownThisTownEnter) {
        // Returning here leaves the collected score and the final board to a later update, so the
        // first popup is not queued together with them.
        QueueInTown<TOMSpawnedPopupAction>(Session(), State->Id);
        return;
    }
    // The score stays in the model until TOMShowLastCollectedScoreAction has published it and
    // reset it. Until then the search for a waiting step is what stops a second one from being
    // queued.
    if (_scoreCollectedOnLastMatch3 > 0) {
        const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOMShowLastCollectedScoreAction>();
        if (waiting.empty())
            QueueInTown<TOMShowLastCollectedScoreAction>(Session(), State->Id, _scoreCollectedOnLastMatch3);
    }
    // The final board is queued by itself only when board data is already there. Without it the
    // flag stays unset, so a later update in the same visit can still show the board.
    if (flow == TOProgressState::RESULTS && LeaderBoard() && !_isFinalLeaderboardShownThisTownEnter &&
        CanAddResultPopupAction()) {
        _isFinalLeaderboardShownThisTownEnter = true;
        QueueInTown<TOMLeaderboardPopupAction>(Session(), State->Id, LeaderBoard());
    }
}

// Compares ids, so a waiting popup of another medal tournament does not hold this one back.
bool TOMModel::CanAddSpawnedAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOMSpawnedPopupAction>();
    return std::ranges::none_of(waiting, [this](const auto& action) { return action->ToId() == State->Id; });
}

bool TOMModel::CanAddResultPopupAction() const {
    const auto waiting = TownActionQueueManager::Instance().GetAllActions<TOMLeaderboardPopupAction>();
    return std::ranges::all_of(waiting, [this](const auto& action) { return action->ToId() != State->Id; });
}

// Steps are chosen by SeenScore, not by the Score that OnClickInitialState reads, and those
// already taken are dropped. The pointers lead into the config, so they must not be kept longer
// than it lives.
std::vector<const TournamentScoreReward*> TOMModel::GetAvailablePersonalScoreRewards() const {
    std::vector<const TournamentScoreReward*> steps = TypedConfig().GetPersonalScoreRewards(TypedState().SeenScore);
    std::erase_if(steps,
                  [this](const TournamentScoreReward* step) { return TypedState().IsScoreRewardTaken(step->Id()); });
    return steps;
}

// Queues one popup for each available step and hands onDone to the last one alone, so it runs
// once. Three steps get the internal priorities 3, 2 and 1, and the one with 1 carries onDone.
// With no steps onDone is never called, which is why callers test for an empty list first and go
// on by themselves.
void TOMModel::QueuePersonalScoreRewardsUI(std::function<void()> onDone) {
    const auto steps = GetAvailablePersonalScoreRewards();
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i < count; ++i) {
        QueueInTown<TOMPersonalScoreRewardPopupAction>(Session(), State->Id, steps[static_cast<std::size_t>(i)]->Id(),
                                                       i == count - 1 ? onDone : std::function<void()>{}, count - i);
    }
}

// Joins the configured rewards of a score step with those drawn for it in the player's state. The
// index is the step's position in the config, not its id, and an index out of range gives an empty
// list.
std::vector<Reward> TOMModel::GetPersonalRewards(int index) const {
    const auto& steps = TypedConfig().ScoreRewards();
    if (index < 0 || index >= static_cast<int>(steps.size())) return {};
    std::vector<Reward> rewards = steps[static_cast<std::size_t>(index)].GetRewardsWithReplacedPuzzles(
        Session().GameData, Session().PlayerProgress());
    const auto& drawn = TypedState().CollectionPersonalRewards;
    // The drawn list may be absent or shorter than the config. With 5 steps and 3 drawn entries,
    // index 4 gets its configured rewards alone.
    if (drawn && index < static_cast<int>(drawn->size())) {
        const auto& items = (*drawn)[static_cast<std::size_t>(index)].Rewards;
        rewards.insert(rewards.end(), items.begin(), items.end());
    }
    return rewards;
}

// Turns the step id into its position, since GetPersonalRewards works by position. An unknown id
// throws, because there would be no reward to show. The window gets two callbacks: one collects
// the reward, the other is the caller's onClose.
void TOMModel::CreatePersonalScoreRewardUi(int rewardId, std::function<void()> onClose) {
    const auto& steps = TypedConfig().ScoreRewards();
    const auto step = std::ranges::find(steps, rewardId, &TournamentScoreReward::_id);
    if (step == steps.end()) throw std::out_of_range(fmt::format("No score step {} in {}", rewardId, State->Id));
    const auto self = Self();
    GetScoreRewardUi().Initialize(
        Session().GameData, State->Id, GetPersonalRewards(static_cast<int>(step - steps.begin())),
        [self, rewardId] { self->CollectTOProgressReward(rewardId); }, std::move(onClose));
}

void TOMModel::CollectTOProgressReward(int rewardId) {
    Session().CommandProcessor().TryExecute(TakeTOMProgressRewardCommand(State->Id, TypedConfigPtr(), rewardId));
}

// The event reaches every subscribed model, so the id picks the one whose icon was tapped.
void TOMModel::OnEvent(const ShowTOMClickedEvent& e) {
    if (e.Id == State->Id) OnOffersIconClicked();
}

// Besides icon taps, this is the way back into the flow after the joining reward, the help window
// and score rewards taken during the race. It reads the flow state afresh, so it leads to whatever
// fits by then. Score rewards still waiting come first, and the board or results follow from the
// last one's callback.
void TOMModel::OnOffersIconClicked() {
    const auto self = Self();
    switch (GetTOFlowState()) {
        case TOProgressState::INIT: return OnClickInitialState();
        case TOProgressState::PROGRESS:
            if (GetAvailablePersonalScoreRewards().empty()) return OnClickProgressState();
            return QueuePersonalScoreRewardsUI([self] { self->OnClickProgressState(); });
        case TOProgressState::RESULTS:
            if (GetAvailablePersonalScoreRewards().empty()) return OnClickResultsState();
            return QueuePersonalScoreRewardsUI([self] { self->OnClickResultsState(); });
    }
}

void TOMModel::OnClickInitialState() {
    // Set before anything opens, so that OnUpdateOffers does not queue the first popup again
    // during this visit.
    _isInitialLeaderboardShownThisTownEnter = true;
    // A player who already has the joining score goes straight to the joining reward. Others have
    // the offer started and are told how to join, after the cutscene if it is still due.
    if (TypedConfig().IsInitScoreReached(TypedState().Score)) return CreateTounamentInitialRewardUi();
    Session().CommandProcessor().TryExecute(StartOfferCommand(State->Id));
    const auto self = Self();
    TryShowWelcomeCutscene([self] { self->ShowInfoPopupAsNotJoinedToTournament(); });
}

void TOMModel::TryShowWelcomeCutscene(std::function<void()> completed) {
    const TOMWelcomeSceneSeenCommand seen(State->Id);
    CommandProcessor& commands = Session().CommandProcessor();
    // The check fails when the scene cannot be marked as seen, as after an earlier showing. The
    // flow then goes straight on, so completed runs with or without a cutscene.
    if (!commands.CheckFast(seen)) return completed();
    // Marked as seen before it plays, so a cutscene that is cut short does not start over at the
    // next tap.
    commands.Execute(seen);
    CutsceneHelper::ShowOfferCutsceneImmediately(Session(), ResourcesConfig.GetResourceName("welcome"), BundleId(),
                                                 Callback<>(&_owner, std::move(completed)));
}

void TOMModel::ShowInfoPopupAsNotJoinedToTournament() {
    const auto self = Self();
    GetTounamentInfoPopup().InitializeAsNotJoined(State->Id, [self] { self->OpenBriefingPopup(); });
}

void TOMModel::OpenBriefingPopup() {
    GlobalEventManager::Publish(OpenBriefingPopupEvent{.Immediate = true});
}

// Callbacks can keep a model after its manager has dropped or replaced it. Comparing the pointer
// as well as the id tells such a leftover from the model now in charge.
bool TOMModel::IsInItsManager() const {
    const auto* manager = Session().Managers.TryGet<TOMManager>();
    return manager && manager->GetModel(State->Id).get() == this;
}

void TOMModel::CreateTounamentInitialRewardUi() {
    // A tap on an icon or a step that outlived the tournament opens no window that has no tournament to show.
    if (!IsInItsManager()) return;
    const auto self = Self();
    GetTounamentRewardUi().InitializeAsInitialReward(
        State->Id, [self] { self->JoinTO(); }, [self] { self->OnOffersIconClicked(); });
}

// Joining pays the initial reward and takes over the joining score in one command. The progress
// record is added after it, so that it sees the state the command left.
void TOMModel::JoinTO() {
    Session().CommandProcessor().TryExecute(
        JoinTOMCommand(State->Id, TypedConfig().InitRewardScore(), GetRewardByType(TournamentRewardTypes::Initial)));
    TOHelper::InsertProgress(Session(), &TypedState());
}

void TOMModel::OnClickProgressState() {
    RefreshVisualLeaderboard();
    OpenLeaderboard(LeaderBoard());
}

// With board data at hand the board opens at once. If the final board has not arrived, a fetch is
// started as well. Without data the player gets the no-internet notice, and a fetch is started so
// that a later tap may find a board.
void TOMModel::OnClickResultsState() {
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

// A player with an empty profile who has not yet seen the profile screen gets that step first. The
// board data goes along with it.
void TOMModel::OpenLeaderboard(std::shared_ptr<LeaderBoardData> data) {
    if (!Session().PlayerProgress().ProfileState.IsEmpty() || TypedState().IsProfileScreenSeen)
        ShowLeaderboardUI(std::move(data));
    else
        QueueInTown<TOMPlayerProfileSettingsPopupAction>(Session(), State->Id, std::move(data));
}

void TOMModel::ShowLeaderboardUI(std::shared_ptr<LeaderBoardData> data) {
    TOQueueSteps::QueueBoard<TOMLeaderboardPopupAction>(Session(), State->Id, std::move(data));
}

void TOMModel::CloseLeaderboardUI() {
    if (auto* popup = UiManager::GetUI<TOMLeaderboardPopup>()) popup->CloseWithTween();
}

void TOMModel::OnEvent(const TOLeaderWinAnimationEvent& e) {
    if (e.ToStateId == State->Id) OnLeaderboardAnimationCompleted();
}

// Runs when the board has finished its animation. Pending score rewards close the board and take
// their turn, and the last of them resumes the flow. Without any, a board of the running race
// simply stays open, while a final one leads on to the result reward.
void TOMModel::OnLeaderboardAnimationCompleted() {
    const bool results = GetTOFlowState() == TOProgressState::RESULTS;
    const auto self = Self();
    if (!GetAvailablePersonalScoreRewards().empty()) {
        CloseLeaderboardUI();
        if (results)
            QueuePersonalScoreRewardsUI([self] { self->OnResultLeaderBoardAnimationComplete(); });
        else
            QueuePersonalScoreRewardsUI([self] { self->OnOffersIconClicked(); });
        return;
    }
    if (!results) return;
    // A place read from a board of the race would pay the wrong chest: while the final board has not come, the
    // board is asked for again, and shown once more when it answers.
    if (!IsFinalLeaderboardRecieved) return FetchAndBuildVisualLeaderboard();
    OnResultLeaderBoardAnimationComplete();
}

// Closes the board, then queues the result reward and the board again, so that the player returns
// to the standings after the reward. The steps' priorities set their order, not the order of these
// calls.
void TOMModel::OnResultLeaderBoardAnimationComplete() {
    CloseLeaderboardUI();
    QueueInTown<TOMResultRewardPopupAction>(Session(), State->Id);
    QueueInTown<TOMLeaderboardPopupAction>(Session(), State->Id, LeaderBoard());
}

// Opens nothing if the reward was already taken or the model is no longer its manager's.
// TOMResultRewardPopupAction depends on this: it looks for the window afterwards and completes
// itself when there is none.
void TOMModel::CreateTounamentResultRewardUi() {
    if (TypedState().FinishRewardTaken || !IsInItsManager()) return;
    // The place is read once and given to both callbacks, so that the payout and the league popup
    // are worked out from the same place even if the board changes while the window is open.
    const int place = GetPlayerLeaderboardPlace();
    const auto self = Self();
    GetTounamentRewardUi().InitializeAsResultReward(
        State->Id, [self, place] { self->CompleteTO(place); }, [self, place] { self->OnResultRewardClosed(place); });
}

// The rewards and the league action are worked out before the command runs, from the state as it
// stood when the tournament was still open.
void TOMModel::CompleteTO(int place) {
    const std::vector<Reward> rewards = GetRewardByType(GetRewardType());
    const TOResultLeagueAction action = TypedConfig().GetLeagueResultAction(TypedState().LeagueStartedWith, place);
    Session().CommandProcessor().TryExecute(
        CompleteTOMCommand(State->Id, rewards, action, place, LeagueLadder(TypedConfig())));
}

void TOMModel::OnResultRewardClosed(int place) {
    // Uses the league of the tournament's start, because the completing command is given the
    // league action and may already have moved the player. An action of NONE queues no popup.
    const int league = TypedState().LeagueStartedWith;
    const TOResultLeagueAction action = TypedConfig().GetLeagueResultAction(league, place);
    if (action != TOResultLeagueAction::NONE)
        QueueInTown<TOMLeagueResultPopupAction>(Session(), State->Id, league, action);
}

// The medal league popups read the medal tournament's own texts, whatever its bundle.
void TOMModel::CreatePromoteUI(int oldLeague) {
    // The last argument tells promotion (true) from demotion (false), and the window is otherwise
    // set up alike for both.
    GetTOLeagueChangePopup().Initialize(State->Id, oldLeague, Session().PlayerProgress().LeagueMedals, true);
}

void TOMModel::CreateDemoteUI(int oldLeague) {
    GetTOLeagueChangePopup().Initialize(State->Id, oldLeague, Session().PlayerProgress().LeagueMedals, false);
}

void TOMModel::CreateLeagueChampionUI() {
    GetTOLeagueChampionPopup().Initialize(BundleId(), TypedState().Place);
}

// The board is closed before the help step is queued, since that step completes without a window
// when the main screen is not in front.
void TOMModel::ShowMedalsHelpPopup() {
    CloseLeaderboardUI();
    QueueInTown<TOMHelpPopupAction>(Session(), State->Id);
}

// Shared by the window getters below. The key is not a resource name itself: the tournament's
// resources config maps it to one, so each tournament can bring its own look from its bundle.
template <class Window>
static Window& BundleWindow(TOMModel& model, GameSession& session, const std::string& bundleId, const char* key) {
    return OfferResources::GetOrCreateUi<Window>(session, bundleId, model.ResourcesConfig.GetResourceName(key));
}

TOMInfoPopup& TOMModel::GetTounamentInfoPopup() {
    return BundleWindow<TOMInfoPopup>(*this, Session(), BundleId(), "PREF_TOInfoPopup");
}
TOMRewardUI& TOMModel::GetTounamentRewardUi() {
    return BundleWindow<TOMRewardUI>(*this, Session(), BundleId(), "PREF_TORewardPopup");
}
TOMScoreRewardUI& TOMModel::GetScoreRewardUi() {
    return BundleWindow<TOMScoreRewardUI>(*this, Session(), BundleId(), "PREF_TOScoreRewardPopup");
}
TOMLeaderboardPopup& TOMModel::GetLeaderboardPopup() {
    return BundleWindow<TOMLeaderboardPopup>(*this, Session(), BundleId(), "PREF_TOLeaderboardPopup");
}
TOMLeagueChangePopup& TOMModel::GetTOLeagueChangePopup() {
    return BundleWindow<TOMLeagueChangePopup>(*this, Session(), BundleId(), "PREF_TOLeagueChangePopup");
}
TOMLeagueChampionPopup& TOMModel::GetTOLeagueChampionPopup() {
    return BundleWindow<TOMLeagueChampionPopup>(*this, Session(), BundleId(), "PREF_TOLeagueChampionPopup");
}
TOMCountLevelPopup& TOMModel::GetTOCountLevelPopup() {
    return BundleWindow<TOMCountLevelPopup>(*this, Session(), BundleId(), "PREF_TOCountLevelPopup");
}
TOMHelpUI& TOMModel::GetHelpPopup() {
    return BundleWindow<TOMHelpUI>(*this, Session(), BundleId(), "PREF_TOMHelpUI");
}
TOMMatch3InfoPopup& TOMModel::GetTOMMatch3InfoPopup() {
    return BundleWindow<TOMMatch3InfoPopup>(*this, Session(), BundleId(), "PREF_UI_TOMMatch3InfoPopup");
}
IconSlotTOM& TOMModel::GetToOfferSlotIcon() {
    return OfferResources::GetSlotIcon<IconSlotTOM>(Session(), BundleId(),
                                                    ResourcesConfig.GetResourceName("PREF_IconSlot"));
}
TOMPreDefeatSlot& TOMModel::GetTOPreDefeatSlot() {
    return OfferResources::GetUiPrefab<TOMPreDefeatSlot>(Session(), BundleId(),
                                                         ResourcesConfig.GetResourceName("PREF_TOPreDefeatSlot"));
}
TOMBriefReward& TOMModel::GetTOBriefReward() {
    return OfferResources::GetUiPrefab<TOMBriefReward>(Session(), BundleId(),
                                                       ResourcesConfig.GetResourceName("PREF_TOMBriefReward"));
}

// --- Manager

TOMManager::TOMManager(GameSession& gameSession) : TOManagerBase(gameSession) {
    AddSupportedManifestEntryType("tournament_offer_medals");
    SetCurrentGeneration(OfferGenerationsConfig::TOM);
    SetOfferType(OfferType::TOM);
    // Called from this constructor's body, where virtual calls already reach this class's
    // MakeDecorators. From the base class's constructor they would not.
    InitDecorators();
}

std::vector<std::shared_ptr<BaseUIDecorator>> TOMManager::MakeDecorators() const {
    return {std::make_shared<TOMMatch3DefeatDecorator>(), std::make_shared<TOMBriefingDecorator>()};
}

// Gives the base class a pointer to the member that holds the medal league, so shared tournament
// code can work on that field without naming it.
int PlayerProgress::*TOMManager::PlayerLeague() const {
    return &PlayerProgress::LeagueMedals;
}

void TOMManager::UpdateOffers() {
    UpdateTournaments<SpawnTOMCommand, FinishExpiredTOMCommand, TOMGenerateCollectionRewardsCommand>();
}

// --- Queue steps

std::shared_ptr<TOMModel> TOMQueueAction::Model() const {
    // Looked up anew at each call, and null if the manager or the tournament is gone, so each step
    // must test it before use.
    const auto* manager = _gameSession.Managers.TryGet<TOMManager>();
    return manager ? manager->GetModel(_toId) : nullptr;
}

TOMSpawnedPopupAction::TOMSpawnedPopupAction(GameSession& session, std::string toId)
    : SpawnedStep(session, std::move(toId), QueueActionPriority::TOMSpawned) {}

TOMShowLastCollectedScoreAction::TOMShowLastCollectedScoreAction(GameSession& session, std::string toId, int score)
    : BaseQueueAction(session), _toId(std::move(toId)), _score(score) {}

int TOMShowLastCollectedScoreAction::GetPriority() const {
    return QueueActionPriority::TOMShowScoreCollected;
}

void TOMShowLastCollectedScoreAction::DoExecute() {
    GlobalEventManager::Publish(ShowTOMScoreCollectedEvent{_toId, _score});
    // The reset follows the publishing. If it were left out, the next OnUpdateOffers would find
    // the score above 0 and queue it again. A missing model leaves nothing to reset.
    if (const auto* manager = _gameSession.Managers.TryGet<TOMManager>())
        if (const auto model = manager->GetModel(_toId)) model->ResetScoreCollectedOnLastMatch3();
    // No window is waited for here, so the step ends itself at once.
    Complete();
}

TOMLeaderboardPopupAction::TOMLeaderboardPopupAction(GameSession& session, std::string toId,
                                                     std::shared_ptr<LeaderBoardData> data)
    // Below the result reward and the score steps, which the board follows; the 27 of its name is not its priority.
    : BoardStep(session, std::move(toId), QueueActionPriority::TOMCompleted, std::move(data)) {}

TOMPersonalScoreRewardPopupAction::TOMPersonalScoreRewardPopupAction(GameSession& session, std::string toId,
                                                                     int rewardId, std::function<void()> onDone,
                                                                     int internalPriority)
    : TOMQueueAction(session, std::move(toId), QueueActionPriority::TOMScoreReward, internalPriority),
      _rewardId(rewardId),
      _onDone(std::move(onDone)) {}

void TOMPersonalScoreRewardPopupAction::DoExecute() {
    const auto model = Model();
    if (!model) return Complete();
    model->CreatePersonalScoreRewardUi(_rewardId, [this] {
        // The callback is moved into a local before Complete, because the step may be released
        // once it has completed and its members must not be touched after that. It runs last, so
        // that whatever it queues or opens comes after this step has ended.
        const auto done = std::exchange(_onDone, {});
        Complete();
        if (done) done();
    });
}

bool TOMPersonalScoreRewardPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOMScoreRewardUI>();
}

TOMResultRewardPopupAction::TOMResultRewardPopupAction(GameSession& session, std::string toId)
    : TOMQueueAction(session, std::move(toId), QueueActionPriority::TOMResultReward) {}

void TOMResultRewardPopupAction::DoExecute() {
    const auto model = Model();
    if (!model) return Complete();
    model->CreateTounamentResultRewardUi();
    // The model may decline to open the window. No closing event would then arrive, and without
    // this check the step would hold up the queue.
    if (!UiManager::GetUI<TOMRewardUI>()) Complete();
}

bool TOMResultRewardPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOMRewardUI>();
}

TOMLeagueResultPopupAction::TOMLeagueResultPopupAction(GameSession& session, std::string toId, int oldLeague,
                                                       TOResultLeagueAction action)
    : LeagueResultStep(session, std::move(toId), QueueActionPriority::TOMLeagueChange, oldLeague, action) {}

TOMHelpPopupAction::TOMHelpPopupAction(GameSession& session, std::string toId)
    : TOMQueueAction(session, std::move(toId), QueueActionPriority::TOMHelp) {}

void TOMHelpPopupAction::DoExecute() {
    const auto model = Model();
    // Help is dropped, not postponed, if the tournament is gone or another screen has come to the
    // front.
    if (!model || !MainScreenInFront()) return Complete();
    std::function<void()> onClose;
    // Closing the help leads back into the tournament by way of a tap's path. A finished
    // tournament gets an empty callback, so its help just closes. The lambda holds its own copy of
    // the model, which lasts as long as the window keeps it.
    if (!model->State->IsFinished()) onClose = [model] { model->OnOffersIconClicked(); };
    model->GetHelpPopup().Initialize(_toId, std::move(onClose));
}

bool TOMHelpPopupAction::IsMyWindow(const UIClosedEvent& e) const {
    return e.As<TOMHelpUI>();
}

TOMPlayerProfileSettingsPopupAction::TOMPlayerProfileSettingsPopupAction(GameSession& session, std::string toId,
                                                                         std::shared_ptr<LeaderBoardData> data)
    : ProfileSettingsStep(session, std::move(toId), QueueActionPriority::TOMPlayerProfileSettings, std::move(data)) {}

int TOMMatch3ShowInfoPopupAction::GetPriority() const {
    return QueueActionPriority::Match3TOMInfo;
}

void TOMMatch3ShowInfoPopupAction::DoExecute() {
    // The level's start panel and tutorials come first and wait for the player. A tournament that ended meanwhile
    // gives no medal for this level, so its window would promise one that never comes.
    if (!_model || !_model->State->IsActive()) return Complete();
    _model->ShowM3InfoPopup();
}

// The step stays open until this window closes, and the closing of other windows does not end it.
void TOMMatch3ShowInfoPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<TOMMatch3InfoPopup>()) Complete();
}

int Match3TOMWinPopupAction::GetPriority() const {
    return QueueActionPriority::Match3TOWin;
}

void Match3TOMWinPopupAction::DoExecute() {
    const auto* manager = _gameSession.Managers.TryGet<TOMManager>();
    const auto model = manager ? manager->GetModel(_toId) : nullptr;
    // Once the results period has begun, the window that counts the level's reward is skipped and
    // the queue moves on.
    if (!model || model->IsResultsPeriod()) return Complete();
    model->GetTOCountLevelPopup().Initialize(_reward);
}

void Match3TOMWinPopupAction::OnEvent(const UIClosedEvent& e) {
    if (e.As<TOMCountLevelPopup>()) Complete();
}

}  // namespace Kavro
