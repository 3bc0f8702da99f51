/*
 * Runs FBJSHelper against a fake web page, and CurrencyHelper's price rules by themselves. The
 * fixture selects the Facebook platform and gives the helper a page; tests put JSON into that
 * page's fields, let the helper read it, then look at the parsed records or at the calls the page
 * noted. Requests such as a payment leave through the page, and Answer brings the reply back under
 * a callback name. The helper is static, so its page is shared state: loops drop it and install
 * another before each round.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/FakeWebPage.h"
#include "core/json/JsonValue.h"
#include "core/text/TextInputHelper.h"
#include "core/web/FBJSHelper.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

class WebPageBridge : public Test {
protected:
    WebPageBridge() {
        Constants::SetCurrentPlatformType(Constants::SN_Facebook);
        auto page = std::make_unique<FakeWebPage>();
        // The raw pointer has to be taken before the move: the helper owns the page afterwards and
        // this unique_ptr is null.
        _page = page.get();
        FBJSHelper::SetPage(std::move(page));
    }

    // A user with these JSON members besides the id.
    const UserInfo* UserWith(const std::string& members, std::string rates = "") {
        _page->SnInfo = R"({"id": "42")" + (members.empty() ? "" : ", " + members) + "}";
        if (!rates.empty()) _page->CurrenciesMap = rates;
        return FBJSHelper::GetUserInfo();
    }

    // Not owned. Whoever installs another page must point this at it too, or later writes go to a
    // page the helper no longer holds.
    FakeWebPage* _page;
};

// usd is the price in dollars and shown is what the player sees. Rubles show which way the rates
// run: 0.0133 dollars to the unit and 75 units to the dollar.
struct PriceCase {
    const char* currency;
    const char* country;
    double usdExchange, usdExchangeInverse, offset;
    double usd, shown;
};

TEST(CurrencyRules, PricesByCurrencyAndCountry) {
    // In the first RUB row 4.99 times 75 is 374.25, halved 187.125, which is 18712.5 hundredths;
    // Prettify makes 18999 of that, shown as 189.99. The BRL row goes to 24.95, a quarter of it is
    // 6.2375, then 623.75 hundredths become 619, shown as 6.19.
    const PriceCase cases[] = {
        // Dollars, euros and pounds at par are shown as they are.
        {"USD", "us", 1, 1, 1, 4.99, 4.99},
        {"EUR", "de", 1.08, 0.92, 0.01, 4.99, 4.99},
        {"GBP", "gb", 1.27, 0.79, 1, 19.99, 19.99},
        // The currency's own multiplier wins over the country's.
        {"USD", "ru", 1, 1, 1, 4.99, 4.99},
        {"EUR", "br", 1.08, 0.92, 1, 4.99, 4.99},
        // Pounds have no multiplier of their own, so a country's discount applies, rounded to nines.
        {"GBP", "tr", 1.27, 0.79, 1, 4.99, 2.49},
        // Converted, halved for the country, rounded down to nines.
        {"RUB", "ru", 0.0133, 75, 1, 4.99, 189.99},
        // Converted, a quarter for the country.
        {"BRL", "br", 0.2, 5, 1, 4.99, 6.19},
        // Converted without a discount; a rate table without an offset counts in whole units.
        {"JPY", "jp", 0.0067, 150, 1, 4.99, 749.99},
        {"JPY", "jp", 0.0067, 150, 0, 4.99, 749.99},
        {"INR", "in", 0.012, 83, 10, 9.99, 209.99},
        // Nothing is ever free.
        {"USD", "us", 1, 1, 1, 0, 0.01},
        {"RUB", "ru", 0.0133, 75, 1, 0, 0.01},
    };

    for (const PriceCase& c : cases) {
        const CurrencyHelper helper(c.currency, c.country, c.usdExchange, c.usdExchangeInverse, c.offset);
        EXPECT_NEAR(helper.PrepareRealMoneyValue(c.usd), c.shown, 1e-9) << c.currency << " in " << c.country;
    }
}

TEST(CurrencyRules, PrettifyRoundsDownToNinesAtTheCurrencysStep) {
    // The amount goes to the nearest two leading digits and then loses one: 16217.5 becomes 16000,
    // then 15999, while 18712.5 becomes 19000, then 18999. A result can thus lie above the input.
    EXPECT_EQ(CurrencyHelper::Prettify(16217.5, 1), 15999);
    EXPECT_EQ(CurrencyHelper::Prettify(18712.5, 1), 18999);
    EXPECT_EQ(CurrencyHelper::Prettify(0, 1), 0);
    // Halves go to the even neighbour: 12.5 steps of 10 are 12, 13.5 are 14.
    EXPECT_EQ(CurrencyHelper::Prettify(125, 1), 119);
    EXPECT_EQ(CurrencyHelper::Prettify(135, 1), 139);
    // The least is a tenth, rounded up to the currency's step.
    EXPECT_EQ(CurrencyHelper::Prettify(0.05, 1), 1);
    // The last argument counts the steps to a unit: at 1 the tenth climbs to a whole unit, at 100
    // it already is ten steps and stays.
    EXPECT_EQ(CurrencyHelper::Prettify(0.05, 100), 0.1);
}

TEST(CurrencyRules, CentsUseTheShownOrTheRealRate) {
    const CurrencyHelper euros("EUR", "de", 1.08, 0.92, 1);
    // With false, euros count as the dollars they are shown as, giving 499. With true the real
    // rate applies: 4.99 times 1.08 is 5.3892, cut down to 538 cents, not rounded to 539.
    EXPECT_EQ(euros.GetUSCentsIgnoreCurrencyEquality(4.99, false), 499);
    EXPECT_EQ(euros.GetUSCentsIgnoreCurrencyEquality(4.99, true), 538);

    const CurrencyHelper dollars("USD", "us", 1, 1, 1);
    // Not 28, which the binary fraction of 0.29 × 100 would give.
    EXPECT_EQ(dollars.GetUSCentsIgnoreCurrencyEquality(0.29, true), 29);
    EXPECT_EQ(CurrencyHelper::GetUSDollarsByCents(499), 4.99);
}

TEST(CurrencyRules, MultipliersByCountryCanBeReplaced) {
    CurrencyHelper helper("TRY", "tr", 0.031, 32, 1);
    EXPECT_EQ(helper.UserPricesMultiplier(), 0.5);
    // The new table takes the place of the old one instead of being merged into it: tr had 0.5, is
    // missing here and falls to 1.
    helper.ParseMultipliersByCountry({{"", 0.1}, {"de", 0.9}});
    EXPECT_EQ(helper.UserPricesMultiplier(), 1.0);
    EXPECT_THAT(helper.CurrencyForms(), Each(Eq("TRY")));
}

TEST_F(WebPageBridge, TheUsersCurrencyIsItsOwnOrTheRateOfItsPricePointsOrDollars) {
    // The table reaches the page as a JSON string that itself holds JSON, hence the outer quotes
    // and the escaped inner ones; it has to be decoded twice.
    const std::string rates = R"("{\"isFreshRates\":true,\"rates\":[)"
                              R"({\"user_currency\":\"RUB\",\"usd_exchange\":0.0133,\"usd_exchange_inverse\":75},)"
                              R"({\"user_currency\":\"EUR\",\"usd_exchange\":1.08,\"usd_exchange_inverse\":0.92}]}")";
    // The choice goes from the user's own currency, to the price points' currency if the rate
    // table has it, to dollars. EUR is in the table; CHF is not, so that row ends at USD.
    struct Case {
        std::string members;
        const char* chosen;
    } cases[] = {
        {R"("currency": {"user_currency": "RUB", "usd_exchange_inverse": 75, "currency_offset": 1})", "RUB"},
        {R"("payment_mobile_pricepoints": {"user_currency": "EUR", "pricepoints": []})", "EUR"},
        {R"("payment_mobile_pricepoints": {"user_currency": "CHF"})", "USD"},
        {R"("currency": {"user_currency": ""}, "country": "RU")", "USD"},
    };

    for (const Case& c : cases) {
        FBJSHelper::SetPage(nullptr);
        auto page = std::make_unique<FakeWebPage>();
        _page = page.get();
        FBJSHelper::SetPage(std::move(page));

        const UserInfo* user = UserWith(c.members, rates);
        ASSERT_TRUE(user) << c.members;
        EXPECT_EQ(user->Currency->UserCurrency, c.chosen) << c.members;
        EXPECT_EQ(FBJSHelper::GetCurrencyHelper()->UserCurrency(), c.chosen);
    }
    // Euros from the rate table are shown as dollars.
    EXPECT_EQ(FBJSHelper::GetCurrencyHelper()->PrepareRealMoneyValue(4.99), 4.99);
}

// Every price is multiplied by the page's rates: a rate below 0 or past any currency's refuses the user's record, or
// the rate table, whole; at the edge it is believed.
TEST_F(WebPageBridge, ARateNoCurrencyHasRefusesItsRecord) {
    const auto fresh = [this] {
        FBJSHelper::SetPage(nullptr);
        auto page = std::make_unique<FakeWebPage>();
        _page = page.get();
        FBJSHelper::SetPage(std::move(page));
    };
    // Each text goes into the JSON as it stands, so the raw string around many carries the quotes
    // of a JSON string. 1000000.5 is just past the edge that the end of the test accepts.
    for (const char* rate : {"1e308", "-0.5", "1000000.5", "-2147483648", R"("many")", "[1]"}) {
        for (const char* key : {"usd_exchange_inverse", "usd_exchange", "currency_offset"}) {
            fresh();
            // Has to exist before UserWith, because the error is logged while the record is read.
            const ExpectedErrors errors{"FBJSHelper - can't deserialize data"};
            const std::string member = fmt::format(R"("{}": {})", key, rate);
            EXPECT_EQ(UserWith(R"("currency": {"user_currency": "RUB", )" + member + "}"), nullptr) << member;
            EXPECT_EQ(FBJSHelper::GetCurrencyHelper(), nullptr) << member;
        }
        // In the rate table, the whole table goes, and the user's price points fall back to dollars.
        fresh();
        const ExpectedErrors errors{"FBJSHelper - can't deserialize data"};
        const UserInfo* user = UserWith(R"("payment_mobile_pricepoints": {"user_currency": "RUB"})",
                                        fmt::format(R"("{{\"rates\":[{{\"user_currency\":\"RUB\",)"
                                                    R"(\"usd_exchange_inverse\":{}}}]}}")",
                                                    rate));
        ASSERT_TRUE(user) << rate;
        EXPECT_EQ(user->Currency->UserCurrency, "USD") << rate;
    }
    fresh();
    const UserInfo* edge = UserWith(R"("currency": {"user_currency": "IRR", "usd_exchange": 0.000001, )"
                                    R"("usd_exchange_inverse": 1000000, "currency_offset": 0})");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->Currency->UsdExchangeInverse, 1'000'000);
    EXPECT_GT(FBJSHelper::GetCurrencyHelper()->PrepareRealMoneyValue(4.99), 4.99);
}

TEST_F(WebPageBridge, MissingKeysLeaveTheDefaults) {
    // Of three entries, the bare 5 is passed over and the other two become friends whatever they
    // lack, so the size below is 2.
    _page->FriendsData = R"({"friends": {"data": [{"id": "7", "installed": true}, 5, {"first_name": "Ann"}]}})";
    const UserInfo* user = UserWith(R"("picture": {"data": {"url": "u"}}, "friends": {"data": [{}]})");

    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetFullName(), " ");
    EXPECT_EQ(user->Country, "");
    ASSERT_TRUE(user->Avatar);
    EXPECT_EQ(user->Avatar->Url, "u");
    EXPECT_EQ(user->Avatar->Width, 0);
    EXPECT_THAT(user->Friends, SizeIs(1));
    // Neither a currency nor a rate table: dollars at par.
    EXPECT_EQ(user->Currency->UserCurrency, "USD");
    EXPECT_EQ(user->Currency->UsdExchangeInverse, 1);

    const std::vector<FriendInfo>& friends = FBJSHelper::GetFriends();
    ASSERT_THAT(friends, SizeIs(2));
    EXPECT_TRUE(friends[0].Installed);
    EXPECT_FALSE(friends[1].Installed);
    EXPECT_EQ(friends[1].FirstName, "Ann");
    EXPECT_FALSE(friends[1].Avatar);
}

// The page's names are shown as a player's own name is: they keep no control character and are cut alike.
TEST_F(WebPageBridge, NamesKeepNoControlsAndAreCut) {
    _page->FriendsData =
        R"({"friends": {"data": [{"id": "7", "first_name": "Ann\u007f\u0085", "last_name": "Lee\u0007)" +
        std::string(30, 'e') + R"("}]}})";
    const UserInfo* user = UserWith(R"("first_name": "Rob\u009fin\n", "last_name": "\u0080Marsh")");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->GetFullName(), "Robin Marsh");
    const std::vector<FriendInfo>& friends = FBJSHelper::GetFriends();
    ASSERT_THAT(friends, SizeIs(1));
    EXPECT_EQ(friends[0].FirstName, "Ann");
    // The control character after Lee takes no place in the count: three letters and MaxNameLength
    // - 3 of the thirty e's remain, so controls go before the cut.
    EXPECT_EQ(friends[0].LastName, "Lee" + std::string(TextInputHelper::MaxNameLength - 3, 'e'));
}

// A friend with a value that can't be read is left out alone, with an error line: the others stay the player's.
TEST_F(WebPageBridge, AFriendThatCantBeReadIsLeftOutAlone) {
    ExpectedErrors errors{"A friend of the page is left out"};
    // The second has an object for an id and the third a string for a flag; each costs that friend
    // alone and adds one error line.
    _page->FriendsData = R"({"friends": {"data": [{"id": "7", "first_name": "Ann"}, {"id": {"n": 8}},)"
                         R"( {"id": "9", "installed": "yes"}, {"id": "10", "first_name": "Cy"}]}})";
    const std::vector<FriendInfo>& friends = FBJSHelper::GetFriends();
    ASSERT_THAT(friends, SizeIs(2));
    EXPECT_EQ(friends[0].Id, "7");
    EXPECT_EQ(friends[1].Id, "10");
    EXPECT_EQ(errors.Lines().size(), 2u);
}

TEST_F(WebPageBridge, MalformedPageTextGivesNothing) {
    for (const char* text : {"not json", "[1, 2]", R"({"id": {"nested": 1}})", R"({"id": "1", )"}) {
        FBJSHelper::SetPage(nullptr);
        auto page = std::make_unique<FakeWebPage>();
        _page = page.get();
        FBJSHelper::SetPage(std::move(page));

        ExpectedErrors errors{"FBJSHelper - can't deserialize data"};
        _page->SnInfo = text;
        EXPECT_EQ(FBJSHelper::GetUserInfo(), nullptr) << text;
        EXPECT_EQ(FBJSHelper::GetCurrencyHelper(), nullptr);
    }

    // A page without friends has none; one whose friends do not parse is a fault of the page.
    _page->FriendsData = R"({"friends": []})";
    EXPECT_THAT(FBJSHelper::GetFriends(), IsEmpty());
    _page->FriendsData = "{";
    // Unlike the user's record, which gives null and an error line, friends that do not parse
    // throw to the caller.
    EXPECT_THROW(FBJSHelper::GetFriends(), JsonException);
}

// A plain TEST, so no fixture chooses the platform or installs a page; reads still return blank
// values instead of failing.
TEST(WebPageBridgeOnOtherBuilds, ThePageAnswersNothingButTheRulesHold) {
    EXPECT_FALSE(FBJSHelper::GetFBUserId());
    EXPECT_EQ(FBJSHelper::GetServerContent(), "");
    EXPECT_EQ(FBJSHelper::GetUserInfo(), nullptr);
    EXPECT_THAT(FBJSHelper::GetFriends(), IsEmpty());
    EXPECT_EQ(FBJSHelper::GetCurrencyHelper(), nullptr);

    const Owner owner;
    const Callback<const Payment&> callback(&owner, [](const Payment&) {});
    // Arguments are checked in the order requestId, productUrl, callback, and the first that is
    // missing is named, even where all three are. The check runs with no page to pay through.
    EXPECT_THAT([&] { FBJSHelper::Pay("", "url", callback); },
                ThrowsMessage<std::invalid_argument>(HasSubstr("requestId")));
    EXPECT_THAT([&] { FBJSHelper::Pay("", "", {}); }, ThrowsMessage<std::invalid_argument>(HasSubstr("requestId")));
    EXPECT_THAT([&] { FBJSHelper::Pay("r", "", {}); }, ThrowsMessage<std::invalid_argument>(HasSubstr("productUrl")));
    EXPECT_THAT([&] { FBJSHelper::Pay("r", "u", {}); }, ThrowsMessage<std::invalid_argument>(HasSubstr("callback")));
    FBJSHelper::Pay("r", "u", callback);
}

TEST_F(WebPageBridge, OnlyTheAnswerToTheWaitingPaymentReachesItsCallback) {
    const Owner owner;
    std::vector<std::string> heard;
    FBJSHelper::Pay("req-1", "https://og",
                    {&owner, [&](const Payment& p) { heard.push_back(p.Status + p.RequestId); }});
    EXPECT_THAT(_page->Calls, ElementsAre(R"(pay {"request_id":"req-1","product":"https://og"})"));

    const auto answer = [&](const std::string& payment) {
        _page->Answer("paymentCallback", R"({"Arguments": [)" + payment + "]}");
    };
    // An answer to another request is dropped without ending the wait: the one for req-1 still
    // gets through.
    answer(R"({"request_id": "req-9", "status": "completed"})");
    EXPECT_THAT(heard, IsEmpty());

    answer(R"({"request_id": "req-1", "status": "completed", "payment_id": 5})");
    // The first answer used up the wait, so the same one again is not heard.
    answer(R"({"request_id": "req-1", "status": "completed"})");
    EXPECT_THAT(heard, ElementsAre("completedreq-1"));

    // The dialog's cancel names no request; a payment that names none is nobody's.
    FBJSHelper::Pay("req-3", "https://og",
                    {&owner, [&](const Payment& p) { heard.push_back(std::to_string(p.ErrorCode) + p.RequestId); }});
    answer(R"({"status": "completed"})");
    // This one has an error and no id, and goes to the waiting req-3; RequestId is blank, so the
    // code stands alone in what is heard.
    answer(R"({"error_code": 1383010, "error_message": "User canceled the order."})");
    EXPECT_THAT(heard, ElementsAre("completedreq-1", "1383010"));

    // The argument must be an object.
    ExpectedErrors errors{"Boolean"};
    FBJSHelper::Pay("req-2", "https://og", {&owner, [&](const Payment& p) { heard.push_back(p.Status); }});
    // A bare true is valid JSON but no object: the callback is not called, and the error names the
    // kind found.
    answer("true");
    EXPECT_THAT(heard, SizeIs(2));
}

TEST_F(WebPageBridge, FriendRequestsAndTheFilmHearTheirAnswersOnce) {
    const Owner owner;
    std::vector<bool> sent;
    const Callback<bool> onSent(&owner, [&](bool result) { sent.push_back(result); });

    FBJSHelper::UserRequest(onSent, "Lives!", {"1", "2"});
    _page->Answer("onUserRequestCompleted", R"({"Arguments": [{"request": "77", "to": ["1"]}]})");
    FBJSHelper::UserRequest(onSent, "Lives!", {"3"});
    _page->Answer("onUserRequestCompleted", R"({"Arguments": [{"error": "closed"}]})");
    // Two requests have had their two answers, so this third finds nobody waiting and sent stays
    // at two.
    _page->Answer("onUserRequestCompleted", R"({"Arguments": [{"request": "78"}]})");
    EXPECT_THAT(sent, ElementsAre(true, false));

    int ended = 0;
    FBJSHelper::PlayIntroVideo({&owner, [&] { ++ended; }});
    _page->Answer("onEndIntroHide", R"({"Arguments": []})");
    _page->Answer("onEndIntroHide", R"({"Arguments": []})");
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(_page->Calls, ElementsAre("request Lives! to 1, 2", "request Lives! to 3", "film"));
}

TEST_F(WebPageBridge, DictionariesBecomeCompactObjects) {
    EXPECT_FALSE(FBJSHelper::SerializeDictionary(nullptr));

    // An optional without a value becomes the string null, quotes included, rather than a JSON
    // null; numbers stay numbers.
    const WebDictionary parameters = {{"level", 3}, {"name", "a b"}, {"none", std::optional<int>()}, {"x", 1.5}};
    EXPECT_EQ(FBJSHelper::SerializeDictionary(&parameters)->ToJson(),
              R"({"level":3,"name":"a b","none":"null","x":1.5})");

    FBJSHelper::LogEvent("levelWon", 2, parameters);
    FBJSHelper::JSEval("onClientLoadingCompleted();");
    FBJSHelper::ShowZendeskForm(25, "fb", "42");
    EXPECT_THAT(_page->Calls, ElementsAre(R"(event levelWon 2 {"level":3,"name":"a b","none":"null","x":1.5})",
                                          "eval onClientLoadingCompleted();", "support 25 fb 42"));
}

}  // namespace
}  // namespace Kavro
