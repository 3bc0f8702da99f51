// Where a won level of the main chain leads: the win window labels its button by it, and the level's context queues
// the next briefing by it, so the two never disagree.
#pragma once

#include <optional>
#include <string>

namespace Kavro {

class GameData;
class PlayerProgress;

struct NextAfterWin {
    // The building whose briefing comes next; none when the player should go and restore instead.
    std::optional<std::string> BriefingBuildingId;
    // The building being restored has a quest that still lacks something after this win.
    bool QuestNeedsMore = false;
};

// Read once the win's rewards are paid.
NextAfterWin DecideNextAfterWin(const GameData& gameData, const PlayerProgress& progress,
                                const std::string& wonBuildingId);

}  // namespace Kavro
