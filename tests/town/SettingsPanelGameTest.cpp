// The side panel's Settings tab in the running town.
#include "app/GameTest.h"
#include "core/Constants.h"
#include "platform/window/Screen.h"
#include "town/settings/SettingsUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The web build's page may fill the whole display from the panel; the desktop's window is the player's own to size, and
// has no such switch.
TEST_F(GameTest, OnlyTheWebBuildsSettingsSwitchToFullScreen) {
    struct Platform {
        ~Platform() { Constants::SetCurrentPlatformType(before); }
        const std::string before = Constants::GetCurrentPlatformType();
    } const restore;

    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Wait(1);
    EXPECT_TRUE(game.FindControl("helpButton"));
    EXPECT_FALSE(game.FindControl("fullscreenButton"));

    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    UiManager::GetUI<SettingsUI>()->Initialize();
    game.Wait(1);
    game.Tap("settingsTab/foldedState");
    game.Wait(1);
    game.Tap("fullscreenButton");
    EXPECT_TRUE(Screen::IsFullScreen());
    game.Tap("fullscreenButton");
    EXPECT_FALSE(Screen::IsFullScreen());
}

}  // namespace
}  // namespace Kavro
