// The pass's first visit on a tall screen: its notes light what they speak of, and only what the player sees of it.
#include <fmt/format.h>

#include "app/GameTest.h"
#include "battlepass/BPManager.h"
#include "battlepass/BPModel.h"
#include "battlepass/BPStateData.h"
#include "battlepass/map/BPMapController.h"
#include "battlepass/map/BPMapViews.h"
#include "battlepass/ui/BPWindows.h"
#include "platform/controls/ScrollView.h"
#include "platform/draw/Label.h"
#include "platform/draw/Mask.h"
#include "platform/scene/Stage.h"
#include "playtest/TownDriver.h"
#include "playtest/TutorialDriver.h"
#include "tutorials/battlepass/BPTutorialWindows.h"
#include "ui/widgets/TutorialWidgets.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The tests call StartTheIntro first, which leaves the game in BPGameState with the intro unseen,
// and then ReachNote, which plays on until the named window is up. Positions are read after that,
// since the screen's size and the note's entry can both change them.
class BPIntroTutorial : public GameTest {
protected:
    std::shared_ptr<BPModel> StartTheIntro() {
        game.Boot({.Prepare = [](GameSession& session) { PassTheFirstLevels(session.PlayerProgress()); }});
        game.Resize(800, 1280);
        const auto& manager = game.Session().Managers.Get<BPManager>();
        // The list must have a season before front() is taken below, as front() on an empty list
        // is undefined.
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "the pass's season", 1900);
        const std::shared_ptr<BPModel> model = manager.AllModels().front();
        game.WaitUntil([&] { return !model->DailyTasks().empty(); }, "the season's tasks", 60);
        // The welcome that the season opens with leads to the pass; it is opened here instead.
        for (int i = 0; i < 30 && game.FindControl("skipButton"); ++i) {
            // A skipped scene may be followed by another, so the tap is repeated at most 30 times,
            // and the loop ends at the first look that finds no button.
            game.Tap("skipButton");
            game.Wait(1);
        }
        // The window's name is part of the control's path, so the tap goes to that window's own
        // button. Windows without a closeButton are left alone.
        for (const std::string& window : game.Windows()) {
            if (window != "TownMainUI" && game.FindControl(window + "/closeButton")) game.Tap(window + "/closeButton");
        }
        // Both flags go back to unseen before OpenBP, so whatever the steps above have marked as
        // seen does not keep the intro from playing.
        model->TypedState()->BPWelcomeSceneSeen = false;
        game.Session().PlayerProgress().TutorialsState.BPTutorialCompleted = false;
        model->OpenBP(false);
        game.WaitForState("BPGameState");
        return model;
    }

    // Skips the intro's cutscene and taps through the notes until the window is up.
    void ReachNote(std::string_view window) {
        // The window is looked for before a round is spent, so one that is already open costs
        // none. The skip button is tapped only when Obey finds nothing to do.
        for (Rounds rounds(240); !game.IsOpen(window) && rounds.Next();) {
            if (!TutorialDriver::Obey(game) && game.FindControl("skipButton")) game.Tap("skipButton");
            game.Wait(0.5f);
        }
        // The loop may also end because its rounds ran out, so the window is waited for by name.
        // The further 1.5 seconds let the note settle before it is measured.
        game.WaitForWindow(window);
        game.Wait(1.5f);
    }

    // The lit part of the screen: the veil's holes, on the screen.
    static std::vector<Rect> LitRects(const BaseTutorialUI& note) {
        // A note without a veil gives an empty list. Callers must check for that, or a loop over
        // the lights would pass with nothing checked.
        const Veil* veil = note.GetNode().GetInChildren<Veil>();
        if (!veil) return {};
        // The holes are kept in the veil's own space; once converted they can be compared with
        // what ScreenRect returns.
        const Affine toScreen = LocalToScreen(veil->GetNode());
        std::vector<Rect> lit;
        for (const Veil::Hole& hole : veil->Holes()) lit.push_back(toScreen(hole.rect));
        return lit;
    }
};

