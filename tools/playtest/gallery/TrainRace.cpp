// The train race's town icon, its map with the main window, and each of its windows with a race's real data.
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROMap.h"
#include "tournaments/train/TROWindows.h"

namespace Kavro {
namespace {

void Relaunch(GameDriver& game) {
    const Vec2 size = Screen::Size();
    game.Quit();
    game.Launch();
    game.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    game.WaitForState("TownState");
}

// A player past the first levels, for whom the calendar has a race running; its welcome has been seen.
std::shared_ptr<TROModel> WaitForRace(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    BuildingState& building = progress.Buildings.States.front();
    building.State = BuildingsEnchantState::Disenchanted;
    building.LevelNumber = 12;
    progress.OffersState.TROWelcomeSceneSeen = true;
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<TROManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a train race", 1900);
    game.Wait(1);
    return manager.AllModels().front();
}

// The race has been joined and has brought the train partway along the line.
std::shared_ptr<TROModel> RaceUnderWay(GameDriver& game, int score, int seen) {
    auto model = WaitForRace(game);
    TROStateData& race = model->Race();
    race.InitRewardTaken = true;
    race.TrainSceneSeen = true;
    race.WindowWasOpened = true;
    race.Score = score;
    race.LastScoreSeenOnMap = seen;
    return model;
}

void ShowIcon(GameDriver& game) {
    WaitForRace(game);
    if (game.FindControl("SettingsUI/veil")) game.Tap("SettingsUI/veil");
    game.Wait(1);
}

void ShowMap(GameDriver& game) {
    const auto model = RaceUnderWay(game, 27, 27);
    game.Session().FSM.SetState(std::make_shared<ToTROLoaderState>(game.Session(), model->OfferId(), ""));
    game.WaitForState("TROGameState");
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

const GalleryEntry icon("IconSlotTRO", ShowIcon);
const GalleryEntry map("TROMainUI", ShowMap);
const GalleryEntry info("TROInfoUI", ShowInfo);
const GalleryEntry choice("TROStationRewardUI", ShowStationChoice);
const GalleryEntry final("TROFinalStationRewardUI", ShowFinalStation);
const GalleryEntry nextLap("TRONextIterationUI", ShowNextLap);
const GalleryEntry consolation("TROConsolationRewardUI", ShowConsolation);
const GalleryEntry count("TROCountLevelUI", ShowCount, GalleryEntry::Start::InTown, 0.8f);
const GalleryEntry leaderboard("TROLeaderboardUI", ShowLeaderboard);

}  // namespace
}  // namespace Kavro
