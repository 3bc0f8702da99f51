/*
 * Holds one tournament's board on the device and derives the player's place and rewards from it. A
 * timer, a won level or a caller goes to the server through TOHelper; a downloaded board arrives
 * as TOLeadeboardDownloaded, replaces _leaderboard and is ranked again with the locally stored
 * score. The flow state, worked out from the saved state and the clock, decides whether a refresh,
 * a score report or a reward applies. Rows are shared pointers, so a change to one shows in each
 * list that holds it, and the ranking steps depend on their order.
 */
#include "tournaments/TOModelBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/items/RewardHelper.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/TOCommands.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {
namespace {

// Compares pointers, not contents, so a deep copy of a row is not found. A null or absent row
// gives -1.
int PositionOf(const LeaderBoardRows& rows, const std::shared_ptr<LeaderBoardItemData>& row) {
    if (!row) return -1;
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

}  // namespace

TOModelBase::TOModelBase(GameSession& gameSession, std::shared_ptr<OfferConfig> config,
                         std::shared_ptr<TOStateDataBase> state, OfferResourcesConfig resourcesConfig)
    : BaseOfferModel(gameSession, std::move(config), std::move(state), std::move(resourcesConfig)) {
    // The timer is made on the first update after construction, not here; StartUpdateTimer then
    // removes this listener, so it runs once.
    MonoGameHelper::AddOnUpdateListener(&_owner, [this] { StartUpdateTimer(); });
    // Each kind subscribes once it is whole, with its own events and this one; subscribing here too would deliver the
    // boards twice.
}

TOModelBase::~TOModelBase() {
    MonoGameHelper::RemoveOnUpdateListener(&_owner);
}

TOStateDataBase& TOModelBase::TOBaseState() const {
    return static_cast<TOStateDataBase&>(*State);
}

// The constructor accepts any OfferConfig and this cast is unchecked, so a kind must pass a config
// derived from TOConfigBase.
const TOConfigBase& TOModelBase::TOBaseConfig() const {
    return static_cast<const TOConfigBase&>(*Config);
}

void TOModelBase::StartUpdateTimer() {
    MonoGameHelper::RemoveOnUpdateListener(&_owner);
    // Dispose clears the flag, so a disposed model starts no timer even if this is still called.
    if (!_timerPending) return;
    _timerPending = false;
    _updateLeaderboardTimer = MonoGameHelper::AddTimer(&_owner, UpdateLeaderboardInterval, [this] {
        if (GetTOFlowState() == TOProgressState::PROGRESS) FetchLeaderBoardData();
    });
}

void TOModelBase::Dispose() {
    MonoGameHelper::RemoveOnUpdateListener(&_owner);
    _timerPending = false;
    _updateLeaderboardTimer.Dispose();
    _owner.Renew();
    _leaderboard.reset();
    BaseOfferModel::Dispose();
}

// The untaken entry reward outranks the clock: a player who never took it stays in INIT even after
// the results period has begun.
TOProgressState TOModelBase::GetTOFlowState() const {
    if (!TOBaseState().InitRewardTaken) return TOProgressState::INIT;
    return IsResultsPeriod() ? TOProgressState::RESULTS : TOProgressState::PROGRESS;
}

bool TOModelBase::IsResultsPeriod() const {
    // The comparison is strict. With Till at 10000 and 3600 seconds for taking rewards, the
    // results start at 6400: second 6400 still counts as the race, 6401 as the results.
    return TimeHelper::NowTotalSeconds() > ResultStateStartTimestamp();
}

std::int64_t TOModelBase::ResultStateStartTimestamp() const {
    return TOBaseState().Manifest.Till() - TOBaseConfig().TakeRewardSeconds();
}

void TOModelBase::UpdateLeaderBoard(std::function<void()> onComplete) {
    if (GetTOFlowState() != TOProgressState::INIT) FetchLeaderBoardData(std::move(onComplete));
}

void TOModelBase::FetchLeaderBoardData(std::function<void()> onComplete) {
    const TOStateDataBase& state = TOBaseState();
    if (state.IsJoinedOnServer())
        TOHelper::GetLeaderboard(_gameSession, state.Id, state.InternalUserID, state.LeaderboardID,
                                 std::move(onComplete));
    else
        TOHelper::InsertProgress(_gameSession, &state, std::move(onComplete));
}

// A player without server ids has no row to update, so the first report goes out as a registration
// instead.
void TOModelBase::UpdateMyScoreOnServer() {
    const TOStateDataBase& state = TOBaseState();
    if (state.IsJoinedOnServer())
        TOHelper::UpdateMyScoreOnServer(_gameSession, state.InternalUserID, state.LeaderboardID, state.Score);
    else
        TOHelper::InsertProgress(_gameSession, &state);
}

void TOModelBase::OnMatch3Win() {
    if (GetTOFlowState() != TOProgressState::PROGRESS) return;
    // The held board is ranked with the new score first, so it does not wait for the server;
    // false, because this already runs inside the level's command.
    UpdatePlacesLocally(false);
    UpdateMyScoreOnServer();
}

void TOModelBase::OnEvent(const TOLeadeboardDownloaded& e) {
    // The event is published globally, so a model must pick out the reply meant for its own
    // tournament.
    if (e.ToStateId == TOBaseState().Id) OnLeaderboardDownloaded(e.TournamentData);
}

void TOModelBase::OnLeaderboardDownloaded(const TournamentData& d) {
    const TOStateDataBase& state = TOBaseState();
    const bool isFirstFinal = GetTOFlowState() == TOProgressState::RESULTS && !IsFinalLeaderboardRecieved;
    if (isFirstFinal) IsFinalLeaderboardRecieved = true;
    // The ids are handed to the command before the board is read, so an unreadable board does not
    // keep the player from being joined.
    if (!state.IsJoinedOnServer())
        _gameSession.CommandProcessor().TryExecute(
            SetToLeaderboardCommand(state.Id, d.InternalUserID(), d.LeaderboardID(), d.LevelWinType(), d.PayerType(),
                                    d.UserLevelWinType(), d.UserPayerType()));
    try {
        // The member is assigned only after processing succeeds, so an exception leaves the
        // previous board in place.
        _leaderboard = std::make_shared<LeaderBoardData>(ProcessDownloadedLeaderboard(d.GetData()));
    } catch (const std::exception& error) {
        GameLogger::LogWarning(
            fmt::format("The board of {} is not read, the last one stays: {}", state.Id, error.what()),
            LogTag::GetLeaderboard);
        return;
    }
    // The order matters. The score goes into the player's row first, so the friends' copy carries
    // it; the friends' list and the second board must exist before the places are worked out.
    // AddPlayerToFriendsLeaderboard appends, so it may run only once for each downloaded board.
    UpdatePlayerScoreLocally();
    AddPlayerToFriendsLeaderboard();
    MakeSecondLeaderboard();
    UpdatePlacesLocally(true);
    if (isFirstFinal) OnFinalLeaderboardReceived();
}

int TOModelBase::GetPlayerLeaderboardPlace() const {
    if (!_leaderboard) return -1;
    const auto row = GetGlobalPlayerLeaderBoardItemData(*_leaderboard);
    return row ? row->Place : -1;
}

TournamentRewardTypes TOModelBase::GetRewardType() const {
    switch (GetTOFlowState()) {
        case TOProgressState::RESULTS:
            // The reward follows the league the tournament was started with, not the player's
            // present one. Without a board the place passed on is -1.
            return TOBaseConfig().GetLeagueResultReward(TOBaseState().LeagueStartedWith, GetPlayerLeaderboardPlace());
        case TOProgressState::PROGRESS: return TournamentRewardTypes::NONE;
        case TOProgressState::INIT: break;
    }
    return TOBaseConfig().IsInitScoreReached(TOBaseState().Score) ? TournamentRewardTypes::Initial
                                                                  : TournamentRewardTypes::NONE;
}

std::vector<Reward> TOModelBase::GetRewardByType(TournamentRewardTypes type) const {
    const TOConfigBase& config = TOBaseConfig();
    const TOStateDataBase& state = TOBaseState();
    if (!config.WithLeagues()) return {};
    const auto& leagues = config.Leagues();
    // An unknown league, or a league without this reward type, gives an empty list rather than an
    // error.
    const auto league = std::ranges::find(leagues, state.LeagueStartedWith, &TournamentLeagueParams::_uid);
    if (league == leagues.end()) return {};
    const auto reward = std::ranges::find(league->Rewards(), type, &TournamentReward::_id);
    if (reward == league->Rewards().end()) return {};

    std::vector<Reward> rewards =
        RewardHelper::ReplaceWithBackupRewards(reward->GetRewards(), _gameSession.GameData,
                                               _gameSession.PlayerProgress(), reward->GetBackupRewardForPuzzles());
    // Drawn rewards are stored from the type with value 1 upwards, so a type of value 3 reads
    // entry 2. The entry reward has none, and a list that is too short adds nothing.
    const int index = static_cast<int>(type) - 1;
    if (type != TournamentRewardTypes::Initial && index >= 0 && state.CollectionRewards &&
        index < static_cast<int>(state.CollectionRewards->size())) {
        const auto& drawn = (*state.CollectionRewards)[static_cast<std::size_t>(index)].Rewards;
        rewards.insert(rewards.end(), drawn.begin(), drawn.end());
    }
    return rewards;
}

std::pair<int, int> TOModelBase::GetLastGameScore(const Match3::Match3GameStatistics& /*statistics*/) const {
    return {0, 0};
}

// Returns an account only when its user is present as well, so callers may use User() without a
// check of their own.
const IFacebookManager* TOModelBase::LoggedInAccount() const {
    const auto* account = _gameSession.Managers.TryGet<IFacebookManager>();
    return account && account->IsAuthenticated() && account->User() ? account : nullptr;
}

std::shared_ptr<LeaderBoardItemData> TOModelBase::GetGlobalPlayerLeaderBoardItemData(
    const LeaderBoardData& data) const {
    // A separate Me row wins and is returned untouched. Otherwise Index is a position in the main
    // list, and the row found there gets the account's name and picture written into it, although
    // the board is passed as const.
    if (data.Me) return data.Me;
    if (!data.Leaderboard || data.Index < 0 || data.Index >= static_cast<int>(data.Leaderboard->size())) return nullptr;
    const auto& row = (*data.Leaderboard)[static_cast<std::size_t>(data.Index)];
    if (const IFacebookManager* account = LoggedInAccount()) {
        row->Name = account->User()->FirstName();
        row->PhotoURL = account->User()->GetAvatarUri();
    }
    return row;
}

void TOModelBase::UpdatePlayerScoreLocally() {
    if (!_leaderboard) return;
    if (const auto row = GetGlobalPlayerLeaderBoardItemData(*_leaderboard)) row->Score = TOBaseState().Score;
}

void TOModelBase::AddPlayerToFriendsLeaderboard() {
    if (!_leaderboard || !_leaderboard->Leaderboard) return;
    LeaderBoardData& data = *_leaderboard;
    std::shared_ptr<LeaderBoardItemData> player = data.Me;
    if (!player && data.Index >= 0 && data.Index < static_cast<int>(data.Leaderboard->size()))
        player = (*data.Leaderboard)[static_cast<std::size_t>(data.Index)];
    // Marked before the copy is made, because UpdatePlacesLocally finds the player among the
    // friends by this flag.
    if (player) player->IsPlayer = true;
    if (!data.FBAppFriends) data.FBAppFriends.emplace();
    // A copy is needed because ranking writes Place into the row: a player who is 40th overall and
    // 2nd among friends needs two rows.
    if (player) data.FBAppFriends->push_back(player->DeepCopy());
}

// Joins the rows before the player, the player and the rows after into one list. It is cleared
// first, so a repeated call does not double the rows; they stay shared with Before, Me and After.
void TOModelBase::MakeSecondLeaderboard() {
    if (!_leaderboard || !_leaderboard->Me) return;
    LeaderBoardData& data = *_leaderboard;
    data.SecondLeaderboard.clear();
    if (data.Before) data.SecondLeaderboard = *data.Before;
    data.SecondLeaderboard.push_back(data.Me);
    if (data.After) data.SecondLeaderboard.insert(data.SecondLeaderboard.end(), data.After->begin(), data.After->end());
}

LeaderBoardRows TOModelBase::SortLeaderboardByScore(const LeaderBoardRows& rows) {
    // Scores run from high to low, and each one moves the next place on by its number of rows: for
    // 50, 30, 30, 30, 10 the places are 1, 2 and 5.
    std::map<int, int, std::greater<>> counts;
    for (const auto& row : rows) ++counts[row->Score];
    std::map<int, int> places;
    int place = 1;
    for (const auto& [score, count] : counts) {
        places[score] = place;
        place += count;
    }
    LeaderBoardRows ranked = rows;
    // Copying the vector copies only pointers, so the places are written into the caller's rows
    // too.
    for (const auto& row : ranked) row->Place = places[row->Score];
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a->Place != b->Place) return a->Place < b->Place;
        return a->IsPlayer && !b->IsPlayer;
    });
    return ranked;
}

