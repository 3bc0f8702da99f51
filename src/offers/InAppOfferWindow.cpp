/*
 * Turns the reason a window can't open into the answer to a click: None alone gives true, and both
 * store reasons publish NoInternetEvent first.
 */
#include "offers/InAppOfferWindow.h"

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

bool OpensOnClick(CantOpenWindowReason reason, InAppPurchaseGameManager* store) {
    switch (reason) {
        case CantOpenWindowReason::None: return true;
        case CantOpenWindowReason::InAppManagerNotInitialized:
            GlobalEventManager::Publish(NoInternetEvent{});
            // With a null store the player still gets the event, but nothing is started.
            if (store) store->StartInitialize();
            return false;
        case CantOpenWindowReason::InvalidInApp: GlobalEventManager::Publish(NoInternetEvent{}); return false;
        case CantOpenWindowReason::OtherWindowOpened: return false;
    }
    return false;
}

}  // namespace Kavro
