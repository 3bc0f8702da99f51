// The three requests of the leaderboard server, against a loopback server: what each sends, and what a reply becomes.
#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "platform/scene/Stage.h"
#include "progress/SessionTest.h"
#include "server/client/GameServer.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {
namespace {

using namespace testing;

// Points the game's server configuration at a loopback server, so that the requests of TOHelper
// travel over real HTTP. A test sets the reply, calls TOHelper, runs Frame and then looks at three
// things: the requests the server got, the events in `_downloads` and the count of success
// callbacks.
class LeaderboardClient : public SessionTest {
protected:
    LeaderboardClient() {
        // The port is known only once `_server` is built, so the address is put together here. The
        // file has to be written before Initialize, which is to find the loopback address in it.
        FileStorageUtils::SaveFileToPersistent(
            "", "servers-config.json", R"({"prod": {"leaderboards": ")" + _server.Url() + R"(/leaderboards"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
        _state.Id = "colors_1";
        _state.LeagueStartedWith = 2;
        _state.Score = 140;
    }

    void Reply(std::string body, int status = 200) { _server.SetReply({.body = std::move(body), .status = status}); }
    // Replies are handled inside this call, so expectations about them, and any ExpectedErrors,
    // must be placed around or after it.
    static void Frame() {
        Stage::Step(0.02f);
        FinishRequests();
    }
    // Copied into a vector of pairs in the order of iteration, so that matchers can check the
    // order as well as the values.
    std::vector<std::pair<std::string, std::string>> Sent(const RequestParameters& parameters) {
        return {parameters.begin(), parameters.end()};
    }

    LoopbackServer _server;
    TOStateDataBase _state;
    Heard<TOLeadeboardDownloaded> _downloads;
    int _successes = 0;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST_F(LeaderboardClient, AJoinWithoutSocialLoginSendsItsParametersInOrder) {
    Progress().RegDate = 1767000000;
    const Pairs sent = Sent(TOHelper::InsertScoreParameters(session, &_state));
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent) keys.push_back(key);
    // Pins the whole list: a parameter that is added, dropped or moved fails here, even where its
    // value is not checked below.
    EXPECT_THAT(keys, ElementsAre("method", "sn", "userID", "name", "photoURL", "offerID", "avgSpent",
                                  "lastMonthVisits", "regDate", "league", "score", "avatarID", "avgLevelWins"));
    const std::map<std::string, std::string> values(sent.begin(), sent.end());
    EXPECT_EQ(values.at("method"), "insertScore");
    EXPECT_EQ(values.at("sn"), "an");
    EXPECT_EQ(values.at("userID"), "u7");
    EXPECT_EQ(values.at("photoURL"), "");
    EXPECT_EQ(values.at("offerID"), "colors_1");
    EXPECT_EQ(values.at("avgSpent"), "0");
    EXPECT_EQ(values.at("regDate"), "1767000000");
    EXPECT_EQ(values.at("league"), "2");
    EXPECT_EQ(values.at("score"), "140");
    // An empty profile sends the generated nickname and no avatar.
    EXPECT_THAT(values.at("name"), Not(IsEmpty()));
    EXPECT_EQ(values.at("avatarID"), "-1");
    EXPECT_EQ(values.at("avgLevelWins"), "0");

    // A chosen avatar goes as its number; one that is no number is not sent.
    Progress().ProfileState.SetNickname("Wren");
    Progress().ProfileState.SetAvatar(false, "7");
    const Pairs named = Sent(TOHelper::InsertScoreParameters(session, &_state));
    EXPECT_THAT(named, Contains(Pair("name", "Wren")));
    EXPECT_THAT(named, Contains(Pair("avatarID", "7")));
    Progress().ProfileState.SetAvatar(false, "owl");
    EXPECT_THAT(Sent(TOHelper::InsertScoreParameters(session, &_state)), Not(Contains(Key("avatarID"))));
}

TEST_F(LeaderboardClient, AJoinPublishesTheBoardUnderTheTournamentsId) {
    // The value of "data" is itself JSON written as a string, hence the escaped quotes: the board
    // inside it takes a second parse, which GetData gives access to below.
    Reply(R"({"internalUserID": 12, "leaderboardID": 3, "levelWinType": "regular", "payerType": "all",
              "userLevelWinType": "low", "userPayerType": "none",
              "data": "{\"leaderboard\": [{\"internalId\": \"12\", \"name\": \"Me\", \"score\": 140}], \"index\": 0}"})");
    TOHelper::InsertProgress(session, &_state, [this] { ++_successes; });
    Frame();

