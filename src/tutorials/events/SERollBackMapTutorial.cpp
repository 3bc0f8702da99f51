/*
 * Shows two windows in turn over an event's map once its first level has been won. The map's start
 * event queues an action in the town's queue, and when its turn comes the action requests the
 * event's flag and sets the first step. Each step stops interaction with the map, opens its window
 * and publishes a trigger for the map's objects. Closing the second window, or leaving the map,
 * leads to a last state whose event releases the queue.
 */
#include "tutorials/events/SERollBackMapTutorial.h"

#include "events/SEChecks.h"
#include "events/SECommands.h"
#include "events/SEModel.h"
#include "events/map/SECore.h"
#include "events/map/SELoader.h"
#include "events/map/SEMapObjects.h"
#include "offers/OfferResources.h"
#include "platform/templates/Template.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/EventTextIds.h"
#include "ui/texts/TextId.h"

namespace Kavro {

KAVRO_COMPONENT(SERollBackMapTutorial1UI);

namespace {

constexpr char Bust[] = "formal_showman_bust";

// The shared TutorialCompletedState publishes nothing unless a match-3 level is being played. On
// the map it would leave the queue action waiting for ever, so this state publishes the event
// without that test.
class SETutorialCompletedState final : public IState {
public:
    SETutorialCompletedState(GameSession&, FSMBase& fsm) : IState(fsm) {}

    void OnEnter() override { GlobalEventManager::Publish(TutorialCompletedEvent{}); }
};

// One window over the still map; the map's objects bound to the step's trigger play meanwhile.
class SERollBackMapTutorialStepBase : public BaseTutorialState,
                                      public ISubscriber<UIClosedEvent>,
                                      public ISubscriber<OnGameStateExitEvent> {
public:
    SERollBackMapTutorialStepBase(GameSession& gameSession, FSMBase& fsm, SECore& core)
        : BaseTutorialState(gameSession, fsm), _seCore(core) {}

    void OnEvent(const UIClosedEvent& e) override {
        // Both steps use the same window class, so what tells the two closings apart is which step
        // is subscribed at the time.
        if (e.As<SERollBackMapTutorial1UI>()) OnWindowClosed();
    }

    void OnEvent(const OnGameStateExitEvent& e) override {
        if (!dynamic_cast<SEGameState*>(e.GameState)) return;
        // Leaving the map in either step sends the same trigger and ends in the same state as
        // closing the second window, so the queue action is released here too.
        GlobalEventManager::Publish(SECustomTriggerMapEvent{"SERollBackTutorialComplete"});
        MoveTo<SETutorialCompletedState>();
    }

    void OnExit() override {
        BaseTutorialState::OnExit();
        // Given back on every exit. Between the two steps the map is freed for a moment, and the
        // second Show stops it again.
        if (_seCore) _seCore->SetInteractionEnabled(true);
        // The base exit has already unsubscribed the step, so a closing that starts here is not
        // taken for the player's and does not call OnWindowClosed.
        if (_window) _window->CloseUI();
    }

protected:
    void Show(const char* resource, const std::string& text, const char* trigger) {
        // Called here on behalf of both steps, so their own OnEnter must not call it again.
        BaseTutorialState::OnEnter();
        if (!_seCore) return MoveTo<SETutorialCompletedState>();
        _seCore->SetInteractionEnabled(false);
        const auto model = _seCore->SeBaseModel();
        const std::string bundle = model->BundleId();
        auto& window = OfferResources::GetOrCreateUi<SERollBackMapTutorial1UI>(
            _gameSession, bundle, model->ResourcesConfig.GetResourceName(resource));
        _window = window;
        // Both notes speak of the map's plate, which counts the levels won and says what a loss does.
        std::vector<Node*> readable;
        if (Node* map = _seCore->LevelMapGo()) {
            if (auto* counter = map->GetInChildren<SEMapRollBackCounterView>()) readable.push_back(&counter->GetNode());
        }
        window.Initialize({.Text = text, .Bust = Bust, .Readable = std::move(readable)});
        GlobalEventManager::Publish(SECustomTriggerMapEvent{trigger});
    }

    virtual void OnWindowClosed() = 0;

    Handle<SECore> _seCore;
    Handle<SERollBackMapTutorial1UI> _window;
};

class SERollBackMapTutorial2State final : public SERollBackMapTutorialStepBase {
public:
    using SERollBackMapTutorialStepBase::SERollBackMapTutorialStepBase;

