// Opens the help book, as a level starts, on the board elements that the player has not met before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/level/LevelExtension.h"

namespace Kavro {

class BaseQueueAction;
class GameSession;

class Match3MechanicTutorialManager final : public Match3::LevelExtension {
public:
    // The others wait for a later level.
    static constexpr size_t MaxTutorialsOnStart = 3;

    // Joins every level from now on.
    static void PlugIn();

    // The ids of the running level's mechanics, in the order in which they are introduced.
    static std::vector<std::string> GetMechanicsOnField();
    // A queue step for each of those that is new.
    static std::vector<std::shared_ptr<BaseQueueAction>> GetTutorialsOnStart(GameSession& gameSession);

    void EnqueueStartActions() override;
};

}  // namespace Kavro
