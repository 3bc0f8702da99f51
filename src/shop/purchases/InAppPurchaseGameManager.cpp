#include "shop/purchases/InAppPurchaseGameManager.h"

#include <cmath>

#include "analytics/logs/RedashLogger.h"
#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/text/UILocalizedTextData.h"
#include "platform/store/LocalStore.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "session/GameSession.h"
#include "shop/purchases/PurchaseCommands.h"
#include "shop/store/InAppManagerWebFacebook.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

constexpr LogTag Tag = LogTag::InAppPurchaseGameManager;

std::string VarOr(const char* key, std::string fallback) {
    const std::string value = Analytics().GetVarString(key);
    return value.empty() ? fallback : value;
}

// Every event of a purchase says where the click came from, between fields of its own, and ends with the level.
void Track(const char* eventId, const AnalyticParams& before, const AnalyticParams& after) {
    AnalyticEventData event(eventId, before);
    event.AddParam("category", InAppPurchaseGameManager::GetIapCategory())
        .AddParam("category_name", InAppPurchaseGameManager::GetIapCategoryName())
        .AddParam("source", InAppPurchaseGameManager::GetIapSource())
        .AddParams(after)
        .AddParam("level_number", Analytics().GetVarInt(AnalyticsVar::LevelNumber));

    // Analytics must never stand between a player and what they have paid for.
    Guarded([&] { Analytics().SendEvent(event, AnalyticsApiTypes::Standard); });
}

const char* Explain(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "initialize failed! Billing disabled!";
        case InitializationFailureReason::NoProductsAvailable:
            return "initialize failed! No products available for purchase!";
        case InitializationFailureReason::AppNotKnown:
            return "initialize failed! Is your App correctly uploaded on the relevant publisher console?";
    }
    return nullptr;
}

// The web build pays in the page's dialog.
std::unique_ptr<IIAPPurchaseManager> MakeStoreLayer() {
    if (Constants::CurrentPlatformIsFacebook()) return std::make_unique<InAppManagerWebFacebook>();
    return std::make_unique<InAppManager>(std::make_unique<LocalStore>());
}

}  // namespace

InAppPurchaseGameManager::InAppPurchaseGameManager(GameSession& session)
    : _session(session),
      _inAppManager(MakeStoreLayer()),
      _gameIAPCatalog(session.GameData.Templates().GetAllInappProductTemplates()) {}

std::string InAppPurchaseGameManager::GetIapCategory() {
    return VarOr(AnalyticsVar::IapReferrerType, "bank");
}

std::string InAppPurchaseGameManager::GetIapCategoryName() {
    return VarOr(AnalyticsVar::IapReferrer, "bank");
}

std::string InAppPurchaseGameManager::GetIapSource() {
    return VarOr(AnalyticsVar::IapReferrerType, Analytics().GetVarString(AnalyticsVar::BankPopupSource));
}

void InAppPurchaseGameManager::StartInitialize() {
    if (IsInited() || _inAppManager->InitializeState() == InAppManagerState::Initializing) return;

    using Self = InAppPurchaseGameManager;
    _inAppManager->Initialize(_gameIAPCatalog.InApps,
                              {.Initialized = std::bind_front(&Self::OnInitialized, this),
                               .InitializeFailed = std::bind_front(&Self::OnInitializeFailed, this),
                               .PurchaseCompleted = std::bind_front(&Self::OnProductPurchased, this),
                               .PurchaseFailed = std::bind_front(&Self::OnPurchaseFailedHandler, this)});
}

void InAppPurchaseGameManager::OnInitialized() {
    GameLogger::Log("intialized", Tag);
    GlobalEventManager::Publish(InAppManagerInitializedEvent{true});
}

void InAppPurchaseGameManager::OnInitializeFailed(InitializationFailureReason failureReason) {
    if (const char* why = Explain(failureReason)) GameLogger::LogError(why, Tag);
    GlobalEventManager::Publish(InAppManagerInitializedEvent{false});
}

