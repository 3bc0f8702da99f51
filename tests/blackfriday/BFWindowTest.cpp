// The midnight market's window in the whole game, bought from by pointer.
#include "app/GameTest.h"
#include "core/Constants.h"
#include "offers/blackfriday/BFManager.h"
#include "platform/draw/Label.h"
#include "playtest/gallery/LiveOffers.h"
#include "town/screen/TownMainUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class BFWindow : public GameTest {
protected:
    int Rubies() { return Progress().Items.GetItemCount(Constants::RubyItemId); }

    // The calendar brings the market a week and a half after the start, to a player past the first levels; it opens
    // its window by itself as it starts.
    void OpenTheMarket() {
        game.Boot();
        PassTheFirstLevels(Progress());
        Progress().SavePlayerProgress();
        game.Skip(std::chrono::hours(7 * 24 + 12));
        GalleryOffers::Relaunch(game);
        const auto& manager = game.Session().Managers.Get<BFManager>();
        game.WaitClearing([&] { return !manager.AllModels().empty(); }, "the midnight market", 1900);
        GalleryOffers::LetOthersPass(game);
        if (!game.IsOpen("BFOfferUI")) GalleryOffers::TapIcon(game, "bfIcon/button");
        game.WaitClearing([&] { return game.IsOpen("BFOfferUI"); }, "the market's window", 30, {"BFOfferUI"});
    }
};

// Each pack pays its rubies as it is bought, and the last one the market's final reward too: the top bar keeps out of
// sight from the market's opening until the chest of the final reward is collected, so that it never counts rubies
// before the window that shows them.
TEST_F(BFWindow, TheTopBarShowsThePacksRubiesOnlyOnceTheirWindowsAreCollected) {
    OpenTheMarket();
    const TownMainUI& hud = *UiManager::GetUI<TownMainUI>();
    const Node& top = hud.GetNode().ById("topPanel");
    const Label& count = hud.GetNode().ById("rubyCount").Require<Label>();
    const std::string before = count.Text();
    const int rubies = Rubies();
    const auto watch = [&](float seconds) {
        for (float waited = 0; waited < seconds; waited += 1.0f / 60) {
            game.Wait(1.0f / 60);
            if (count.Text() != before) {
                EXPECT_LT(top.Alpha(), 0.05f) << count.Text();
            }
        }
    };

    for (int pack = 0; pack < 2; ++pack) {
        watch(1);
        game.Tap("BFOfferUI/buyButton");
        game.Tap("payButton");
        watch(2);
        ASSERT_TRUE(game.IsOpen("PurchaseCompleteUI")) << game.DescribeScreen();
        game.Tap("continueButton");
        watch(3);
    }
    game.WaitUntil([&] { return game.IsOpen("DisenchantRewardPopupUI"); }, "the market's chest", 10);
    watch(3);
    EXPECT_GT(Rubies(), rubies);
    game.Tap("DisenchantRewardPopupUI/veil");
    game.WaitUntil([&] { return !game.IsOpen("DisenchantRewardPopupUI"); }, "the chest to close", 10);
    game.Wait(1);
    EXPECT_EQ(count.Text(), std::to_string(Rubies()));
    EXPECT_EQ(top.Alpha(), 1);
}

}  // namespace
}  // namespace Kavro
