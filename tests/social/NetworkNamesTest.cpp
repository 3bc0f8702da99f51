// The social network's names of the player and their friends are shown in the game's windows as the player's own name
// is: they keep no control character and are cut alike; a friend that can't be believed is left out alone.
#include <gmock/gmock.h>

#include "core/json/JsonHelper.h"
#include "core/text/TextInputHelper.h"
#include "platform/social/SocialNetwork.h"
#include "progress/SessionTest.h"
#include "social/account/MobileFacebookManager.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

TEST(NetworkNames, KeepNoControlsAndAreCut) {
    const auto friends = JsonHelper::Deserialize<MobileFacebookFriendsCollection>(
        R"({"data": [{"id": "7", "first_name": "Ann\u007f\u0085", "last_name": "Lee\u0007)" + std::string(30, 'e') +
        R"("}, {"id": "8", "first_name": "\u009fOtto\n", "last_name": "Wick"}]})");
    ASSERT_EQ(friends.data.size(), 2u);
    EXPECT_EQ(friends.data[0].FirstName(), "Ann");
    EXPECT_EQ(friends.data[0].LastName(), "Lee" + std::string(TextInputHelper::MaxNameLength - 3, 'e'));
    EXPECT_EQ(friends.data[1].GetFullName(), "Otto Wick");
    EXPECT_EQ(friends.data[1].Id(), "8");
}

// A friend that the network describes in a way the game can't believe is left out alone, with an error line: the
// others are still the player's friends, to send lives to and to take them from.
class OneNetwork final : public ISocialNetwork, public Owner {
public:
    explicit OneNetwork(std::string friends) : _friends(std::move(friends)) {}

    void Initialize(Callback<> done, Callback<bool>) override { done(); }
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    bool NeedsInternet() const override { return false; }
    bool IsLoggedIn() const override { return true; }
    void LogIn(const std::vector<std::string>&, Reply done) override { done({}); }
    void LogOut() override {}
    void RefreshAccessToken(Callback<const AccessToken&>) override {}
    std::string GraphHost() const override { return "127.0.0.1"; }
    void GraphGet(const std::string& query, Reply done) override {
        done({.raw = query.starts_with("me/friends") ? _friends : R"({"id": "me", "first_name": "Tess"})"});
    }
    void AppRequest(const FBAppRequestData&, Reply done) override { done({}); }

private:
    std::string _friends;
};

class NetworkFriends : public SessionTest {};

TEST_F(NetworkFriends, AFriendThatCantBeBelievedIsLeftOutAlone) {
    ExpectedErrors errors{"A friend is left out"};
    MobileFacebookManager account(
        session, std::make_unique<OneNetwork>(
                     R"({"data": [{"id": "7", "first_name": "Ann"}, {"id": {"n": 8}, "first_name": "Bad"}, "junk",)"
                     R"( {"id": "9", "first_name": "Otto", "installed": "yes"}, {"first_name": "Nobody"},)"
                     R"( {"id": "10", "first_name": "Cy"}]})"));
    std::optional<bool> loaded;
    account.LoginAndLoadUserData(false, {Owner::Process(), [&](bool result) { loaded = result; }});
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded);
    ASSERT_TRUE(account.Friends());
    std::vector<std::string> ids;
    for (const IUser* user : account.Friends()->All()) ids.push_back(user->Id());
    EXPECT_THAT(ids, testing::ElementsAre("7", "10"));
    EXPECT_EQ(errors.Lines().size(), 4u);
}

}  // namespace
}  // namespace Kavro
