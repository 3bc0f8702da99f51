// The town's bars under a window while the screen turns: a popup's form for a screen on its side sends the bar of lives
// and rubies away, the upright form does not, and the bar is back whenever the window has gone.
#include "app/GameTest.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class TurningUnderAWindow : public GameTest {
protected:
    static float TopBarAlpha() { return UiManager::GetUI<TownMainUI>()->GetNode().ById("topPanel").Alpha(); }

    // The clans' icon of a new player opens the window that tells what clans are: a popup of the theme.
    void OpenClansInfo() {
        game.Tap(ScreenRect(UiManager::GetUI<TownMainUI>()->GetNode().ById("clanSpot")).Center());
        game.WaitForWindow("ClanInfoUI");
        game.Wait(1);
    }

    void CloseByBackKey() {
        game.PressKey(Key::Back);
        game.WaitUntil([&] { return !game.IsOpen("ClanInfoUI"); }, "the window's closing", 5);
        game.Wait(1);
    }
};

TEST_F(TurningUnderAWindow, TheBarOfLivesAndRubiesFollowsTheWindowsFormAndComesBackWithItsClose) {
    game.Boot();
    game.Resize(1280, 720);
    game.Wait(1);

    OpenClansInfo();
    EXPECT_EQ(TopBarAlpha(), 0) << "the landscape form sends the bar away";
    game.Resize(700, 1000);
    game.Wait(1);
    EXPECT_EQ(TopBarAlpha(), 1) << "the upright form leaves it";
    CloseByBackKey();
    EXPECT_EQ(TopBarAlpha(), 1) << "opened on its side, closed upright";

    OpenClansInfo();
    game.Resize(1280, 720);
    game.Wait(1);
    EXPECT_EQ(TopBarAlpha(), 0) << "turned on its side while open";
    CloseByBackKey();
    EXPECT_EQ(TopBarAlpha(), 1) << "opened upright, closed on its side";

    // And the counting is whole again: a window opened after all this sends the bar away and brings it back.
    OpenClansInfo();
    EXPECT_EQ(TopBarAlpha(), 0);
    CloseByBackKey();
    EXPECT_EQ(TopBarAlpha(), 1);
}

}  // namespace
}  // namespace Kavro
