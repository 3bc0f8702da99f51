// The fixture of the events' whole-game tests: a player whom the shipped calendar brings its events, served
// in-process, and a look among the events that have come.
#pragma once

#include <memory>

#include "app/GameTest.h"
#include "events/SEManager.h"
#include "playtest/TownDriver.h"

namespace Kavro {

class EventGameTest : public GameTest {
protected:
    // Boots a player past the first levels into the town.
    void BootPastTheFirstLevels() {
        game.Boot(PastTheFirstLevels());
        game.WaitForState("TownState");
    }

    // The first event of the kind `Model` that `matches`, or null while none has come.
    template <class Model, class Matches>
    std::shared_ptr<Model> FindEvent(Matches matches) {
        for (const auto& candidate : game.Session().Managers.Get<SEManager>().AllModels()) {
            auto model = std::dynamic_pointer_cast<Model>(candidate);
            if (model && matches(*model)) return model;
        }
        return nullptr;
    }
};

}  // namespace Kavro
