/*
 * Leads a player who has finished the introduction through quest button, missing material, house
 * and briefing. Each tutorial object listens for global events and, when its flags allow, moves to
 * a state that opens the pointer window and waits for the player. The progress flags are the link
 * between the steps: the collect step has to set its flag before the find step may start, and the
 * briefing waits for the quest step. A state that finishes without setting its flag leaves its
 * tutorial to be shown again.
 */
#include "tutorials/intro/BeginnerTutorials.h"

#include <algorithm>
#include <iterator>

#include "cutscenes/CutsceneEvents.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "progress/town/TownEvents.h"
#include "town/quests/DisenchantUI.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownMainUI.h"
#include "town/settings/SettingsUI.h"
#include "tutorials/framework/TutorialAnalytics.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/intro/TownTutorialState.h"
#include "ui/texts/TextId.h"

namespace Kavro {

using namespace TutorialTown;

namespace {

// Null when the open house needs no material, or has its first already.
Node* FirstMissingMaterial() {
    const auto& slots = RequireUi<DisenchantUI>().MaterialSlots();
    // The empty test comes first, so front() is not called on an empty list. Only the first slot
    // counts: with the first collected and the second still missing, the result is null.
    return slots.empty() || slots.front()->IsCollected() ? nullptr : &slots.front()->GetNode();
}

class IntroShowQuestTutorialState final : public BaseTutorialState,
                                          public ISubscriber<StartCutsceneEvent>,
                                          public ISubscriber<OnGameStateExitEvent>,
                                          public ISubscriber<ShowBuildingArrowEvent>,
                                          public ISubscriber<UIShowEvent>,
                                          public ISubscriber<SettingsUiViewStateShangedEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    void OnEnter() override {
        BaseTutorialState::OnEnter();
        Open<TutorialShowQuestUI>({.PointerTarget = &RequireUi<TownMainUI>().QuestButton().GetNode()});
    }

    // Other cutscenes may start while the pointer is up, so the name decides. This is the one
    // ending that counts as following the pointer, and it sets only this step's flag.
    void OnEvent(const StartCutsceneEvent& e) override {
        if (e.CutsceneName != "house_intro_3") return;

        TryExecute(SetIntroShowQuestTutorialCompletedCommand());
        Finish();
        TutorialAnalytics::Send("11_next_house_pressed");
    }

    // Leaving the town finishes the state but sets no flag, so the next entry into the town shows
    // the pointer again.
    void OnEvent(const OnGameStateExitEvent& e) override {
        if (CoreOf(e.GameState)) Finish();
    }

    void OnEvent(const ShowBuildingArrowEvent& e) override {
        // An empty id names no building and is ignored, as is an arrow at the next house, which is
        // where this step leads. An arrow at another building means the player is busy elsewhere.
        if (!e.BuildingId.empty() && e.BuildingId != NextHouseId) FinishEarly();
    }

    void OnEvent(const UIShowEvent& e) override {
        // The state's own pointer window is in the list, as its showing must not end the step that
        // opened it.
        const bool isOnTheWay =
            e.As<TutorialShowQuestUI>() || e.As<TownMainUI>() || e.As<SettingsUI>() || e.As<DisenchantUI>();
        if (!isOnTheWay) FinishEarly();
    }

    // Opening the settings is tolerated above, but changing the view inside them counts as turning
    // away.
    void OnEvent(const SettingsUiViewStateShangedEvent&) override { FinishEarly(); }

private:
    // Sets the flags of all four beginner's tutorials. Setting only the first would let the later
    // ones still start, as each looks at its own flag.
    void FinishEarly() {
        TryExecute(SetIntroShowQuestTutorialCompletedCommand());
        TryExecute(SetFindMaterialTutorialCompletedCommand());
        TryExecute(SetCollectMaterialTutorialCompletedCommand());
        TryExecute(SetIntroBriefingTutorialCompletedCommand());
        TutorialAnalytics::ClearRoute();
        Finish();
    }
};

class IntroCollectMaterialTutorialState final : public BaseTutorialState, public ISubscriber<UIClosingEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    // Either points at the first slot and waits for the window to close, or finds nothing to point
    // at and settles this step and the next at once. Needs the DisenchantUI to exist, which holds
    // because its creation starts this state.
    void OnEnter() override {
        BaseTutorialState::OnEnter();

        if (Node* slot = FirstMissingMaterial()) {
            // What the house needs, in the words of the one who asks, which the note tells the player about; the
            // button that lifts the spell once the materials are in; and what tells whose house this is and how to
            // leave.
            const auto& window = RequireUi<DisenchantUI>();
            std::vector<Node*> readable = window.QuestText();
            std::ranges::copy(window.LiftButtons(), std::back_inserter(readable));
            std::ranges::copy(window.Heading(), std::back_inserter(readable));
            Open<TutorialCollectMaterialUI>({.Text = TextId::TutorialCollectMaterialText,
                                             .Target = slot,
                                             .PointerTarget = slot,
                                             .Readable = std::move(readable)});
            return;
        }

        _gameSession.CommandProcessor().Execute(SetCollectMaterialTutorialCompletedCommand());
        // Without this second flag the find step would start as soon as the window closed, since
        // the collect flag alone lets it begin.
        _gameSession.CommandProcessor().Execute(SetFindMaterialTutorialCompletedCommand());
        TutorialAnalytics::ClearRoute();
        Finish();
    }

