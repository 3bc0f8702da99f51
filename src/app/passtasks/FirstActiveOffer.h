// The pass's tasks of the timed offers and the competitions follow one running offer of their kind.
#pragma once

#include <memory>

#include "progress/PlayerProgress.h"
#include "session/GameSession.h"

namespace Kavro {

/// The first running offer of a kind, the one that such a task always looks at; none while none runs.
template <class State>
std::shared_ptr<State> FirstActiveOffer(const GameSession& session) {
    const auto offers = session.PlayerProgress().OffersState.GetActiveOffers<State>();
    return offers.empty() ? nullptr : offers.front();
}

}  // namespace Kavro