void TOModelBase::UpdatePlacesLocally(bool updateInCommand) {
    if (!_leaderboard) return;
    LeaderBoardData& data = *_leaderboard;
    UpdatePlayerScoreLocally();
    // Fetched before sorting, since without Me the Index points at the player only in the old
    // order.
    const auto player = GetGlobalPlayerLeaderBoardItemData(data);

    data.Leaderboard = SortLeaderboardByScore(data.Leaderboard.value_or(LeaderBoardRows{}));
    if (data.Me) {
        LeaderBoardRows second = SortLeaderboardByScore(data.SecondLeaderboard);
        const int at = PositionOf(second, player);
        // Here Index is the player's place overall, and the neighbours are numbered around it:
        // with Index 40 and the player at position 2, the rows get 38, 39, 40, 41. The places of
        // the sort above are overwritten.
        for (std::size_t k = 0; k < second.size(); ++k) second[k]->Place = data.Index + static_cast<int>(k) - at;
        data.SecondLeaderboard = std::move(second);
    } else {
        // Without Me, Index is a position in the list and must follow the player's row to its new
        // spot; it becomes -1 when there is no such row.
        data.Index = PositionOf(*data.Leaderboard, player);
    }

    if (!data.FBAppFriends) return;
    data.FBAppFriends = SortLeaderboardByScore(*data.FBAppFriends);
    const auto mine = std::find_if(data.FBAppFriends->begin(), data.FBAppFriends->end(),
                                   [](const auto& row) { return row->IsPlayer; });
    if (mine == data.FBAppFriends->end()) return;
    if (updateInCommand)
        _gameSession.CommandProcessor().TryExecute(TOSetFriendsBoardPlaceCommand(State->Id, (*mine)->Place));
    else
        TOBaseState().FriendsBoardPlace = (*mine)->Place;
}

