/*
 * Takes the game into a town behind curtains. Each loader gives its own closing and opening steps,
 * and the shared base puts the scene, the sync and the core's set-up between them. One TownCore is
 * created with the loader, initialized by a step and then passed to the play state, so all three
 * work on the same object. What depends on the state being left, such as the theme and kept
 * screens, is handled in OnEnterFrom.
 */
#include "town/screen/TownLoaderStates.h"

#include "core/Constants.h"
#include "core/sound/Themes.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "town/screen/TownCore.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownLoading.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownSeams.h"
#include "town/travel/TownCommands.h"
#include "town/travel/TravelSteps.h"
#include "town/travel/TravelWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr float CurtainsCloseSeconds = 1, CurtainsOpenSeconds = 0.45f;

// The id is settled in the constructor, which runs before OnEnterFrom selects the new town. Going
// from a town "b" to the main one, the empty id becomes "b" here; looked up after the selection,
// it would stay empty.
class LoadWithCurtainsShowNewTownCurtainsState : public TimedCurtainStep {
public:
    // The way back to the main town shows the curtains of the town that is left.
    LoadWithCurtainsShowNewTownCurtainsState(GameSession& gameSession, const std::string& id)
        : TimedCurtainStep(CurtainsCloseSeconds),
          _gameSession(gameSession),
          _id(id.empty() ? TownHelper::GetActiveTown(gameSession.PlayerProgress()) : id) {}

private:
    void Start() override {
        auto* towns = _gameSession.Managers.TryGet<IFurtherTowns>();
        // A town may bring curtains of its own; without them, or without the manager, the common
        // prefab is used.
        LoadTownCurtains* own = towns ? towns->GetCurtainsUI(_id) : nullptr;
        (own ? *own : UiManager::GetOrCreateUi<LoadTownCurtains>(_gameSession, Constants::LoadTownCurtainsPrefabName))
            .Initialize();
    }

    GameSession& _gameSession;
    std::string _id;
};

// Placed after the closing curtains and before the scene is loaded, so the cache deals with the
// kept towns out of sight. All the work is done on entering, so the step is complete at once.
class LoadWithCurtainsClearTownCacheState : public BaseLoadWithCurtainState {
public:
    LoadWithCurtainsClearTownCacheState(GameSession& gameSession, std::string id)
        : _gameSession(gameSession), _id(std::move(id)) {}

    void OnEnter() override { _gameSession.Managers.Get<TownCacheManager>().OnTownLoad(_id); }
    bool IsComplete() override { return true; }

private:
    GameSession& _gameSession;
    std::string _id;
};

class LoadWithCurtainsHideNewTownCurtainsState : public TimedCurtainStep {
public:
    LoadWithCurtainsHideNewTownCurtainsState() : TimedCurtainStep(CurtainsOpenSeconds) {}

private:
    void Start() override {
        // The curtains are looked up again, as the step that opened them keeps no pointer; if they
        // are gone, nothing is done.
        if (auto* curtains = UiManager::GetUI<LoadTownCurtains>()) curtains->TweenOutAndClose();
    }
};

// A level's or an event's main screen that was kept for the next level of the event.
void CloseKeptEventScreens() {
    // Goes through a copy, because closing a window may change the list. The town's main screen is
    // spared, since a kept one is used again by the core.
    for (UiBase* ui : std::vector(UiManager::ExistingUIs())) {
        if (ui->IsMainScreen() && !dynamic_cast<TownMainUI*>(ui)) ui->CloseUI();
    }
}

}  // namespace

BaseTownLoaderState::BaseTownLoaderState(GameSession& gameSession)
    : CurtainLoaderState(gameSession), _townCore(std::make_shared<TownCore>(gameSession)) {}

void BaseTownLoaderState::LoadTownBetween(CurtainSteps closing, std::shared_ptr<BaseLoadWithCurtainState> opening,
                                          TownCoreInitialAction initialAction, std::string id) {
    const auto initializeTownCore = [this, initialAction, id = std::move(id)] {
        // Initialize has to come first: it finds the controller that a jump needs and subscribes
        // the core to the events that the action publishes.
        _townCore->Initialize();
        RunInitialAction(initialAction, id);
    };
    // The scene comes before the core, which looks for its controller on the stage, and the
    // curtains open last, when the first jump has been made.
    closing.insert(closing.end(),
                   {std::make_shared<LoadWithCurtainsLoadingTownSceneState>(_gameSession),
                    std::make_shared<LoadWithCurtainsLegacySyncState>(_gameSession),
                    std::make_shared<LoadWithCurtainsInitializeCore>(initializeTownCore), std::move(opening)});
    Begin(std::move(closing));
}

