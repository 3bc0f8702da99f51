/*
 * Teaches collections on the side panel: the tab, the first card, its pieces, and then either
 * assembling it or its reward. The tutorial tries to start when SettingsUI is created, or when the
 * town is entered with that panel already there. The first step queues an action that opens the
 * tab window and then holds the town's queue, while the later steps run on the tutorial's machine
 * and move on as their windows close. Both endings request the completed flag, but only the
 * assembling one leads to the step that queues the popups for the other collections.
 */
#include "tutorials/collections/CollectionsTutorial.h"

#include "progress/collections/CollectionHelper.h"
#include "progress/town/TownEvents.h"
#include "town/collections/CollectionCommands.h"
#include "town/collections/CollectionUnlockUI.h"
#include "town/collections/CollectionsPanel.h"
#include "town/screen/TownState.h"
#include "town/settings/SettingsUI.h"
#include "tutorials/framework/TutorialCommands.h"
#include "tutorials/overlay/TutorialWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"

namespace Kavro {

namespace {

constexpr char TaughtCollection[] = "collection_1";
// Their popups follow in this order.
constexpr std::array AnnouncedCollections = {"set_1",        "collection_2", "collection_3",
                                             "collection_4", "collection_5", "collection_6"};

// Throws std::logic_error when SettingsUI is not open, so a step that can begin after the panel
// has gone must check for it before calling this.
CollectionsPanel& Panel() {
    return *RequireUi<SettingsUI>().FindContent<CollectionsPanel>();
}

// The card that the notes explain: its name, its pieces and its reward are what the player reads beside them.
std::vector<Node*> FirstCard() {
    return {&Panel().Slots().at(0)->GetNode()};
}

// Holds the town's queue until the side panel is folded again.
class CollectionsTutorialAction final : public BaseQueueAction, public ISubscriber<UIClosedEvent> {
public:
    using BaseQueueAction::BaseQueueAction;

    int GetPriority() const override { return QueueActionPriority::CollectionsTutorial; }

    void OnEvent(const UIClosedEvent& e) override {
        // The reward window counts as an end too, because on that branch the tutorial finishes
        // with it, even if the panel stays open.
        if (e.As<SettingsUI>() || e.As<TutorialCollectionsGetRewardUI>()) Complete();
    }

private:
    void DoExecute() override {
        Node* tab = &RequireUi<SettingsUI>().FindTab(SettingsTabType::Collections)->GetNode();
        UiManager::GetOrCreateUi<TutorialCollectionsTabUI>(_gameSession)
            .Initialize({.Target = tab, .PointerTarget = tab});
        GlobalEventManager::Publish(ShowBuildingArrowEvent{});
    }
};

class CollectionsUnlockCollectionsTutorialState final : public BaseTutorialState, public ISubscriber<UIClosedEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    void OnEvent(const UIClosedEvent& e) override {
        if (e.As<SettingsUI>()) {
            // Counts down from the array's size so that each popup has its own rank: set_1 gets 6,
            // collection_2 gets 5, and so on to 1 for collection_6. They share the priority of
            // CollectionsTutorialAction.
            int internalPriority = AnnouncedCollections.size();
            for (const char* id : AnnouncedCollections) {
                TownActionQueueManager::Instance().AddAction(std::make_shared<UnlockCollectionQueueAction>(
                    _gameSession, id, QueueActionPriority::CollectionsTutorial, internalPriority--));
            }
        }
        Finish();
    }
};

// Closing the window does not move this step on, since it waits for the collection to change. That
// is why it builds on BaseTutorialState and not on WindowTutorialState.
class CollectionsAssembleTutorialState final : public BaseTutorialState, public ISubscriber<CollectionChangedEvent> {
public:
    using BaseTutorialState::BaseTutorialState;

    void OnEnter() override {
        BaseTutorialState::OnEnter();

        Node* button = &Panel().FirstItemAssembleLocator();
        Open<TutorialCollectionsAssembleUI>({.Text = TextId::CollectionsTutorialStep4,
                                             .Target = button,
                                             .PointerTarget = button,
                                             .Readable = FirstCard()});
    }

