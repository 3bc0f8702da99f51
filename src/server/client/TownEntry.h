// Whether a game state is the town, for the services that act on each entry into it. The town lies above this tier,
// so the app tells.
#pragma once

#include <functional>

namespace Kavro {

class GameStateBase;

namespace TownEntry {

// Answers false until the app has plugged it in.
std::function<bool(const GameStateBase*)>& IsTownState();
bool IsTown(const GameStateBase* state);

}  // namespace TownEntry
}  // namespace Kavro
