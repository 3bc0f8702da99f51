/*
 * Runs the introduction: opening cutscene, tap on the first house, first level, return to the
 * town, tap on the bridge, its restoration and a closing note. Three tutorial objects share the
 * work, and the saved flags for level, bridge and whole introduction decide which of them acts on
 * a town entry, so a player who quits resumes at the right part. Within a part, states hand over
 * to one another and pass the town along. The town panels are hidden from the start and come back
 * only with the closing note.
 */
#include "tutorials/intro/IntroTutorials.h"

#include "core/Constants.h"
#include "core/scheduling/MonoGameHelper.h"
#include "cutscenes/CutsceneHelper.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/screens/briefing/BriefingPopupAction.h"
#include "match3/screens/level/Match3State.h"
#include "match3/screens/level/SagaM3Context.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/analytics/LevelAnalytics.h"
#include "progress/levels/Match3LevelsHelper.h"
#include "progress/town/BuildingCommands.h"
#include "town/map/TownBuildingView.h"
#include "town/quests/BuildingSteps.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownMainUI.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/intro/TownTutorialState.h"
#include "ui/messages/BlockerUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using namespace TutorialTown;

namespace {

// Used only when the bridge's cutscene has just played. A player who resumes later gets a delay of
// zero and sees the note at once.
constexpr float SecondsToAdmireTheBridge = 2;

// Has to be repeated whenever the town's main window is created anew, as the callers below do on
// the way back from the level.
void HideTownPanels() {
    GlobalEventManager::Publish(UIOverlayHideEvent{{true, true, true, 0}, "No name"});
}

void ShowTownPanels() {
    GlobalEventManager::Publish(UIOverlayShowEvent{{true, true, true, 0.4f}, "No name"});
}

// A briefing still waiting in the town's queue could open over the tutorial's next step, so both
// kinds are taken out.
void RemoveQueuedBriefings() {
    TownActionQueueManager::Instance().RemoveAction<BriefingPopupAction>();
    TownActionQueueManager::Instance().RemoveAction<BriefingImmediatePopupAction>();
}

// Reads the route at the moment of sending, so the caller sets it first. The route goes out as
// text, the other values as integers.
void SendTutorialInitial() {
    AnalyticEventData event("tutorialInitial", {{"route", Analytics().GetVarString(AnalyticsVar::Route)}});
    for (const char* key : {AnalyticsVar::KVTGlobalSeed, AnalyticsVar::KVTSessionId, AnalyticsVar::KVTSessionSeed,
                            AnalyticsVar::KVTActionId}) {
        event.AddParam(key, Analytics().GetVarInt(key));
    }
    Analytics().SendEvent(event, AnalyticsApiTypes::Standard);
}

// One show of the invisible blocker, which a step releases at the latest when it is left.
class InputBlock {
public:
    void Hold() {
        // The exchange makes repeated calls harmless: two holds followed by two releases give one
        // show and one hide, so this object gives back exactly what it took.
        if (!std::exchange(_isHeld, true)) BlockerUIHelper::ShowInvisibleBlocker();
    }

    void Release() {
        if (std::exchange(_isHeld, false)) BlockerUIHelper::Hide();
    }

private:
    bool _isHeld = false;
};

// Points at the first house and turns the tap into the start of the first level. It is reached
// after the opening cutscene, and again after a level that was not won.
class IntroHouseTutorialState final : public BuildingTutorialState, public ISubscriber<OnGameStateExitEvent> {
public:
    using BuildingTutorialState::BuildingTutorialState;

    void OnEnter() override {
        BuildingTutorialState::OnEnter();
        PointAtBuilding<TutorialTownIntroUI>(HouseId, TextId::TutorialHouseText);
        TutorialAnalytics::SetRoute(AnalyticsVar::RouteTutorial);
    }