    ASSERT_EQ(_downloads.size(), 1u);
    // The reply names no tournament, so this id can only come from the state passed to
    // InsertProgress.
    EXPECT_EQ(_downloads[0].ToStateId, "colors_1");
    const TournamentData& data = _downloads[0].TournamentData;
    EXPECT_EQ(data.InternalUserID(), 12);
    EXPECT_EQ(data.LeaderboardID(), 3);
    EXPECT_EQ(data.UserPayerType(), "none");
    EXPECT_EQ(data.GetData().Leaderboard->at(0)->Score, 140);
    EXPECT_EQ(_successes, 1);

    const auto request = _server.Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    // The target is compared only up to the user's id, as the generated nickname comes next; for
    // "r" it is enough that it is there.
    EXPECT_THAT(request.target, StartsWith("/leaderboards?method=insertScore&sn=an&userID=u7&"));
    EXPECT_TRUE(request.params.contains("r"));
}

// This reply is the bare board without ids, so the 12 and the 3 in the event come from the
// arguments of the call. The body must arrive in JsonData unchanged, character for character.
TEST_F(LeaderboardClient, ABoardKeepsTheIdsOfItsRequest) {
    Reply(R"({"leaderboard": [], "index": -1})");
    TOHelper::GetLeaderboard(session, "colors_1", 12, 3, [this] { ++_successes; });
    Frame();
    ASSERT_EQ(_downloads.size(), 1u);
    EXPECT_EQ(_downloads[0].TournamentData.InternalUserID(), 12);
    EXPECT_EQ(_downloads[0].TournamentData.LeaderboardID(), 3);
    EXPECT_EQ(_downloads[0].TournamentData.JsonData, R"({"leaderboard": [], "index": -1})");
    EXPECT_EQ(_successes, 1);
    EXPECT_THAT(_server.Requests().at(0).target,
                StartsWith("/leaderboards?method=getLeaderboard&internalUserID=12&leaderboardID=3&r="));

    // The update is the second request, hence index 1 below. Its reply is still the board set
    // above, yet it publishes nothing: the count of downloads stays at 1.
    TOHelper::UpdateMyScoreOnServer(session, 12, 3, 220);
    Frame();
    EXPECT_THAT(_server.Requests().at(1).target,
                StartsWith("/leaderboards?method=updateScore&internalUserID=12&leaderboardID=3&score=220&r="));
    EXPECT_EQ(_downloads.size(), 1u);
}

TEST_F(LeaderboardClient, EmptyBrokenAndRefusedRepliesPublishNothing) {
    // No ExpectedErrors is alive here, so an Error line about an empty body would fail the test:
    // both requests must pass over it quietly.
    Reply("");
    TOHelper::InsertProgress(session, &_state, [this] { ++_successes; });
    TOHelper::GetLeaderboard(session, "colors_1", 12, 3, [this] { ++_successes; });
    Frame();
    {
        // Lives until after Frame, since the error is logged when the reply is handled and not
        // when the request is made.
        const ExpectedErrors errors{"InsertScore reply is not a tournament"};
        Reply("<html>busy</html>");
        TOHelper::InsertProgress(session, &_state, [this] { ++_successes; });
        Frame();
    }
    {
        // Two requests are refused in one frame, and each has an error line of its own.
        const ExpectedErrors errors{"Error GetLeaderboard colors_1", "TO UpdateScore server error response"};
        Reply("down", 500);
        TOHelper::GetLeaderboard(session, "colors_1", 12, 3, [this] { ++_successes; });
        TOHelper::UpdateMyScoreOnServer(session, 12, 3, 220);
        Frame();
    }
    // Checked once for all the rounds above: one success callback or one event from any of them
    // would show here.
    EXPECT_TRUE(_downloads.empty());
    EXPECT_EQ(_successes, 0);
}

// Ids that no server hands out refuse the join whole, as a reply that is no tournament; absent, the player has not
// joined.
TEST(TournamentReply, IdsOutOfTheirSpanRefuseTheJoin) {
    // Each reply spoils one id and keeps the other good, so the refusal is down to that id.
    // 2147483647 still fits an int and is refused all the same, while 1000000000 is accepted
    // below.
    for (const char* reply :
         {R"({"internalUserID": 2147483647, "leaderboardID": 3})", R"({"internalUserID": 12, "leaderboardID": -1})",
          R"({"internalUserID": 1e308, "leaderboardID": 3})", R"({"internalUserID": 12, "leaderboardID": 3.5})"})
        EXPECT_THROW(TournamentData::Parse(reply), JsonException) << reply;
    EXPECT_EQ(TournamentData::Parse(R"({"internalUserID": 12, "leaderboardID": 1000000000})").LeaderboardID(),
              1000000000);
    // A null id and a missing one both pass without an exception; the missing one reads as 0.
    EXPECT_EQ(TournamentData::Parse(R"({"leaderboardID": null})").InternalUserID(), 0);
}

// The player's index and place are sent on as the player's place and ranked from: one that no board can hold
// refuses the whole board, so the last one stays. Another player's row with such a place is that row's fault alone:
// it is left out with one error line, and the rest of the board is believed. At their edges they are believed.
TEST(LeaderBoardReply, AnIndexOrPlaceNoBoardHoldsRefusesTheBoard) {
    // The arguments go in as raw JSON, so they can be of any type: 0.5 is a number, "third" with
    // its quotes a string and [] an array. `place` belongs to the first row before the player and
    // `own` to the player; Ann's row is good in every case.
    const auto board = [](const std::string& index, const std::string& place, const std::string& own = "1") {
        return R"({"index": )" + index + R"(, "me": {"score": 5, "place": )" + own +
               R"(}, "before": [{"score": 9, "place": )" + place + R"(}, {"name": "Ann", "score": 7, "place": 2}]})";
    };
    // -2 and 100000001 lie one step outside the span: -1 and 100000000 are accepted at the end of
    // this test.
    for (const std::string index : {"2147483647", "-2", "1e308", "0.5", R"("third")", "[]", "100000001"})
        EXPECT_THROW(LeaderBoardData::Parse(board(index, "1")), JsonException) << index;
    for (const std::string own : {"2147483647", "-1", "1e308", "2.5", R"({"n": 2})"})
        EXPECT_THROW(LeaderBoardData::Parse(board("3", "1", own)), JsonException) << own;

    for (const std::string place : {"2147483647", "-1", "1e308", "2.5", R"({"n": 2})"}) {
        // Made anew for each place, so that the count of lines below is that of one board alone.
        ExpectedErrors errors{"A leaderboard row is left out, of its place"};
        const LeaderBoardData read = LeaderBoardData::Parse(board("3", place));
        // Two rows went in; the one with score 9 carries the bad place and is gone, which moves
        // Ann to position 0.
        ASSERT_EQ(read.Before->size(), 1u) << place;
        EXPECT_EQ(read.Before->at(0)->Name, "Ann");
        EXPECT_EQ(errors.Lines().size(), 1u) << place;
        EXPECT_EQ(read.Index, 3);
        EXPECT_EQ(read.Me->Score, 5);
    }

    const LeaderBoardData edge = LeaderBoardData::Parse(board("100000000", "100000000"));
    EXPECT_EQ(edge.Index, 100'000'000);
    EXPECT_EQ(edge.Before->at(0)->Place, 100'000'000);
    // The lower edges: -1 for the index and 0 for a place. A board without an index reads as index
    // 0.
    EXPECT_EQ(LeaderBoardData::Parse(board("-1", "0")).Index, -1);
    EXPECT_EQ(LeaderBoardData::Parse(R"({"leaderboard": [{"score": 1}]})").Index, 0);
}

TEST(LeaderBoardItem, AvatarFallsBackToThePremiumOneAndThenTheDefault) {
    LeaderBoardItemData row;
    // "-1" stands for no avatar, as in the join's parameters, so with no premium one either the
    // default name is returned.
    row.RegularAvatarId = "-1";
    EXPECT_EQ(row.AvatarId(), "avatar");
    row.PremiumAvatarId = "p3";
    EXPECT_EQ(row.AvatarId(), "p3");
    // The premium id is still set here, so this shows that a regular avatar goes before it.
    row.SetAvatarId("5");
    EXPECT_EQ(row.AvatarId(), "5");
    // The flag in the reply is not taken over, even for the row that the index points to.
    EXPECT_FALSE(LeaderBoardData::Parse(R"({"leaderboard": [{"score": 1, "IsPlayer": true}], "index": 0})")
                     .Leaderboard->at(0)
                     ->IsPlayer);
}

// A name from the reply is cut to what the profile window takes, as the player's own is.
TEST(LeaderBoardItem, ANameLongerThanAnyPlayersIsCut) {
    const std::string reply =
        R"({"leaderboard": [{"score": 1, "name": "Ann\u0007 )" + std::string(1 << 20, 'n') + R"("}], "index": 0})";
    EXPECT_EQ(LeaderBoardData::Parse(reply).Leaderboard->at(0)->Name, "Ann " + std::string(16, 'n'));
}

}  // namespace
}  // namespace Kavro
