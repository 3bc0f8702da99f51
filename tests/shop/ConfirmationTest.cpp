#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "shop/ShopTest.h"

namespace Kavro {
namespace {

using namespace testing;

class StoreConfirmation : public ShopTest {
protected:
    static std::string Ledger() {
        return Files::Read(Files::DataFolder() / LocalStore::LedgerFileName, 64 << 20).value_or("");
    }

    // The middle of a control as the screen shows it, whether or not it takes a press yet.
    static Vec2 CentreOf(std::string_view id) {
        const Node* node = Stage::Root().FindById(id);
        if (!node) throw std::runtime_error(fmt::format("Nothing on the screen is {}", id));
        return ScreenRect(*node).Center();
    }
};

// The price's click opens the store's confirmation with its Buy where the pointer is; the second click of the double
// click lands on that Buy before the player could have read it, and buys nothing. A click after a look buys.
TEST_F(StoreConfirmation, TheSecondClickOfADoubleClickOnAPriceBuysNothing) {
    Start();
    OpenBank();
    ClickBuy("rubies_pouch");
    game.Tap(CentreOf("payButton"));
    game.Wait(1);

    EXPECT_TRUE(game.FindControl("StoreSheet/payButton"));
    EXPECT_THAT(Ledger(), IsEmpty());
    EXPECT_THAT(PayLogs(), Not(Contains(PayLogStatus::Completed)));

    const int rubies = Rubies();
    game.Tap("StoreSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    EXPECT_EQ(Rubies(), rubies + 275);
}

// A press that began while a window was coming up is no click in it, however long the finger stays.
TEST_F(StoreConfirmation, APressBegunBeforeTheConfirmationCameIsNoClickInIt) {
    Start();
    OpenBank();
    ClickBuy("rubies_pouch");
    const Vec2 buy = CentreOf("payButton");
    Input::Press(buy);
    game.Wait(1);
    Input::Release(buy);
    game.Wait(1);
    EXPECT_TRUE(game.FindControl("StoreSheet/payButton"));
    EXPECT_THAT(Ledger(), IsEmpty());
}

// The back key answers the store's confirmation as its Cancel does, and only that: the bank under it stays, and the
// next back key closes the bank.
TEST_F(StoreConfirmation, TheBackKeyCancelsTheConfirmationAndLeavesTheBank) {
    Start();
    OpenBank();
    SentAnalytics analytics;
    ClickBuy("rubies_pouch");
    game.Wait(1);
    game.PressKey(Key::Back);
    game.Wait(1);

    EXPECT_FALSE(game.FindControl("payButton"));
    EXPECT_TRUE(game.IsOpen("BankUI"));
    EXPECT_THAT(Ledger(), IsEmpty());
    EXPECT_THAT(analytics.Values("purchaseCancelled", "store_id"), SizeIs(1));

    game.PressKey(Key::Back);
    WaitUntilClosed("BankUI");
}

}  // namespace
}  // namespace Kavro