    void OnEnter() override {
        // The text is built before Show can test the core, so the handle has to be tested here as
        // well.
        Show("PREF_UI_SERollBackMapTutorial2UI",
             TextId::GetSERollBackMapTutorialLevels(_seCore ? _seCore->BundleId() : std::string()),
             "SERollBackTutorial2");
    }

private:
    void OnWindowClosed() override {
        GlobalEventManager::Publish(SECustomTriggerMapEvent{"SERollBackTutorialComplete"});
        MoveTo<SETutorialCompletedState>();
    }
};

// Stands below the second step because MoveTo constructs that type and needs its full definition.
class SERollBackMapTutorial1State final : public SERollBackMapTutorialStepBase {
public:
    using SERollBackMapTutorialStepBase::SERollBackMapTutorialStepBase;

    void OnEnter() override {
        Show("PREF_UI_SERollBackMapTutorial1UI",
             TextId::GetSERollBackMapTutorialCounter(_seCore ? _seCore->BundleId() : std::string()),
             "SERollBackTutorial1");
    }

private:
    void OnWindowClosed() override {
        if (_seCore) MoveTo<SERollBackMapTutorial2State>(*_seCore);
    }
};

// Waits its turn among the map's steps, records the tutorial as done and runs it.
class SERollBackMapTutorialQueueAction final : public BaseQueueAction, public ISubscriber<TutorialCompletedEvent> {
public:
    SERollBackMapTutorialQueueAction(GameSession& gameSession, SECore& core, FSMBase& fsm)
        : BaseQueueAction(gameSession), _core(core), _fsm(fsm) {}

    int GetPriority() const override { return QueueActionPriority::Default; }
    int GetInternalPriority() const override { return 1; }
    std::string GetGroupId() const override { return "SE"; }
    void OnEvent(const TutorialCompletedEvent&) override { Complete(); }

private:
    void DoExecute() override {
        if (!_core) return Complete();
        // The flag is requested before the first window opens, so a run that is broken off does
        // not come back. If the core has gone by this turn, the action ends above and the flag
        // stays unset.
        _gameSession.CommandProcessor().TryExecute(SetSERollBackMapTutorialCompletedCommand(_core->SEId()));
        _fsm.SetState(std::make_shared<SERollBackMapTutorial1State>(_gameSession, _fsm, *_core));
    }

    // A handle, because the map can go away while the action waits in the queue.
    Handle<SECore> _core;
    FSMBase& _fsm;
};

}  // namespace

SERollBackMapTutorial::SERollBackMapTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    // Its flag is kept by each event, so it always waits.
    ActivateUnless(false);
}

void SERollBackMapTutorial::OnEvent(const SECoreInitedEvent& e) {
    // Queued only on the return from a win on level 1. With 2, or any other number, the map opens
    // without the tutorial.
    if (!_fsm || !e.SECore || e.JustCompletedLevelId != 1) return;
    // Ok means that this event's tutorial is still to be shown; any other result ends here.
    if (RequirementChecks::SERollBackMapTutorialIsNotCompleted(_gameSession.PlayerProgress(), e.SEId) !=
        RequirementCheckResult::Ok)
        return;
    TownActionQueueManager::Instance().AddAction(
        std::make_shared<SERollBackMapTutorialQueueAction>(_gameSession, *e.SECore, *_fsm));
}

}  // namespace Kavro