    // The flag is set while the window is closing because IntroFindMaterialTutorial reads it on
    // the closed event of the same window. Set any later, the find step would miss its start.
    void OnEvent(const UIClosingEvent& e) override {
        if (!e.As<DisenchantUI>()) return;

        _gameSession.CommandProcessor().Execute(SetCollectMaterialTutorialCompletedCommand());
        Finish();
    }
};

class IntroFindMaterialTutorialState final : public BuildingTutorialState {
public:
    using BuildingTutorialState::BuildingTutorialState;

    void OnEnter() override {
        BuildingTutorialState::OnEnter();
        PointAtBuilding<TutorialTownFindMaterialIntroUI>(HouseId);

        // Old camera moves are dropped before the new one is queued; the other way round, the move
        // to the house would be removed too.
        RemoveQueuedCameraMoves();
        QueueCameraMove(_gameSession, HouseId);
        ClearBuildingArrow();
    }

private:
    // The tutorial takes the tap in place of the town, so it has to pass it on for the house to
    // react.
    void OnBuildingClicked() override {
        TryExecute(SetFindMaterialTutorialCompletedCommand());
        _townCore->OnBuildingClick(HouseId, true);
        Finish();
        TutorialAnalytics::ClearRoute();
    }
};

// A briefing that is closed without playing leaves the flag as it is.
class IntroBriefingTutorialState final : public WindowTutorialState<BriefingUI>,
                                         public ISubscriber<OnGameStateExitEvent> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Open<TutorialBriefingIntroUI>({.PointerTarget = &RequireUi<BriefingUI>().PlayButton().GetNode()});
    }

    // Leaving the town with the briefing open is taken as having pressed play. The exit of other
    // game states is ignored.
    void OnEvent(const OnGameStateExitEvent& e) override {
        if (!CoreOf(e.GameState)) return;

        TryExecute(SetIntroBriefingTutorialCompletedCommand());
        Finish();
    }

private:
    void OnWindowClosed() override { Finish(); }
};

}  // namespace

// Needs an open DisenchantUI, whose slots are read here. With no slot to point at, the state
// finishes at once and opens nothing.
void CollectMaterialOnlyArrowTutorialState::OnEnter() {
    BaseTutorialState::OnEnter();

    Node* slot = FirstMissingMaterial();
    if (!slot) return Finish();
    Open<TutorialCollectMaterialOnlyArrowUI>({.PointerTarget = slot});
}

void CollectMaterialOnlyArrowTutorialState::OnEvent(const UIClosingEvent& e) {
    if (e.As<DisenchantUI>()) Finish();
}

// The flag is read when the object is built, so a tutorial already done in the saved progress is
// not activated. The three constructors below follow the same rule.
IntroShowQuestTutorial::IntroShowQuestTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroShowQuestTutorialCompleted);
}

// The way in for a player who comes back to the town with the quest step still open.
void IntroShowQuestTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (CoreOf(e.GameState) && Flags().IntroTutorialCompleted && !Flags().IntroShowQuestTutorialCompleted)
        MoveTo<IntroShowQuestTutorialState>();
}

// The way in straight from the introduction. No flag is asked: the note is opened only by the
// introduction's last state, which sets IntroTutorialCompleted as it exits.
void IntroShowQuestTutorial::OnEvent(const UIClosedEvent& e) {
    if (e.As<TutorialDisenchantedIntroUI>()) MoveTo<IntroShowQuestTutorialState>();
}

IntroCollectMaterialTutorial::IntroCollectMaterialTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroCollectMaterialTutorialCompleted);
}

void IntroCollectMaterialTutorial::OnEvent(const UICreatedEvent& e) {
    // A window may already be closed when its creation is announced; starting then would leave the
    // pointer without a window.
    if (!e.As<DisenchantUI>() || e.Ui->IsClosed()) return;

    if (Flags().IntroTutorialCompleted && !Flags().IntroCollectMaterialTutorialCompleted)
        MoveTo<IntroCollectMaterialTutorialState>();
}

IntroFindMaterialTutorial::IntroFindMaterialTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroFindMaterialTutorialCompleted);
}

void IntroFindMaterialTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // Stored on every entry, so entering a state without a town clears the handle and the start
    // below is skipped.
    _townCore = CoreOf(e.GameState);
    TryToStartTutorial();
}

void IntroFindMaterialTutorial::OnEvent(const UIClosedEvent& e) {
    if (e.As<DisenchantUI>()) TryToStartTutorial();
}

// Tried on town entry and after each closed DisenchantUI. It starts only between two flags:
// collect done, find not yet done.
void IntroFindMaterialTutorial::TryToStartTutorial() {
    if (!Flags().IntroCollectMaterialTutorialCompleted || Flags().IntroFindMaterialTutorialCompleted) return;

    if (_townCore) MoveTo<IntroFindMaterialTutorialState>(_townCore);
}

IntroBriefingTutorial::IntroBriefingTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().IntroBriefingTutorialCompleted);
}

void IntroBriefingTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    // Once true it stays true for the life of this object, so a briefing shown before the first
    // town entry is passed over.
    if (CoreOf(e.GameState)) _hasEnteredTown = true;
}

void IntroBriefingTutorial::OnEvent(const UIShowEvent& e) {
    if (!e.As<BriefingUI>() || !_hasEnteredTown || Flags().IntroBriefingTutorialCompleted) return;

    if (Flags().IntroTutorialCompleted && Flags().IntroShowQuestTutorialCompleted) MoveTo<IntroBriefingTutorialState>();
}

}  // namespace Kavro