TEST_F(BPIntroTutorial, TheFirstRewardLitIsTheFirstToEarnAndNoneIsReachedAtNoScore) {
    const auto model = StartTheIntro();
    ReachNote("BPTutorialFirstRewardUI");
    // A score of 0 is the ground for the next check: with points already earned, some rewards
    // would rightly count as reached.
    ASSERT_EQ(model->TypedState()->Score, 0);

    auto* map = Stage::Root().GetInChildren<BPMapController>();
    ASSERT_NE(map, nullptr);
    for (const BPMapRewardView* view : map->GetNode().GetAllInChildren<BPMapRewardView>()) {
        EXPECT_FALSE(view->ScoreReached()) << view->GetNode().Path() << " counts as reached at no score";
    }
    // The first reward to earn stands beside the road's first score mark, which is the level's score.
    std::optional<float> firstMark;
    // Keeps the lowest y of the visible marks: heights of 3, 1 and 2 give 1. The optional lets the
    // first mark count whatever its height.
    for (const BPMapScoreView* mark : map->GetNode().GetAllInChildren<BPMapScoreView>()) {
        if (!mark->GetNode().IsActiveInHierarchy()) continue;
        const float y = mark->GetNode().WorldPosition().y;
        if (!firstMark || y < *firstMark) firstMark = y;
    }
    ASSERT_TRUE(firstMark);
    EXPECT_NEAR(map->FirstRewardLocator().WorldPosition().y, *firstMark, 0.01f);
}

TEST_F(BPIntroTutorial, TheWeeklyNoteLightsOnlyWhatShowsOfTheListAndLeavesItsTimerInSight) {
    StartTheIntro();
    ReachNote("BPTutorialWeeklyTaskUI");
    const auto* note = UiManager::GetUI<BPTutorialWeeklyTaskUI>();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->MessageFault(), std::nullopt);

    const Node& panel = UiManager::GetUI<BPMainUI>()->ShownPanel().GetNode();
    const ScrollView* list = panel.GetInChildren<ScrollView>();
    ASSERT_NE(list, nullptr);
    const Rect shown = ScreenRect(list->GetNode());
    const std::vector<Rect> lit = LitRects(*note);
    ASSERT_FALSE(lit.empty());
    // The intersection equals the light only if the light lies wholly inside the list. With a list
    // from x 100 to 500, a light from 90 to 300 is cut to 100 to 300 and fails.
    for (const Rect& rect : lit) {
        EXPECT_EQ(shown.Intersection(rect), rect)
            << fmt::format("the light ({}, {} to {}, {}) spills out of the list ({}, {} to {}, {})", rect.min.x,
                           rect.min.y, rect.max.x, rect.max.y, shown.min.x, shown.min.y, shown.max.x, shown.max.y);
    }

    const Node* timer = panel.FindById("weeklyTimer");
    ASSERT_NE(timer, nullptr);
    const Rect timerRect = ScreenRect(*timer);
    for (const Label* label : note->GetNode().GetAllInChildren<Label>()) {
        if (!label->GetNode().IsActiveInHierarchy() || label->Text().empty()) continue;
        EXPECT_FALSE(ScreenRect(label->GetNode()).Overlaps(timerRect))
            << "\"" << label->Text() << "\" lies over the weekly tasks' timer";
    }
}

// The arrow at the tasks tab stands below it and points up at it, held sideways too.
TEST_F(BPIntroTutorial, TheTasksTabsArrowPointsUpAtItFromBelow) {
    StartTheIntro();
    // Comes after StartTheIntro, which sets its own tall size and would undo an earlier resize.
    game.Resize(1366, 768);
    ReachNote("BPTutorialTasksTabUI");
    const auto* note = UiManager::GetUI<BPTutorialTasksTabUI>();
    ASSERT_NE(note, nullptr);
    const auto* arrow = note->GetNode().GetInChildren<TutorialArrowUI>();
    ASSERT_TRUE(arrow && arrow->GetNode().IsActiveInHierarchy());
    const Rect pointer = ScreenRect(arrow->GetNode().ById("picture"));
    const Rect tab = ScreenRect(UiManager::GetUI<BPMainUI>()->ShownPanel().GetNode().ById("tasksTab"));
    EXPECT_EQ(arrow->GetNode().Rotation(), 180);
    // Screen y grows upwards, so max.y is the picture's top edge. It is held against the tab's
    // middle, which lets the tip reach into the tab's lower half.
    EXPECT_LT(pointer.max.y, tab.Center().y) << "the arrow stands below";
    // Half the width either way keeps the arrow under the tab: one 200 wide and centred at 400
    // accepts 300 to 500.
    EXPECT_NEAR(pointer.Center().x, tab.Center().x, tab.Width() / 2);
}

}  // namespace
}  // namespace Kavro
