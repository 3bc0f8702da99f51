// The lantern's decorations of the level's windows, for an offer that arrives while the game runs.
#include <algorithm>

#include "app/GameTest.h"
#include "offers/lantern/LOManager.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/offers/OfferCommands.h"

namespace Kavro {
namespace {

// Its bundle in and its model made, a lantern that was never shown leaves the briefing alone; from its start on, the
// briefing and the defeat windows show it.
TEST_F(GameTest, ALanternThatArrivesDuringAGameDecoratesTheLevelsWindowsFromItsStart) {
    game.Boot();
    PassTheFirstLevels(Progress());
    Progress().SavePlayerProgress();
    GalleryOffers::Relaunch(game);
    const LOManager& manager = game.Session().Managers.Get<LOManager>();
    const auto hasConfig = [&] {
        return std::ranges::any_of(manager.Repositories(),
                                   [](const auto& repository) { return repository->HasConfig(); });
    };
    game.WaitUntil(hasConfig, "the lanterns' bundle", 4000);
    // Its window stays closed, so that nothing starts it but the test.
    for (const auto& repository : manager.Repositories()) {
        if (repository->HasConfig()) repository->Config()->AutoOpenOnActive = false;
    }
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a lantern offer", 60);

    const auto model = manager.AllModels().front();
    ASSERT_FALSE(model->State->IsStarted()) << "the lantern's window has not been shown yet";
    EXPECT_TRUE(manager.Decorators().empty());

    ASSERT_TRUE(game.Session().CommandProcessor().TryExecute(StartOfferCommand(model->OfferId())));
    EXPECT_EQ(manager.Decorators().size(), 2u);
}

}  // namespace
}  // namespace Kavro
