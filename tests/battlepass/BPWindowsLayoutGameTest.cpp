// The pass's windows opened from the town as a player opens them, on the screens they are drawn for: the season's
// title heads both layouts of the pass window, and the gold pass stands stacked or side by side by the screen's shape.
#include "app/GameTest.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "playtest/TownDriver.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BPWindowsInGame : public GameTest {
protected:
    void OpenPass() {
        BootToThePassIcon(game);
        game.Tap("bpIcon/button");
        game.WaitForWindow("BPMainUI");
        game.Wait(1);
    }

    static std::string TitleOf(const BPMainUI& window, std::string_view panel) {
        const Node* title = window.GetNode().FindById(panel)->FindById("title");
        return title ? title->Require<Label>().Text() : std::string();
    }
};

TEST_F(BPWindowsInGame, TheSeasonsTitleHeadsBothLayoutsOfThePassWindow) {
    OpenPass();
    const auto* window = UiManager::GetUI<BPMainUI>();
    ASSERT_NE(window, nullptr);
    const std::string landscape = TitleOf(*window, "horizontalPanel");
    ASSERT_FALSE(landscape.empty());
    EXPECT_EQ(landscape.find("offer."), std::string::npos) << "a text, not its key";
    const Node* portrait = window->GetNode().FindById("verticalPanel")->FindById("title");
    ASSERT_NE(portrait, nullptr) << "the portrait layout has a title of its own";
    EXPECT_EQ(TitleOf(*window, "verticalPanel"), landscape);
    EXPECT_TRUE(portrait->IsActiveInHierarchy()) << "shown on the portrait screen the pass opened on";
}

TEST_F(BPWindowsInGame, TheGoldPassStandsStackedUnlessTheScreenIsHalfAgainAsWideAsHigh) {
    OpenPass();
    game.Tap("goldPassButton");
    game.WaitForWindow("BPGoldPassUI");
    const auto* window = UiManager::GetUI<BPGoldPassUI>();
    ASSERT_NE(window, nullptr);
    const Node& root = window->GetNode();
    const Node* vertical = root.FindById("driverVertical");
    const Node* horizontal = root.FindById("driverHorizontal");

    // Each turn of the screen chooses again; a landscape screen below one and a half keeps the stacked layout.
    const struct {
        int Width, Height;
        bool Stacked;
    } screens[] = {{640, 960, true},   {1920, 1080, false}, {1080, 1920, true},
                   {1440, 1080, true}, {720, 1280, true},   {1620, 1080, false}};
    for (const auto& screen : screens) {
        if (screen.Width != 640) game.Resize(screen.Width, screen.Height);
        game.Wait(0.2f);
        const Node* shown = screen.Stacked ? vertical : horizontal;
        EXPECT_TRUE(shown->IsActiveSelf()) << screen.Width << "x" << screen.Height;
        EXPECT_FALSE((screen.Stacked ? horizontal : vertical)->IsActiveSelf()) << screen.Width << "x" << screen.Height;
        ASSERT_EQ(shown->ChildCount(), 2) << screen.Width << "x" << screen.Height;
        EXPECT_EQ(&shown->Child(0), root.FindById("info")) << "the season's time and its chest first";
        EXPECT_EQ(&shown->Child(1), root.FindById("offer"));
    }

    // A chest stands for a level's rewards by its art alone; its rewards are in its tooltip.
    int chests = 0;
    for (const Node* slot : root.FindById("rewardsContent")->Children()) {
        if (slot->Id() != "goldChestTemplate" || !slot->IsActiveSelf()) continue;
        ++chests;
        for (const Label* label : slot->GetAllInChildren<Label>())
            EXPECT_FALSE(label->GetNode().IsActiveInHierarchy() && !label->Text().empty()) << label->Text();
    }
    EXPECT_GT(chests, 0);
}

// The tabs are open below, and stand on the header's lower edge, side by side, in both layouts: in landscape they stood
// one above the other, and "Rewards" looked cut off by the edge below it. Its tap still opens the map.
TEST_F(BPWindowsInGame, ThePassWindowsTabsStandOnTheHeadersEdgeOnEveryScreen) {
    OpenPass();
    const auto* window = UiManager::GetUI<BPMainUI>();
    ASSERT_NE(window, nullptr);
    const auto standing = [&](std::string_view panel, const char* tab) {
        const float unit = window->GetNode().GetInParents<Canvas>()->ScaleFactor();
        const Node& layout = *window->GetNode().FindById(panel);
        const Rect header = ScreenRect(*layout.FindById("header")), shown = ScreenRect(*layout.FindById(tab));
        return Vec2(shown.min.x - header.min.x, shown.min.y - header.min.y) / unit;
    };
    const Vec2 portraitTasks = standing("verticalPanel", "tasksTab");

    for (const auto& [width, height] : {std::pair(2560, 1080), std::pair(1920, 1080), std::pair(1366, 768),
                                        std::pair(3440, 1440), std::pair(960, 640)}) {
        game.Resize(width, height);
        game.Wait(0.5f);
        const Vec2 tasks = standing("horizontalPanel", "tasksTab"), rewards = standing("horizontalPanel", "rewardsTab");
        EXPECT_NEAR(tasks.y, portraitTasks.y, 1) << width << "x" << height;
        EXPECT_NEAR(rewards.y, portraitTasks.y, 1) << width << "x" << height;
        EXPECT_GT(rewards.x, tasks.x) << width << "x" << height;
    }
    ASSERT_TRUE(window->GetNode().FindById("horizontalPanel")->FindById("tasksPage")->IsActiveSelf());
    game.Tap("horizontalPanel/rewardsTab");
    game.Wait(0.5f);
    EXPECT_FALSE(window->GetNode().FindById("horizontalPanel")->FindById("tasksPage")->IsActiveSelf());
}

}  // namespace
}  // namespace Kavro