void BaseTownLoaderState::RunInitialAction(TownCoreInitialAction action, const std::string& id) {
    using enum TownCoreInitialAction;

    // Allowed with an empty id, for which the core chooses the building itself; the actions below
    // need a real one.
    if (action == OpenBriefing) return GlobalEventManager::Publish(OpenBriefingPopupEvent{true, id});
    if (id.empty()) return;

    // Highlighting includes the jump, and then adds the highlight and the arrow through the bus.
    if (action == JumpToBuilding || action == HighlightBuilding) _townCore->JumpToBulding(id, {}, true);
    if (action == HighlightBuilding) {
        GlobalEventManager::Publish(ShowBuildingHighlightEvent{id});
        GlobalEventManager::Publish(ShowBuildingArrowEvent{id});
    }
    if (auto* marathon = _gameSession.Managers.TryGet<ITownMarathon>(); marathon && action == OpenMarathon) {
        marathon->MarathonShowViewAction(id);
    }
}

std::shared_ptr<GameStateBase> BaseTownLoaderState::CreatePlayState() {
    return std::make_shared<TownState>(_gameSession, _townCore, false);
}

ToTownLoaderState::ToTownLoaderState(GameSession& gameSession, TownCoreInitialAction townCoreInitialAction,
                                     std::string id)
    : BaseTownLoaderState(gameSession) {
    LoadTownBetween({std::make_shared<LoadWithCurtainsShowCurtainsState>(gameSession)},
                    std::make_shared<LoadWithCurtainsHideCurtainsState>(), townCoreInitialAction, std::move(id));
}

void ToTownLoaderState::OnEnterFrom(GameStateBase* from) {
    // The exchange sets the town context and tests the old one in a single step, so the screens
    // are closed only on the way out of an event.
    if (std::exchange(UiManager::CurrentContext, UIContext::Town) == UIContext::SE) CloseKeptEventScreens();
    // A state that plays the town theme already leaves it running, and fading it in again would
    // disturb it. With no previous state the cast gives null and the theme starts.
    if (!dynamic_cast<IPlaysTownTheme*>(from)) Themes::FadeIn(SoundIds::TownTheme);
}

ToNewTownLoaderState::ToNewTownLoaderState(GameSession& gameSession, std::string townId,
                                           TownCoreInitialAction townCoreInitialAction, std::string id)
    : BaseTownLoaderState(gameSession), _townId(std::move(townId)) {
    LoadTownBetween({std::make_shared<LoadWithCurtainsShowNewTownCurtainsState>(gameSession, _townId),
                     std::make_shared<LoadWithCurtainsClearTownCacheState>(gameSession, _townId)},
                    std::make_shared<LoadWithCurtainsHideNewTownCurtainsState>(), townCoreInitialAction, std::move(id));
}

void ToNewTownLoaderState::OnEnterFrom(GameStateBase* from) {
    UiManager::CurrentContext = UIContext::Town;
    // Unlike in ToTownLoaderState, the player may come straight from another town, where the theme
    // is playing too.
    if (!dynamic_cast<TownState*>(from) && !dynamic_cast<IPlaysTownTheme*>(from)) Themes::FadeIn(SoundIds::TownTheme);

    CommandProcessor& commands = _gameSession.CommandProcessor();
    commands.Execute(SelectTownCommand(_townId));

    const SetTownSeenCommand setSeen(_townId);
    auto* towns = _gameSession.Managers.TryGet<IFurtherTowns>();
    // The overview and the intro are only for a town that can still be marked as seen. The mark is
    // made in the cutscene's callback, so until that runs the town remains unseen.
    if (!towns || !commands.CheckFast(setSeen)) return;

    QueueInTown<NewTownOverviewAction>(_gameSession, *_townCore);
    towns->ShowCutscene(_townId, "intro", {&_gameSession, [&commands, setSeen] { commands.Execute(setSeen); }});
}

}  // namespace Kavro
