#include "tournaments/TOModelBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "social/account/IFacebookManager.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {
namespace {

int PositionOf(const LeaderBoardRows& rows, const std::shared_ptr<LeaderBoardItemData>& row) {
    if (!row) return -1;
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

}  // namespace

TOModelBase::TOModelBase(GameSession& session, std::shared_ptr<TOStateDataBase> state)
    : _session(session), _state(std::move(state)) {}

void TOModelBase::TakeDownloadedBoard(const TOLeadeboardDownloaded& e) {
    try {
        _leaderboard = std::make_shared<LeaderBoardData>(e.TournamentData.GetData());
    } catch (const std::exception& error) {
        GameLogger::LogWarning(
            fmt::format("The board of {} is not read, the last one stays: {}", e.ToStateId, error.what()),
            LogTag::GetLeaderboard);
        return;
    }
    UpdatePlayerScoreLocally();
    AddPlayerToFriendsLeaderboard();
    MakeSecondLeaderboard();
    UpdatePlacesLocally(true);
}

const IFacebookManager* TOModelBase::LoggedInAccount() const {
    const auto* account = _session.Managers.TryGet<IFacebookManager>();
    return account && account->IsAuthenticated() && account->User() ? account : nullptr;
}

std::shared_ptr<LeaderBoardItemData> TOModelBase::GetGlobalPlayerLeaderBoardItemData(
    const LeaderBoardData& data) const {
    if (!_leaderboard) return nullptr;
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
    if (const auto row = GetGlobalPlayerLeaderBoardItemData(*_leaderboard)) row->Score = _state->Score;
}

void TOModelBase::AddPlayerToFriendsLeaderboard() {
    if (!_leaderboard || !_leaderboard->Leaderboard) return;
    LeaderBoardData& data = *_leaderboard;
    std::shared_ptr<LeaderBoardItemData> player = data.Me;
    if (!player && data.Index >= 0 && data.Index < static_cast<int>(data.Leaderboard->size()))
        player = (*data.Leaderboard)[static_cast<std::size_t>(data.Index)];
    if (player) player->IsPlayer = true;
    if (!data.FBAppFriends) data.FBAppFriends.emplace();
    if (player) data.FBAppFriends->push_back(player->DeepCopy());
}

void TOModelBase::MakeSecondLeaderboard() {
    if (!_leaderboard || !_leaderboard->Me) return;
    LeaderBoardData& data = *_leaderboard;
    data.SecondLeaderboard.clear();
    if (data.Before) data.SecondLeaderboard = *data.Before;
    data.SecondLeaderboard.push_back(data.Me);
    if (data.After) data.SecondLeaderboard.insert(data.SecondLeaderboard.end(), data.After->begin(), data.After->end());
}

LeaderBoardRows TOModelBase::SortLeaderboardByScore(const LeaderBoardRows& rows) {
    std::map<int, int, std::greater<>> counts;
    for (const auto& row : rows) ++counts[row->Score];
    std::map<int, int> places;
    int place = 1;
    for (const auto& [score, count] : counts) {
        places[score] = place;
        place += count;
    }
    LeaderBoardRows ranked = rows;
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
    const auto player = GetGlobalPlayerLeaderBoardItemData(data);

    data.Leaderboard = SortLeaderboardByScore(data.Leaderboard.value_or(LeaderBoardRows{}));
    if (data.Me) {
        LeaderBoardRows second = SortLeaderboardByScore(data.SecondLeaderboard);
        const int at = PositionOf(second, player);
        for (std::size_t k = 0; k < second.size(); ++k) second[k]->Place = data.Index + static_cast<int>(k) - at;
        data.SecondLeaderboard = std::move(second);
    } else {
        data.Index = PositionOf(*data.Leaderboard, player);
    }

    if (!data.FBAppFriends) return;
    data.FBAppFriends = SortLeaderboardByScore(*data.FBAppFriends);
    const auto mine = std::find_if(data.FBAppFriends->begin(), data.FBAppFriends->end(),
                                   [](const auto& row) { return row->IsPlayer; });
    if (mine == data.FBAppFriends->end()) return;
    if (updateInCommand)
        _session.CommandProcessor().TryExecute(TOSetFriendsBoardPlaceCommand(_state->Id, (*mine)->Place));
    else
        _state->FriendsBoardPlace = (*mine)->Place;
}

void TOModelBase::BuildVisualLeaderboard() {
    if (!_leaderboard) return;
    LeaderBoardData& data = *_leaderboard;
    if (data.Me) {
        data.Me->IsPlayer = true;
        _session.CommandProcessor().TryExecute(TOSetGlobalBoardPlaceCommand(_state->Id, data.Index));
    } else if (data.Leaderboard) {
        for (std::size_t i = 0; i < data.Leaderboard->size(); ++i) {
            const auto& row = (*data.Leaderboard)[i];
            row->IsPlayer = static_cast<int>(i) == data.Index;
            if (row->IsPlayer)
                _session.CommandProcessor().TryExecute(TOSetGlobalBoardPlaceCommand(_state->Id, row->Place));
        }
    }
    GlobalEventManager::Publish(TOLeaderboardChangedEvent{_leaderboard});
}

}  // namespace Kavro