void TOModelBase::RefreshVisualLeaderboard() {
    if (LeaderBoard()) return BuildVisualLeaderboard();
    FetchAndBuildVisualLeaderboard();
}

void TOModelBase::FetchAndBuildVisualLeaderboard() {
    // The callback holds a shared pointer, so the model outlives the request. If there is still no
    // board by then, BuildVisualLeaderboard does nothing.
    const auto self = std::static_pointer_cast<TOModelBase>(shared_from_this());
    FetchLeaderBoardData([self] { self->BuildVisualLeaderboard(); });
}

void TOModelBase::BuildVisualLeaderboard() {
    if (!_leaderboard) return;
    LeaderBoardData& data = *_leaderboard;
    if (data.Me) {
        data.Me->IsPlayer = true;
        // With Me, Index already is the place. In the other branch it is a position from zero, so
        // the row's own Place is stored: behind one better score, the player has Index 1 and place
        // 2.
        _gameSession.CommandProcessor().TryExecute(TOSetGlobalBoardPlaceCommand(State->Id, data.Index));
    } else if (data.Leaderboard) {
        for (std::size_t i = 0; i < data.Leaderboard->size(); ++i) {
            const auto& row = (*data.Leaderboard)[i];
            row->IsPlayer = static_cast<int>(i) == data.Index;
            if (row->IsPlayer)
                _gameSession.CommandProcessor().TryExecute(TOSetGlobalBoardPlaceCommand(State->Id, row->Place));
        }
    }
    GlobalEventManager::Publish(TOLeaderboardChangedEvent{_leaderboard});
}

}  // namespace Kavro
