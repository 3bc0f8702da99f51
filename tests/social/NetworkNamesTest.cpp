// The social network's names of the player and their friends are shown in the game's windows as the player's own name
// is: they keep no control character and are cut alike.
#include <gmock/gmock.h>

#include "core/json/JsonHelper.h"
#include "core/text/TextInputHelper.h"
#include "social/account/MobileFacebookManager.h"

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

}  // namespace
}  // namespace Kavro
