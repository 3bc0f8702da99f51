// Whether the progress can have changed since a look last asked. Every change of it is a command, which the bus
// announces, so a look that walks many states (a manifest may bring thousands of news messages) walks them only after
// one has run. A new game, whose bus began empty, and an offers list that was read or copied anew count as changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "app/GameHolder.h"
#include "core/events/GlobalEventManager.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

class ProgressChanges final : public ISubscriber<PlayerProgressChangedEvent> {
public:
    // True at the first ask of each game, and whenever a command ran or the offers list moved since the last ask.
    bool SinceLastAsked(const OffersState& offers) {
        bool changed = std::exchange(_hasChanged, false);
        if (_session != GameHolder::SessionsBegun()) {
            _session = GameHolder::SessionsBegun();
            // A reset of the game empties the bus.
            Unsubscribe();
            Subscribe();
            changed = true;
        }
        if (std::exchange(_revision, offers.Revision()) != offers.Revision()) changed = true;
        if (std::exchange(_count, offers.Count()) != offers.Count()) changed = true;
        return changed;
    }

    void OnEvent(const PlayerProgressChangedEvent&) override { _hasChanged = true; }

private:
    int _session = -1;
    bool _hasChanged = false;
    std::uint64_t _revision = 0;
    std::size_t _count = 0;
};

}  // namespace Kavro
