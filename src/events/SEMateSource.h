// Which running special event pays the mate that the player is reading about, and how the mate window's "play" button
// leads to it: to the chest on the event's open map, else to the event's icon in the town.
#pragma once

#include <optional>
#include <string>

#include "match3/screens/briefing/MateWindows.h"

namespace Kavro {

class GameSession;

class SEMateSource : public IMateEventSource {
public:
    explicit SEMateSource(GameSession& gameSession) : _gameSession(gameSession) {}

    /// One of the live events that can still pay the item, at random; the event whose map is open when it is among
    /// them. Its icon goes into the container as a preview.
    std::optional<std::string> FindEventWithMate(const std::string& itemId, Node& iconContainer) override;
    bool ShowRewardOnOpenMap(const std::string& eventId, const std::string& itemId) override;
    void LeaveOpenMap() override;

private:
    GameSession& _gameSession;
};

}  // namespace Kavro
