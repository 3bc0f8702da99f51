// The pioneer offer's window in the whole game: the first close (its No) asks whether the player is sure; a no keeps
// the window, and the next close (the back key) shuts it without asking again. The veil closes nothing.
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

    // The window has no cross, and a tap beside it on the veil is no attempt to close it.
    EXPECT_FALSE(game.FindControl("POOfferUI/closeButton"));
    game.Tap("POOfferUI/veil");
    game.Wait(0.5f);
    ASSERT_TRUE(game.IsOpen("POOfferUI"));
    EXPECT_FALSE(game.IsOpen("PromptUI"));

    game.Tap("POOfferUI/noButton");
    game.WaitForWindow("PromptUI");
    game.Tap("PromptUI/cancelButton");
    game.WaitUntil([&] { return !game.IsOpen("PromptUI"); }, "the question to go");
    ASSERT_TRUE(game.IsOpen("POOfferUI"));

    // The back key is the second attempt: it shuts the window without asking again.
    game.PressKey(Key::Back);
    game.WaitUntil([&] { return !game.IsOpen("POOfferUI"); }, "the window to close", 5);
    EXPECT_FALSE(game.IsOpen("PromptUI"));
}

// A purchase from the window records the sale through the command processor, which tells the save of it.
TEST_F(PioneerOfferWindow, ItsSaleIsRecordedThroughTheCommandProcessor) {
    const auto model = WaitForOffer();
    const auto state = std::static_pointer_cast<POStateData>(model->State);
    state->RefusesInARowCount = 2;
    model->ShowPopup();
    game.WaitForWindow("POOfferUI");
    game.Wait(1);

    struct Changes : ISubscriber<PlayerProgressChangedEvent> {
        Changes() { Subscribe(); }
        void OnEvent(const PlayerProgressChangedEvent& e) override { Commands.push_back(e.commandType.value_or("")); }
        std::vector<std::string> Commands;
    } changes;
    game.Tap("POOfferUI/buyButton");
    game.Tap("StoreSheet/payButton");
    game.WaitForWindow("PurchaseCompleteUI");
    EXPECT_THAT(changes.Commands, testing::Contains("SetPOPurchasedCommand"));
    EXPECT_EQ(state->RefusesInARowCount, 0);
}

}  // namespace
}  // namespace Kavro
