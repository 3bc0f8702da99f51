// The fixture of the events' whole-game tests: a player whom the shipped calendar brings its events, served
// in-process, and a look among the events that have come.
#pragma once

#include <chrono>
#include <memory>

#include "app/GameTest.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "platform/network/Http.h"
#include "playtest/TownDriver.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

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

    // Days go by until an event of the kind `Model` that `matches` runs; null when none has come in twenty days. The
    // day's manifest and bundles come in real time, so a day is not skipped before they are in.
    template <class Model, class Matches>
    std::shared_ptr<Model> AwaitEvent(Matches matches, const char* what) {
        const auto find = [&] { return FindEvent<Model>(matches); };
        for (int day = 0; day < 20; ++day) {
            SettleInTown(game);
            game.WaitUntil([] { return !Http::HasPendingRequests(); }, "the services' answers");
            game.Wait(1);
            if (find()) break;
            game.Skip(std::chrono::hours(24));
            game.Wait(2);
        }
        // One found just as it ended is followed by the next one at the game's next look at the live content, ten
        // minutes on.
        game.WaitClearing([&] { return find() != nullptr; }, what, 720);
        SettleInTown(game);
        return find();
    }

    // Onto the event's map, back from `justCompleted` (or from no level), with its opening run and what opens by
    // itself over it closed; a briefing that opens is left open.
    void Enter(const std::string& eventId, int justCompleted) {
        game.Session().FSM.SetState(std::make_shared<ToSELoaderState>(game.Session(), eventId, justCompleted, SENoLevel,
                                                                      SECoreInitialAction::None));
        game.WaitForState("SEGameState");
        for (int tries = 0; tries < 200 && !TownActionQueueManager::Instance().IsIdle(); ++tries) {
            if (UiManager::GetUI<SEBriefingUI>() || !AnswerWhatOpened(game)) game.Wait(0.25f);
        }
        game.Wait(1);
    }
};

}  // namespace Kavro
