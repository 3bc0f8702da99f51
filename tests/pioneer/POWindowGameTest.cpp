// The pioneer offer's window in the whole game: the first close (its cross) asks whether the player is sure; a no
// keeps the window, and the next close (its own No) shuts it without asking again.
#include "app/GameTest.h"
#include "offers/pioneer/POManager.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class PioneerOfferWindow : public GameTest {
protected:
    // The calendar's long offers begin a day after the clock's start, for a player past the first levels.
    std::shared_ptr<POModel> WaitForOffer() {
        game.Boot(PastTheFirstLevels());
        game.Skip(std::chrono::hours(36));
        game.Quit();
        game.Boot();
        const auto& manager = game.Session().Managers.Get<POManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a pioneer offer", 1900);
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return manager.AllModels().front();
    }
};

TEST_F(PioneerOfferWindow, ANoToTheQuestionKeepsItAndTheNextCloseShutsIt) {
    WaitForOffer()->ShowPopup();
    game.WaitForWindow("POOfferUI");
    game.Wait(1);

    game.Tap("POOfferUI/closeButton");
    game.WaitForWindow("PromptUI");
    game.Tap("PromptUI/cancelButton");
    game.WaitUntil([&] { return !game.IsOpen("PromptUI"); }, "the question to go");
    ASSERT_TRUE(game.IsOpen("POOfferUI"));

    game.Tap("POOfferUI/noButton");
    game.WaitUntil([&] { return !game.IsOpen("POOfferUI"); }, "the window to close", 5);
    EXPECT_FALSE(game.IsOpen("PromptUI"));
}

}  // namespace
}  // namespace Kavro
