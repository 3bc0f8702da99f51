/*
 * Holds the one listener for board events and clears it when the game is reset.
 */
#include "match3/engine/level/Match3EventManager.h"

#include "platform/base/Reset.h"

namespace Kavro::Match3 {

std::function<void(const Match3EventBase&)> Match3EventManager::OnEventAction;

namespace {
const ResetRegistration reset(ResetPhase::Game, [] { Match3EventManager::OnEventAction = nullptr; });
}

}  // namespace Kavro::Match3