    // The tap itself does not finish the step; the town's exit on the way to the level does.
    void OnEvent(const OnGameStateExitEvent& e) override {
        if (CoreOf(e.GameState)) Finish();
    }

private:
    void OnBuildingClicked() override {
        PlayerProgress& progress = _gameSession.PlayerProgress();
        AnalyticsHelper::OnBuildingClicked(_gameSession.Managers, progress, HouseId);

        // Must come before the level is read from the progress below, as this command is what
        // assigns one to the house.
        TryExecute(AssignMatch3LevelForBuildingCommand(HouseId));
        // Lends the life that IntroMatch3WonTutorialState takes back after the level.
        TryExecute(TutorialUpdatePlayerLivesCommand(+1));

        const auto level = progress.Buildings.GetMatch3Level(HouseId);
        const ILevelStructure& structure =
            *Match3LevelsHelper::GetLevelStructureByLevelInfo(_gameSession.GameData, *level, false);
        auto context = std::make_shared<Match3::SagaM3Context>(*level, HouseId, std::vector<BoosterId>(), nullptr,
                                                               structure.Seed(), 1.0f);
        // The context is moved away here, so the lines after it may use the level but no longer
        // the context.
        _gameSession.FSM.SetState(std::make_shared<ToMatch3LoaderState>(_gameSession, std::move(context), structure));

        TutorialAnalytics::Send("3_uncles_house_pressed");
        AnalyticsHelper::OnPlayClicked(progress, 1, *level, {}, std::nullopt);
    }
};

// Plays the opening cutscene and then hands the town on to the house step. Input is blocked
// between entering and the start of the scene, so that the player cannot tap the town in the gap.
class IntroCutsceneTutorialState final : public BaseTutorialState, public ISubscriber<StartCutsceneEvent> {
public:
    IntroCutsceneTutorialState(GameSession& session, FSMBase& fsm, Handle<TownCore> townCore)
        : BaseTutorialState(session, fsm), _townCore(std::move(townCore)) {}

    void OnEnter() override {
        BaseTutorialState::OnEnter();
        _inputBlock.Hold();

        // Runs when the scene has ended. The town handle is passed on to the next state, which
        // needs it for the house.
        const auto onWatched = [this] {
            MoveTo<IntroHouseTutorialState>(_townCore);
            TutorialAnalytics::Send("2_uncles_house_intro_watched");
        };
        CutsceneHelper::ShowSagaCutscene(_gameSession, "house_intro_0", "0", {this, onWatched});
    }

    void OnExit() override {
        BaseTutorialState::OnExit();
        // Covers the case where the scene never reports its start; if the block is already
        // released, this does nothing.
        _inputBlock.Release();
    }

    void OnEvent(const StartCutsceneEvent&) override {
        // Waits one frame after the start, so the blocker stays up while the scene is being set
        // up.
        MonoGameHelper::ExecuteInNextFrame(this, [this] { _inputBlock.Release(); });
    }

private:
    Handle<TownCore> _townCore;
    InputBlock _inputBlock;
};

class IntroDisenchantTutorialState final : public WindowTutorialState<DisenchantUI> {
public:
    IntroDisenchantTutorialState(GameSession& session, FSMBase& fsm, DisenchantUI& window)
        : WindowTutorialState(session, fsm), _disenchantUI(window) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();

        Node* button = &_disenchantUI->DisenchantButton().GetNode();
        Open<TutorialDisenchantIntroUI>({.Target = button, .PointerTarget = button});
    }

private:
    // The closed window ends the step. With the flag set, IsDue turns false and the next town
    // entry goes to the closing note instead of back to the bridge.
    void OnWindowClosed() override {
        TryExecute(SetIntroTutorialDisenchantCompletedCommand());
        Finish();
        TutorialAnalytics::SetRoute(AnalyticsVar::RouteDisenchantArrow);
        TutorialAnalytics::Send("7_bridge_unlocked");
    }

    Handle<DisenchantUI> _disenchantUI;
};

// Waits through two stages: the tap is passed to the town, which may play a scene first, and the
// step ends only when the DisenchantUI is created.
class IntroBridgeTutorialState final : public BuildingTutorialState,
                                       public ISubscriber<StartCutsceneEvent>,
                                       public ISubscriber<UICreatedEvent> {
public:
    using BuildingTutorialState::BuildingTutorialState;

    void OnEnter() override {
        BuildingTutorialState::OnEnter();
        PointAtBuilding<TutorialBridgeIntroUI>(BridgeId);
        // The pointer window now marks the bridge, so the ordinary arrow would be a second mark on
        // the same building.
        ClearBuildingArrow();
        TutorialAnalytics::SetRoute(AnalyticsVar::RouteDisenchantTutorial);
    }

    // The tap plays the bridge's own scene first, which must not be under the veil.
    void OnEvent(const StartCutsceneEvent&) override { _tutorialUI->Hide(); }

    void OnEvent(const UICreatedEvent& e) override {
        auto* window = e.As<DisenchantUI>();
        if (!window) return;

        // Hands over the very window that was created, so the next state can point at its button
        // without searching for it.
        MoveTo<IntroDisenchantTutorialState>(*window);
        TutorialAnalytics::Send("6_bridge_pressed");
    }

private:
    // Does not finish the state, which still has to hear the creation of the window that this
    // click leads to.
    void OnBuildingClicked() override { _townCore->OnBuildingClick(BridgeId, true); }
};

