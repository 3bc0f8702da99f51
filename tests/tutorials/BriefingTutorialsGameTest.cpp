// Two tutorials that wait for the same briefing: the first to open keeps the screen.
#include "app/GameTest.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveEvents.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tutorials/events/SEBlockersBriefingTutorial.h"
#include "tutorials/events/SERollBackMapTutorial.h"
#include "tutorials/overlay/TutorialWidgets.h"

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

}  // namespace
}  // namespace Kavro
