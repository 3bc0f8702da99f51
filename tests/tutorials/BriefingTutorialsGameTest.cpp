// Two tutorials that wait for the same briefing: the first to open keeps the screen.
#include <fmt/format.h>

#include "app/GameTest.h"
#include "events/SEDecorators.h"
#include "events/map/SEMapObjects.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveEvents.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tutorials/events/SEBlockersBriefingTutorial.h"
#include "tutorials/events/SERollBackMapTutorial.h"
#include "ui/widgets/TutorialWidgets.h"

namespace Kavro {
namespace {

// The orchard's keys note and the next booster's lesson both wait for the briefing of the orchard's building.
TEST_F(GameTest, TheOrchardsKeysNoteWaitsWhileABoosterIsTaughtOnTheSameBriefing) {
    game.Boot();
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.TutorialsState.SEBlockersBriefingTutorialCompleted = false;
    progress.TutorialsState.UnlockBlastTutorialCompleted = false;
    GalleryOffers::WaitForEvent(game, "the walled orchard", "se_orchard");
    GalleryOffers::LetOthersPass(game);

    game.Session().PlayerProgress().Match3Levels.NextLevelId = 100;
    LevelDriver::QueueBriefing(game, "2");
    game.WaitForWindow("TutorialUnlockBoosterUI");
    game.Wait(2);
    EXPECT_FALSE(game.IsOpen("TutorialSEBlockersBriefingUI"));
    EXPECT_FALSE(game.Session().PlayerProgress().TutorialsState.SEBlockersBriefingTutorialCompleted);
}

// The orchard's note on its keys goes at a tap, and has no line that asks for one.
TEST_F(GameTest, TheOrchardsKeysNoteAsksForNoTap) {
    game.Boot();
    game.Session().PlayerProgress().TutorialsState.SEBlockersBriefingTutorialCompleted = false;
    GalleryOffers::WaitForEvent(game, "the walled orchard", "se_orchard");
    GalleryOffers::LetOthersPass(game);

    game.Session().PlayerProgress().Match3Levels.NextLevelId = 100;
    LevelDriver::QueueBriefing(game, "2");
    game.WaitForWindow("TutorialSEBlockersBriefingUI");
    const auto* note = Stage::Root().GetInChildren<TutorialSEBlockersBriefingUI>();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->GetNode().ById("tapToContinue").IsActiveSelf());
}

// The arrow stands just below the keys slot and points up at it.
TEST_F(GameTest, TheOrchardsKeysNotePointsUpAtTheKeysFromBelow) {
    game.Boot();
    game.Session().PlayerProgress().TutorialsState.SEBlockersBriefingTutorialCompleted = false;
    GalleryOffers::WaitForEvent(game, "the walled orchard", "se_orchard");
    GalleryOffers::LetOthersPass(game);

    game.Session().PlayerProgress().Match3Levels.NextLevelId = 100;
    LevelDriver::QueueBriefing(game, "2");
    game.WaitForWindow("TutorialSEBlockersBriefingUI");
    game.Wait(1);
    const auto* note = Stage::Root().GetInChildren<TutorialSEBlockersBriefingUI>();
    const auto* keys = Stage::Root().GetInChildren<SEBriefingReward>();
    ASSERT_TRUE(note && keys);
    const auto* arrow = note->GetNode().GetInChildren<TutorialArrowUI>();
    ASSERT_TRUE(arrow);

    EXPECT_FLOAT_EQ(arrow->GetNode().Rotation(), 180);
    const Rect slot = ScreenRect(keys->GetNode());
    const Vec2 tip = ScreenPosition(arrow->GetNode());
    EXPECT_LT(tip.y, slot.Center().y) << "below the slot";
    EXPECT_NEAR(tip.x, slot.Center().x, slot.Width() / 2);
}

// The ferryman's two notes on the map after the first crossing go at a tap, and neither asks for one; the second, which
// follows the first at once, comes in with its fade.
TEST_F(GameTest, TheFerrysMapNotesFadeInAndAskForNoTap) {
    game.Boot();
    GalleryOffers::ReturnFromTheFirstCrossing(game);
    const Handle<SERollBackMapTutorial1UI> first(Stage::Root().GetInChildren<SERollBackMapTutorial1UI>());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetNode().ById("tapToContinue").IsActiveSelf());

    game.Tap("SERollBackMapTutorial1UI/screenButton");
    const TutorialMessageUI* bubble = nullptr;
    game.WaitUntil(
        [&] {
            const auto* second = Stage::Root().GetInChildren<SERollBackMapTutorial1UI>();
            bubble = !first && second ? second->GetNode().GetInChildren<TutorialMessageUI>() : nullptr;
            return bubble != nullptr;
        },
        "the second note");
    EXPECT_LT(bubble->GetNode().Alpha(), 1.0f);
    const auto* second = Stage::Root().GetInChildren<SERollBackMapTutorial1UI>();
    EXPECT_FALSE(second->GetNode().ById("tapToContinue").IsActiveSelf());
    game.Wait(1);
    EXPECT_EQ(Stage::Root().GetInChildren<TutorialMessageUI>()->GetNode().Alpha(), 1.0f);

    game.Tap("SERollBackMapTutorial1UI/screenButton");
    game.Wait(1);
    EXPECT_FALSE(game.IsOpen("SERollBackMapTutorial1UI"));
}

// Both of the ferryman's notes speak of the plate on the map that counts the levels won: on an upright phone and on
// small and large desktop windows, the plate lies wholly on the screen and neither bubble covers it.
class FerryNotesGameTest : public GameTest, public testing::WithParamInterface<Vec2> {};

TEST_P(FerryNotesGameTest, TheFerrysNotesLeaveTheirPlateInSight) {
    game.Boot();
    game.Resize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    GalleryOffers::ReturnFromTheFirstCrossing(game);
    for (const char* note : {"the counter", "the levels"}) {
        SCOPED_TRACE(note);
        game.WaitUntil([] { return Stage::Root().GetInChildren<TutorialMessageUI>() != nullptr; }, note);
        game.Wait(1);
        const auto* plate = Stage::Root().GetInChildren<SEMapRollBackCounterView>();
        ASSERT_TRUE(plate);
        const Rect counter = ScreenRect(plate->GetNode());
        const Rect screen{Vec2(0), Screen::Size()};
        EXPECT_EQ(screen.Intersection(counter), counter)
            << fmt::format("the plate at {}, {} to {}, {}", counter.min.x, counter.min.y, counter.max.x, counter.max.y);
        const Node& message = Stage::Root().GetInChildren<TutorialMessageUI>()->GetNode();
        for (const Image* part : message.GetAllInChildren<Image>()) {
            if (!part->GetNode().IsActiveInHierarchy()) continue;
            const Rect rect = ScreenRect(part->GetNode());
            EXPECT_FALSE(rect.Overlaps(counter)) << part->GetNode().Path() << " covers the plate";
        }
        game.Tap("SERollBackMapTutorial1UI/screenButton");
        game.Wait(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FerryNotesGameTest,
                         testing::Values(Vec2(640, 960), Vec2(1280, 720), Vec2(1920, 1080), Vec2(960, 640)),
                         [](const testing::TestParamInfo<Vec2>& info) {
                             return fmt::format("{}x{}", info.param.x, info.param.y);
                         });

}  // namespace
}  // namespace Kavro
