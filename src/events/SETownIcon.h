// A running event's icon in the town's side panel; a tap opens the event.
#pragma once

#include "core/events/GlobalEventManager.h"
#include "events/SEModel.h"
#include "town/icons/IconSlots.h"

namespace Kavro {

class IconSlotSE : public IconSlotOfferWithTimerBase {
public:
    int Order() const override { return 10; }

protected:
    void OnBtnClicked() override {
        GlobalEventManager::Publish(ShowSEClickedEvent{OfferState->Id, OfferState->Manifest.Type()});
    }
};

/// A marathon's icon: a tap opens the marathon's progress.
class IconSlotMarathon : public IconSlotSE {
public:
    int Order() const override { return 11; }
};

}  // namespace Kavro
