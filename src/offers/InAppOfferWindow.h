// Whether the window of an offer that sells through the store can open, and what a click on the offer's icon does
// when it can't.
#pragma once

namespace Kavro {

class InAppPurchaseGameManager;

/// Why the window stays closed: the store has not started, the offer's products are not on sale, or another window is
/// open.
enum class CantOpenWindowReason { None, InAppManagerNotInitialized, InvalidInApp, OtherWindowOpened };

/// Whether a click opens the window. A store that has not started, or can't sell the offer's products, is told to the
/// player as a lost connection, and a store that has not started is started.
bool OpensOnClick(CantOpenWindowReason reason, InAppPurchaseGameManager* store);

}  // namespace Kavro
