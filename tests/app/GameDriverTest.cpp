// What a whole-game test reads of the screen through the driver.

#include "app/GameTest.h"
#include "social/lives/LivesUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using GameDriverTest = GameTest;

// A label takes no taps, so the controls never list one: the driver reads it by name, and one that is not shown fails
// the test with its name and the screen rather than leaving it a null to stumble on.
TEST_F(GameDriverTest, ALabelIsReadByNameAndOneNotShownFailsClearly) {
    game.Boot();
    UiManager::CreateUi<LivesUI>(game.Session()).Initialize();
    game.WaitForWindow("LivesUI");
    EXPECT_EQ(game.FindControl("LivesUI/amount"), nullptr);
    EXPECT_EQ(game.TextOf("LivesUI/amount"), std::to_string(Progress().LivesState.GetCurrentLives()));

    try {
        game.TextOf("LivesUI/noSuchLabel");
        ADD_FAILURE() << "a label that is not shown was read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("No label LivesUI/noSuchLabel is shown\nstate "));
        EXPECT_THAT(error.what(), testing::HasSubstr("window LivesUI"));
    }
}

}  // namespace
}  // namespace Kavro
