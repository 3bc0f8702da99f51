/*
 * Plays whole purchases in the web build, from the bank's buy button to the rubies and the payment
 * log. A loopback server takes the place of the billing service, and a purchase reaches the page's
 * pay dialog only after that service has answered. The dialog's buttons then decide the outcome,
 * which comes back as a finished event that the fixture collects. The tests compare three things:
 * what the server was sent, which results were heard, and what the player's progress holds.
 */
#include "core/json/JsonValue.h"
#include "core/web/FBJSHelper.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Files.h"
#include "shop/ShopTest.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;
using enum PayLogStatus;

// The web build's purchases: the billing service hears of each, and the stand-in page's dialog pays.
class WebStore : public ShopTest {
protected:
    WebStore() {
        // Written before Start boots the game, so that the game finds these addresses. One server
        // stands behind all three, told apart by path; the doubled braces are fmt's escapes for
        // single ones.
        Files::WriteAtomic(Files::DataFolder() / "servers-config.json",
                           fmt::format(R"({{"prod": {{"remoteProgressURL": "{0}/progress",
                                           "FB_BillingServer": "{0}/billing", "FB_PayOgServlet": "{0}/og"}}}})",
                                       _services.Url()));
        _services.SetReply({R"({"error": "", "code": 1})"});
        Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    }

    void WaitForDialog() {
        game.WaitUntil([&] { return game.FindControl("PayDialogSheet/payButton") != nullptr; }, "the pay dialog", 5);
    }

    // The billing service's record of the latest purchase.
    JsonValue BillingRecord() const {
        // Searched from the newest request back, since the same server also receives requests for
        // other paths and for earlier purchases.
        const std::vector<LoopbackServer::Request> requests = _services.Requests();
        for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
            if (!request->target.starts_with("/billing/leaveMessage?data=")) continue;
            // Cuts at the first equals sign only, so Base64 padding at the end survives. With no
            // ampersand, find returns npos and substr keeps the whole rest.
            const std::string query = request->target.substr(request->target.find('=') + 1);
            return JsonValue::Parse(Digest::FromBase64(query.substr(0, query.find('&'))).value_or(""));
        }
        return {};
    }

    // What each answer said as it was delivered: the purchase service fills in one record for all of them.
    struct HeardResults : ISubscriber<InAppPurchaseFinishedEvent>, std::vector<PurchaseResult> {
        // Subscribes as the fixture is built, before the game starts, so no result is missed.
        HeardResults() { Subscribe(); }
        void OnEvent(const InAppPurchaseFinishedEvent& e) override { push_back(e.Result); }
    } _finished;
    LoopbackServer _services;
};

TEST_F(WebStore, APaymentInThePagesDialogGivesTheRubiesOnce) {
    Start();
    EXPECT_EQ(Progress().UserID, "local-player");
    const int rubies = Rubies();
    OpenBank();
    ClickBuy("rubies_pouch");
    WaitForDialog();

    // Readable as soon as the dialog shows, because the billing request goes out before it opens.
    const JsonValue record = BillingRecord();
    EXPECT_EQ(record["price"].AsInt(), 499);
    EXPECT_EQ(record["socialNetworkId"].AsString(), "fb");
    EXPECT_EQ(record["items"].AsArray()[0]["fullId"].AsString(), "rubies_pouch");
    EXPECT_EQ(record["payment"]["productID"]["ruby"].AsInt(), 275);
    EXPECT_EQ(record["payment"]["statistic"]["currency"].AsString(), "$");
    // The request id ends in the record's own id: an id of 42 needs a request id ending in "42".
    EXPECT_THAT(record["requestID"].AsString(), EndsWith(std::to_string(record["id"].AsInt())));

    game.Tap("PayDialogSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    WaitUntilClosed("BankUI");
    EXPECT_EQ(Rubies(), rubies + 275);
    // Exactly one log is allowed, so a purchase recorded twice would fail here.
    EXPECT_THAT(PayLogs(), ElementsAre(Completed));
    EXPECT_THAT(Progress().PaymentsState.PayLogs.back().TransactionId.value_or(""), StartsWith("local-payment-"));
}

TEST_F(WebStore, ACancelledOrFailedPaymentGivesNothing) {
    Start();
    OpenBank();
    const int rubies = Rubies();

    for (const auto& [button, code] : {std::pair{"cancelButton", "1383010"}, {"declinedButton", "1383003"}}) {
        // Lives for one round of the loop, so each button has to produce its own code.
        ExpectedErrors errors{fmt::format("Payment failed: [code {}]", code)};
        ClickBuy("rubies_pouch");
        game.Tap(std::string("PayDialogSheet/") + button);
        game.Wait(1);
        // The failure window would cover the bank and block the next round's click.
        if (game.IsOpen("NoConnectionUI")) game.Tap("NoConnectionUI/mainButton");
    }

    // An assertion that stops the test, since the lines below index both results.
    ASSERT_THAT(_finished, SizeIs(2));
    EXPECT_TRUE(_finished[0].IsUserCancelled);
    EXPECT_FALSE(_finished[1].IsSuccess || _finished[1].IsUserCancelled);
    EXPECT_EQ(Rubies(), rubies);
    EXPECT_THAT(PayLogs(), Not(Contains(Completed)));
}

TEST_F(WebStore, AnAnswerAboutAnotherRequestIsNotThisPurchases) {
    Start();
    OpenBank();
    const int rubies = Rubies();
    ClickBuy("rubies_pouch");
    WaitForDialog();

    // The status says completed, but the request id is not the one this purchase sent, so nothing
    // may be granted and the purchase has to stay open for the real payment below.
    FBJSHelper::Receive("paymentCallback",
                        R"({"Arguments": [{"request_id": "123", "status": "completed", "payment_id": "p"}]})");
    game.Wait(1);
    EXPECT_THAT(_finished, IsEmpty());
    EXPECT_EQ(Rubies(), rubies);

    game.Tap("PayDialogSheet/payButton");
    game.Tap("PurchaseCompleteUI/continueButton");
    EXPECT_EQ(Rubies(), rubies + 275);
}

TEST_F(WebStore, WithoutTheBillingServiceNoDialogOpensAndThePurchaseFails) {
    Start();
    OpenBank();
    // Set once the bank is open, so startup still gets good replies and only the purchase meets
    // the 503.
    _services.SetReply({"", 503});
    ClickBuy("rubies_pouch");
    // The billing service answers in real time, which the game's fast clock may outrun.
    game.WaitUntil([&] { return !_finished.empty(); }, "the purchase to end");

    EXPECT_FALSE(game.FindControl("PayDialogSheet/payButton"));
    ASSERT_THAT(_finished, SizeIs(1));
    EXPECT_FALSE(_finished[0].IsSuccess);
}

}  // namespace
}  // namespace Kavro
