// The welcome scene of a kind of offer is shown once to a player, who keeps the mark in the offers' state; each later
// offer of the kind shows its repeat once, marked in the offer's own state (`WelcomeRepeatSceneSeen`). Seeing the
// welcome scene marks both, so that the offer that showed it does not repeat it.
#pragma once

#include <memory>

#include "progress/commands/RequirementCheckResult.h"

namespace Kavro::WelcomeScene {

inline RequirementCheckResult IsSeen(bool playerMark) {
    return playerMark ? RequirementCheckResult::Ok : RequirementCheckResult::WelcomeSceneIsNotSeen;
}

inline RequirementCheckResult IsNotSeen(bool playerMark) {
    return playerMark ? RequirementCheckResult::WelcomeSceneIsAlreadySeen : RequirementCheckResult::Ok;
}

/// `offer` is the active offer's state, or null for none.
template <class State>
RequirementCheckResult RepeatIsNotSeen(const std::shared_ptr<State>& offer) {
    return offer && !offer->WelcomeRepeatSceneSeen ? RequirementCheckResult::Ok
                                                   : RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen;
}

template <class State>
void MarkSeen(bool& playerMark, State& offer) {
    playerMark = true;
    offer.WelcomeRepeatSceneSeen = true;
}

}  // namespace Kavro::WelcomeScene
