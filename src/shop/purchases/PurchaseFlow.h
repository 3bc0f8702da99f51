// What the current game state does about purchases, whichever screen it is: it runs their commands and opens their
// windows. A state subscribes before its windows do, so they find the progress already changed.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "shop/ShopEvents.h"

namespace Kavro {

class GameSession;

class PurchaseFlow : public ISubscriber<BuyInAppClickedEvent>,
                     public ISubscriber<InAppPurchaseFinishedEvent>,
                     public ISubscriber<InAppPurchaseRewardAddedEvent>,
                     public ISubscriber<OpenBankClickedEvent> {
public:
    explicit PurchaseFlow(GameSession& gameSession) : _gameSession(gameSession) {}

    void OnEvent(const BuyInAppClickedEvent& e) override;
    void OnEvent(const InAppPurchaseFinishedEvent& e) override;
    void OnEvent(const InAppPurchaseRewardAddedEvent& e) override;
    void OnEvent(const OpenBankClickedEvent& e) override;

private:
    // Returns whether a pay log has been opened.
    bool RecordClick(const BuyInAppClickedEvent& e);

    GameSession& _gameSession;
};

}  // namespace Kavro
