// The pass's windows opened from the town as a player opens them, on the screens they are drawn for: the season's
// title heads both layouts of the pass window, and the gold pass stands stacked or side by side by the screen's shape.
#include <fmt/format.h>

#include "app/GameTest.h"
#include "battlepass/map/BPMapViews.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Label.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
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

// A tap on a reward beside the road shows what its level gives. Its bubble stands whole on the screen and clear of the
// window's card at the side, for every reward in view: it was half under the card, or cut off at the screen's top.
TEST_F(BPWindowsInGame, ARewardsTooltipOnTheRoadStandsOnTheScreenClearOfTheCard) {
    OpenPass();
    const auto* window = UiManager::GetUI<BPMainUI>();
    ASSERT_NE(window, nullptr);
    for (const auto& [width, height] : {std::pair(1366, 768), std::pair(2560, 1080)}) {
        game.Resize(width, height);
        game.Wait(0.5f);
        if (window->GetNode().FindById("horizontalPanel")->FindById("tasksPage")->IsActiveSelf()) {
            game.Tap("horizontalPanel/rewardsTab");
            game.Wait(1);
        }
        const Rect screen{Vec2(0), Screen::Size()};
        const Rect card = ScreenRect(*window->ShownPanel().GetNode().FindById("header"));
        int shown = 0;
        // As the road opens, and then moved along so that other rewards stand near the screen's edge.
        for (const float moved : {0.0f, 0.3f, -0.6f}) {
            if (moved != 0) {
                const float x = screen.Center().x;
                game.Drag(Vec2(x, height * 0.5f), Vec2(x, height * (0.5f + moved)), 0.3f);
                game.Wait(1.5f);
            }
            for (BPRewardSlot* slot : Stage::Root().GetAllInChildren<BPRewardSlot>()) {
                const Node& node = slot->GetNode();
                const Node* bubble = node.FindById("bubble");
                if (!bubble || !node.IsActiveInHierarchy()) continue;
                const Vec2 at = ScreenRect(node).Center();
                if (!screen.Contains(at) || card.Contains(at)) continue;
                game.Tap(at);
                game.Wait(0.3f);
                if (!bubble->IsActiveInHierarchy()) continue;
                ++shown;
                const Rect rect = ScreenRect(*bubble);
                const std::string where =
                    fmt::format("{}x{} moved {}, the reward at {:.0f} {:.0f}", width, height, moved, at.x, at.y);
                EXPECT_GE(rect.min.x, screen.min.x - 1) << where;
                EXPECT_LE(rect.max.x, screen.max.x + 1) << where;
                EXPECT_GE(rect.min.y, screen.min.y - 1) << where;
                EXPECT_LE(rect.max.y, screen.max.y + 1) << where;
                // Within a pixel: the bubble moves by whole pixels.
                EXPECT_FALSE(rect.Overlaps({card.min + Vec2(1), card.max - Vec2(1)})) << where << ": under the card";
            }
        }
        EXPECT_GE(shown, 2) << width << "x" << height;
    }
}

}  // namespace
}  // namespace Kavro
