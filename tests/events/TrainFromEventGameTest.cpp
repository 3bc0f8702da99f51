// The train race opened from an event's map: its icon there, and the way back.
#include "events/EventGameTest.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "progress/PlayerProgress.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindows.h"

namespace Kavro {
namespace {

// The race's icon on an event's map opens the race, and the race's close button goes back to that map.
TEST_F(EventGameTest, TheTrainRaceOpenedFromAnEventsMapGoesBackThere) {
    BootPastTheFirstLevels();
    PlayerProgress& progress = game.Session().PlayerProgress();
    progress.OffersState.TROWelcomeSceneSeen = true;
    progress.TutorialsState.TROMapTutorialCompleted = true;
    const auto& races = game.Session().Managers.Get<TROManager>();
    std::shared_ptr<SEModel> fair;
    // The calendar's first race starts a few days into the game.
    if (races.AllModels().empty()) game.Skip(std::chrono::hours(24 * 4));
    game.WaitClearing([&] { return !races.AllModels().empty(); }, "a train race", 5000);
    fair = AwaitEvent<SEModel>([](const SEModel& event) { return event.State->IsActive(); }, "an event");
    ASSERT_TRUE(fair);
    const auto race = races.AllModels().front();
    race->Race().TrainSceneSeen = race->Race().WindowWasOpened = race->Race().WelcomeRepeatSceneSeen = true;

    Enter(fair->OfferId(), SENoLevel);
    const auto* icon = Stage::Root().GetInChildren<IconSlotTRO>();
    ASSERT_TRUE(icon);
    game.Tap(ScreenPosition(icon->GetNode()));
    game.WaitClearing([&] { return game.StateName() == "TROGameState"; }, "the race's map", 60);
    game.WaitForWindow("TROMainUI");
    game.WaitClearing([&] { return game.WhereToTap("TROMainUI/closeButton").has_value(); }, "the way back", 60,
                      {"TROMainUI"});
    game.Tap("TROMainUI/closeButton");
    game.WaitForState("SEGameState");
}

}  // namespace
}  // namespace Kavro
