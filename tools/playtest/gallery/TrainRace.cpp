// The train race's town icon, its map with the main window, each of its windows with a race's real data, and its
// tutorials on the map and in a level.
#include "platform/storage/Resources.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// A player past the first levels, for whom the calendar has a race running; its welcome has been seen. The game
// starts again with the tutorials that `tutorials` leaves undone.
std::shared_ptr<TROModel> WaitForRace(GameDriver& game, const std::function<void(TutorialsState&)>& tutorials = {}) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    if (tutorials) tutorials(progress.TutorialsState);
    PassTheFirstLevels(progress);
    progress.OffersState.TROWelcomeSceneSeen = true;
    progress.SavePlayerProgress();
    // Only the race in the calendar from here on, so that no other offer opens over its windows.
    ServicesHost::UseCalendarFile(Resources::ShippedFolder().parent_path() / "services/calendar/train_race.json");
    Relaunch(game);
    ServicesHost::UseCalendarFile({});
    const auto& manager = game.Session().Managers.Get<TROManager>();
    // Between two races of the calendar the next one starts within four days; the offers that open by themselves
    // meanwhile are closed, as they hold the town's queue.
    if (manager.AllModels().empty()) game.Skip(std::chrono::hours(24 * 4));
    game.WaitClearing([&] { return !manager.AllModels().empty(); }, "a train race", 5000);
    // The offers that the player had before open by themselves once more; they are closed.
    for (int turn = 0; turn < 8; ++turn) {
        game.ClearTheWay();
        game.Wait(0.25f);
    }
    return manager.AllModels().front();
}

// The race has been joined and has brought the train partway along the line.
std::shared_ptr<TROModel> RaceUnderWay(GameDriver& game, int score, int seen,
                                       const std::function<void(TutorialsState&)>& tutorials = {}) {
    auto model = WaitForRace(game, tutorials);
    TROStateData& race = model->Race();
    race.InitRewardTaken = true;
    race.TrainSceneSeen = true;
    race.WindowWasOpened = true;
    race.Score = score;
    race.LastScoreSeenOnMap = seen;
    return model;
}

// With the tickets that the last level brought, on their plate before it fades two seconds later.
void ShowIcon(GameDriver& game) {
    const auto model = WaitForRace(game);
    GalleryOffers::ScrollToIcons(game, "troIcon/button");
    // On a wide screen the panel opens at its lower end, with the icon at its upper edge.
    if (Screen::IsLandscape() && game.FindControl("TownMainUI/scrollUp")) {
        game.Tap("TownMainUI/scrollUp");
        game.Wait(1);
    }
    GlobalEventManager::Publish(ShowTROTicketsCollectedEvent{model->OfferId(), 12});
}

// The offers that the player has open by themselves over the map too, as in the town; they are closed first.
void EnterMap(GameDriver& game, const std::shared_ptr<TROModel>& model) {
    game.Session().FSM.SetState(std::make_shared<ToTROLoaderState>(game.Session(), model->OfferId(), ""));
    game.WaitForState("TROGameState");
    for (int turn = 0; turn < 8; ++turn) {
        game.ClearTheWay({"TROMainUI", "TutorialTROMapFinalStationUI", "TutorialTROMapLeaderboardUI"});
        game.Wait(0.25f);
    }
}

void ShowMap(GameDriver& game) {
    EnterMap(game, RaceUnderWay(game, 27, 27));
    game.Wait(2);
}

void ShowInfo(GameDriver& game) {
    RaceUnderWay(game, 12, 12)->ShowTROInfoPopup();
    game.Wait(1);
}

void ShowStationChoice(GameDriver& game) {
    auto model = RaceUnderWay(game, 24, 8);
    model->Race().RewardPendingForStation = 1;
    model->ShowRegularStationRewardPopup(1);
    game.Wait(1);
}

void ShowFinalStation(GameDriver& game) {
    auto model = RaceUnderWay(game, 80, 55);
    model->Race().RewardPendingForStation = 4;
    game.Session().PlayerProgress().OffersState.TROFinalStationSceneSeen = true;
    model->ShowFinalStationRewardPopup(4);
    game.Wait(1);
}

