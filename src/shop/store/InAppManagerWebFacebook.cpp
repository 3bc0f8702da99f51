/*
 * Sells the catalog's products through Facebook's payment dialog on the web page. Initialize turns
 * each catalog item into a product with a price in the player's currency, using the culture that
 * ChooseCulture finds. A purchase then takes two steps: PurchaseProduct describes the payment and
 * SendPurchaseRequest sends it to the billing server, and only after a good response does the
 * dialog open with an address from GenerateProductUrl. The result ends in OnPaymentResult or Fail,
 * which clear the in-progress flag and call the game back.
 */
#include "shop/store/InAppManagerWebFacebook.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/json/JsonValue.h"
#include "core/random/Random.h"
#include "platform/device/Unicode.h"
#include "platform/storage/Digest.h"
#include "server/client/GameServer.h"
#include "server/texts/LocaleManager.h"

namespace Kavro {
namespace {
// Declared early because the product class below calls it, while its definition stands with the
// other helpers.
std::string PlayerCurrencyCode();
}  // namespace

// A product as the game sees it. Its prices are fixed when Initialize builds it, while the
// transaction id and the receipt belong to the latest payment result and are empty before the
// first one.
class InAppManagerWebFacebook::InAppDataWebFacebook final : public IInAppData {
public:
    InAppDataWebFacebook(std::string id, std::string price, double priceValue, double priceUsd, RealProduct product,
                         std::vector<Bundle> bundles)
        : _id(std::move(id)),
          _price(std::move(price)),
          _priceValue(priceValue),
          _priceUsd(priceUsd),
          _product(std::move(product)),
          _bundles(std::move(bundles)) {}

    const std::string& GetPrice() const override { return _price; }
    double GetPriceValue() const override { return _priceValue; }
    const std::string& GetID() const override { return _id; }
    const std::string& GetStoreId() const override { return _product.storeID; }
    bool GetAvailableToPurchase() const override { return true; }
    const std::string& GetTransactionId() const override { return _transactionId; }
    const std::string& GetReceipt() const override { return _receipt; }
    // The player's, as the page tells it now.
    const std::string& GetCurrencyCodeIso() const override {
        // Each call rewrites the same string, so a reference kept from an earlier call shows the
        // new code too.
        _currencyCode = PlayerCurrencyCode();
        return _currencyCode;
    }
    bool IsSubscription() const override { return false; }

