// The town and its windows.
#include "core/Constants.h"
#include "playtest/Gallery.h"
#include "playtest/TownDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/quests/DisenchantRewardPopupUI.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownLoaderStates.h"
#include "town/travel/TravelWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// Functions listed with this start boot the game themselves, with the progress their picture
// needs, before they touch the session or the town. The others use the session or tap at once, so
// they depend on a game that is already running.
constexpr auto NotLaunched = GalleryEntry::Start::NotLaunched;

// Also the first step of the settings entries, which therefore have to start from a game not yet
// launched.
void ShowTown(GameDriver& game) {
    game.Boot(RestoredUpTo("10"));
    GlobalEventManager::Publish(ShowBuildingArrowEvent{"10"});
}

void ShowFireworks(GameDriver& game) {
    game.Boot(RestoredUpTo("11"));
    // The view goes to the building before the event is published, so that the fireworks are in
    // the picture from their start.
    TownOf(game).JumpToBulding("10", {}, true);
    GlobalEventManager::Publish(DisenchantBuildingEvent{"10"});
}

void ShowFinishedTown(GameDriver& game) {
    game.Boot(RestoredUpTo(""));
    TownOf(game).JumpToBulding("26", {}, true);
    TownOf(game).AddHighlightToBuilding("26");
}

void ShowQuest(GameDriver& game) {
    // The progress, the quest's template and the window all belong to building 24; changing one
    // means changing the others.
    game.Boot(RestoredUpTo("24"));
    GrantQuestMaterials(game.Session());
    const QuestTemplate& quest = *game.Session().GameData.Templates().GetQuestTemplate("quest24_1");
    // Comes after the grant, which would otherwise fill the item up again. With only the last
    // required item at zero, the window shows a quest that is short of one thing. The quest must
    // require at least one item, since back() has no meaning on an empty list.
    game.Session().PlayerProgress().Items.GetItemState(quest.RequiredItems.back().ItemId).Count = 0;
    UiManager::CreateUi<DisenchantUI>(game.Session()).Initialize("24");
}

// Unlike ShowQuest, leaves everything granted in place, so that the quest can be paid for.
void ShowPayableQuest(GameDriver& game) {
    GrantQuestMaterials(game.Session());
    UiManager::CreateUi<DisenchantUI>(game.Session()).Initialize("2");
    game.Tap("giftButton");
}

// Takes the rewards straight from the quest's template, so the quest need not be played or
// completed; its id must exist in the game data.
void ShowChest(GameDriver& game) {
    const GameData& data = game.Session().GameData;
    UiManager::CreateUi<DisenchantRewardPopupUI>(game.Session())
        .Initialize(data, data.Templates().GetQuestTemplate("quest26_7")->Rewards);
}

// Boots with the same progress as the finished town, then goes on through the town's own quest
// button instead of creating the window directly.
void ShowFerryToDownload(GameDriver& game) {
    game.Boot(RestoredUpTo(""));
    game.Tap("questButton");
}

const GalleryEntry entries[] = {
    {"TownMainUI-NewPlayer", [](GameDriver&) {}},
    {"TownMainUI", ShowTown, NotLaunched, 5},
    {"TownMainUI-Fireworks", ShowFireworks, NotLaunched, 1.55f},
    {"TownMainUI-Finished", ShowFinishedTown, NotLaunched, 0.5f},
    {"TownMainUI-TooFar", [](GameDriver& game) { TapBuilding(game, "6"); }},
    {"TownMainUI-PassLocked", [](GameDriver& game) { game.Tap("bpLocked/button"); }, GalleryEntry::Start::InTown, 1},
    {"DisenchantUI", ShowQuest, NotLaunched},
    {"DisenchantUI-Payable", ShowPayableQuest},
    {"DisenchantRewardPopupUI", ShowChest, GalleryEntry::Start::InTown, 2.4f},
    {"SettingsUI",
     [](GameDriver& game) {
         ShowTown(game);
         game.Tap("settingsTab/foldedState");
     },
     NotLaunched},
    // Signed in to the game services, the panel shows the achievements beside the report.
    {"SettingsUI-SignedIn",
     [](GameDriver& game) {
         ShowTown(game);
         game.Tap("settingsTab/foldedState");
         game.Tap("connectButton");
         game.Wait(1);
         // The tab is tapped by its folded state once more, after a second for the sign-in, to
         // open the panel anew.
         game.Tap("settingsTab/foldedState");
     },
     NotLaunched},
    // The web build adds the button that fills the screen.
    {"SettingsUI-Web",
     [](GameDriver& game) {
         // Has to come before ShowTown, which boots the game, so that the town is built for the
         // web platform.
         Constants::SetCurrentPlatformType(Constants::SN_Facebook);
         ShowTown(game);
         game.Tap("settingsTab/foldedState");
     },
     NotLaunched},
    {"NewTownUI-Locked", [](GameDriver& game) { TapBuilding(game, "town_gate_out"); }},
    {"NewTownUI", [](GameDriver& game) { UiManager::CreateUi<NewTownUI>(game.Session()).Initialize(true, ""); }},
    {"NewTownLoadingUI", ShowFerryToDownload, NotLaunched},
    {"NewTownCurtains",
     [](GameDriver& game) { game.Session().FSM.SetState(std::make_shared<ToNewTownLoaderState>(game.Session(), "")); },
     GalleryEntry::Start::InTown, 0.9f},
};

}  // namespace
}  // namespace Kavro
