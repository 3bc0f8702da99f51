// How a downloaded board becomes the boards on screen, and how won levels re-rank them on the device.
#include <gmock/gmock.h>

#include "core/json/JsonTypes.h"
#include "progress/SessionTest.h"
#include "support/ExpectedErrors.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOModelBase.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {
namespace {

using namespace testing;

const JsonSubclass<TOStateDataBase, OfferStateBase> stateType("TOStateDataBase");

class LeaderboardRanking : public SessionTest {
protected:
    LeaderboardRanking() {
        _state = std::make_shared<TOStateDataBase>("colors_1", ManifestEntry("fixed", 0, OfferStateBase::NEVER, 0), 0);
        Progress().OffersState.AddOffer(_state, true);
        _model =
            std::make_shared<TOModelBase>(session, std::make_shared<TOConfigBase>(), _state, OfferResourcesConfig());
    }

    void Download(const std::string& board, int score) {
        _state->Score = score;
        TournamentData data(12, 3);
        data.JsonData = board;
        _model->OnEvent(TOLeadeboardDownloaded{"colors_1", std::move(data)});
    }

    // Name and place of each row, in order.
    static std::vector<std::pair<std::string, int>> Rows(const LeaderBoardRows& rows) {
        std::vector<std::pair<std::string, int>> seen;
        for (const auto& row : rows) seen.emplace_back(row->Name, row->Place);
        return seen;
    }

    const LeaderBoardData& Board() const { return *_model->LeaderBoard(); }

    std::shared_ptr<TOStateDataBase> _state;
    std::shared_ptr<TOModelBase> _model;
};

constexpr char MainBoard[] = R"({"leaderboard": [
    {"internalId": "a", "name": "A", "score": 500}, {"internalId": "b", "name": "B", "score": 300},
    {"internalId": "12", "name": "Me", "score": 280}, {"internalId": "c", "name": "C", "score": 100}], "index": 2})";

TEST_F(LeaderboardRanking, ADownloadRanksThePlayerFirstAmongEquals) {
    Download(MainBoard, 300);
    EXPECT_THAT(Rows(*Board().Leaderboard), ElementsAre(Pair("A", 1), Pair("Me", 2), Pair("B", 2), Pair("C", 4)));
    EXPECT_EQ(Board().Index, 1);
    // Without friends the board of friends is the player alone.
    EXPECT_THAT(Rows(*Board().FBAppFriends), ElementsAre(Pair("Me", 1)));
    EXPECT_EQ(_state->FriendsBoardPlace, 1);

    // A won level moves the player at once; the friends' copy keeps the score of the download.
    _state->Score = 500;
    _model->UpdatePlacesLocally(false);
    EXPECT_THAT(Rows(*Board().Leaderboard), ElementsAre(Pair("Me", 1), Pair("A", 1), Pair("B", 3), Pair("C", 4)));
    EXPECT_EQ(Board().Index, 0);
    EXPECT_EQ(Board().FBAppFriends->at(0)->Score, 300);

    Heard<TOLeaderboardChangedEvent> shown;
    _model->BuildVisualLeaderboard();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Data, _model->LeaderBoard());
    EXPECT_TRUE(Board().Leaderboard->at(0)->IsPlayer);
    EXPECT_FALSE(Board().Leaderboard->at(1)->IsPlayer);
    EXPECT_EQ(_state->Place, 1);
}

TEST_F(LeaderboardRanking, ABoardAroundThePlayerKeepsTheServersPlace) {
    Download(R"({"leaderboard": [{"name": "Top", "score": 9000}], "index": 57,
                 "before": [{"name": "X", "score": 510}, {"name": "Y", "score": 505}],
                 "me": {"name": "Me", "score": 500}, "after": [{"name": "Z", "score": 495}],
                 "fb_app_friends": [{"name": "F", "score": 800}]})",
             500);
    // The player keeps the place that the server sent, and the rows around are numbered from it.
    EXPECT_THAT(Rows(Board().SecondLeaderboard),
                ElementsAre(Pair("X", 55), Pair("Y", 56), Pair("Me", 57), Pair("Z", 58)));
    EXPECT_THAT(Rows(*Board().FBAppFriends), ElementsAre(Pair("F", 1), Pair("Me", 2)));
    EXPECT_EQ(_state->FriendsBoardPlace, 2);

    _state->Score = 507;
    _model->UpdatePlacesLocally(false);
    EXPECT_THAT(Rows(Board().SecondLeaderboard),
                ElementsAre(Pair("X", 56), Pair("Me", 57), Pair("Y", 58), Pair("Z", 59)));
    EXPECT_EQ(Board().Index, 57);
    _model->BuildVisualLeaderboard();
    EXPECT_EQ(_state->Place, 57);
}

TEST_F(LeaderboardRanking, ABadReplyShowsWhatItCanAndTheTournamentGoesOn) {
    Download(MainBoard, 300);
    _model->BuildVisualLeaderboard();
    ASSERT_EQ(_state->Place, 2);

    // Not JSON: the last board stays.
    Download("<html>502</html>", 320);
    EXPECT_EQ(Board().Leaderboard->size(), 4u);

    // Negative, absurd and broken scores are left out, each with an error line; the player's own row stays, at the
    // player's score.
    ExpectedErrors errors{"A leaderboard row is left out, of its score", "A leaderboard row is left out, it is not"};
    Download(R"({"leaderboard": [
        {"name": "A", "score": -40}, {"name": "B", "score": 2000000000}, {"name": "C", "score": "lots"},
        {"name": "D", "score": 150}, {"name": "Me", "score": -1}, "junk", {"name": "E", "score": 90}],
        "index": 4})",
             320);
    EXPECT_THAT(Rows(*Board().Leaderboard), ElementsAre(Pair("Me", 1), Pair("D", 2), Pair("E", 3)));
    EXPECT_EQ(Board().Index, 0);
    EXPECT_EQ(errors.Lines().size(), 4u);

    // A board without the player: nothing of the player's is changed.
    const int friendsPlace = _state->FriendsBoardPlace;
    Download(R"({"leaderboard": [{"name": "A", "score": 10}], "index": 9})", 330);
    EXPECT_EQ(Board().Index, -1);
    EXPECT_THAT(Rows(*Board().FBAppFriends), IsEmpty());
    _model->UpdatePlacesLocally(false);
    _model->BuildVisualLeaderboard();
    EXPECT_EQ(_state->Place, 2);
    EXPECT_EQ(_state->FriendsBoardPlace, friendsPlace);

    // No main board at all.
    Download(R"({"index": 0})", 330);
    EXPECT_FALSE(Board().FBAppFriends);
    _model->UpdatePlacesLocally(true);
    EXPECT_THAT(*Board().Leaderboard, IsEmpty());
}

TEST(LeaderboardSort, EqualScoresKeepTheirOrder) {
    LeaderBoardRows rows;
    for (const auto& [name, score] : {std::pair{"P", 700}, {"Q", 900}, {"R", 700}, {"S", 500}})
        rows.push_back(std::make_shared<LeaderBoardItemData>(name, "", 0, score));
    const LeaderBoardRows ranked = TOModelBase::SortLeaderboardByScore(rows);
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& row : ranked) seen.emplace_back(row->Name, row->Place);
    EXPECT_THAT(seen, ElementsAre(Pair("Q", 1), Pair("P", 2), Pair("R", 2), Pair("S", 4)));
}

}  // namespace
}  // namespace Kavro
