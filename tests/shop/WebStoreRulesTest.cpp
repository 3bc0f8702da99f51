/*
 * Checks the web store's rules without booting the game. A fake page supplies the player's
 * currency, the shipped product templates become the catalog, and the store is initialized from
 * both, so the page has to be in place first. The platform type, the game server and the page are
 * shared by the whole process, which is why they are set up before the code that reads them. The
 * last test needs no store object and works on payment records and static helpers.
 */
#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/FakeWebPage.h"
#include "core/files/FileStorageUtils.h"
#include "core/web/FBJSHelper.h"
#include "gamedata/ShippedGameData.h"
#include "platform/storage/Digest.h"
#include "server/client/GameServer.h"
#include "shop/store/InAppManagerWebFacebook.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using namespace testing;

class WebStoreRules : public Test {
protected:
    WebStoreRules() {
        Constants::SetCurrentPlatformType(Constants::SN_Facebook);
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    static void SetPage(const std::string& currency) {
        auto page = std::make_unique<FakeWebPage>();
        // The two rates are inverses of each other up to rounding: 1 / 75 is about 0.0133.
        page->SnInfo = R"({"id": "9", "country": "ru", "currency": {"user_currency": ")" + currency +
                       R"(", "usd_exchange": 0.0133, "usd_exchange_inverse": 75, "currency_offset": 1}})";
        FBJSHelper::SetPage(std::move(page));
        FBJSHelper::GetUserInfo();
    }

    // The shop's products, priced for a player of the page with this currency.
    void Initialize(const std::string& currency) {
        // Has to come before the store's initialization, which fixes the style and text of the
        // prices; a page set later changes only the ISO code.
        SetPage(currency);

        for (const InAppProductTemplate& product : _data.Templates().GetAllInappProductTemplates())
            _catalog.emplace_back(product);
        _store.Initialize(_catalog, {.Initialized = [this] { ++_initialized; }});
    }

    GameData _data = ShippedGameData();
    std::vector<IAPCatalogItem> _catalog;
    InAppManagerWebFacebook _store;
    int _initialized = 0;
};

TEST_F(WebStoreRules, PricesAreInThePlayersCurrencyAsItsCultureWritesThem) {
    Initialize("RUB");
    EXPECT_EQ(_initialized, 1);
    EXPECT_EQ(_store.GetCurrencySymbol(), "₽");
    EXPECT_EQ(_store.GetProductWithID("rubies_pouch")->GetPrice(), "189,99\u00A0₽");
    EXPECT_EQ(_store.GetProductWithID("rubies_pouch")->GetCurrencyCodeIso(), "RUB");
    // The code is the page's as it stands, the prices those of the start.
    SetPage("EUR");
    EXPECT_EQ(_store.GetProductWithID("rubies_pouch")->GetCurrencyCodeIso(), "EUR");
    EXPECT_EQ(_store.GetProductWithID("rubies_pouch")->GetPrice(), "189,99\u00A0₽");
    EXPECT_THAT(_store.GetProducts(), SizeIs(_catalog.size()));
    // Only the whole id names a product: a part of one, which other products' ids may hold as well, names none.
    EXPECT_EQ(_store.GetProductWithID("rubies_"), nullptr);
    // One letter short of a real id, so a lookup by prefix would fail here.
    EXPECT_EQ(_store.GetProductWithID("rubies_pouc"), nullptr);
    for (const IAPCatalogItem& item : _catalog) EXPECT_EQ(_store.GetProductWithID(item.ID)->GetID(), item.ID);
}

TEST_F(WebStoreRules, ACurrencyThatNoCultureHasIsWrittenInDollarsStyle) {
    // Declared ahead of Initialize because the error is logged there, while the store falls back
    // to en-US. XTS is the code that ISO 4217 reserves for testing.
    ExpectedErrors errors{"InAppManagerWebFacebook can't initialize culture info"};
    Initialize("XTS");
    EXPECT_EQ(_store.GetCurrencySymbol(), "$");
    EXPECT_EQ(_store.CultureInfo().Name, "en-US");
    EXPECT_THAT(_store.GetProductWithID("rubies_pouch")->GetPrice(), StartsWith("$"));
}

TEST_F(WebStoreRules, PurchasesAreRefusedBeforeTheStoreIsReadyAndForUnknownProducts) {
    // The fixture's constructor leaves the store uninitialized, so even a real product id is
    // refused. Lookups at this stage return null or an empty list and do not throw.
    EXPECT_THAT([&] { _store.Purchase("rubies_pouch"); },
                ThrowsMessage<std::logic_error>(
                    "[InAppManagerWebFacebook] is not initialized! Can't perform any purchases before init"));
    EXPECT_EQ(_store.GetProductWithID("rubies_pouch"), nullptr);
    EXPECT_THAT(_store.GetProducts(), IsEmpty());

    Initialize("USD");
    EXPECT_THAT(
        [&] { _store.Purchase("no_such_thing"); },
        ThrowsMessage<std::logic_error>("[InAppManagerWebFacebook] No such a product id in catalog: no_such_thing"));
    // The store is ready and the product exists, so the flag alone causes this refusal.
    _store.SetIsPurchaseInProgress(true);
    EXPECT_THAT([&] { _store.Purchase("rubies_pouch"); }, ThrowsMessage<std::logic_error>(HasSubstr("in progress")));
}

TEST(WebStoreRecords, HashesAddressesAndStatistics) {
    EXPECT_EQ(InAppManagerWebFacebook::TextHash(""), 7);
    // The hash starts at 7; each unit is added after a multiplication by 31, so "a" gives 217 + 97
    // = 314, too small for the modulo to show.
    EXPECT_EQ(InAppManagerWebFacebook::TextHash("a"), 7 * 31 + 'a');
    // Modulo ten million at every step, over UTF-16 units.
    EXPECT_EQ(InAppManagerWebFacebook::TextHash("é"), 7 * 31 + 0xE9);

    using Store = InAppManagerWebFacebook;
    // A double and a string that reads as a number count as statistics; other text, the integer 2
    // and an absent key do not.
    const Store::Payment payment({}, {}, {}, {{"spent", 12.5}, {"times", "3"}, {"name", "x"}, {"count", 2}}, 0);
    double value = -1;
    EXPECT_TRUE(payment.TryGetStatNumber("spent", value) && value == 12.5);
    EXPECT_TRUE(payment.TryGetStatNumber("times", value) && value == 3);
    EXPECT_FALSE(payment.TryGetStatNumber("name", value));
    EXPECT_FALSE(payment.TryGetStatNumber("count", value));
    EXPECT_FALSE(payment.TryGetStatNumber("absent", value));
    // A failed lookup leaves zero in the output, not the 3 read before it.
    EXPECT_EQ(value, 0);

    GameServer::Instance().Initialize(ServerDataType::Production);
    const Store::PaymentData data{payment, "Pouch", "", "img"};
    EXPECT_THROW(Store::GenerateProductUrl(data, 4.99, "EUR"), std::invalid_argument);
    const std::string url = Store::GenerateProductUrl(data, 4.99, "USD");
    const std::string og = url.substr(url.find("?og=") + 4);
    // Plain Base64 uses these three characters, but they have meanings of their own in a query
    // string.
    EXPECT_EQ(og.find_first_of("+/="), std::string::npos);
}

}  // namespace
}  // namespace Kavro
