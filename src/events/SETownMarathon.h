// What the town asks of the marathons: the building of the one whose bundle brings it, and the way into a marathon
// from the town, at once or in its turn in the town's queue.
#pragma once

#include <string>

#include "town/screen/TownSeams.h"

namespace Kavro {

class GameSession;

class SETownMarathon : public ITownMarathon {
public:
    explicit SETownMarathon(GameSession& gameSession) : _gameSession(gameSession) {}

    BaseTownBuildingView* CreateTownBuilding() override;
    void ShowCutsceneAndMarathonView(const std::string& eventId) override;
    void MarathonShowViewAction(const std::string& eventId) override;

private:
    GameSession& _gameSession;
};

}  // namespace Kavro