// The first step back in the town after the won level. It settles the lent life, steers arrow and
// camera to the bridge, and plays the house's cutscene unless it has been seen.
class IntroMatch3WonTutorialState final : public BaseTutorialState {
public:
    IntroMatch3WonTutorialState(GameSession& session, FSMBase& fsm, Handle<TownCore> townCore)
        : BaseTutorialState(session, fsm), _townCore(std::move(townCore)) {}

    void OnEnter() override {
        BaseTutorialState::OnEnter();

        // The life lent for the level goes back; this step runs again at every entry until the bridge is restored, and
        // takes one each time.
        const PlayerProgress& progress = _gameSession.PlayerProgress();
        TryExecute(TutorialUpdatePlayerLivesCommand(-1));

        // Cleared before the arrow is queued, so that no briefing comes up ahead of it.
        RemoveQueuedBriefings();
        TownActionQueueManager::Instance().AddAction(
            std::make_shared<ShowBuildingArrowQueueAction>(_gameSession, BridgeId));
        QueueCameraMove(_gameSession, BridgeId);

        // A player who quit after the cutscene goes straight to the bridge; one who quit during it
        // has no flag yet and sees it again.
        if (progress.TutorialsState.IntroTutorialLevelCutsceneSeen) return MoveTo<IntroBridgeTutorialState>(_townCore);
        CutsceneHelper::ShowSagaCutscene(_gameSession, "house_quest_outro_1_1", HouseId,
                                         {this, [this] { OnWatched(); }});
    }

private:
    void OnWatched() {
        // Set before moving on, so leaving the town during the bridge step does not replay the
        // scene.
        TryExecute(SetIntroTutorialLevelCutsceneSeenCommand());
        MoveTo<IntroBridgeTutorialState>(_townCore);
        TutorialAnalytics::Send("5_uncles_house_outro_watched");
    }

    Handle<TownCore> _townCore;
};

// Shows the closing note, at once or after a delay, and completes the introduction when it is
// left.
class IntroTutorialDisenchantedState final : public WindowTutorialState<TutorialDisenchantedIntroUI> {
public:
    IntroTutorialDisenchantedState(GameSession& session, FSMBase& fsm, float delay, Handle<TownCore> townCore)
        : WindowTutorialState(session, fsm), _delay(delay), _townCore(std::move(townCore)) {}

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // Clears what the earlier steps may have queued for the bridge, so camera and arrow do not
        // pull at the player during the note.
        RemoveQueuedCameraMoves();
        ClearBuildingArrow();

        // With a delay of 0 the note opens now and input is never blocked; with 2 the input stays
        // blocked until the timer calls ShowMessage.
        if (_delay <= 0) return ShowMessage();

        _inputBlock.Hold();
        MonoGameHelper::ExecuteAfter(this, _delay, [this] { ShowMessage(); });
    }

    void OnExit() override {
        WindowTutorialState::OnExit();
        _inputBlock.Release();

        // Tied to the exit and not to the closing of the note, so leaving the state in another way
        // completes the introduction too.
        TryExecute(SetIntroTutorialCompletedCommand());
        TutorialAnalytics::Send("10_hard_tutorial_complete");
    }

private:
    void ShowMessage() {
        // The block must go before the note opens, or the player could not close it. Without a
        // delay nothing is held and this does nothing.
        _inputBlock.Release();
        // The note speaks of the bridge, which stays in sight beside it.
        std::vector<Node*> readable;
        // The town handle may be empty and the bridge may not be found; the note then opens
        // without the extra readable node.
        if (_townCore) {
            if (BaseTownBuildingView* bridge = _townCore->FindBuildingById(BridgeId))
                readable.push_back(&bridge->GetNode());
        }
        Open<TutorialDisenchantedIntroUI>({.Text = TextId::TutorialDisenchantedText, .Readable = std::move(readable)});
        ShowTownPanels();
    }

    void OnWindowClosed() override { Finish(); }

    float _delay;
    Handle<TownCore> _townCore;
    InputBlock _inputBlock;
};

}  // namespace

