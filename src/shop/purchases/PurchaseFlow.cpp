#include "shop/purchases/PurchaseFlow.h"

#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "session/GameSession.h"
#include "shop/bank/BankUI.h"
#include "shop/purchases/InAppPurchaseGameManager.h"
#include "shop/purchases/PurchaseCommands.h"
#include "shop/purchases/PurchaseCompleteUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

void PurchaseFlow::OnEvent(const BuyInAppClickedEvent& e) {
    auto& purchases = _gameSession.Managers.Get<InAppPurchaseGameManager>();

    // A second click would overwrite the rewards and the referrer of the purchase that is still pending.
    if (purchases.IsPurchaseInProgress() || !RecordClick(e))
        return GlobalEventManager::Publish(InAppPurchaseRefusedEvent{e.InappId});

    purchases.Purchase(e.InappId);
}

bool PurchaseFlow::RecordClick(const BuyInAppClickedEvent& e) {
    CommandProcessor& commands = _gameSession.CommandProcessor();

    if (e.RewardsToOverride) {
        commands.TryExecute(AddInAppProductRewardsOverride(e.InappId, *e.RewardsToOverride));
    } else {
        commands.TryExecute(RemoveInAppProductRewardsOverride(e.InappId));
    }

    if (e.Referrer.empty()) {
        commands.TryExecute(RemoveInAppProductReferrerCommand(e.InappId));
    } else {
        commands.TryExecute(AddInAppProductReferrerCommand(e.InappId, e.Referrer));
    }

    Analytics().SetVar(AnalyticsVar::IapReferrer, e.Referrer);
    Analytics().SetVar(AnalyticsVar::IapReferrerType, e.ReferrerType);
    Analytics().SetVar(AnalyticsVar::IapSegmentation, e.Segmentation);
    Analytics().SetVar(AnalyticsVar::IapPosition, e.Position ? std::to_string(*e.Position) : "");
    Analytics().SetVar(AnalyticsVar::IapLastChance, e.LastChance ? 1 : 0);

    return commands.TryExecute(InitiateInAppPurchaseCommand(e.InappId));
}

void PurchaseFlow::OnEvent(const InAppPurchaseFinishedEvent& e) {
    CommandProcessor& commands = _gameSession.CommandProcessor();
    const std::string& productId = e.Result.Product->GetID();

    if (!e.Result.IsSuccess) {
        GameLogger::LogWarning(e.Result.IsUserCancelled ? "InappPurchaseFinishedEvent result canceled!"
                                                        : "InappPurchaseFinishedEvent result failed!");
        commands.TryExecute(InAppPurchaseFailedCommand(productId));
        return;
    }

    // The store has taken the money: whatever the commands answer (a transaction already granted is refused), the
    // referring offer is settled and the windows that wait for the purchase are told.
    GameLogger::LogWarning("InappPurchaseFinishedEvent result sucess!");
    commands.TryExecute(CompleteInAppPurchaseCommand(productId, e.Result.Product->GetTransactionId()));
    commands.TryExecute(ProcessInAppReferrersCommand(productId));
    GlobalEventManager::Publish(InAppPurchaseCompletedEvent{e.Result});
}

void PurchaseFlow::OnEvent(const InAppPurchaseRewardAddedEvent& e) {
    UiManager::GetOrCreateUi<PurchaseCompleteUI>(_gameSession).Initialize(e.ProductId, e.Rewards);
}

void PurchaseFlow::OnEvent(const OpenBankClickedEvent& e) {
    auto& purchases = _gameSession.Managers.Get<InAppPurchaseGameManager>();
    if (!purchases.IsInited()) {
        GlobalEventManager::Publish(NoInternetEvent{[completed = e.Completed] { completed(false); }});
        return purchases.StartInitialize();
    }

    // One that is on its way out has answered its opener, and may have lost its slots.
    if (auto* bank = UiManager::GetUI<BankUI>(); bank && bank->IsLeaving()) bank->CloseUI();
    UiManager::GetOrCreateUi<BankUI>(_gameSession).Initialize(e.Completed);
}

}  // namespace Kavro
