// What the town opens that the level's screens make: the briefing before a level and the help on the board's
// mechanics. Those screens build on the town, so app plugs them in. With nothing plugged in, a restored building's
// tap and the help button open nothing. A game reset empties them.
#pragma once

#include <functional>
#include <string>

namespace Kavro {

class BaseQueueAction;
class GameSession;

struct LevelScreenHooks {
    static LevelScreenHooks& Instance();

    /// Adds the briefing of a building to the town's queue. An immediate one overtakes the popups of offers and
    /// tournaments.
    std::function<void(GameSession&, const std::string& buildingId, bool immediate)> QueueBriefing;
    /// Whether a step of the town's queue is a briefing.
    std::function<bool(const BaseQueueAction&)> IsBriefing;
    std::function<void(GameSession&)> ShowMechanicsHelp;
};

}  // namespace Kavro
