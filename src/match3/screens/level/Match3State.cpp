/*
 * Carries the player through one level: a loader state builds the core behind curtains and hands
 * over to the play state, which drives the core and turns bus events into analytics, progress and
 * a way out. A level ends in two steps. Match3LevelEndedEvent reports the outcome and lets the
 * context pay for a win; Match3FinishEvent sends the final statistics and lets the context choose
 * where to go. Both states share the context, reach the core through Core(), and OnExit disposes
 * of it.
 */
#include "match3/screens/level/Match3State.h"

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/sound/Themes.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/M3Core.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/level/LevelActions.h"
#include "match3/screens/level/LevelReporting.h"
#include "match3/screens/level/PlayerLevelServices.h"
#include "match3/screens/level/WindowedLevel.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

using Match3::Core;
using Match3::M3Core;

namespace {

constexpr float ThemeFadeOutSpeed = 5;

std::shared_ptr<GameStateBase> MakeTownLoader(GameSession& session, const std::string& buildingId) {
    return std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::JumpToBuilding, buildingId);
}

}  // namespace

void ReturnToBuilding(GameSession& session, const std::string& buildingId) {
    session.FSM.SetState(MakeTownLoader(session, buildingId));
}

ToMatch3LoaderState::ToMatch3LoaderState(GameSession& gameSession, std::shared_ptr<Match3::WindowedM3Context> context,
                                         const ILevelStructure& levelStructure)
    : CurtainLoaderState(gameSession), _context(std::move(context)) {
    // The lambda keeps a reference to the level structure and is handed to a later loading step,
    // so the structure has to outlive this constructor call. No outcome is returned from here:
    // CreatePlayState asks M3Core::IsMatch3() whether a core came of it.
    const auto createCore = [this, &levelStructure] {
        Guarded([&] {
            M3Core::Create(std::make_shared<Match3::PlayerLevelServices>(_gameSession), levelStructure, _context);
        });
    };

    // The order matters: the scene is loaded before the core is created in it, and both happen
    // between the showing and the hiding of the curtains.
    Begin({std::make_shared<LoadWithCurtainsShowCurtainsState>(gameSession, true, _context->LevelInfo),
           std::make_shared<LoadWithCurtainsLoadingSceneState>(Constants::Match3SceneName),
           std::make_shared<LoadWithCurtainsInitializeCore>(createCore),
           std::make_shared<LoadWithCurtainsHideCurtainsState>()});
}

void ToMatch3LoaderState::OnEnter() {
    UiManager::CurrentContext = UIContext::Match3;
    Themes::FadeIn(SoundIds::Match3Theme);
}

std::shared_ptr<GameStateBase> ToMatch3LoaderState::CreatePlayState() {
    if (M3Core::IsMatch3()) return std::make_shared<Match3State>(_gameSession, _context);

    // The level was refused. The player has paid nothing yet, and must not be left on an empty screen.
    Themes::FadeOut(SoundIds::Match3Theme, ThemeFadeOutSpeed);
    return MakeTownLoader(_gameSession, _context->GetLevelBuildingId().value_or(""));
}

void Match3State::OnEnter() {
    Analytics().SetVar(AnalyticsVar::Screen, AnalyticsVar::Match3Source);
    _gameSession.CommandProcessor().TryExecute(*_context->CreateStartCommand(_gameSession));
    _buildingId = _context->GetLevelBuildingId();

    Core().ShowUiOnStart();
    Match3ActionQueueManager::Instance().Initialize();
    // Published last, because the event tells its listeners that the start is paid for and the
    // start steps are queued, which the calls above see to.
    GlobalEventManager::Publish(Match3StateEnteredEvent{_context->LevelInfo, _context->GameReason()});
}

void Match3State::OnUpdate() {
    Core().Update();
    // Asked after the update, so a refusal raised in this very frame is acted on at once. The
    // core's refusal stays set, and the flag keeps later frames from refusing the level and
    // changing the state again.
    if (Core().Refusal && !_isRefused) LeaveRefusedLevel();
}

// The board never came to rest: the level is refused from now on, so that its building gets another, and the player
// goes back to the building as from a level refused at its start.
void Match3State::LeaveRefusedLevel() {
    _isRefused = true;
    const std::string& reason = *Core().Refusal;
    const GameData& data = _gameSession.GameData;
    // The easy levels are tried only when the main set answers false. The reason is a reference
    // into the core, so it has to be used before the state change below, since OnExit disposes of
    // the core.
    if (!data.Match3Levels().Refuse(Core().LevelStructure, reason))
        data.Match3EasyLevels().Refuse(Core().LevelStructure, reason);
    ReturnToBuilding(_gameSession, _buildingId.value_or(""));
}

void Match3State::OnFixedUpdate() {
    Core().FixedUpdate();
}

void Match3State::OnExit() {
    if (M3Core::IsMatch3()) Core().Dispose();
    Themes::FadeOut(SoundIds::Match3Theme, ThemeFadeOutSpeed);
}

// Every level ends here once, whether the board was won, lost or given up.
void Match3State::OnEvent(const Match3::Match3LevelEndedEvent& e) {
    const Match3::LevelResult& result = e.Result;
    PlayerProgress& progress = _gameSession.PlayerProgress();
    // Only a win reaches the context here. A loss or an exit is merely reported, and the context
    // deals with it once the level is left, in OnLevelFinished. The last argument of OnLevelLose
    // tells giving up (true) from a lost board (false).
    switch (result.Result) {
        case Match3GameResult::PlayerWin:
            // Reported before the context pays, so analytics sees the progress as it was without
            // the win's rewards.
            AnalyticsHelper::OnLevelWon(progress, result.LevelInfo, Match3::MakeLevelReport(result));
            _context->OnLevelWon(_gameSession, result);
            break;
        case Match3GameResult::PlayerLose:
            AnalyticsHelper::OnLevelLose(progress, result.LevelInfo, Match3::MakeLevelReport(result), false);
            break;
        case Match3GameResult::PlayerExit:
            AnalyticsHelper::OnLevelLose(progress, result.LevelInfo, Match3::MakeLevelReport(result), true);
            AnalyticsHelper::OnLevelExited(progress, result.LevelInfo);
            break;
        case Match3GameResult::GameOn: break;
    }
}

void Match3State::OnEvent(const Match3FinishEvent& e) {
    M3Core& core = Core();
    // The core is told of the defeat or exit before the result is taken below, so that the result
    // can carry it. A win needs no such call.
    if (e.Reason == Match3FinishEvent::FinishReason::Defeat) core.GameFinishedPlayerLose();
    if (e.Reason == Match3FinishEvent::FinishReason::Exit) core.GameFinishedPlayerExited();

    // Taken again as the level is left: a won board goes on scoring its last bonuses after the win.
    const Match3::LevelResult result = Match3::MakeLevelResult(core);
    // The statistics go out before the context acts, because the context may already set the state
    // that leaves the level.
    AnalyticsHelper::SendLevelStatsEvent(Match3::MakeLevelReport(result));
    _context->OnLevelFinished(_gameSession, result, _buildingId, _playNextLevelAfterExit);
    AnalyticsHelper::OnLevelFinished();
}

void Match3State::OnEvent(const Match3SetPlayNextLevelEvent& e) {
    _playNextLevelAfterExit = e.PlayNext;
}

// The briefing that offers another try has closed without a start.
void Match3State::OnEvent(const UIClosedEvent& e) {
    if (e.As<BriefingUI>()) ReturnToBuilding(_gameSession, _buildingId.value_or(""));
}

}  // namespace Kavro
