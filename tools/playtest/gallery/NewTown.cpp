// The second town, Brinewick: its map before and after, its story, its houses' windows and the ferry both ways.
#include "playtest/Gallery.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/town/QuestsHelper.h"
#include "session/GameSession.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownLoaderStates.h"
#include "town/travel/TravelWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Shows the second town at several moments by driving a game that it mostly boots itself with the
// first town already finished. ShowArrival is the common base: it boots, sails to the town and
// moves the view to a house, and several entries then open a window from there. The other
// functions change the progress or switch the game's state directly to reach moments that an
// ordinary arrival passes by. The table at the end ties each scene to its name and start.
constexpr auto NotLaunched = GalleryEntry::Start::NotLaunched;
constexpr char Town[] = "NTVoredezedav";

void ShowArrival(GameDriver& game) {
    game.Boot(FirstTownDone());
    SailTo(game, Town);
    TownOf(game).JumpToBulding("28", {}, true);
}

// Every house of the town restored, but the last quest's reward not yet seen.
void ShowRestored(GameDriver& game) {
    game.Boot(FirstTownDone());
    SailTo(game, Town);
    GameSession& session = game.Session();
    const GameData& data = session.GameData;
    PlayerProgress& progress = session.PlayerProgress();
    // Each pass completes the current quest of the house now being restored, which moves the
    // progress on to the next quest or house. The loop ends when no house is left and the lookup
    // gives null. The quest id is dereferenced unchecked, so a house returned here must have a
    // current quest.
    while (const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(data, progress)) {
        QuestsHelper::UpdateProgressOnQuestComplete(data, progress, *data.Templates().GetBuildingTemplate(building->Id),
                                                    *BuildingsHelper::GetCurrentQuestId(data, progress),
                                                    QuestStateChangeReason::GameLoading);
    }
    // Drops what is waiting in the town's queue before the town is entered again.
    TownActionQueueManager::Instance().ClearActions();
    // The progress was changed under a town already on screen, so the town is entered anew to be
    // built from the finished state.
    game.Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(session, Town));
    game.Wait(0.1f);
    SettleAfterArrival(game);
    TownOf(game).JumpToBulding("30", {}, true);
}

void ShowIntro(GameDriver& game) {
    game.Boot(FirstTownDone());
    game.WaitUntil([&] { return TownHelper::IsTownLoaded(game.Session(), Town); }, "the town's content", 60);
    SettleInTown(game);
    // Enters the town through its loader state instead of SailTo, so that the story window can be
    // awaited here.
    game.Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(game.Session(), Town));
    game.WaitForWindow("CutsceneUI");
    game.Wait(3);
}

void ShowCurtains(GameDriver& game) {
    game.Boot(FirstTownDone());
    game.WaitUntil([&] { return TownHelper::IsTownLoaded(game.Session(), Town); }, "the town's content", 60);
    SettleInTown(game);
    // Unlike ShowIntro, nothing is awaited after the state change, so control returns while the
    // switch is still under way. A wait added here would show a later moment.
    game.Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(game.Session(), Town));
}

// Entries marked NotLaunched must boot the game themselves, directly or through ShowArrival.
// SecondTown-FerryLoading alone leaves the start at its default and so boots nothing.
const GalleryEntry entries[] = {
    {"SecondTown", ShowArrival, NotLaunched, 3},
    // Where the camera stands on arrival, by the first house and the ferry that brought the player.
    {"SecondTown-Landing",
     [](GameDriver& game) {
         game.Boot(FirstTownDone());
         SailTo(game, Town);
     },
     NotLaunched, 3},
    {"SecondTown-Restored", ShowRestored, NotLaunched, 3},
    {"SecondTown-Intro", ShowIntro, NotLaunched, 1},
    {"SecondTown-Curtains", ShowCurtains, NotLaunched, 0.9f},
    {"SecondTown-HouseStory",
     [](GameDriver& game) {
         ShowArrival(game);
         OpenFromBuilding(game, "28", "CutsceneUI");
     },
     NotLaunched, 3},
    {"SecondTown-Briefing",
     [](GameDriver& game) {
         ShowArrival(game);
         OpenFromBuilding(game, "27", "BriefingUI");
     },
     NotLaunched},
    {"SecondTown-Quest",
     [](GameDriver& game) {
         ShowArrival(game);
         // The window is created directly for house 28, with no tap on the house.
         UiManager::CreateUi<DisenchantUI>(game.Session()).Initialize("28");
     },
     NotLaunched},
    {"SecondTown-FerryThere",
     [](GameDriver& game) {
         game.Boot(FirstTownDone());
         // The content has to be in before the tap, since this entry shows the ferry ready to
         // leave and not its loading bar.
         game.WaitUntil([&] { return TownHelper::IsTownLoaded(game.Session(), Town); }, "the town's content", 60);
         SettleInTown(game);
         game.Tap("questButton");
         game.WaitForWindow("NewTownUI");
     },
     NotLaunched},
    // Before the town's content is there: the ferry's bar waits at the start.
    {"SecondTown-FerryLoading",
     [](GameDriver& game) { UiManager::CreateUi<NewTownLoadingUI>(game.Session()).Initialize(Town); }},
    {"SecondTown-FerryHome",
     [](GameDriver& game) {
         ShowArrival(game);
         OpenFromBuilding(game, "town_gate_in", "NewTownUI");
     },
     NotLaunched},
};

}  // namespace
}  // namespace Kavro
