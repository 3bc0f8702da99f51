// The regular offer's window in the whole game: a window left open while the clock runs past the offer's last chance
// closes with the offer, and asks for the last chance no more than once; a window seen before the offer's end does not
// stand for the last chance's, which opens once and is recorded as seen.
#include "app/GameTest.h"
#include "core/time/TimeHelper.h"
#include "offers/regular/ROManager.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {
namespace {

class RegularOfferWindow : public GameTest {
protected:
    // The calendar offers its regular offers to a player past the first levels; one spawns as the town is entered,
    // so its bundle has to be in by then.
    std::shared_ptr<ROModel> WaitForOffer() {
        game.Boot(PastTheFirstLevels());
        const auto hasConfig = [&] {
            const auto& repositories = game.Session().Managers.Get<ROManager>().Repositories();
            return std::ranges::any_of(repositories, [](const auto& repository) { return repository->HasConfig(); });
        };
        game.WaitUntil(hasConfig, "a regular offer's bundle", 1900);
        game.Quit();
        game.Boot();
        const auto& manager = game.Session().Managers.Get<ROManager>();
        const auto withLastChance = [&] {
            for (const auto& model : manager.AllModels())
                if (model->State->LastChanceData.HasUnusedLastChance()) return model;
            return std::shared_ptr<ROModel>();
        };
        game.WaitClearing([&] { return withLastChance() != nullptr; }, "a regular offer with a last chance", 60);
        for (int i = 0; i < 8; ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        return withLastChance();
    }
};

TEST_F(RegularOfferWindow, AWindowLeftOpenPastTheLastChanceClosesWithItsOffer) {
    const std::shared_ptr<ROModel> model = WaitForOffer();
    const std::shared_ptr<OfferStateBase> state = model->State;
    // Its icon opens it once no other window is in the way. A player who has not paid is given the offer that
    // converts, whose window is of its own kind.
    const auto shown = [&] { return game.IsOpen("ROOfferUI") || game.IsOpen("ROConvertingOfferUI"); };
    const auto isOpen = [&] {
        if (!shown() && game.Windows().size() <= 2) model->TryShowOfferByClick();
        return shown();
    };
    game.WaitClearing(isOpen, "the offer's window", 30, {"ROOfferUI", "ROConvertingOfferUI"});

    game.Skip(std::chrono::days(40));
    game.WaitUntil([&] { return !shown(); }, "the window to close with its offer", 30);
    EXPECT_TRUE(state->IsFinished());
}

TEST_F(RegularOfferWindow, AWindowSeenBeforeTheEndStillRecordsTheLastChancesWindow) {
    const std::shared_ptr<ROModel> model = WaitForOffer();
    const std::shared_ptr<OfferStateBase> state = model->State;
    const std::initializer_list<std::string_view> windows = {"ROOfferUI", "ROConvertingOfferUI"};
    const auto shown = [&] { return game.IsOpen("ROOfferUI") || game.IsOpen("ROConvertingOfferUI"); };
    const auto isOpen = [&] {
        if (!shown() && game.Windows().size() <= 2) model->TryShowOfferByClick();
        return shown();
    };
    const auto close = [&] {
        game.Tap(game.IsOpen("ROOfferUI") ? "ROOfferUI/closeButton" : "ROConvertingOfferUI/closeButton");
    };
    game.WaitClearing(isOpen, "the offer's window", 30, windows);
    ASSERT_TRUE(state->WindowWasOpened);
    close();
    game.WaitUntil([&] { return !shown(); }, "the window to close", 10);

    // Past its end the offer opens its window by itself, in its last chance.
    game.Skip(std::chrono::seconds(state->GetExpireTime() - TimeHelper::NowTotalSeconds() + 60));
    game.WaitClearing([&] { return shown() && state->LastChanceData.IsUsingLastChance(); },
                      "the window in the last chance", 30, windows);
    EXPECT_TRUE(state->WindowWasOpenedWithLastChance);

    close();
    game.WaitUntil([&] { return !shown(); }, "the last chance's window to close", 10);
    EXPECT_TRUE(state->LastChanceData.HasUsedLastChance());
    // The last chance is over: nothing opens the window again.
    game.Wait(5);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace Kavro
