// The store layer of the web build: products priced in the player's own currency, each purchase registered with the
// billing service as a payment record and paid in the page's pay dialog. It grants nothing.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/web/FBJSHelper.h"
#include "platform/device/Cultures.h"
#include "platform/network/Http.h"
#include "shop/store/InAppManager.h"

namespace Kavro {

// The web store's names of rewards and of the keys of its payment records.
namespace Consumable {
inline constexpr char RUBY[] = "ruby";
inline constexpr char LIVE[] = "live";
inline constexpr char PAY_LIVE[] = "payLive";
inline constexpr char MAX_LIVE[] = "maxLive";
inline constexpr char PUZZLE_PIECE[] = "puzzlePiece";
inline constexpr char LIVE_TORV[] = "energy_booster1";
inline constexpr char RANDOM[] = "random";
}  // namespace Consumable

namespace ConsumableChangeReason {
inline constexpr char CATEGORY[] = "category";
inline constexpr char ITEM[] = "item";
inline constexpr char SEGMENT[] = "segment";
inline constexpr char POSITION[] = "position";
inline constexpr char DISCOUNT[] = "discount";
inline constexpr char MODIFIER[] = "modifier";
inline constexpr char MODIFIER_VALUE[] = "modifier_value";
inline constexpr char RUBY[] = "ruby";
inline constexpr char VALUE[] = "value";
inline constexpr char LAST_CHANCE[] = "last_chance";
inline constexpr char BANK[] = "bank";
inline constexpr char PROMO[] = "promo";
inline constexpr char OFFER[] = "offer";
inline constexpr char SO[] = "so";
inline constexpr char UP[] = "up";
inline constexpr char VIP[] = "vip";
inline constexpr char RO[] = "ro";
inline constexpr char BF[] = "bf";
inline constexpr char CP[] = "cp";
inline constexpr char SBO[] = "sbo";
inline constexpr char SOURCE_NEED_MORE_PREFIX[] = "need_more_";
inline constexpr char SOURCE_WANT_MORE[] = "want_more";
inline constexpr char NONE[] = "none";
inline constexpr char MULT[] = "mult";
inline constexpr char MULT_RAND[] = "rand";
inline constexpr char SUM[] = "sum_";
inline constexpr char AVG[] = "avg_";
inline constexpr char RAND[] = "rand_";
inline constexpr std::array<const char*, 8> OFFERS_FOR_RESTORE = {PROMO, OFFER, SO, UP, RO, CP, BF, SBO};
}  // namespace ConsumableChangeReason

class InAppManagerWebFacebook final : public IIAPPurchaseManager, public Owner {
public:
    struct RealProduct {
        std::string GetTitle() const;
        std::string GetDescription() const;
        const std::string& GetImageUrl() const { return image; }
        void Update(std::string newTitle, std::string newPriceString, double newPrice, std::string newCurrencySymbol);
        bool HasLocalPriceAndCurrency() const { return !currencySymbol.empty() && price > 0; }
        double LocalPriceOrUSD() const { return HasLocalPriceAndCurrency() ? price : usd; }
        std::string LocalCurrencyOrUSD() const { return HasLocalPriceAndCurrency() ? currencySymbol : "USD"; }
        unsigned RoundUSD() const;

        std::string uid;
        double tier = 0;
        std::string storeID;
        double usd = 0;
        // Text keys.
        std::string title;
        std::string description;
        std::string image;
        std::string name;
        double price = 0;
        std::string priceString = "...";
        std::string currencySymbol;
    };

    class Bundle {
    public:
        Bundle(std::string itemId, int amount) : _itemID(std::move(itemId)), _amount(amount) {}
        const std::string& ItemID() const { return _itemID; }
        int Amount() const { return _amount; }

    private:
        std::string _itemID;
        int _amount;
    };

    struct Payment {
        // With a new random payload.
        Payment(RealProduct product, std::vector<Bundle> bundles, WebDictionary productID, WebDictionary statistic,
                double timestamp);

        // False, and 0, unless the statistic holds a number or a text that reads as one.
        bool TryGetStatNumber(const std::string& key, double& value) const;

        std::string payload;
        RealProduct product;
        std::vector<Bundle> bundles;
        WebDictionary productID;
        WebDictionary statistic;
        double timestamp = 0;
    };

    struct PaymentData {
        Payment payment;
        std::string title;
        std::string description;
        std::string imageURL;
    };

    struct PurchaseItem {
        std::string fullId;
        unsigned count = 0;
    };

    struct PaymentServerRequest {
        int id = 0;
        std::string requestID;
        std::string description;
        // In US cents.
        int price = 0;
        std::string image;
        int diamonds = 0;
        int level = 0;
        std::string socialNetworkId;
        std::vector<PurchaseItem> items;
        std::string type;
        Payment payment;

        // The billing service's JSON, compact, its keys in their order.
        std::string ToJson() const;
    };

    // The hash of a text over its UTF-16 units: from 7, each unit after multiplying by 31, modulo 10000000.
    static int TextHash(const std::string& text);
    // The open-graph address of a product for the pay dialog. Throws std::invalid_argument unless in "USD".
    static std::string GenerateProductUrl(const PaymentData& data, double usDollars, const std::string& priceCurrency);

    InAppManagerWebFacebook();
    ~InAppManagerWebFacebook() override;

    void Initialize(std::span<const IAPCatalogItem> items, IAPCallbacks callbacks) override;
    void Purchase(const std::string& productId) override;

    std::string GetCurrencySymbol() const override { return _currencySymbol; }
    std::vector<const IInAppData*> GetProducts() const override;
    // The first product, in catalog order, whose id is the given one.
    const IInAppData* GetProductWithID(std::string_view productId) const override;

    bool IsRestoreButtonNeeded() const override { return false; }
    bool IsPurchaseInProgress() const override { return _isPurchaseInProgress; }
    void SetIsPurchaseInProgress(bool value) { _isPurchaseInProgress = value; }
    InAppManagerState InitializeState() const override { return _state; }
    void SetInitializeState(InAppManagerState state) { _state = state; }
    bool IsPurchaseAutoConfirm() const override { return true; }

    const Culture& CultureInfo() const { return *_culture; }

private:
    class InAppDataWebFacebook;

    void ChooseCulture();
    void PurchaseProduct(InAppDataWebFacebook& product);
    void SendPurchaseRequest(std::string address, double usDollars, InAppDataWebFacebook& product,
                             std::string requestId, PaymentData paymentData);
    void OnPaymentResult(InAppDataWebFacebook& product, const Kavro::Payment& result);
    void Fail(const InAppDataWebFacebook& product, PurchaseFailureReason reason);

    std::vector<IAPCatalogItem> _catalog;
    std::optional<std::vector<std::unique_ptr<InAppDataWebFacebook>>> _products;
    IAPCallbacks _callbacks;
    const Culture* _culture = &Cultures::Get("en-US");
    std::string _currencySymbol = "$";
    InAppManagerState _state = InAppManagerState::NotInitialized;
    bool _isPurchaseInProgress = false;
};

}  // namespace Kavro
