// The side panel's Settings tab in the running town.
#include <map>
#include <sstream>

#include "app/GameTest.h"
#include "core/Constants.h"
#include "gamedata/ShippedGameData.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/draw/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "session/GameSession.h"
#include "town/settings/SettingsPanel.h"
#include "town/settings/SettingsUI.h"
#include "town/support/BugReporterManager.h"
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

// The web build's panel holds one button more. Folded, its tabs hang from the panel's spine at the screen's edge, where
// they ran into the edge; open on Settings, it shows every button whole, where "Report a problem" lay below the page.
TEST_F(GameTest, TheWebBuildsSidePanelShowsWholeAtEverySize) {
    struct Platform {
        ~Platform() { Constants::SetCurrentPlatformType(before); }
        const std::string before = Constants::GetCurrentPlatformType();
    } const restore;

    game.Boot();
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    UiManager::GetUI<SettingsUI>()->Initialize();
    const auto inside = [](const Rect& outer, const Rect& inner) {
        return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
               inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
    };

    for (const auto& [width, height] : {std::pair{1024, 768}, {1280, 720}, {800, 1280}, {640, 960}}) {
        game.Resize(width, height);
        game.Wait(1);
        const Rect screen{Vec2(0), Screen::Size()};
        for (const char* tab : {"newsTab", "settingsTab", "collectionsTab"}) {
            const Node* folded = game.FindControl(std::string(tab) + "/foldedState");
            ASSERT_TRUE(folded) << tab << " at " << width << "x" << height;
            const Rect seen = ScreenRect(*folded);
            EXPECT_TRUE(inside(screen, seen)) << tab << " at " << width << "x" << height;
            EXPECT_LT(seen.max.x, screen.max.x - 8) << tab << " at " << width << "x" << height;
        }

        game.Tap("settingsTab/foldedState");
        game.Wait(1);
        const Rect page = ScreenRect(Stage::Find<SettingsPanel>()->GetNode().GetInChildren<ScrollView>()->GetNode());
        for (const char* button :
             {"soundOn", "musicOn", "profileButton", "fullscreenButton", "helpButton", "reportButton"}) {
            const Node* control = game.FindControl(button);
            ASSERT_TRUE(control) << button << " at " << width << "x" << height;
            EXPECT_TRUE(inside(page, ScreenRect(*control))) << button << " at " << width << "x" << height;
        }
        game.Tap("SettingsUI/closeButton");
        game.Wait(1);
    }
}

// The game services' section hears the manager's login and logout while the panel stays open: the achievements button
// is there only while logged in.
TEST_F(GameTest, TheServicesSectionFollowsALoginAndALogoutWhileThePanelIsOpen) {
    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Wait(1);
    ASSERT_TRUE(game.FindControl("connectButton"));
    EXPECT_FALSE(game.FindControl("achievementsButton"));

    auto& services = game.Session().Managers.Get<IGameServices>();
    services.Login();
    game.WaitUntil([&] { return services.IsLoggedIn(); }, "a login to the game services");
    game.Wait(0.2f);
    EXPECT_TRUE(game.FindControl("achievementsButton"));

    // Logged in, the button logs out and leaves the panel open.
    game.Tap("connectButton");
    game.Wait(0.2f);
    EXPECT_FALSE(services.IsLoggedIn());
    EXPECT_TRUE(game.FindControl("connectButton"));
    EXPECT_FALSE(game.FindControl("achievementsButton"));
}

// Signed in to the game services, the report and the achievements share a row: each button's words read whole on
// every screen, where at 2560x1080 they read "Report a prob..." and "Achieve...".
TEST_F(GameTest, SignedInThePanelsButtonsReadWholeAtEverySize) {
    game.Resize(2560, 1080);
    game.Boot();
    game.Tap("settingsTab/foldedState");
    game.Wait(1);
    game.Tap("connectButton");
    game.WaitUntil([&] { return game.Session().Managers.Get<IGameServices>().IsLoggedIn(); }, "a login");
    game.Tap("settingsTab/foldedState");
    game.Wait(1);

    for (const auto& [width, height] :
         {std::pair{2560, 1080}, {3440, 1440}, {1440, 900}, {1366, 768}, {640, 960}, {1920, 1080}}) {
        game.Resize(width, height);
        game.Wait(1);
        for (const char* button : {"helpButton", "connectButton", "reportButton", "achievementsButton"}) {
            const Node* control = game.FindControl(button);
            ASSERT_TRUE(control) << button << " at " << width << "x" << height;
            const Label& label = *control->GetInChildren<Label>();
            EXPECT_FALSE(label.IsCut()) << label.Text() << " at " << width << "x" << height;
        }
        EXPECT_THAT(FindLayoutFaults(), testing::IsEmpty()) << width << "x" << height;
    }
}

// The report stays on offer while the reporter's feature is off: a touch then sends nothing, and folds the panel.
TEST_F(GameTest, TheSettingsOfferTheProblemReportAlsoWhileItsFeatureIsOff) {
    game.Boot({.Prepare = [](GameSession& session) {
        session.GameData.SetTemplatesData(BuildTemplates(ShippedGameDataTextWith(
            R"("Name":"BugReporter","Available":true)", R"("Name":"BugReporter","Available":false)")));
    }});
    ASSERT_FALSE(dynamic_cast<BugReporterManager&>(game.Session().Managers.Get<IProblemReporter>()).Enabled());

    game.Tap("settingsTab/foldedState");
    game.Wait(1);
    ASSERT_TRUE(game.FindControl("reportButton"));
    game.Tap("reportButton");
    game.Wait(1);
    EXPECT_TRUE(UiManager::GetUI<SettingsUI>()->IsFolded());
    EXPECT_FALSE(game.IsOpen("DefaultPopupUI"));
}

// Open, the panel's background, cards and buttons stretch far past their corners. Each of those sliced pictures is read
// at one detail, that of its corners: their stretched middles had a finer copy of each made beside it, some megabytes
// that every opening of the panel held. (Others, such as a counter, are drawn at two sizes, in the panel and the bars.)
TEST_F(GameTest, TheOpenPanelsSlicedPicturesAreEachReadAtOneDetail) {
    game.Boot();
    for (const auto& [width, height] : {std::pair{1920, 1080}, {640, 960}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        game.Resize(width, height);
        game.Wait(1);
        // Drawn from nothing, so that every picture of the town and the panel is read.
        SoftwareBackend backend;
        Renderer renderer(backend);
        Sprite::StartNotingReads();
        renderer.Draw(Stage::Root());
        game.Tap("settingsTab/foldedState");
        game.Wait(1);
        renderer.Draw(Stage::Root());
        // A note is the picture's name, then a detail for each form drawn.
        std::map<std::string, int> details;
        for (const std::string& note : Sprite::StopNotingReads()) {
            std::istringstream words(note);
            std::string name, detail;
            words >> name;
            while (words >> detail) ++details[name];
        }
        for (const char* sliced :
             {"hud/side_panel", "ui/card", "ui/slot", "ui/button_blue", "ui/button_violet", "ui/button_orange"}) {
            ASSERT_NE(Sprite::Find(sliced).Borders(), Insets()) << sliced;
            EXPECT_EQ(details[sliced], 1) << sliced;
        }
        game.Tap("SettingsUI/veil");
        game.Wait(1);
    }
}

}  // namespace
}  // namespace Kavro
