// Decides at each start whether the player is back from a long absence, and has the town hand over the gift.
#pragma once

#include <string>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "gamedata/templates/TownTemplates.h"

namespace Kavro {

/// It must be made before the current session is recorded.
class ReturnVisitManager : public IManager, public ISubscriber<OnGameStateEnterEvent> {
public:
    explicit ReturnVisitManager(GameSession& session);

    void TrySetPendingReturnVisit();
    /// Queues the gift's window, unless it waits already.
    void TryApplyPendingReturnVisitReward();
    void ClearEnqueuedAction();

    /// The kind of return that this start was, even after its gift has been taken.
    Kavro::ReturnVisitType ReturnVisitType() const { return _sessionType; }
    /// The same in lower case, as the content manifest is asked with it.
    std::string GetReturnVisitType() const;

    void OnEvent(const OnGameStateEnterEvent& e) override;

private:
    GameSession& _session;
    Kavro::ReturnVisitType _sessionType = ReturnVisitType::NONE;
};

}  // namespace Kavro
