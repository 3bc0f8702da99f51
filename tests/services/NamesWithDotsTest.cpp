// A query's values are data: a player's name, an id or a photo's address with dots in it, sent as the game sends
// them, is taken as any other text within its bound. Only a request's path is checked for a way up.

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "services/Endpoints.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;
using NamesWithDotsTest = ServicesTest;

// A query's value as the game's client encodes it: letters, digits and "-_.!*()" as they are, a space as "+", and
// every other byte as "%" and two hexadecimal digits.
std::string AsTheGameSends(std::string_view value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string sent;
    for (const char c : value) {
        const bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             std::string_view("-_.!*()").find(c) != std::string_view::npos;
        if (isPlain) {
            sent += c;
        } else if (c == ' ') {
            sent += '+';
        } else {
            sent += {'%', Hex[static_cast<unsigned char>(c) >> 4], Hex[c & 15]};
        }
    }
    return sent;
}

// Where a ".." anywhere in a request's target, its query included, was answered 404: a player named "Wait..." could
// not join a tournament's board, nor a profile, a web progress or a sync record of such an id be read.
TEST_F(NamesWithDotsTest, ANameOrAnIdWithDotsIsTakenAsAnyOther) {
    const std::string names[] = {"Wait...", "Jo..",   "..",     "...",         ".",      "../..",
                                 "a/../b",  "..\\..", "%2e%2e", "Dr. J. Hale", "..%2f.."};
    auto client = Client();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string sent = AsTheGameSends(name);
        const std::string photo = "http://127.0.0.1/photos/../" + name + ".png";

        // A tournament's board: the player's row holds the name and the photo's address as they were sent.
        const auto joined = client.Get(("/leaderboards?method=insertScore&sn=an&userID=" + sent + "&name=" + sent +
                                        "&photoURL=" + AsTheGameSends(photo) +
                                        "&offerID=colors_1&avgSpent=0&lastMonthVisits=3&regDate=1767000000&league=0"
                                        "&score=0&avatarID=3&avgLevelWins=2.5")
                                           .c_str());
        ASSERT_EQ(joined->status, 200) << joined->body;
        const Json board = Json::parse(Json::parse(joined->body)["data"].get<std::string>());
        const Json& row = board["leaderboard"][board["index"].get<int>()];
        EXPECT_EQ(row["name"], name);
        EXPECT_EQ(row["photoURL"], photo);

        // The web variant's progress, kept under the id and handed back to it.
        const std::string progress = ToBase64(R"({"UserID": "dots"})");
        const auto uploaded = client.Post(
            ("/progress?userID=" + sent + "&s=" + SaviourSign('3', name + progress)).c_str(), progress, "text/plain");
        EXPECT_EQ(uploaded->status, 200) << uploaded->body;
        const auto loaded = client.Get(("/progress?userID=" + sent + "&r=0.5").c_str());
        ASSERT_EQ(loaded->status, 200);
        EXPECT_EQ(Json::parse(loaded->body)["data"], progress);

        // The older client's sync forgets the record of the id.
        EXPECT_EQ(client.Get(("/sync?userId=" + sent + "&action=clearState&reqId=ignore").c_str())->status, 200);

        // A clan profile of the id.
        const auto profile = client.Post(("/clans/profile/get?user=" + sent + "&v=1&version=1.0&velqor=true").c_str(),
                                         "{}", "application/json");
        ASSERT_EQ(profile->status, 200) << profile->body;
        EXPECT_EQ(Json::parse(profile->body)["response"]["id"], name);
    }

    // A path with a way up in it is still not served, and one whose dots go nowhere is looked up as any other.
    WriteFile("content/gamedata/50.24.0_gd", "data");
    for (const char* path : {"/content/gamedata/..", "/content/gamedata/x/..%5c..%5c50.24.0_gd",
                             "/content/gamedata/%2e%2e/gamedata/50.24.0_gd", "/content/gamedata/...",
                             "/content/gamedata/50.24.0_gd?to=../../secret"}) {
        const auto reply = client.Get(path);
        const bool isServed = std::string_view(path).find('?') != std::string_view::npos;
        EXPECT_EQ(reply->status, isServed ? 200 : 404) << path;
    }
}

}  // namespace
}  // namespace Kavro::Services
