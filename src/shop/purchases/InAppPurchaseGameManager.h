// The session's purchase service: it starts the store and its purchases, and turns the store's answers into events.
// PurchaseFlow.h has the other half of the road.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/managers/ManagersHub.h"
#include "shop/ShopEvents.h"
#include "shop/store/InAppManager.h"

namespace Kavro {

class GameSession;

class InAppPurchaseGameManager : public IManager {
public:
    explicit InAppPurchaseGameManager(GameSession& session);

    bool IsInited() const { return _inAppManager->IsInitialized(); }
    bool IsPurchaseInProgress() const { return _inAppManager->IsPurchaseInProgress(); }
    // Does nothing while the store is starting or ready. Purchases that an earlier run left unfinished arrive now.
    void StartInitialize();
    // For the purchase flow alone; a buy button publishes BuyInAppClickedEvent.
    void Purchase(const std::string& inAppId);

    // Null for an unknown id, and until the store is ready.
    const IInAppData* GetProductById(std::string_view id) const { return _inAppManager->GetProductWithID(id); }
    std::string GetCurrencySymbol() const { return _inAppManager->GetCurrencySymbol(); }

    // Where the latest buy click came from, for analytics.
    static std::string GetIapCategory();
    static std::string GetIapCategoryName();
    static std::string GetIapSource();

private:
    void OnInitialized();
    void OnInitializeFailed(InitializationFailureReason failureReason);
    bool OnProductPurchased(const IInAppData& purchased);
    void OnPurchaseComplete(const IInAppData& inAppData);
    void OnPurchaseFailedHandler(const IInAppData& failedPurchase, PurchaseFailureReason failureReason);
    // Publishes the result that the store's answer has just filled in.
    void Report();
    bool SaveNow() const;

    GameSession& _session;
    std::unique_ptr<IIAPPurchaseManager> _inAppManager;
    GameIAPCatalog _gameIAPCatalog;
    // One for all purchases; the store's products, which it points at, live as long as the store layer.
    PurchaseResult _result;
    // The product for which the blocker was raised. A purchase from an earlier run has none to release.
    std::string _awaitedProduct;
};

}  // namespace Kavro
