// The windows of the colour or bonus tournament, on the calendar's tournament of the moment.
#include "core/TownLevels.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "platform/window/Screen.h"
#include "playtest/Gallery.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/gallery/LiveOffers.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "tournaments/TOManager.h"
#include "tournaments/TOStateDataBase.h"
#include "tournaments/TOWindows.h"

namespace Kavro {
namespace {

using GalleryOffers::Relaunch;

// A player past the tournaments' first levels, with the tournament of the moment spawned and its windows closed.
std::shared_ptr<TOModel> Tournament(GameDriver& game) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    PassTheFirstLevels(progress);
    progress.League = 2;
    // The medal tournament and the airship race of the moment open their own windows, with no scenes first.
    progress.OffersState.TOMWelcomeSceneSeen = true;
    progress.OffersState.TOAWelcomeSceneSeen = true;
    progress.SavePlayerProgress();
    Relaunch(game);
    const auto& manager = game.Session().Managers.Get<TOManager>();
    game.WaitUntil([&] { return !manager.AllModels().empty(); }, "a tournament", 1900);
    const auto model = manager.AllModels().front();
    GalleryOffers::CloseCompetitionWindows(game);
    return model;
}

// Joined, with its board downloaded and some points since the last look.
std::shared_ptr<TOModel> JoinedTournament(GameDriver& game) {
    const auto model = Tournament(game);
    TOStateData& state = model->TypedState();
    state.Score = 40;
    model->JoinTO();
    game.WaitUntil([&] { return model->IsLeaderboardDownloaded(); }, "the tournament's board", 60);
    state.Score = 260;
    model->UpdatePlacesLocally(false);
    model->BuildVisualLeaderboard();
    return model;
}

void ShowInfo(GameDriver& game) {
    Tournament(game)->ShowInfoPopupAsNotJoinedToTournament();
}

void ShowLeagueInfo(GameDriver& game) {
    const auto model = JoinedTournament(game);
    model->ShowInfoPopupLeagueInfo();
}

void ShowInitialReward(GameDriver& game) {
    const auto model = Tournament(game);
    model->TypedState().Score = 40;
    model->ShowTournamentInitialRewardUi();
}

void ShowLeaderboard(GameDriver& game) {
    const auto model = JoinedTournament(game);
    model->GetLeaderboardPopup().Initialize(model, model->LeaderBoard());
}

void ShowPromotion(GameDriver& game) {
    const auto model = Tournament(game);
    model->GetTOLeagueChangePopup().Initialize(model->State->Id, model->BundleId(), 1, 2, true);
}

void ShowDemotion(GameDriver& game) {
    const auto model = Tournament(game);
    model->GetTOLeagueChangePopup().Initialize(model->State->Id, model->BundleId(), 2, 1, false);
}

void ShowChampion(GameDriver& game) {
    const auto model = Tournament(game);
    model->GetTOLeagueChampionPopup().Initialize(model->BundleId(), 2);
}

void ShowCount(GameDriver& game) {
    Tournament(game)->GetTOCountLevelPopup().Initialize(24);
}

void ShowIcon(GameDriver& game) {
    JoinedTournament(game);
}

// A level lost after it has earned the tournament some points.
void LoseLevelWithPoints(GameDriver& game) {
    const auto model = JoinedTournament(game);
    LevelDriver::StartLevel(game, TownLevels::LastLevelOf(0));
    for (int move = 0; move < 40; ++move) {
        const auto* statistics = Match3::M3Core::Instance().GameStatistics;
        if (statistics && TOHelper::GetLastGameTOScore(*model, *statistics, false) >= 2) break;
        game.WaitUntil([&] { return LevelDriver::IsBoardReady(game) || game.IsOpen("SagaWinUI"); }, "the board", 30);
        if (!LevelDriver::IsBoardReady(game)) break;
        LevelDriver::MakeMove(game);
    }
    LevelDriver::RunOutOfMoves(game);
}

// The points of a tournament rising from the board, right after the move that earned them.
void EarnPointsOnBoard(GameDriver& game) {
    const auto model = JoinedTournament(game);
    LevelDriver::StartLevel(game, TownLevels::LastLevelOf(0));
    for (int move = 0; move < 40; ++move) {
        const auto* statistics = Match3::M3Core::Instance().GameStatistics;
        if (statistics && TOHelper::GetLastGameTOScore(*model, *statistics, false) >= 1) return;
        // A lucky run of moves may win the level first; then there is nothing more to show.
        game.WaitUntil([&] { return LevelDriver::IsBoardReady(game) || game.IsOpen("SagaWinUI"); }, "the board", 30);
        if (!LevelDriver::IsBoardReady(game)) return;
        LevelDriver::MakeMove(game);
        game.Wait(0.25f);
    }
}

const GalleryEntry info("TOInfoPopup", ShowInfo);
const GalleryEntry leagues("TOLeaguePanelUI", ShowLeagueInfo, GalleryEntry::Start::InTown, 3);
const GalleryEntry reward("TORewardUI", ShowInitialReward, GalleryEntry::Start::InTown, 3);
const GalleryEntry board("TOLeaderboardPopup", ShowLeaderboard, GalleryEntry::Start::InTown, 6);
const GalleryEntry promotion("TOLeagueChangePopup", ShowPromotion, GalleryEntry::Start::InTown, 3);
const GalleryEntry demotion("TOLeagueChangePopup-down", ShowDemotion, GalleryEntry::Start::InTown, 3);
const GalleryEntry champion("TOLeagueChampionPopup", ShowChampion);
const GalleryEntry count("TOCountLevelPopup", ShowCount, GalleryEntry::Start::InTown, 1);
const GalleryEntry icon("IconSlotTO", ShowIcon);
const GalleryEntry onBoard("TOCollectFx", EarnPointsOnBoard, GalleryEntry::Start::InTown, 0.2f);
const GalleryEntry atStake("TOPreDefeatSlot", LoseLevelWithPoints, GalleryEntry::Start::InTown, 3);

}  // namespace
}  // namespace Kavro