void IntroMatch3LoseTutorialState::OnEnter() {
    BaseTutorialState::OnEnter();
    // A briefing queued by the lost level would otherwise greet the player in the town instead of
    // the pointer at the house.
    RemoveQueuedBriefings();
    TutorialAnalytics::Send("4_1_match3_failed");
}

void IntroMatch3LoseTutorialState::OnEvent(const OnGameStateEnterEvent& e) {
    // Goes to the house and not to the cutscene, which the player has already watched. Entering a
    // state without a town changes nothing.
    if (TownCore* townCore = CoreOf(e.GameState)) MoveTo<IntroHouseTutorialState>(townCore);
}

void IntroMatch3LoseTutorialState::OnEvent(const UICreatedEvent& e) {
    if (e.As<TownMainUI>()) HideTownPanels();
}

IntroTutorial::IntroTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    // A win is saved some seconds before its window sets the flag, and the first level cannot be played again.
    if (Match3LevelsHelper::GetCompletedSagaLevelCount(gameSession.PlayerProgress()) > 0) {
        // Must come before ActivateUnless, which reads this flag: a player with one completed
        // level and no flag is put right here and does not start the opening again.
        SetTutorialFlag<SetIntroTutorialLevelCompletedCommand>(gameSession);
    }
    ActivateUnless(Flags().IntroTutorialLevelCompleted);
}

void IntroTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    TownCore* townCore = CoreOf(e.GameState);
    // The last test keeps a town entry from starting the opening over a step that is already
    // running.
    if (!townCore || Flags().IntroTutorialLevelCompleted || _fsm->HasState()) return;

    townCore->JumpToBulding(HouseId, {}, false, Vec3(0, 2, 0));
    MoveTo<IntroCutsceneTutorialState>(townCore);
    HideTownPanels();

    // Set before SendTutorialInitial, which reads the route into its event.
    TutorialAnalytics::SetRoute(AnalyticsVar::RouteTutorial);
    SendTutorialInitial();
}

IntroDisenchantTutorial::IntroDisenchantTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    // The same for the bridge, which is saved as restored before its window has closed.
    if (gameSession.PlayerProgress().Buildings.GetEnchantState(BridgeId) == BuildingsEnchantState::Disenchanted) {
        SetTutorialFlag<SetIntroTutorialDisenchantCompletedCommand>(gameSession);
    }
    ActivateUnless(Flags().IntroTutorialDisenchantCompleted);
}

// True between two flags: level done, bridge not yet. Before that IntroTutorial is in charge,
// after it IntroDisenchantedTutorial.
bool IntroDisenchantTutorial::IsDue() const {
    return Flags().IntroTutorialLevelCompleted && !Flags().IntroTutorialDisenchantCompleted;
}

void IntroDisenchantTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    TownCore* townCore = CoreOf(e.GameState);
    if (townCore && IsDue()) MoveTo<IntroMatch3WonTutorialState>(townCore);
}

// The main window is built anew with the town, so its panels are hidden again while the bridge is
// still to be restored.
void IntroDisenchantTutorial::OnEvent(const UICreatedEvent& e) {
    if (e.As<TownMainUI>() && IsDue()) HideTownPanels();
}

IntroDisenchantedTutorial::IntroDisenchantedTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroTutorialCompleted);
}

// The usual way to the closing note, right after the bridge's own cutscene. It relies on the town
// stored by the entry handler below.
void IntroDisenchantedTutorial::OnEvent(const CutsceneFinishedEvent& e) {
    if (e.CutsceneName != "house_quest_outro_2_1") return;

    if (!Flags().IntroTutorialCompleted) MoveTo<IntroTutorialDisenchantedState>(SecondsToAdmireTheBridge, _townCore);
    TutorialAnalytics::Send("9_bridge_outro_watched");
}

void IntroDisenchantedTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    TownCore* townCore = CoreOf(e.GameState);
    if (!townCore || Flags().IntroTutorialCompleted) return;

    // Stored even when the note is not due yet, because the cutscene handler needs the town later
    // in the same visit.
    _townCore = townCore;
    // Catches a player who restored the bridge but left before the note: both earlier flags are
    // set and the last is not.
    if (Flags().IntroTutorialLevelCompleted && Flags().IntroTutorialDisenchantCompleted)
        MoveTo<IntroTutorialDisenchantedState>(0.0f, _townCore);
}

}  // namespace Kavro
