// What the lives window needs in order to ask friends for lives and to send them some.
#pragma once

#include "core/managers/ManagersHub.h"
#include "platform/base/Callback.h"

namespace Kavro {

enum class GiftMode { AskGift, SendGift };

enum class GiftUpdateState { InboxChanged, GiftSent, GiftAsked, GiftAccepted, CloseGiftsPopup };

// The gifts have changed, and with them who may be asked or sent one.
struct GiftsUpdateEvent {
    GiftUpdateState State = GiftUpdateState::InboxChanged;
};

// Added to the session's managers by the gifts service. Without one, the window has no such buttons.
class ILifeGifts : public IManager {
public:
    // Whether there is a friend who may be asked, or sent a life, now.
    virtual bool HasFriendsFor(GiftMode mode) const = 0;
    // Always calls back, also when the loading fails.
    virtual void WaitForLoadGifts(Callback<> loaded) = 0;
    virtual void OpenFriendsPopup(GiftMode mode, Callback<> closed) = 0;
};

}  // namespace Kavro
