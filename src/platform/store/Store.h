// The service through which the game sells things for money. A port supplies the real one; the desktop has LocalStore.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/base/Owner.h"

namespace Kavro {

KAVRO_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)
KAVRO_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

// A product as the game asks for it.
struct StoreListing {
    std::string id;
    // The store's own name for it.
    std::string storeId;
    std::string title;
    double usdPrice = 0;
};

// A product as the store sells it to this player.
struct StoreProduct {
    std::string id;
    std::string storeId;
    std::string priceText;
    double price = 0;
    std::string currency;
    bool isAvailable = false;
};

struct StoreTransaction {
    std::string id;
    std::string productId;
    std::string receipt;
};

struct StoreFailure {
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string storeErrorCode;
    // May be empty.
    std::string message;
};

// A transaction that is left pending is delivered again at the next start.
enum class PurchaseProcessingResult { Complete, Pending };

// Called on the main thread, and never inside a call to the store.
class IStoreListener : public virtual Owner {
public:
    virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // The player has been charged, in this run or in an earlier one.
    virtual PurchaseProcessingResult ProcessPurchase(const StoreTransaction& transaction) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const StoreFailure& failure) = 0;
    // The purchase waits for somebody's approval. One of the two calls above follows.
    virtual void OnPurchaseDeferred(const std::string& productId) = 0;

protected:
    ~IStoreListener() = default;
};

class IStore {
public:
    virtual ~IStore() = default;

    virtual void Initialize(IStoreListener& listener, std::vector<StoreListing> listings) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
};

}  // namespace Kavro
