// Two tutorials that wait for the same briefing: the first to open keeps the screen.
#include "app/GameTest.h"
#include "platform/scene/Stage.h"
#include "playtest/LevelDriver.h"
#include "playtest/gallery/LiveEvents.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tutorials/events/SEBlockersBriefingTutorial.h"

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

}  // namespace
}  // namespace Kavro
