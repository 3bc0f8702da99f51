// Replies that describe other players: a member or a clan that can't be believed is left out alone, and the rest of
// the reply is taken, so that nobody spoils a clan or a list for the others.
#include "clans/ClanTestSupport.h"
#include "core/CountBounds.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanPeers : public ClanTest {};

std::string Member(const std::string& id, const std::string& level) {
    return R"({"id":")" + id + R"(","level":)" + level + R"(,"lives":0})";
}

// One member beyond any level once made every reply of the clan refused for all its members. The clan's summed
// level, which the services add up over it, is held at the most a count may be.
TEST_F(ClanPeers, AHostileMemberIsLeftOutAndTheClanReadsForTheOthers) {
    JoinClan("c1", {"u7", "b1"});
    for (const std::string& hostile : {std::string("2147483648"), std::string("-3"), std::string(R"("high")")}) {
        ExpectedErrors errors{"An entry of 'members' is left out"};
        server.Reply("community/get",
                     R"({"id":"c1","owner":"u7","name":"Clan c1","logo":3,"level":2147483653,"lives":0,)"
                     R"("member_count":3,"members":[)" +
                         Member("u7", "1") + "," + Member("b1", hostile) + "," + Member("b2", "4") + "]}");
        RunFrames(4);
        Manager().RefreshUserClan(false);
        FinishRequests();

        ASSERT_TRUE(State().IsInClan()) << hostile;
        const auto clan = Manager().Clans.Get("c1");
        ASSERT_TRUE(clan) << hostile;
        EXPECT_THAT(clan->Members, ElementsAre("u7", "b2")) << hostile;
        ASSERT_TRUE(Manager().Members.Get("b2"));
        EXPECT_EQ(Manager().Members.Get("b2")->Level, 4);
        EXPECT_EQ(clan->Level, CountBounds::MaxCount) << hostile;
        EXPECT_EQ(errors.Lines().size(), 1u) << hostile;
    }
}

// A clan with a logo no list has once spoiled every list that held it.
TEST_F(ClanPeers, AHostileClanIsLeftOutOfAListAndTheOthersAreShown) {
    ReceiveProfile();
    ExpectedErrors errors{"An entry of 'communities' is left out"};
    server.Reply("community/rating", R"({"communities":[)" + ClanJson("r1") + "," +
                                         R"({"id":"r2","owner":"x","name":"Bad","logo":-7,"level":1},)" +
                                         ClanJson("r3", {"u9"}, R"(,"min_level":2147483648)") + "," + ClanJson("r4") +
                                         "]}");
    RunFrames(4);
    Manager().RefreshClansRatings();
    FinishRequests();
    const auto& shown = Manager().ClanRatings.at(ClanRatingType::World).ClanIds;
    EXPECT_TRUE(shown.contains("r1"));
    EXPECT_TRUE(shown.contains("r4"));
    EXPECT_FALSE(shown.contains("r2"));
    EXPECT_FALSE(shown.contains("r3"));
    // One line for each of the two, in each of the two ratings (the world's and the country's) that were asked.
    EXPECT_EQ(errors.Lines().size(), 4u);
}

}  // namespace
}  // namespace Kavro
