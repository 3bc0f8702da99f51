// On the map of an event that goes back to its start on a loss, entered just after its first level was won: two
// windows explain the counter and the levels while the map is still.
#pragma once

#include "events/map/SEMapEvents.h"
#include "tutorials/framework/BaseTutorial.h"
#include "tutorials/overlay/BaseTutorialUI.h"

namespace Kavro {

/// Both windows of the tutorial; each comes from its own template of the event's bundle.
class SERollBackMapTutorial1UI final : public BaseTutorialUI {};

class SERollBackMapTutorial final : public BaseTutorial, public ISubscriber<SECoreInitedEvent> {
public:
    explicit SERollBackMapTutorial(GameSession& gameSession);

    void OnEvent(const SECoreInitedEvent& e) override;
};

}  // namespace Kavro
