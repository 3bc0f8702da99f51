// Offer packs in the whole game: the bank's first opening for a player far enough on shows the pack, and buying it
// ends it.
#include "progress/offers/OfferPackState.h"
#include "shop/ShopTest.h"

namespace Kavro {
namespace {

using namespace testing;

class OfferPacksInGame : public ShopTest {
protected:
    // A player with the levels that the welcome pack asks for.
    void StartFarOn() {
        game.Boot({.Prepare = [](GameSession& session) {
            BuildingState& first = session.PlayerProgress().Buildings.States.front();
            first.State = BuildingsEnchantState::Disenchanted;
            first.LevelNumber = 16;
        }});
        game.Wait(0.2f);
    }

    std::vector<std::shared_ptr<OPStateData>> Packs() { return Progress().OffersState.GetOffersByType<OPStateData>(); }
};

TEST_F(OfferPacksInGame, APlayerWithoutTheLevelsGetsNoPack) {
    Start();
    OpenBank();
    EXPECT_THAT(Packs(), IsEmpty());
}

TEST_F(OfferPacksInGame, TheBankShowsThePackOnceAndItsPurchaseEndsIt) {
    StartFarOn();
    OpenBank();
    ASSERT_THAT(Packs(), SizeIs(1));
    EXPECT_TRUE(Packs()[0]->IsStarted());
    EXPECT_TRUE(game.FindControl("pack_welcome/buyButton"));

    ClickBuy("pack_welcome");
    game.Tap("StoreSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    WaitUntilClosed("BankUI");
    EXPECT_EQ(Packs()[0]->FinishReason, OfferFinishReason::Applied);

    // The pack is for the first time only.
    OpenBank();
    EXPECT_THAT(Packs(), SizeIs(1));
    EXPECT_FALSE(game.FindControl("pack_welcome/buyButton"));
}

}  // namespace
}  // namespace Kavro
