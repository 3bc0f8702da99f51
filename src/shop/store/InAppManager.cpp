/*
 * Passes purchases between the game and a platform store, and keeps the state that decides which
 * calls are allowed. Initialize sends the listings out, and the store answers through
 * OnInitialized or OnInitializeFailed. After that, Purchase starts one purchase, and the store's
 * answer comes back through ProcessPurchase or OnPurchaseFailed. Both go through TakeAnswerFor,
 * which ends the wait, and then tell the game through its callbacks.
 */
#include "shop/store/InAppManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"

namespace Kavro {
namespace {

void LogLine(const std::string& line) {
    GameLogger::Log(line, LogTag::InAppManager);
}

[[noreturn]] void Refuse(const std::string& why) {
    throw std::logic_error("[InAppManager] " + why);
}

}  // namespace

// Both store names are filled in here, and Initialize relies on that when it looks up the
// GooglePlay id with `at`, which throws for a missing key.
IAPCatalogItem::IAPCatalogItem(const InAppProductTemplate& product)
    : ID(product.Id),
      ProductType(product.Type),
      StoreIDs{{GooglePlay, product.GetCurrentGoogleId()}, {AppleAppStore, product.GetCurrentAppleId()}},
      FacebookWebGLProductId(product.GetCurrentFacebookWebGLId()),
      USDPriceForStatistics(product.USDPriceForStat),
      Tier(product.Tier),
      Title(product.Title),
      Description(product.Description),
      Image(product.Image),
      Rewards(product.Rewards) {}

void InAppManager::Initialize(std::span<const IAPCatalogItem> items, IAPCallbacks callbacks) {
    _callbacks = std::move(callbacks);
    // After FailedInitialize a new attempt is allowed; only a running or a successful one is
    // refused.
    if (_state == InAppManagerState::Initializing || IsInitialized())
        Refuse("is initialized or initializing! Can't initialize one more time. Wait for fail or success");

    std::vector<StoreListing> listings;
    for (const IAPCatalogItem& item : items)
        listings.push_back(
            {item.ID, item.StoreIDs.at(IAPCatalogItem::GooglePlay), item.Title, item.USDPriceForStatistics});

    _state = InAppManagerState::Initializing;
    LogLine("initialization started");
    _store->Initialize(*this, std::move(listings));
}

void InAppManager::OnInitialized(const std::vector<StoreProduct>& products) {
    if (IsInitialized()) Refuse("is already initialized!");

    LogLine("initialization successfull");
    _state = InAppManagerState::Initialized;
    // A deque leaves its elements in place as it grows at the end, so the pointers that
    // GetProducts and GetProductWithID give out stay valid.
    for (const StoreProduct& product : products) _products.emplace_back(product);

    if (_callbacks.Initialized) _callbacks.Initialized();
}

void InAppManager::OnInitializeFailed(InitializationFailureReason reason) {
    LogLine(fmt::format("failed to initialize! {}", reason));
    _state = InAppManagerState::FailedInitialize;

    // Dropped first, since the callback may try again with new ones.
    const IAPCallbacks callbacks = std::exchange(_callbacks, {});
    if (callbacks.InitializeFailed) callbacks.InitializeFailed(reason);
}

void InAppManager::Purchase(const std::string& productId) {
    RequireInitialized("perform");
    if (IsPurchaseInProgress())
        Refuse("purchase process in progress!  Can't perform any purchases before previous purchase completed");
    if (!GetProductWithID(productId)) Refuse("No such a product id in catalog: " + productId);

    _store->InitiatePurchase(productId);
    _productInProgress = productId;
}

PurchaseProcessingResult InAppManager::ProcessPurchase(const StoreTransaction& transaction) {
    RequireInitialized("process");
    InAppData* product = TakeAnswerFor(transaction.productId);
    // Pending leaves the transaction with the store, since there is no product here to report it
    // for.
    if (!product) return PurchaseProcessingResult::Pending;

    LogLine(fmt::format("purchase processing: {} store id: {}", product->GetID(), product->GetStoreId()));
    // Stored before the callback, which reads the transaction id and the receipt from the product.
    product->LastTransaction = transaction;

    // Without a callback, or when it answers false, the purchase counts as not recorded and stays
    // pending.
    const bool isRecorded = _callbacks.PurchaseCompleted && _callbacks.PurchaseCompleted(*product);
    return isRecorded ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Pending;
}

void InAppManager::OnPurchaseFailed(const std::string& productId, const StoreFailure& failure) {
    RequireInitialized("perform fail of");
    const InAppData* product = TakeAnswerFor(productId);

    LogLine(fmt::format("purchase failed: {} reason: {}", productId, failure.reason));
    LogLine("store specific error code: " + failure.storeErrorCode);
    if (!failure.message.empty()) LogLine("purchase failure description message: " + failure.message);

    // An unknown product is logged but not reported, since the callback needs a product to refer
    // to.
    if (product && _callbacks.PurchaseFailed) _callbacks.PurchaseFailed(*product, failure.reason);
}

void InAppManager::OnPurchaseDeferred(const std::string& productId) {
    // A deferred purchase has no result yet, so the product stays in progress until it is
    // processed or fails.
    LogLine("purchase deffered: " + productId);
}

void InAppManager::ConfirmPendingPurchase(const IInAppData&) const {
    RequireInitialized("confirm");
    Refuse("Can't manually confirm purchase because auto confirm is on");
}

void InAppManager::RestorePurchases() const {
    RequireInitialized("restore");
}

std::string InAppManager::GetCurrencySymbol() const {
    if (!IsInitialized()) return "$";
    // The first product speaks for them all; with an empty list the result is an empty text.
    return _products.empty() ? "" : _products.front().GetCurrencyCodeIso();
}

std::vector<const IInAppData*> InAppManager::GetProducts() const {
    std::vector<const IInAppData*> products;
    for (const InAppData& product : _products) products.push_back(&product);
    return products;
}

const IInAppData* InAppManager::GetProductWithID(std::string_view productId) const {
    const auto found = std::ranges::find(_products, productId, &InAppData::GetID);
    return found == _products.end() ? nullptr : &*found;
}

void InAppManager::RequireInitialized(std::string_view action) const {
    if (!IsInitialized()) Refuse(fmt::format("is not initialized! Can't {} any purchases before init", action));
}

InAppData* InAppManager::TakeAnswerFor(const std::string& productId) {
    // The store may answer about another product than the one being bought. Such an answer must
    // not end the wait for the current purchase, so the id is compared first.
    if (productId == _productInProgress) _productInProgress.clear();

    // Searched here again, since GetProductWithID gives a const product and the callers change
    // this one.
    const auto found = std::ranges::find(_products, productId, &InAppData::GetID);
    if (found == _products.end()) {
        GameLogger::LogError("The store reports an unknown product: " + productId, LogTag::InAppManager);
        return nullptr;
    }

    found->PurchaseTime = TimeHelper::UtcNow();
    return &*found;
}

}  // namespace Kavro
