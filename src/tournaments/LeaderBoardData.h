// The leaderboard server's replies: the envelope of a join, the board, and its rows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "progress/checks/ReplyBounds.h"

namespace Kavro {

// One row of a board. Rows are shared: ranking writes their places in place.
class LeaderBoardItemData {
public:
    LeaderBoardItemData() = default;
    LeaderBoardItemData(std::string name, std::string avatarUri, int place, int score)
        : Name(std::move(name)), PhotoURL(std::move(avatarUri)), Place(place), Score(score) {}

    // The chosen avatar, else the premium one, else the default avatar's name.
    std::string AvatarId() const;
    void SetAvatarId(std::string id) { RegularAvatarId = std::move(id); }

    std::shared_ptr<LeaderBoardItemData> DeepCopy() const { return std::make_shared<LeaderBoardItemData>(*this); }

    std::string InternalId;
    std::string Name;
    std::string PhotoURL;
    int Place = 0;
    int Score = 0;
    std::string RegularAvatarId;
    std::string PremiumAvatarId;
    // Set by the game on the player's own row; never read from a reply.
    bool IsPlayer = false;
};

using LeaderBoardRows = std::vector<std::shared_ptr<LeaderBoardItemData>>;

class LeaderBoardData {
public:
    // The highest score a row may hold; a row beyond it, or below 0, is not believed.
    static constexpr int MaxScore = static_cast<int>(ReplyBounds::MaxCount);
    // The furthest place, and the furthest index of the player's row, that a board may give.
    static constexpr int MaxPlace = static_cast<int>(ReplyBounds::MaxCount);

    LeaderBoardData() = default;
    LeaderBoardData(int index, std::optional<LeaderBoardRows> leaderboard)
        : Leaderboard(std::move(leaderboard)), Index(index) {}

    // Throws a JsonException when the text is not a JSON object. Rows that are not objects, or whose score is not a
    // believable whole number, are left out, all but the player's own, whose score is then 0: what is left is shown. A
    // place or an index that is not a whole number from 0 (-1 for the index) to MaxPlace refuses the whole board.
    static LeaderBoardData Parse(const std::string& json);

    bool HasMe() const { return Me != nullptr; }

    std::optional<LeaderBoardRows> Leaderboard;
    // Without "me", the player's position in Leaderboard from 0; with "me", the player's place on the whole board.
    int Index = 0;
    std::optional<LeaderBoardRows> After;
    std::optional<LeaderBoardRows> Before;
    std::optional<LeaderBoardRows> FBAppFriends;
    std::shared_ptr<LeaderBoardItemData> Me;
    // Made by the game: Before, Me and After.
    LeaderBoardRows SecondLeaderboard;
};

class TournamentData {
public:
    TournamentData() = default;
    TournamentData(int internalUserId, int leaderboardId)
        : _internalUserID(internalUserId), _leaderboardID(leaderboardId) {}

    static constexpr int MaxId = 1'000'000'000;

    // The envelope of a join; throws a JsonException when the text is not one, or when an id is not a whole number
    // from 0 to MaxId.
    static TournamentData Parse(const std::string& json);

    int InternalUserID() const { return _internalUserID; }
    int LeaderboardID() const { return _leaderboardID; }
    const std::string& LevelWinType() const { return _levelWinType; }
    const std::string& PayerType() const { return _payerType; }
    const std::string& UserLevelWinType() const { return _userLevelWinType; }
    const std::string& UserPayerType() const { return _userPayerType; }

    // A new board from JsonData each time; throws a JsonException when it is not one.
    LeaderBoardData GetData() const { return LeaderBoardData::Parse(JsonData); }

    std::string JsonData;

private:
    int _internalUserID = 0;
    int _leaderboardID = 0;
    std::string _levelWinType;
    std::string _payerType;
    std::string _userLevelWinType;
    std::string _userPayerType;
};

}  // namespace Kavro