    void SetTransactionId(std::string id) { _transactionId = std::move(id); }
    void SetReceipt(std::string receipt) { _receipt = std::move(receipt); }
    double GetPriceUsd() const { return _priceUsd; }
    const RealProduct& GetProduct() const { return _product; }
    const std::vector<Bundle>& GetBundles() const { return _bundles; }

private:
    std::string _id;
    std::string _price;
    double _priceValue;
    double _priceUsd;
    RealProduct _product;
    std::vector<Bundle> _bundles;
    std::string _transactionId;
    std::string _receipt;
    // Kept for the reference that the getter gives.
    mutable std::string _currencyCode;
};

namespace {

constexpr char ClassName[] = "InAppManagerWebFacebook";

// The catalog may hold a text in place of a key.
std::string TextOrKey(const std::string& key) {
    // A missing key and an empty translation both give the key itself, so a plain text in the
    // catalog passes through unchanged.
    const LocaleManager& texts = LocaleManager::Instance();
    std::string text = texts.HasText(key) ? texts.GetText(key) : std::string();
    return text.empty() ? key : text;
}

// Halves to the even neighbour.
std::int64_t RoundToEven(double value) {
    // Relies on the default rounding mode: 2.5 gives 2, and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string PlayerCurrencyCode() {
    // Empty when the page has told no user, or a user without a currency. ChooseCulture takes that
    // as no match.
    const UserInfo* user = FBJSHelper::GetUserInfo();
    return user && user->Currency ? user->Currency->UserCurrency : std::string();
}

// As an address's data: everything but letters, digits and -._~ becomes %XX.
std::string EscapeDataString(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // std::isalnum is undefined for a negative value other than EOF, which a plain char above
        // 127 can be, hence the cast. It also makes the escape two digits long: "+" becomes %2B,
        // and a two-byte UTF-8 letter becomes two escapes, such as %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

// The title and the description go out as the catalog has them, not translated. `priceString` has
// no field here.
JsonValue ProductJson(const InAppManagerWebFacebook::RealProduct& product) {
    JsonValue json;
    json.Set("uid", product.uid);
    json.Set("tier", product.tier);
    json.Set("storeID", product.storeID);
    json.Set("usd", product.usd);
    json.Set("title", product.title);
    json.Set("description", product.description);
    json.Set("image", product.image);
    json.Set("price", product.price);
    json.Set("currencySymbol", product.currencySymbol);
    json.Set("name", product.name);
    return json;
}

JsonValue PaymentJson(const InAppManagerWebFacebook::Payment& payment) {
    JsonValue bundles = JsonValue::Array();
    for (const auto& bundle : payment.bundles) {
        JsonValue entry;
        entry.Set("_itemID", bundle.ItemID());
        entry.Set("_amount", bundle.Amount());
        bundles.Append(std::move(entry));
    }

    JsonValue json;
    json.Set("payload", payment.payload);
    json.Set("product", ProductJson(payment.product));
    json.Set("bundles", std::move(bundles));
    json.Set("productID", *FBJSHelper::SerializeDictionary(&payment.productID));
    json.Set("statistic", *FBJSHelper::SerializeDictionary(&payment.statistic));
    json.Set("timestamp", payment.timestamp);
    return json;
}

}  // namespace

std::string InAppManagerWebFacebook::RealProduct::GetTitle() const {
    return TextOrKey(title);
}

std::string InAppManagerWebFacebook::RealProduct::GetDescription() const {
    return TextOrKey(description);
}

void InAppManagerWebFacebook::RealProduct::Update(std::string newTitle, std::string newPriceString, double newPrice,
                                                  std::string newCurrencySymbol) {
    // The new title goes to `name`. `title` keeps the catalog's text, because GetTitle looks it up
    // as a key.
    name = std::move(newTitle);
    priceString = std::move(newPriceString);
    price = newPrice;
    currencySymbol = std::move(newCurrencySymbol);
}

unsigned InAppManagerWebFacebook::RealProduct::RoundUSD() const {
    // A negative amount is raised to 0 before the cast, which would otherwise wrap to a huge
    // unsigned number. 4.99 gives 5, and -3 gives 0.
    return static_cast<unsigned>(std::max<std::int64_t>(0, RoundToEven(usd)));
}

// The payload is drawn once, here. Copies of the payment keep it, so the request, its statistics
// and the payment data all carry the same one.
InAppManagerWebFacebook::Payment::Payment(RealProduct product, std::vector<Bundle> bundles, WebDictionary productID,
                                          WebDictionary statistic, double timestamp)
    : payload(std::to_string(GlobalRandom().NextRange(0, std::numeric_limits<int>::max()))),
      product(std::move(product)),
      bundles(std::move(bundles)),
      productID(std::move(productID)),
      statistic(std::move(statistic)),
      timestamp(timestamp) {}

bool InAppManagerWebFacebook::Payment::TryGetStatNumber(const std::string& key, double& value) const {
    // Set first, so that every failing path leaves 0 in `value`.
    value = 0;
    const auto found = statistic.find(key);
    if (found == statistic.end()) return false;

    if (const auto* number = std::get_if<double>(&found->second.Get())) {
        value = *number;
        return true;
    }
    if (const auto* text = std::get_if<std::string>(&found->second.Get())) {
        try {
            std::size_t used = 0;
            const double parsed = std::stod(*text, &used);
            // The whole text must be a number: "12.5" is taken, but "12abc" is refused, since only
            // 2 of its 5 characters were used. An empty text or a number out of range makes
            // std::stod throw, which is answered with false as well.
            if (used != text->size()) return false;
            value = parsed;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

std::string InAppManagerWebFacebook::PaymentServerRequest::ToJson() const {
    JsonValue list = JsonValue::Array();
    for (const PurchaseItem& item : items) {
        JsonValue entry;
        entry.Set("fullId", item.fullId);
        entry.Set("count", item.count);
        list.Append(std::move(entry));
    }

    JsonValue json;
    json.Set("id", id);
    json.Set("requestID", requestID);
    json.Set("description", description);
    json.Set("price", price);
    json.Set("image", image);
    json.Set("diamonds", diamonds);
    json.Set("level", level);
    json.Set("socialNetworkId", socialNetworkId);
    json.Set("items", std::move(list));
    json.Set("type", type);
    json.Set("payment", PaymentJson(payment));
    return json.ToJson();
}

// A rolling hash over UTF-16 units, so a character outside the basic plane counts as two. The
// result stays below 10000000, and an empty text gives 7. "A" gives 7 * 31 + 65 = 282, and "AB"
// gives 282 * 31 + 66 = 8808.
int InAppManagerWebFacebook::TextHash(const std::string& text) {
    constexpr std::int64_t Modulus = 10000000, Multiplier = 31;
    std::int64_t hash = 7;
    for (const char16_t unit : Unicode::ToUtf16(text)) hash = ((hash * Multiplier) % Modulus + unit) % Modulus;
    return static_cast<int>(hash);
}

std::string InAppManagerWebFacebook::GenerateProductUrl(const PaymentData& data, double usDollars,
                                                        const std::string& priceCurrency) {
    // SendPurchaseRequest catches this and fails the purchase.
    if (priceCurrency != "USD") throw std::invalid_argument("priceCurrency MUST be USD (Parameter 'priceCurrency')");

    JsonValue json;
    json.Set("type", "og:product");
    json.Set("title", data.title);
    json.Set("image", data.imageURL);
    json.Set("description", data.description);
    json.Set("priceAmount", usDollars);
    json.Set("priceCurrency", priceCurrency);
    const std::string text = json.ToJson();
    FBJSHelper::Log("InAppManagerWebFacebook.GenerateProductUrl generate json: " + text);

    // The Base64 is escaped here because a query may read its "+" as a space; "+", "/" and "="
    // become %2B, %2F and %3D.
    return GameServer::Config().CurrentUrlsData().FB_PayOgServlet + "?og=" + EscapeDataString(Digest::ToBase64(text));
}

// Both are defined here, where InAppDataWebFacebook is complete: destroying the unique pointers in
// `_products` needs its full definition.
InAppManagerWebFacebook::InAppManagerWebFacebook() = default;
InAppManagerWebFacebook::~InAppManagerWebFacebook() = default;

void InAppManagerWebFacebook::Initialize(std::span<const IAPCatalogItem> items, IAPCallbacks callbacks) {
    _catalog.assign(items.begin(), items.end());
    _callbacks = std::move(callbacks);

    try {
        // Comes before the products, which are formatted with `_culture` and carry
        // `_currencySymbol`.
        ChooseCulture();

        const CurrencyHelper* currency = FBJSHelper::GetCurrencyHelper();
        // Thrown to the catch below, so the caller learns of it through InitializeFailed and not
        // as an exception.
        if (!currency) throw std::logic_error("The page has told no currency");
        const std::string code = PlayerCurrencyCode();
        const std::string imagePrefix = FBJSHelper::GetServerContent();

        // Built aside and moved into `_products` when complete, so an item that throws leaves the
        // former list in place.
        std::vector<std::unique_ptr<InAppDataWebFacebook>> products;
        for (const IAPCatalogItem& item : _catalog) {
            const double localPrice = currency->PrepareRealMoneyValue(item.USDPriceForStatistics);
            const std::string formatted = _culture->FormatCurrency(localPrice);
            FBJSHelper::Log(fmt::format("Initialize Product: usd({0}), {1}({2}), formatted [{3}]",
                                        item.USDPriceForStatistics, code, localPrice, formatted));

            // `title` and `name` start out equal, but only `name` changes in Update. The store id
            // is the item's Facebook one, and the image gets the server's content prefix.
            RealProduct product{.uid = item.ID,
                                .tier = static_cast<double>(item.Tier),
                                .storeID = item.FacebookWebGLProductId,
                                .usd = item.USDPriceForStatistics,
                                .title = item.Title,
                                .description = item.Description,
                                .image = imagePrefix + item.Image,
                                .name = item.Title,
                                .price = localPrice,
                                .currencySymbol = _currencySymbol};

            std::vector<Bundle> bundles;
            for (const Reward& reward : item.Rewards) {
                // A reward without an id, or with a count of 0 or less, gets no bundle, so it is
                // missing from the payment's description too.
                if (!reward.Id.empty() && reward.Count > 0) bundles.emplace_back(reward.Id, reward.Count);
            }
            products.push_back(std::make_unique<InAppDataWebFacebook>(
                item.ID, formatted, localPrice, item.USDPriceForStatistics, std::move(product), std::move(bundles)));
        }
        FBJSHelper::Log(fmt::format("{0} products initialized successfully. count: {1}", ClassName, products.size()));
        // This destroys the products of an earlier call, and with them whatever the pointers from
        // GetProducts and GetProductWithID refer to.
        _products = std::move(products);

        _state = InAppManagerState::Initialized;
        FBJSHelper::Log("InAppManagerWebFacebook initialized successfully");
        if (_callbacks.Initialized) _callbacks.Initialized();
    } catch (const std::exception& failure) {
        FBJSHelper::Error(fmt::format("{0} initialization failed: {1}", ClassName, failure.what()));
        if (_callbacks.InitializeFailed)
            _callbacks.InitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    }
}

void InAppManagerWebFacebook::ChooseCulture() {
    const std::string code = PlayerCurrencyCode();
    if (!code.empty()) {
        for (const Culture& culture : Cultures::All()) {
            // Several cultures can share a currency, as many do the euro. The first match in the
            // list decides both the symbol and the number format.
            if (culture.IsNeutral || culture.IsoCurrencySymbol != code) continue;
            _culture = &culture;
            _currencySymbol = culture.CurrencySymbol;
            FBJSHelper::Log("InAppManagerWebFacebook culture info initialized successfully");
            return;
        }
    }
    // `_culture` and `_currencySymbol` keep the values they had.
    FBJSHelper::Error("InAppManagerWebFacebook can't initialize culture info");
}

std::vector<const IInAppData*> InAppManagerWebFacebook::GetProducts() const {
    std::vector<const IInAppData*> products;
    // Before the first successful Initialize there is no list, and the result is empty.
    if (_products) {
        for (const auto& product : *_products) products.push_back(product.get());
    }
    return products;
}

const IInAppData* InAppManagerWebFacebook::GetProductWithID(std::string_view productId) const {
    if (!_products) return nullptr;
    // By the whole id, as the mobile store does: a part of one would let a click on one product buy another.
    for (const auto& product : *_products) {
        if (product->GetID() == productId) return product.get();
    }
    return nullptr;
}

void InAppManagerWebFacebook::Purchase(const std::string& productId) {
    if (!IsInitialized())
        throw std::logic_error("[InAppManagerWebFacebook] is not initialized! Can't perform any purchases before init");
    if (_isPurchaseInProgress)
        throw std::logic_error(
            "[InAppManagerWebFacebook] purchase process in progress! Can't perform any purchases before previous "
            "purchase completed");

    auto* product = static_cast<const InAppDataWebFacebook*>(GetProductWithID(productId));
    if (!product) throw std::logic_error("[InAppManagerWebFacebook] No such a product id in catalog: " + productId);
    // Both casts hold because `_products` owns nothing but non-const objects of this class. The
    // product must be writable, since the payment result is stored in it.
    PurchaseProduct(const_cast<InAppDataWebFacebook&>(*product));
}

void InAppManagerWebFacebook::PurchaseProduct(InAppDataWebFacebook& product) {
    const CurrencyHelper* currency = FBJSHelper::GetCurrencyHelper();
    // Checked before the flag is raised, so this refusal does not block the next purchase.
    if (!currency)
        throw std::logic_error(
            "[InAppManagerWebFacebook] CurrencyHelper is not initialized!  Can't perform any purchases before init "
            "CurrencyHelper");

    // OnPaymentResult and Fail lower it again.
    _isPurchaseInProgress = true;
    const RealProduct& real = product.GetProduct();
    // The one amount in cents behind the hash, the request's price and the dollars of the product
    // address.
    const int usCents = currency->GetUSCentsIgnoreCurrencyEquality(product.GetPriceValue(), true);

    int rubies = 0;
    // The first ruby bundle counts, and a product without one reports 0.
    for (const Bundle& bundle : product.GetBundles()) {
        if (bundle.ItemID() == Consumable::RUBY) {
            rubies = bundle.Amount();
            break;
        }
    }

    namespace Key = ConsumableChangeReason;
    const WebDictionary productID = {{Key::CATEGORY, Key::BANK}, {Key::ITEM, real.uid},      {Key::SEGMENT, Key::NONE},
                                     {Key::POSITION, 1},         {Key::MODIFIER, Key::NONE}, {Key::MODIFIER_VALUE, 100},
                                     {Key::RUBY, rubies},        {Key::VALUE, rubies}};
    const WebDictionary statistic = {{"method", "ordinary"},
                                     {"payment_spend", 0},
                                     {"payment_times", 0},
                                     {"payment_last", 0},
                                     {"payment_seconds_since_last", 0}};
    // The payment takes copies of both dictionaries. The rest of the statistics is added to its
    // own copy below, because the payload exists only from here on.
    Payment payment(real, product.GetBundles(), productID, statistic, 0);

    // With payload 123 and bundles of 100 of item a and 2 of item b, the text is
    // "123:{a:100;b:2}"; without bundles it is "123:{}".
    std::string textForm = payment.payload + ":{";
    for (std::size_t i = 0; i < payment.bundles.size(); ++i)
        textForm += fmt::format("{}{}:{}", i > 0 ? ";" : "", payment.bundles[i].ItemID(), payment.bundles[i].Amount());
    textForm += "}";

    const std::string title = real.GetTitle();
    // The random payload is part of the hashed text, so buying the same product again normally
    // gives another hash. It serves as the request's id and as the end of `requestId`.
    const int hash = TextHash(textForm + title + std::to_string(usCents));
    std::string requestId;
    // Each draw is cut to a whole number and written without leading zeros, so the id's length
    // varies. Draws of 0.5 and 0.25 add "50000000" and "25000000".
    for (int i = 0; i < 3; ++i)
        requestId += std::to_string(static_cast<std::int64_t>(GlobalRandom().NextDouble() * 100000000));
    requestId += std::to_string(hash);

    payment.statistic["store_id"] = real.storeID;
    payment.statistic["tier"] = real.tier;
    // Rounding takes away the tiny errors of the multiplication: 4.99 dollars becomes 49900 here,
    // and a local price of 4.99 becomes 499 in the next line.
    payment.statistic["usd_rating"] = RoundToEven(real.usd * 10000);
    payment.statistic["price"] = RoundToEven(real.price * 100);
    payment.statistic["currency"] = real.currencySymbol;
    payment.statistic["payload"] = payment.payload;

    // This and the request below copy the payment, so its statistics must be complete by now; a
    // later change would reach neither.
    PaymentData paymentData{payment, title, real.GetDescription(), real.GetImageUrl()};
    const PaymentServerRequest request{.id = hash,
                                       .requestID = requestId,
                                       .description = title,
                                       .price = usCents,
                                       .image = real.GetImageUrl(),
                                       .socialNetworkId = "fb",
                                       .items = {{real.uid, 1}},
                                       .type = real.uid,
                                       .payment = payment};

    const std::string json = request.ToJson();
    FBJSHelper::Log("InAppManagerWebFacebook.Purchase() jsonEncoded: " + json);
    const std::string base64 = Digest::ToBase64(json);
    FBJSHelper::Log("InAppManagerWebFacebook.Purchase() base64Data: " + base64);

    // The Base64 goes as it is, with its "+", "/" and "=": that is what the billing service reads.
    const std::string address = GameServer::Config().CurrentUrlsData().FB_BillingServer +
                                "/leaveMessage?data=" + base64 + "&uid=" + FBJSHelper::GetFBUserId().value_or("") +
                                "&velqor=true";
    const double usDollars = CurrencyHelper::GetUSDollarsByCents(usCents);
    SendPurchaseRequest(address, usDollars, product, std::move(requestId), std::move(paymentData));
}

// Opens the payment dialog only once the billing server has taken the request, under the same
// `requestId` that the request carried.
void InAppManagerWebFacebook::SendPurchaseRequest(std::string address, double usDollars, InAppDataWebFacebook& product,
                                                  std::string requestId, PaymentData paymentData) {
    // The response can come after this method has returned, so the texts and the payment data are
    // captured by value. The product is captured by reference and must stay in `_products` until
    // the payment is answered.
    const auto done = [this, &product, usDollars, requestId, paymentData](const HttpResponse& response) {
        if (response.Failed()) {
            FBJSHelper::Warning("Purchase request error: " + response.error);
            return Fail(product, PurchaseFailureReason::Unknown);
        }

        try {
            const std::string productUrl = GenerateProductUrl(paymentData, usDollars, "USD");
            FBJSHelper::Pay(requestId, productUrl, {this, [this, &product](const Kavro::Payment& result) {
                                                        OnPaymentResult(product, result);
                                                    }});
        } catch (const std::exception& failure) {
            FBJSHelper::Error(fmt::format("{0}.{1} failed: {2}", ClassName, "Purchase", failure.what()));
            Fail(product, PurchaseFailureReason::Unknown);
        }
    };
    Http::Send(this, {.method = HttpMethod::Get, .url = std::move(address)}, done);
}

void InAppManagerWebFacebook::OnPaymentResult(InAppDataWebFacebook& product, const Kavro::Payment& result) {
    // Both are stored before any callback, which reads them through the product it is given.
    product.SetTransactionId(result.PaymentId);
    product.SetReceipt(result.Receipt);
    // Lowered before the callbacks, so that a handler may start the next purchase.
    _isPurchaseInProgress = false;

    if (result.Status == Kavro::Payment::StatusCompleted || result.Status == Kavro::Payment::StatusInitiated) {
        if (_callbacks.PurchaseCompleted) _callbacks.PurchaseCompleted(product);
        return;
    }

    if (!result.ErrorMessage.empty())
        FBJSHelper::Error(fmt::format("Payment failed: [code {0}] {1}", result.ErrorCode, result.ErrorMessage));
    // The error code alone tells a cancelled payment from a failed one; the message only decides
    // whether a line is logged.
    Fail(product, result.ErrorCode == Kavro::Payment::UserCanceledErrorCode ? PurchaseFailureReason::UserCancelled
                                                                            : PurchaseFailureReason::Unknown);
}

void InAppManagerWebFacebook::Fail(const InAppDataWebFacebook& product, PurchaseFailureReason reason) {
    // Comes first for the same reason as in OnPaymentResult. On that path the flag is already
    // down, and lowering it again changes nothing.
    _isPurchaseInProgress = false;
    if (_callbacks.PurchaseFailed) _callbacks.PurchaseFailed(product, reason);
}

}  // namespace Kavro
