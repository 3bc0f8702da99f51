/*
 * Takes the game from the town to a board and plays it by dragging chips. StartLevel chains the
 * steps: a building is given the level, its briefing opens, the play button is tapped and the
 * board awaited. From there the callers wait on IsBoardReady or IsDecided and let MakeMove drag
 * what the bot chose. Board state is read through the shared Core(), so these functions need a
 * level on the screen.
 */
#include "playtest/LevelDriver.h"

#include <iostream>

#include "bot/LevelBot.h"
#include "core/Constants.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/view/BoardSpace.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/screens/briefing/BriefingPopupAction.h"
#include "playtest/GameDriver.h"
#include "playtest/Script.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro::LevelDriver {

using Match3::Core;
using Match3::Match3Utils::GridToHud;

namespace {

bool IsDecided() {
    // The offer of more moves counts as decided while the result may still be GameOn; without it a
    // wait would sit behind that screen.
    return Core().GameStatistics->GameResultState != Match3GameResult::GameOn || Core().Screen->IsPreDefeatShown();
}

const ScriptVerb autoplay("autoplay", 0, [](GameDriver& game, ScriptVerb::Arguments) {
    std::cout << (Autoplay(game) ? "won" : "lost") << '\n';
});

}  // namespace

std::string AssignLevel(GameDriver& game, int levelId) {
    PlayerProgress& progress = game.Session().PlayerProgress();
    // Throws when no building is restored yet.
    const std::string id =
        BuildingsHelper::GetBuildingsOfState(progress, BuildingsEnchantState::Disenchanted).at(0)->Id;
    // An unknown level throws here, before any progress has been changed.
    const int version = game.Session().GameData.Match3Levels().Levels.at(levelId).Version;

    progress.Buildings.FindBuildingState(id)->SetMatch3LevelInfoSilently(
        std::make_shared<LevelInfo>(levelId, Constants::SAGA_GROUP_ID, version));
    progress.Match3Levels.NextLevelId = levelId + 1;
    return id;
}

void QueueBriefing(GameDriver& game, const std::string& buildingId) {
    QueueInTown<BriefingImmediatePopupAction>(game.Session(), buildingId);
}

void OpenBriefing(GameDriver& game, const std::string& buildingId) {
    QueueBriefing(game, buildingId);
    game.WaitClearing([&] { return game.FindControl("BriefingUI/playButton"); }, "the briefing", 30, {"BriefingUI"});
}

void StartLevel(GameDriver& game, int levelId) {
    OpenBriefing(game, AssignLevel(game, levelId));
    game.Tap("playButton");
    WaitForBoard(game);
}

bool IsBoardReady(const GameDriver& game) {
    const UiBase* active = UiManager::ActiveUI();
    // The order matters: Core() is only asked once the state is the match, and the active window
    // is tested for null before its use.
    return game.StateName() == "Match3State" && active && active->IsMainScreen() &&
           Core().InputManager->IsInputAllowed() && Core().OnGridStableManagers->IsStartTasksCompleted &&
           !Core().OnGridStableManagers->IsWaitingForStable;
}

void WaitForBoard(GameDriver& game) {
    game.WaitUntil([&] { return IsBoardReady(game); }, "the board");
    game.Wait(0.1f);
}

void TapCell(GameDriver& game, Match3::IPoint cell) {
    game.Tap(GridToHud(cell));
}

void MakeMove(GameDriver& game) {
    // Seeding by the frame lets a repeated try on an unchanged board come to another choice.
    const auto move = Match3::LevelBot(static_cast<std::uint32_t>(Match3::CurrentFrame())).ChooseMove();
    if (!move) throw std::runtime_error("The board waits for a move but has none");

    game.Drag(GridToHud(move->Pos1), GridToHud(move->Pos2), 0.1f);
}

void WinAtOnce(GameDriver& game) {
    MakeMove(game);
    Core().LevelTasksProgress->SetAllTasksCount(0);
    game.WaitUntil(IsDecided, "the win");
}

void RunOutOfMoves(GameDriver& game) {
    // A move made while the board still settles is not taken, so the last move is made on a settled board and
    // made again until it has been counted.
    const auto offered = [&] { return game.FindControl("PreDefeatUI/closeButton") != nullptr; };
    constexpr int MostTries = 10;
    for (int tries = 0; tries < MostTries; ++tries) {
        game.WaitUntil([&] { return offered() || IsDecided() || IsBoardReady(game); }, "the board", 60);
        if (offered()) return;
        // The offer may be up before its button can be found; the wait after the loop covers that.
        if (IsDecided()) break;
        // Set anew on each try, so that the next move counted is the last one.
        Core().TurnsManager->CheatSetTurnCount(1);
        MakeMove(game);
        // A ready board with a turn left means that the drag was not counted, and the loop tries
        // again. A counted move leaves no turns, so the wait goes on to the offer.
        game.WaitUntil(
            [&] { return offered() || IsDecided() || (IsBoardReady(game) && Core().TurnsManager->Turns > 0); },
            "the offer of more moves", 60);
    }
    game.WaitUntil(offered, "the offer of more moves");
}

bool Autoplay(GameDriver& game) {
    constexpr int MostDrags = 1000;
    constexpr float LongestCascade = 120;

    game.WaitForState("Match3State");
    for (int drags = 0; drags < MostDrags; ++drags) {
        // A help window keeps the board from being ready, so the wait below has to end on it too.
        const auto hasHelp = [&] { return game.IsOpen("MechanicTutorialUI") && game.FindControl("okButton"); };
        game.WaitUntil([&] { return IsDecided() || IsBoardReady(game) || hasHelp(); }, "the board", LongestCascade);
        // A level stopped at the offer of more moves has no PlayerWin yet and is told as lost.
        if (IsDecided()) return Core().GameStatistics->GameResultState == Match3GameResult::PlayerWin;

        // Asked again because the wait does not say which condition ended it. Closing help uses up
        // one of the MostDrags passes as well.
        hasHelp() ? game.Tap("okButton") : MakeMove(game);
    }
    throw std::runtime_error("The board does not take the bot's moves: " + game.DescribeScreen());
}

}  // namespace Kavro::LevelDriver
