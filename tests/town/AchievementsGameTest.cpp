/*
 * Boots the whole game with one building already restored, then checks what a login to the game
 * services reports, remembers and answers. The first test follows achievements from the player's
 * progress into the services' kept list, through to the logout; the second looks only at the
 * callbacks of overlapping logins.
 */
#include <gmock/gmock.h>

#include "app/GameTest.h"
#include "platform/social/GameServices.h"
#include "platform/storage/PlayerPrefs.h"
#include "town/achievements/Achievements.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::Field;

class AchievementsGameTest : public GameTest {
protected:
    AchievementsGameTest() {
        game.Boot({.Prepare = [](GameSession& session) {
            session.PlayerProgress().Buildings.SetEnchantState("2", "", BuildingsEnchantState::Disenchanted);
        }});
    }

    IGameServices& Services() { return game.Session().Managers.Get<IGameServices>(); }

    // The logged-in flag may come before the achievements are kept, so the short wait leaves time
    // for their report.
    void LogIn() {
        Services().Login();
        game.WaitUntil([&] { return Services().IsLoggedIn(); }, "a login to the game services");
        game.Wait(0.2f);
    }
};

TEST_F(AchievementsGameTest, ARestoredBuildingIsReportedOnceLoggedInAndTheLoginIsRemembered) {
    EXPECT_TRUE(LocalGameServices::Kept().empty());
    LogIn();

    EXPECT_THAT(LocalGameServices::Kept(),
                ElementsAre(Field(&AchievementProgress::id, "harrowmire.across_the_bridge")));
    // Stops the test on an empty list, which the index below could not survive; the check above
    // would let it run on.
    ASSERT_FALSE(LocalGameServices::Kept().empty());
    EXPECT_TRUE(LocalGameServices::Kept()[0].completed);
    EXPECT_EQ(PlayerPrefs::GetInt(BaseAchievementsManager::PrefsKeyAutoLogin), 1);
    EXPECT_EQ(Progress().SocialID, "local-games-player");

    // A building restored while logged in is reported at once.
    Progress().Buildings.SetEnchantState("5", "", BuildingsEnchantState::Disenchanted);
    game.Wait(0.2f);
    EXPECT_EQ(LocalGameServices::Kept().size(), 2u);

    Services().Logout();
    EXPECT_FALSE(Services().IsLoggedIn());
    EXPECT_FALSE(PlayerPrefs::HasKey(BaseAchievementsManager::PrefsKeyAutoLogin));
}

TEST_F(AchievementsGameTest, CallersDuringALoginShareItsOneResultInOrder) {
    auto& manager = dynamic_cast<IAchievementsManager&>(Services());
    // The number names the caller and its sign the result: a failed second login would add -2.
    std::vector<int> answered;
    manager.LoginAndLoadData([&](bool result) { answered.push_back(result ? 1 : -1); });
    manager.LoginAndLoadData([&](bool result) { answered.push_back(result ? 2 : -2); });
    game.WaitUntil([&] { return answered.size() == 2; }, "both answers");
    EXPECT_EQ(answered, (std::vector<int>{1, 2}));

    // Logged in already: true at once.
    manager.LoginAndLoadData([&](bool result) { answered.push_back(result ? 3 : -3); });
    // Nothing waits here, so a callback put off until later would leave 2 at the back.
    EXPECT_EQ(answered.back(), 3);
}

}  // namespace
}  // namespace Kavro