void InAppPurchaseGameManager::Purchase(const std::string& inAppId) {
    Track("purchaseInitiated", {}, {{"product_id", inAppId}});

    if (!IsInited()) {
        GlobalEventManager::Publish(InAppPurchaseRefusedEvent{inAppId});
        return GlobalEventManager::Publish(NoInternetEvent{});
    }

    // What the click has stored must outlast the game, which may be killed behind the store's dialog.
    SaveNow();

    // The product stays that of the purchase before until the store answers.
    _result.IsSuccess = false;
    _result.IsUserCancelled = false;

    try {
        _inAppManager->Purchase(inAppId);
    } catch (const std::exception& refusal) {
        GameLogger::LogException(refusal, Tag);
        return GlobalEventManager::Publish(InAppPurchaseRefusedEvent{inAppId});
    }

    _awaitedProduct = inAppId;
    GlobalEventManager::Publish(ShowBlockUIEvent{true, Localization::GetText(TextId::LockText)});
}

// The store lets go of a transaction only once the save on disk has it. So the same one may come twice: after a kill
// between the two, or a write that failed.
bool InAppPurchaseGameManager::OnProductPurchased(const IInAppData& purchased) {
    const auto isGranted = [&] {
        return IsTransactionGranted(_session.PlayerProgress(), purchased.GetTransactionId());
    };

    if (!isGranted()) {
        _result.Product = &purchased;
        OnPurchaseComplete(purchased);
    } else if (purchased.GetID() == _awaitedProduct) {
        OnPurchaseFailedHandler(purchased, PurchaseFailureReason::DuplicateTransaction);
    }

    // Without an id a second delivery could not be told from a new purchase.
    const bool isSaved = SaveNow();
    return purchased.GetTransactionId().empty() || (isSaved && isGranted());
}

void InAppPurchaseGameManager::OnPurchaseComplete(const IInAppData& inAppData) {
    GameLogger::Log("purchased product: " + inAppData.GetID(), Tag);
    const float price = static_cast<float>(std::round(inAppData.GetLocalizedPrice() * 100) / 100);
    if (inAppData.IsSubscription()) {
        Track("purchaseComplete",
              {{"store_id", inAppData.GetStoreId()},
               {"transaction_id", inAppData.GetTransactionId()},
               {"currency", inAppData.GetCurrencyCodeIso()},
               {"price", price}},
              {});
    } else {
        // The record that every service, the attribution tracker and the social network too, knows as a sale.
        AnalyticEventTransationData sale(inAppData.GetStoreId(), inAppData.GetCurrencyCodeIso(), price, NowAsFileTime(),
                                         inAppData.GetTransactionId(), inAppData.GetReceipt(), "signature",
                                         GetIapSource(), GetIapCategory(), GetIapCategoryName());
        sale.AddParam("level_number", Analytics().GetVarInt(AnalyticsVar::LevelNumber));
        Guarded([&] { Analytics().SendEvent(sale, AnalyticsApiTypes::All); });
    }
    _result.IsSuccess = true;
    Report();
}

void InAppPurchaseGameManager::OnPurchaseFailedHandler(const IInAppData& failedPurchase,
                                                       PurchaseFailureReason failureReason) {
    GameLogger::Log(fmt::format("purchase failed! product: {} reason: {}", failedPurchase.GetID(), failureReason), Tag);

    const bool isCancelled = failureReason == PurchaseFailureReason::UserCancelled;
    const AnalyticParams product{{"store_id", failedPurchase.GetStoreId()}};
    if (isCancelled) {
        Track("purchaseCancelled", {}, product);
    } else {
        Track("purchaseFailed", {{"reason", EnumName(failureReason)}}, product);
    }
    _result.IsSuccess = false;
    _result.Product = &failedPurchase;
    _result.IsUserCancelled = isCancelled;
    Report();
}

void InAppPurchaseGameManager::Report() {
    // As it is now: a listener may start the next purchase.
    const PurchaseResult result = _result;
    const std::string& productId = result.Product->GetID();
    if (productId == _awaitedProduct) {
        _awaitedProduct.clear();
        GlobalEventManager::Publish(ShowBlockUIEvent{});
    }

    GlobalEventManager::Publish(InAppPurchaseFinishedEvent{_result});
    GlobalEventManager::Publish(
        SendLogsToServerEvent::ForPurchase(result.IsSuccess, result.IsUserCancelled, productId));
}

bool InAppPurchaseGameManager::SaveNow() const {
    return _session.Managers.Get<IPlayerProgressSaveManager>().SavePlayerProgress();
}

}  // namespace Kavro
