/*
 * Carries out the queued steps of a level, from the start banner to the finish event. A step that
 * does its work at once calls Complete itself, a timed one calls it from RunAfter, and the
 * pre-defeat step waits for an event to reach Decide. Its answer travels in a shared token to
 * Match3CheckDefeatAction, which may queue the finish. The steps that open a window do not call
 * Complete here.
 */
#include "match3/screens/level/LevelActions.h"

#include "core/analytics/IAnalyticsManager.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/engine/level/LevelScreen.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "platform/scene/Routine.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelCommands.h"
#include "session/GameSession.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using Match3::Core;
using FinishReason = Match3FinishEvent::FinishReason;

namespace {

constexpr float PrizePieceDropSeconds = 2.3333333f;
constexpr float PlaceBoostersSeconds = 0.5f;

void ReportPrizePiece(AnalyticEventData event) {
    event.AddParams(AnalyticsHelper::LevelBlock()).AddParams(AnalyticsHelper::GameIdBlock());
    Analytics().SendEvent(event, AnalyticsApiTypes::KavroAndFacebook);
}

}  // namespace

void Match3StartTaskAction::DoExecute() {
    Core().ShowStartTask();
}

void Match3ShowPrizePieceAction::DoExecute() {
    const int dropsInRow = Analytics().IncrementVar(AnalyticsVar::PricePieceLoseStrike, true);
    _gameSession.CommandProcessor().TryExecute(DropPrizePieceCommand());

    Core().Screen->EnableInput(false);
    Match3::Start<Match3::ActivatePrizePiece_LogicProcess>(_targetChip);
    RunAfter(this, PrizePieceDropSeconds, [this] {
        // The level may have been left when the timer fires, so the screen is touched only if
        // IsMatch3 holds. Complete is called either way, so that the step ends.
        if (Match3::M3Core::IsMatch3()) Core().Screen->EnableInput(true);
        Complete();
    });

    ReportPrizePiece({"prizepieceDrop",
                      {{"level_play_num", Analytics().GetVarInt(AnalyticsVar::LevelTry)},
                       {"piece_generated_num", dropsInRow},
                       {"payload", ""}}});
}

void Match3PlaceBoostersAction::DoExecute() {
    Core().BoostersManager->Enabled = true;
    // The pause is spent only when there is a booster to place.
    if (!Core().BoostersManager->CheckNeedAddBooster()) return Complete();

    Core().PlaceBoosters();
    RunAfter(this, PlaceBoostersSeconds, [this] { Complete(); });
}

void Match3StartTasksCompletedAction::DoExecute() {
    Core().OnStartTasksCompleted();
    Complete();
}

void Match3PreDefeatPopupAction::Decide(bool confirmDefeat) {
    // Written before Complete, so the answer is in place when the check step reads it.
    _token->ConfirmDefeat = confirmDefeat;
    Complete();
}

void Match3CheckDefeatAction::DoExecute() {
    // Enqueue still applies its own checks: a level won in the meantime gets no defeat.
    if (_token->ConfirmDefeat) Match3FinishAction::Enqueue(_gameSession, FinishReason::Defeat);
    Complete();
}

void PrizePieceGetRewardPopupAction::DoExecute() {
    UiManager::GetOrCreateUi<PrizePieceRewardPopupUI>(_gameSession).Initialize(_gameSession.GameData, _rewards);

    const std::optional<Reward>& material = Core().PrizePieceManager->AdditionalReward;
    ReportPrizePiece({"prizepieceReward", {{"additional_reward", material ? material->Id : ""}}});
}

void Match3WinPuzzlePopupAction::DoExecute() {
    UiManager::GetOrCreateUi<PuzzleLevelWinPopupUI>(_gameSession).Initialize(_gameSession.GameData, _reward);
}

void Match3WinPopupAction::DoExecute() {
    // Level data and statistics are read when the step runs, not when it was queued.
    _window->Initialize(Core().Context->LevelInfo, *Core().GameStatistics, _building, _rewards);
    _window->Show();
}

void Match3FinishAction::Enqueue(GameSession& session, FinishReason reason) {
    const Match3GameResult result = Core().GameStatistics->GameResultState;
    // A win needs the result PlayerWin, and any other reason needs GameOn: a Defeat asked for
    // after a win is dropped.
    const bool isOpen =
        result == (reason == FinishReason::Win ? Match3GameResult::PlayerWin : Match3GameResult::GameOn);
    if (isOpen && !Match3ActionQueueManager::Instance().HasAction<Match3FinishAction>())
        EnqueueLevelAction<Match3FinishAction>(session, reason);
}

void Match3FinishAction::DoExecute() {
    // A last cascade may have won the level while the player's exit was waiting. That win is paid already.
    const bool isWon = Core().GameStatistics->GameResultState == Match3GameResult::PlayerWin;
    GlobalEventManager::Publish(Match3FinishEvent{isWon ? FinishReason::Win : _reason});
    Complete();
}

}  // namespace Kavro
