/*
 * Carries a built level through play: FixedUpdate advances the board by one logic frame, Update
 * drives visuals and input, and the other methods pass the level's turning points on to the
 * managers, the screen and the event bus. Control runs from the start queue through swaps and
 * moves to a win, a loss or an exit. The request functions at the end leave marks in the fall and
 * match managers, which FixedUpdate updates after the logic steps. The level must be fully built
 * first, since most managers are used here without a null check.
 */
#include "match3/engine/level/M3Core.h"

#include <fmt/format.h>

#include <ranges>

#include "core/log/GameLogger.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/Cell.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/input/InputManager.h"
#include "match3/engine/input/SwapChip.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/level/LevelResult.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/level/TurnsManager.h"
#include "match3/engine/level/WinProcess.h"
#include "match3/engine/matching/MatchManager.h"
#include "match3/engine/processes/Match3ProcessManager.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/mechanics/falling/FallManager.h"
#include "match3/mechanics/lizard/RoadManager.h"
#include "match3/mechanics/petards/PetardManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/mechanics/settle/OnGridStableManagers.h"
#include "match3/mechanics/timebombs/TimeBombManager.h"
#include "match3/mechanics/toads/ToadManager.h"

namespace Kavro::Match3 {

namespace {

// A minute of play: the longest chain of a shipped level settles in a small part of it.
constexpr int MostRestlessFrames = 2000;

}  // namespace

void M3Core::FixedUpdate() {
    if (Refusal) return;
    FrameManager->FixedUpdate();
    // Logic steps run before the fall and match managers, so that a fall or match check they
    // request can be taken up in the same frame.
    ProcessManager->UpdateLogic();

    // A step may have ended the level.
    if (_instance != this) return;

    FallManager->Update();

    MatchManager->Update();

    ToadManager->FixedUpdate();

    PetardManager->FixedUpdate();

    OnGridStableManagers->Update();
    // Comes last, so that it judges the board as this frame has left it.
    WatchForRest();
}

// Counts unstable frames in a row; a single stable one puts the count back to 0. With the limit of
// 2000, restless frames 1 to 2000 pass and the 2001st sets Refusal, after which FixedUpdate
// returns at once.
void M3Core::WatchForRest() {
    if (ProcessManager->FieldIsStable()) {
        _restlessFrames = 0;
        return;
    }
    if (++_restlessFrames <= MostRestlessFrames) return;

    Refusal = fmt::format("its board has not come to rest in {} frames", MostRestlessFrames);
    GameLogger::LogWarning(fmt::format("Level {} is left: {}", LevelStructure.LevelId(), *Refusal));
    if (Screen) Screen->EnableInput(false);
}

void M3Core::Update() {
    ProcessManager->UpdateVisualProcesses();
    InputManager->Update();

    RoadManager->Update();
}

// The start actions are queued in the order they are to run. The completion action goes in last
// because it turns the hints on, which must wait until boosters are placed.
void M3Core::ShowUiOnStart() {
    StartGame();

    if (Context->ShowStartTaskPanelOnStart()) Screen->EnqueueStartTaskPanel();
    for (LevelExtension* extension : _extensions) extension->EnqueueStartActions();
    Screen->EnqueuePlaceBoosters();
    if (PrizePieceManager) PrizePieceManager->OnGameStart();
    Screen->EnqueueStartTasksCompleted();
}

void M3Core::StartGame() {
    FrameManager->OnStartGame();
    GlobalEventManager::Publish(Match3StartedEvent{Context.get()});
    OnGridStableManagers->OnGameStart();
}

void M3Core::ShowStartTask() {
    Screen->ShowStartTask();
}

void M3Core::PlaceBoosters() {
    BoostersManager->Enabled = true;
    if (BoostersManager->CheckNeedAddBooster())
        ProcessManager->StartLogicProcess(BoostersManager->GetAddBoostersOnFieldProcess());
}

void M3Core::OnStartTasksCompleted() {
    HintManager->Enabled = true;
    OnGridStableManagers->OnStartTasksCompleted();
}

// The swap step is entered before the event goes out, so listeners hear of a swap already under
// way. Neither cell may be null, as their positions are read here.
void M3Core::DoSwap(Cell* cell1, Cell* cell2, SwapReason reason) {
    Start<SwapChip_LogicProcess>(cell1, cell2, reason);
    GlobalEventManager::Publish(ChipsSwappedEvent{cell1->Pos, cell2->Pos});
}

void M3Core::OnMoveMade(IPoint pos1, IPoint pos2) {
    TurnsManager->OnMoveMade();
    OnGridStableManagers->OnMoveMade();

    TimeBombManager->OnMoveMade();
    HintManager->HideHint();
    // Equal positions stand for a move without a swap: it still counts as a turn above, but no
    // move event is made or logged.
    if (pos1 != pos2) GlobalEventManager::Publish(Match3MoveMadeEvent(pos1, pos2));
}

// Extensions are told in reverse, the last one made first, unlike the start actions, which go in
// order of creation.
void M3Core::NotifyGridStable() {
    for (LevelExtension* extension : std::views::reverse(_extensions)) extension->OnGridStable();
}

void M3Core::OnPreDefeat(DefeatReason reason) {
    // Keeps a second call from stacking another set of popups while one is showing.
    if (Screen->IsPreDefeatShown()) return;

    HintManager->HideHint();
    GlobalEventManager::Publish(Match3PredefeatedEvent{reason});

    // One token is shared by the screen's popup, the extensions' popups and the final check. The
    // check is queued last, so it comes after whatever the extensions have added.
    const std::shared_ptr<PreDefeatToken> token = Screen->EnqueuePreDefeatPopup(reason, TurnsManager->ContinuedTimes);
    for (LevelExtension* extension : std::views::reverse(_extensions)) extension->EnqueuePreDefeatPopups(reason, token);
    Screen->EnqueueCheckDefeat(token);
}

// The result state is set first, so that it is in place when the level result is built from this
// core. Here the ended event goes out before the won event; on a loss or an exit the ended event
// comes second.
void M3Core::GameFinishedPlayerWin() {
    GameStatistics->GameResultState = Match3GameResult::PlayerWin;
    GlobalEventManager::Publish(Match3LevelEndedEvent{MakeLevelResult(*this)});
    Screen->EnqueueWinFinish();
    GlobalEventManager::Publish(Match3WonEvent{Context.get()});
}

void M3Core::GameFinishedPlayerLose() {
    GameStatistics->GameResultState = Match3GameResult::PlayerLose;
    GlobalEventManager::Publish(Match3DefeatedEvent{});
    GlobalEventManager::Publish(Match3LevelEndedEvent{MakeLevelResult(*this)});
}

void M3Core::GameFinishedPlayerExited() {
    GameStatistics->GameResultState = Match3GameResult::PlayerExit;
    GlobalEventManager::Publish(Match3ExitedEvent{});
    GlobalEventManager::Publish(Match3LevelEndedEvent{MakeLevelResult(*this)});
}

std::vector<std::string> M3Core::OnGui() const {
    std::vector<std::string> lines = ProcessManager->OnGui();
    lines.emplace_back(InputManager->IsActive ? "True" : "False");
    lines.push_back(fmt::format("ManualMatchCount {}", GameStatistics->ManualMatchCount));
    lines.push_back(fmt::format("AutoMatchCount {}", GameStatistics->AutoMatchCount));
    return lines;
}

// Looks at the goals alone; the moves left play no part.
bool WinProcess::CheckPreconditions() {
    return Core().LevelTasksProgress->IsComplete();
}

void WinProcess::DoOnEnter() {
    Core().GameFinishedPlayerWin();
}

// A flag, so asking several times before the next look is the same as asking once.
void RequestFall() {
    Core().FallManager->FallFlag = true;
}

// Adds an entry to a list, so repeated requests pile up until the list is emptied.
void RequestMatchCheck() {
    Core().MatchManager->NeedCheckMatchReasons.push_back(MatchReason_AutoMatch());
}

void RequestSettle() {
    RequestFall();
    RequestMatchCheck();
}

}  // namespace Kavro::Match3