void ShowNextLap(GameDriver& game) {
    RaceUnderWay(game, 80, 80)->ShowNextIterationPopup();
    game.Wait(1);
}

void ShowConsolation(GameDriver& game) {
    auto model = RaceUnderWay(game, 31, 31);
    OfferResources::ForceCreateUi<TROConsolationRewardUI>(game.Session(), model->BundleId(),
                                                          model->Resource("PREF_UI_TROConsolationRewardUI"))
        .Initialize(model->OfferId(), TROHelper::GetConsolationReward(model->TypedConfig(), model->Race().Score));
    game.Wait(1);
}

void ShowCount(GameDriver& game) {
    // It closes by itself two seconds after it has come in.
    RaceUnderWay(game, 12, 12)->GetTROCountLevelPopup().Initialize(12);
}

void ShowLeaderboard(GameDriver& game) {
    auto model = RaceUnderWay(game, 40, 40);
    model->Race().InitRewardTaken = false;
    model->TrySendInitialScoreLeaderboard();
    game.WaitUntil([&] { return model->LeaderBoard() != nullptr; }, "the race's board", 600);
    model->ShowLeaderboard();
    game.Wait(1);
}

// The friends' tab, once the player has logged in to the social network there.
void ShowFriendsBoard(GameDriver& game) {
    ShowLeaderboard(game);
    game.Tap("TROLeaderboardUI/tabGlobal/tabButton");
    game.Tap("TROLeaderboardUI/tabFriends/connectButton");
    game.WaitUntil([&] { return game.WhereToTap("logInButton").has_value(); }, "the login", 10);
    game.Tap("logInButton");
    game.Wait(2);
}

// The first visit of the map, once the camera has come to rest on the final station.
void ShowMapTutorialFinalStation(GameDriver& game) {
    EnterMap(game, RaceUnderWay(game, 0, 0, [](TutorialsState& done) { done.TROMapTutorialCompleted = false; }));
    game.WaitUntil([&] { return game.IsOpen("TutorialTROMapFinalStationUI"); }, "the final station's tutorial", 30);
}

void ShowMapTutorialLeaderboard(GameDriver& game) {
    ShowMapTutorialFinalStation(game);
    game.Wait(1);
    game.Tap("TutorialTROMapFinalStationUI/screenButton");
    game.WaitUntil([&] { return game.IsOpen("TutorialTROMapLeaderboardUI"); }, "the leaderboard's tutorial", 30);
}

// A level of a race whose map has been seen: its chips with tickets.
void ShowMatch3Tutorial(GameDriver& game) {
    RaceUnderWay(game, 0, 0, [](TutorialsState& done) { done.TROMatch3TutorialCompleted = false; });
    // The window holds the board, so the level is started by hand.
    LevelDriver::OpenBriefing(game, LevelDriver::AssignLevel(game, 15));
    game.Tap("playButton");
    game.WaitUntil([&] { return game.IsOpen("TutorialTROMatch3UI"); }, "the tickets' tutorial", 60);
}

const GalleryEntry icon("IconSlotTRO", ShowIcon, GalleryEntry::Start::InTown, 1);
const GalleryEntry map("TROMainUI", ShowMap);
const GalleryEntry info("TROInfoUI", ShowInfo);
const GalleryEntry choice("TROStationRewardUI", ShowStationChoice);
const GalleryEntry final("TROFinalStationRewardUI", ShowFinalStation);
const GalleryEntry nextLap("TRONextIterationUI", ShowNextLap);
const GalleryEntry consolation("TROConsolationRewardUI", ShowConsolation);
const GalleryEntry count("TROCountLevelUI", ShowCount, GalleryEntry::Start::InTown, 0.8f);
const GalleryEntry leaderboard("TROLeaderboardUI", ShowLeaderboard);
const GalleryEntry friendsBoard("TROLeaderboardUI-friends", ShowFriendsBoard);
const GalleryEntry mapTutorial("TutorialTROMapFinalStationUI", ShowMapTutorialFinalStation);
const GalleryEntry boardTutorial("TutorialTROMapLeaderboardUI", ShowMapTutorialLeaderboard);
const GalleryEntry levelTutorial("TutorialTROMatch3UI", ShowMatch3Tutorial);

}  // namespace
}  // namespace Kavro