    void OnEvent(const CollectionChangedEvent&) override {
        TryExecute(SetCollectionsTutorialCompletedCommand());
        // Leaving the step closes the assemble window through the base's exit, as Open has stored
        // it.
        MoveTo<CollectionsUnlockCollectionsTutorialState>();
    }
};

class CollectionsGetRewardTutorialState final : public WindowTutorialState<TutorialCollectionsGetRewardUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Open<TutorialCollectionsGetRewardUI>({.Text = TextId::CollectionsTutorialStep3,
                                              .Target = &Panel().FirstItemRewardLocator(),
                                              .Readable = FirstCard()});
    }

private:
    void OnWindowClosed() override {
        TryExecute(SetCollectionsTutorialCompletedCommand());
        // The assemble step, which also listens for this event, is never entered on this branch,
        // so publishing it does not move the machine.
        GlobalEventManager::Publish(CollectionChangedEvent{});
        Finish();
    }
};

class CollectionsFindTutorialState final : public WindowTutorialState<TutorialCollectionsFindUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        Open<TutorialCollectionsFindUI>({.Text = TextId::CollectionsTutorialStep2,
                                         .Target = &Panel().FirstRequiredItemLocator(),
                                         .Readable = FirstCard()});
    }

private:
    void OnWindowClosed() override {
        // The branch is chosen when the find window closes, from the state of the first card at
        // that moment. A card that can be assembled gets the pointer on its button; any other gets
        // the note about its reward.
        Panel().FirstItemCanBeAssembled() ? MoveTo<CollectionsAssembleTutorialState>()
                                          : MoveTo<CollectionsGetRewardTutorialState>();
    }
};

class CollectionsIntroTutorialState final : public WindowTutorialState<TutorialCollectionsIntroUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();

        // The pieces are requested before UpdateList, so the list is rebuilt from the progress
        // that this command leaves.
        TryExecute(AddCollectionRequiredElementsCommand(TaughtCollection));
        // The panel may have closed along with the tab window, and Panel would then throw. The
        // step stays current without a window, so HasState keeps TryToStartTutorial from beginning
        // again.
        if (!UiManager::GetUI<SettingsUI>()) return;

        Panel().UpdateList();
        Open<TutorialCollectionsIntroUI>({.Text = TextId::CollectionsTutorialStep1,
                                          .Target = &Panel().FirstItemIconLocator(),
                                          .Readable = FirstCard()});
    }

private:
    void OnWindowClosed() override { MoveTo<CollectionsFindTutorialState>(); }
};

class CollectionsTabTutorialState final : public WindowTutorialState<TutorialCollectionsTabUI> {
public:
    using WindowTutorialState::WindowTutorialState;

    void OnEnter() override {
        WindowTutorialState::OnEnter();
        // The window this step waits for is opened by the queued action when its turn comes, not
        // by the step. The base's OnEnter has subscribed by then, so the closing is heard.
        TownActionQueueManager::Instance().AddAction(std::make_shared<CollectionsTutorialAction>(_gameSession));
    }

private:
    void OnWindowClosed() override { MoveTo<CollectionsIntroTutorialState>(); }
};

}  // namespace

CollectionsTutorial::CollectionsTutorial(GameSession& gameSession) : BaseTutorial(gameSession) {
    ActivateUnless(Flags().CollectionsNewTutorialCompleted);
}

void CollectionsTutorial::OnEvent(const UICreatedEvent& e) {
    if (e.As<SettingsUI>()) TryToStartTutorial();
}

void CollectionsTutorial::OnEvent(const OnGameStateEnterEvent& e) {
    if (dynamic_cast<TownState*>(e.GameState) && UiManager::GetUI<SettingsUI>()) TryToStartTutorial();
}

void CollectionsTutorial::TryToStartTutorial() {
    // HasState stops a second start when SettingsUI is created again, both while a step runs and
    // after the last one, as the finished state stays on the machine. The machine exists here
    // because ActivateUnless makes it before subscribing.
    if (Flags().CollectionsNewTutorialCompleted || _fsm->HasState()) return;

    if (CollectionHelper::IsUnlocked(_gameSession.GameData, _gameSession.PlayerProgress()))
        MoveTo<CollectionsTabTutorialState>();
}

}  // namespace Kavro
