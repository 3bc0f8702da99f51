// The store layer: it sets the store up with the game's products, and makes one purchase at a time. It grants nothing.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/templates/EconomyTemplates.h"
#include "shop/store/InAppData.h"

namespace Kavro {

struct IAPCatalogItem {
    static constexpr char GooglePlay[] = "GooglePlay";
    static constexpr char AppleAppStore[] = "AppleAppStore";

    explicit IAPCatalogItem(const InAppProductTemplate& product);

    std::string ID;
    Kavro::ProductType ProductType;
    // By the store's name.
    OrderedMap<std::string, std::string> StoreIDs;
    std::string FacebookWebGLProductId;
    double USDPriceForStatistics;
    int Tier;
    std::string Title;
    std::string Description;
    std::string Image;
    std::vector<Reward> Rewards;
};

struct GameIAPCatalog {
    explicit GameIAPCatalog(std::span<const InAppProductTemplate> products)
        : InApps(products.begin(), products.end()) {}

    std::vector<IAPCatalogItem> InApps;
};

KAVRO_ENUM(InAppManagerState, NotInitialized, Initializing, Initialized, FailedInitialize)

struct IAPCallbacks {
    std::function<void()> Initialized;
    std::function<void(InitializationFailureReason)> InitializeFailed;
    // Returns whether the purchase is safely recorded. Until it is, the store keeps the transaction.
    std::function<bool(const IInAppData&)> PurchaseCompleted;
    std::function<void(const IInAppData&, PurchaseFailureReason)> PurchaseFailed;
};

// A call that the state does not allow throws.
class IIAPPurchaseManager {
public:
    virtual ~IIAPPurchaseManager() = default;

    virtual void Initialize(std::span<const IAPCatalogItem> items, IAPCallbacks callbacks) = 0;
    virtual void Purchase(const std::string& productId) = 0;

    // "$" until the store is ready, then the code of its currency.
    virtual std::string GetCurrencySymbol() const = 0;
    virtual std::vector<const IInAppData*> GetProducts() const = 0;
    // Null when there is none with exactly that id.
    virtual const IInAppData* GetProductWithID(std::string_view productId) const = 0;

    virtual bool IsRestoreButtonNeeded() const = 0;
    virtual bool IsPurchaseInProgress() const = 0;
    virtual InAppManagerState InitializeState() const = 0;
    virtual bool IsPurchaseAutoConfirm() const = 0;
    bool IsInitialized() const { return InitializeState() == InAppManagerState::Initialized; }
};

class InAppManager final : public IIAPPurchaseManager, public IStoreListener {
public:
    explicit InAppManager(std::unique_ptr<IStore> store) : _store(std::move(store)) {}

    void Initialize(std::span<const IAPCatalogItem> items, IAPCallbacks callbacks) override;
    void Purchase(const std::string& productId) override;
    // Always throws, since purchases confirm themselves.
    [[noreturn]] void ConfirmPendingPurchase(const IInAppData& product) const;
    // All products are consumable, so there is nothing to restore.
    void RestorePurchases() const;

    std::string GetCurrencySymbol() const override;
    std::vector<const IInAppData*> GetProducts() const override;
    const IInAppData* GetProductWithID(std::string_view productId) const override;

    bool IsRestoreButtonNeeded() const override { return false; }
    bool IsPurchaseInProgress() const override { return !_productInProgress.empty(); }
    InAppManagerState InitializeState() const override { return _state; }
    bool IsPurchaseAutoConfirm() const override { return true; }

    void OnInitialized(const std::vector<StoreProduct>& products) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const StoreTransaction& transaction) override;
    void OnPurchaseFailed(const std::string& productId, const StoreFailure& failure) override;
    void OnPurchaseDeferred(const std::string& productId) override;

private:
    void RequireInitialized(std::string_view action) const;
    // Stamps the product that the store has answered about; null, with an error, for one that is not ours.
    InAppData* TakeAnswerFor(const std::string& productId);

    std::unique_ptr<IStore> _store;
    InAppManagerState _state = InAppManagerState::NotInitialized;
    IAPCallbacks _callbacks;
    std::deque<InAppData> _products;
    std::string _productInProgress;
};

}  // namespace Kavro
