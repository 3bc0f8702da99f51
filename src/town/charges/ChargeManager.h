// Fetches the player's charges at the start of a session, grants the received ones on each entry into the town, and
// reports to the service the ones granted here.
#pragma once

#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"

namespace Kavro {

class GameSession;
struct ChargeResponceData;

class ChargeManager : public IManager, public ISubscriber<OnGameStateEnterEvent> {
public:
    // Does nothing at all unless the design data and the build have charges on.
    explicit ChargeManager(GameSession& session);

    void OnEvent(const OnGameStateEnterEvent& e) override;
    void Dispose() override;

private:
    void OnChargesRecieveComplete(const std::vector<ChargeResponceData>& charges);
    // Reports the charges granted here and those refused, which the service is to send no more.
    void CheckChargesToDischarge(std::vector<std::string> refused);
    void OnDischarged(const std::vector<std::string>& ids);
    void OnTownEnter();

    GameSession* _session;
};

}  // namespace Kavro
