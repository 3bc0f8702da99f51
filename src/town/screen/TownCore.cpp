/*
 * Brings a town to the screen from the player's saved progress and keeps the map in step with it
 * until Dispose. Initialize sets the views first, then aims the camera, and only after that lets
 * in bus events and opens the screen windows. Taps and events mostly end as actions in the town's
 * queue, while the camera, the glow and the arrow are changed directly. These last three are tied
 * together: an arrow that is in place widens what the camera tries to frame, and the last jump is
 * remembered so that it can be repeated. Dispose hands the map to the town cache when caching is
 * available.
 */
#include "town/screen/TownCore.h"

#include "core/Constants.h"
#include "core/files/ResourcesHelper.h"
#include "core/log/GameLogger.h"
#include "core/sound/SoundManager.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "progress/levels/LevelsManager.h"
#include "progress/town/QuestsHelper.h"
#include "session/GameSession.h"
#include "town/map/TownController.h"
#include "town/map/TownEffects.h"
#include "town/quests/BuildingSteps.h"
#include "town/quests/QuestCommands.h"
#include "town/screen/LevelScreenHooks.h"
#include "town/screen/TownHelper.h"
#include "town/screen/TownLoading.h"
#include "town/screen/TownMainUI.h"
#include "town/screen/TownSeams.h"
#include "town/settings/SettingsUI.h"
#include "town/travel/TravelSteps.h"
#include "ui/messages/MessageWindows.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

using enum BuildingsEnchantState;

constexpr float FireworksSeconds = 5;

template <class Window>
Window& OpenScreenWindow(GameSession& session) {
    // Asked before GetOrCreateUi, after which a window exists in either case and a kept one could
    // not be told from a new one.
    const bool wasCached = UiManager::GetUI<Window>() != nullptr;
    Window& window = UiManager::GetOrCreateUi<Window>(session);
    window.Initialize();
    // A kept window was put away with Hide, so it has to be brought back; a new one skips this.
    if (wasCached) {
        window.Show();
        window.InstantShow();
    }
    return window;
}

// With `cache` the window is only hidden, for OpenScreenWindow to find on the next visit. A window
// that was never opened is passed over, as the settings are before the intro tutorial level is
// completed.
template <class Window>
void PutAwayScreenWindow(bool cache) {
    if (Window* window = UiManager::GetUI<Window>()) cache ? window->Hide() : window->CloseUI();
}

// The two windows that a player opens most are read behind the curtain.
void CachePopups() {
    for (const char* name : {"PREF_UI_BriefingUI", "PREF_UI_DisenchantUI"}) {
        ResourcesHelper::LoadAssetSafe(std::string(ResourcesHelper::UiPrefabPath) + name);
    }
}

// The screen, in pixels, less the bars along its edges: the counters above, the buttons below, the column of icons on
// the left and the side panel's tabs on the right.
Rect ScreenLeftByBars() {
    // Starts as the whole screen, and each bar can only move an edge inwards. Y grows upwards: on
    // a screen 2000 high, a top panel from 1800 to 2000 and a button that ends at 300 leave the
    // band from 300 to 1800.
    Rect free{Vec2(0), Screen::Size()};
    const auto shown = [](const Node* node) { return node && node->IsActiveInHierarchy(); };
    // Measures the children and not the column itself, so a column with nothing shown in it takes
    // no room. An item wholly outside the area still free is skipped too, or a button that has
    // slid off the screen would move an edge.
    const auto eachShown = [&](const Node* column, const auto& cut) {
        if (!shown(column)) return;
        for (const Node* item : column->Children()) {
            const Rect onScreen = shown(item) ? ScreenRect(*item).Intersection(free) : Rect{};
            if (!onScreen.IsEmpty()) cut(onScreen);
        }
    };

    if (const auto* hud = UiManager::GetUI<TownMainUI>(); hud && shown(&hud->GetNode())) {
        const Node& root = hud->GetNode();
        eachShown(root.FindById("topPanel"), [&](Rect bar) { free.max.y = std::min(free.max.y, bar.min.y); });
        eachShown(root.FindById("icons"), [&](Rect icon) { free.min.x = std::max(free.min.x, icon.max.x); });
        for (const char* spot : {"passSpot", "clanSpot"})
            eachShown(root.FindById(spot), [&](Rect button) { free.min.y = std::max(free.min.y, button.max.y); });
        if (const Node* quest = root.FindById("questButton"); shown(quest))
            free.min.y = std::max(free.min.y, ScreenRect(*quest).max.y);
    }
    if (const auto* panel = UiManager::GetUI<SettingsUI>(); panel && shown(&panel->GetNode()))
        eachShown(panel->GetNode().FindById("tabs"), [&](Rect tab) { free.max.x = std::min(free.max.x, tab.min.x); });

    // Bars that leave no room between them leave the screen as it is.
    return free.IsEmpty() ? Rect{Vec2(0), Screen::Size()} : free;
}

}  // namespace

void TownCore::Initialize() {
    auto& cache = _gameSession.Managers.Get<TownCacheManager>();
    // Remembered for Dispose, which has to hide this town even if another has become the active
    // one by then.
    _townId = TownHelper::GetActiveTown(_gameSession.PlayerProgress());
    const bool fromCache = cache.IsTownCached(_townId);
    if (fromCache) cache.ShowTown(_townId);

    _townController = Stage::Find<TownController>();
    // A kept town comes with a controller that was set up before and needs only the link to this
    // new core; a fresh one is initialized in full.
    fromCache ? _townController->RefreshTownCoreLink(*this) : _townController->Initialize(_gameSession, *this);

    // The order matters: the quest's building is shown on views that already have their states,
    // and the event handlers use the controller, so Subscribe waits until it has been found.
    InitializeBuildings();
    ShowBuildingWithCompletedQuest();
    Subscribe();

    // It takes input again once the town's state is entered.
    OpenScreenWindow<TownMainUI>(_gameSession).SetInteractable(false);
    if (_gameSession.PlayerProgress().TutorialsState.IntroTutorialLevelCompleted)
        OpenScreenWindow<SettingsUI>(_gameSession);

    if (!fromCache) CachePopups();
    PreInitLevelStructures();
}

void TownCore::Dispose() {
    PutAwayScreenWindow<TownMainUI>(Constants::IsTownMainUICachingEnabled);
    PutAwayScreenWindow<SettingsUI>(Constants::IsTownSettingsUICachingEnabled);
    Unsubscribe();
    // Without a controller, as when Initialize has never run, there is no map to put away.
    if (!_townController) return;

    _townController->OnPutToCache();
    if (TownCacheManager::IsCachingAvailableForCurrentTown()) {
        // The next core starts from the saved state alone.
        ClearArrows();
        // The empty id names no building, so this only takes off the present glow and forgets its
        // building.
        GlowBuilding({}, false);
        _gameSession.Managers.Get<TownCacheManager>().HideTown(_townId, _townController->GetNode());
    }
}

void TownCore::InitializeBuildings() {
    for (const auto& view : _townController->Buildings()) {
        view->SetEnchantState(_gameSession.PlayerProgress().Buildings.GetEnchantState(view->Id()));
    }
    // Has to follow the loop, which would otherwise put the gates back to their saved states.
    OpenGateOfCompletedTown();
    UpdateMarathonBuilding();
}

// The gate has no quest of its own: the spell leaves it with the town's last building. The way back, in a later
// town, is open from the start.
void TownCore::OpenGateOfCompletedTown() {
    // The gate is looked for first, so a town without one does not ask IsTownCompleted, which logs
    // an error when the town has no last building.
    BaseTownBuildingView* gate = FindBuildingById(Constants::TownGateOutBuildingId);
    if (gate && TownHelper::IsTownCompleted(_gameSession.GameData, _gameSession.PlayerProgress()))
        gate->SetEnchantState(Disenchanted);
    if (BaseTownBuildingView* back = FindBuildingById(Constants::TownGateInBuildingId))
        back->SetEnchantState(Disenchanted);
}

// The camera and the glow go to the current building whenever it has a quest; the arrow is added
// only if that quest can be completed now.
void TownCore::ShowBuildingWithCompletedQuest() {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();

    const BuildingState* building = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress);
    if (!building) return GameLogger::LogWarning("No enchantedBuilding ? ");
    const auto quest = BuildingsHelper::GetCurrentBuildingQuest(gameData, progress, building->Id);
    if (!quest) return;

    // The arrow comes before the jump because CameraTargetFor counts it as part of the building's
    // picture.
    if (QuestsHelper::IsQuestCanBeCompleted(gameData, progress, *quest)) AddArrowToBuilding(building->Id);
    JumpToBulding(building->Id, {}, true);
    GlowBuilding(building->Id, true);
}

// Asks ahead for the levels that a restored building can open: those already given to buildings,
// and the next level if some building has none. With three restored buildings of which one has a
// level, two levels are parsed: that one and the next, once for both of the others.
void TownCore::PreInitLevelStructures() {
    // Whatever is wrong with a level is for its briefing to handle, and must not keep the player out of the town.
    const auto parse = [this](const LevelInfo& level) {
        Guarded([&] { _gameSession.GameData.Match3Levels().GetLevelStructure(level.LevelId, true); });
    };

    bool needsNextLevel = false;
    for (const BuildingState* building :
         BuildingsHelper::GetBuildingsOfState(_gameSession.PlayerProgress(), Disenchanted)) {
        if (const auto& level = building->Match3LevelInfo()) {
            parse(*level);
        } else {
            needsNextLevel = true;
        }
    }
    if (!needsNextLevel) return;
    if (const auto next = _gameSession.Managers.Get<LevelsManager>().GetNextLevelInfo(false)) parse(*next);
}

BaseTownBuildingView* TownCore::FindBuildingById(std::string_view id) const {
    return _townController->FindBuilding(id);
}

void TownCore::OnBuildingClick(const std::string& id, bool byUser) {
    // The event comes back to this class, whose handler pans the camera to the building; a player
    // who tapped it already sees it.
    if (!byUser) GlobalEventManager::Publish(FindBuildingOnMapEvent{id});

    switch (_gameSession.PlayerProgress().Buildings.GetEnchantState(id)) {
        case Disenchanted: OnRestoredBuildingClick(id, byUser); break;
        case Enchanted:
            // The popup is queued whether or not the cutscene command could be executed.
            _gameSession.CommandProcessor().TryExecute(ShowIntroCutsceneForBuildingCommand(id));
            QueueInTown<DisenchantPopupAction>(_gameSession, id);
            break;
        case Unavailable: OnUnavailableBuildingClick(id); break;
    }

    // Openings asked for by events are not counted as clicks.
    if (byUser) AnalyticsHelper::OnBuildingClicked(_gameSession.Managers, _gameSession.PlayerProgress(), id);
}

// Only a real tap is offered to the interceptor. If it takes the tap, the briefing waits for its
// callback and is then queued as immediate; in other cases it is queued here in the usual way.
void TownCore::OnRestoredBuildingClick(const std::string& id, bool byUser) {
    auto* interceptor = byUser ? _gameSession.Managers.TryGet<IBuildingTapInterceptor>() : nullptr;
    if (interceptor && interceptor->Intercept(id, {this, [this, id] { QueueBriefing(id, true); }})) return;
    QueueBriefing(id, false);
}

// Points the player to the building whose turn it is, not to the one tapped. The tapped one stands
// in only when there is no current building.
void TownCore::OnUnavailableBuildingClick(const std::string& id) {
    const BuildingState* current =
        BuildingsHelper::GetCurrentBuildingToDisenchant(_gameSession.GameData, _gameSession.PlayerProgress());
    if (!current)
        GameLogger::LogError(
            "Invalid situation: no current building to disenchant but clicked on unavailable building");

    const std::string target = current ? current->Id : id;
    const BuildingTemplate* building = _gameSession.GameData.Templates().GetBuildingTemplate(target);
    if (!building) return;

    // Runs when the message's button is pressed, so it holds its own copy of the id and not a
    // pointer into the progress.
    const auto showTarget = [this, target] {
        JumpToBulding(target, {}, false);
        AddArrowToBuilding(target);
        AddHighlightToBuilding(target);
    };
    UiManager::GetOrCreateUi<CommonMessageUI>(_gameSession)
        .Initialize(
            UILocalizedTextData::CreateLocReplace1SimpleIdText(TextId::AlertTooFarToDisenchant, "{house}",
                                                               building->Name),
            {.MainButtonText = UILocalizedTextData(TextId::DisenchantShow), .MainButtonCallback = {this, showTarget}});
}

// The briefing belongs to the level screen, which is reached through a hook; while none is set,
// nothing is queued.
void TownCore::QueueBriefing(const std::string& id, bool immediate) {
    if (const auto& queue = LevelScreenHooks::Instance().QueueBriefing) queue(_gameSession, id, immediate);
}

void TownCore::OnTownGateClicked(const std::string& toTownId) {
    // Otherwise a change of orientation would take the camera back to the building shown before
    // the gate was tapped.
    ResetPreviousJumpBuilding();
    QueueInTown<NewTownPopupAction>(_gameSession, toTownId);
}

void TownCore::OnMarathonBuildingClick(const std::string& id) {
    GlobalEventManager::Publish(FindBuildingOnMapEvent{id});
    if (auto* marathon = _gameSession.Managers.TryGet<ITownMarathon>()) marathon->ShowCutsceneAndMarathonView(id);
}

// The callback is handed to the pan, or called at once when the building is not on the map, so
// that whoever waits for it can go on. An immediate jump does not use it, and the immediate jumps
// in this class pass an empty one.
void TownCore::JumpToBulding(const std::string& buildingId, Callback<> callback, bool immediately, Vec3 offset) {
    const BaseTownBuildingView* view = FindBuildingById(buildingId);
    if (!view) {
        ResetPreviousJumpBuilding();
        return callback();
    }

    _prevJumpBuildingId = buildingId;
    _prevJumpBuildingOffset = offset;

    ICameraController& camera = _townController->CamController();
    if (!immediately) return camera.PanTo(CameraTargetFor(*view) + offset, std::move(callback));

    camera.SetPosition(CameraTargetFor(*view) + offset);
    // A jump comes as the town is built or the screen changes, and the bars are laid out, and the camera's view
    // fitted, for it only later in the frame: the aim is taken again then.
    RunNextFrame(&_reaim, [this] {
        // Reads the members and not captured values, so a later jump in the same frame wins and a
        // reset one finds no building. A pan that has started meanwhile is left alone, as setting
        // the position would cut across it.
        const BaseTownBuildingView* shown = FindBuildingById(_prevJumpBuildingId);
        ICameraController& rig = _townController->CamController();
        if (shown && !rig.IsPanning()) rig.SetPosition(CameraTargetFor(*shown) + _prevJumpBuildingOffset);
    });
}

// Finds the ground under the centre of the building's picture and under the centre of the free
// area, and moves the rig by the difference. With the rig at x 10, the building over 30 and the
// free centre over 12, the rig goes to 10 + 30 - 12 = 28, and the free centre then looks at 30.
// Without a camera, a rig that is a component, or ground under both points, the view's own focus
// point is used.
Vec3 TownCore::CameraTargetFor(const BaseTownBuildingView& view) const {
    const Camera* camera = Camera::Main();
    const auto* rig = dynamic_cast<const Component*>(&_townController->CamController());
    if (!camera || !rig) return view.FocusPoint();

    // No id is kept with the arrow; its building is found by going up through its parents.
    const auto* arrowed = _arrow ? _arrow->GetInParents<BaseTownBuildingView>() : nullptr;
    const auto seenOf = [this, arrowed](const BaseTownBuildingView& building) {
        const Rect picture = ScreenRect(building.GetNode());
        if (&building != arrowed) return picture;
        const Rect arrow = ScreenRect(_arrow->ById("arrow"));
        return picture.Including(arrow.min).Including(arrow.max);
    };
    const Rect free = ScreenLeftByBars();
    Rect shown = seenOf(view);
    // The arrowed building is framed too only if both fit. In a free area of 800 by 1200, a joint
    // picture of 700 by 1000 is centred as one; at 900 wide, only the requested building counts.
    if (arrowed && arrowed != &view) {
        const Rect other = seenOf(*arrowed);
        const Rect both = shown.Including(other.min).Including(other.max);
        if (both.Width() <= free.Width() && both.Height() <= free.Height()) shown = both;
    }

    // The rig carries the camera, so moving it moves the whole view across the ground by as much.
    const auto under = camera->ScreenToGround(shown.Center());
    const auto wanted = camera->ScreenToGround(free.Center());
    if (!under || !wanted) return view.FocusPoint();
    return rig->GetNode().WorldPosition() + *under - *wanted;
}

void TownCore::GlowBuilding(std::string_view id, bool show) {
    if (_prevGlowSelectedBuilding) _prevGlowSelectedBuilding->HideGlowEffect();

    BaseTownBuildingView* view = FindBuildingById(id);
    // Set even when the id is not found, so an unknown id leaves nothing glowing and no old
    // building to return to.
    _prevGlowSelectedBuilding = view;
    if (view) show ? view->ShowGlowEffect() : view->HideGlowEffect();
}

void TownCore::AddArrowToBuilding(std::string_view id) {
    // The old arrow goes even if the new id is not on the map, which then has no arrow at all.
    ClearArrows();
    if (const auto* view = FindBuildingById(id))
        _arrow = TownVisualFactory::CreateBuildingArrow(view->ArrowSlot()).GetNode();
}

void TownCore::ClearArrows() {
    if (_arrow) _arrow->Destroy();
}

void TownCore::AddHighlightToBuilding(std::string_view id) {
    if (auto* view = FindBuildingById(id)) view->ShowHighlightEffect();
}

// Plays only the sound and the fireworks; the view's state is set when the state change event
// arrives.
void TownCore::DisenchantBuilding(std::string_view id) {
    const BaseTownBuildingView* view = FindBuildingById(id);
    if (!view) return;

    SoundManager::Instance().Play(SoundIds::DisenchantCompleted);
    TownVisualFactory::CreateDisenchantFx(view->FireworkLocator(), FireworksSeconds);
}

void TownCore::UpdateMarathonBuilding() {
    auto* marathon = _gameSession.Managers.TryGet<ITownMarathon>();
    // Removing first makes repeated calls harmless: Initialize and four offer events all come
    // here, and at most the one new building is added.
    _townController->RemoveMarathonBuilding();
    if (auto* view = marathon ? marathon->CreateTownBuilding() : nullptr) _townController->AddMarathonBuilding(*view);
}

void TownCore::OnEvent(const BuildingStateChangedEvent& e) {
    // The arrow goes whichever town has changed, but only a change in the active town touches the
    // views.
    ClearArrows();
    if (e.TownId == TownHelper::GetActiveTown(_gameSession.PlayerProgress())) OnBuildingEchantStateChanged(e);
}

void TownCore::OnBuildingEchantStateChanged(const BuildingStateChangedEvent& change) {
    const std::string& id = change.BuildingId;
    BaseTownBuildingView* view = FindBuildingById(id);
    if (view) view->SetEnchantState(change.NewState);
    // Reads the progress, not the event, and follows the view's own update, so that the gate's
    // opened state is the one that stays.
    OpenGateOfCompletedTown();

    const auto pointAtBuilding = [&] {
        QueueInTown<ShowBuildingArrowQueueAction>(_gameSession, id);
        QueueInTown<ShowBuildingOnMapImmediateQueueAction>(_gameSession, id,
                                                           QueueActionPriority::ShowNewAvailableBuilding);
    };

    if (change.OldState == Enchanted && change.NewState == Disenchanted) {
        QueueInTown<DisenchantBuildingQueueAction>(_gameSession, id);
        if (view) view->HideGlowEffect();
    } else if (change.OldState != Enchanted && change.NewState == Enchanted) {
        pointAtBuilding();
        GlowBuilding(id, true);
    }

    // A building that skips the Enchanted state matches neither branch above. For the gate out of
    // the town that is the usual way to open, so it is pointed at here.
    const bool opensAtOnce = change.OldState == Unavailable && change.NewState == Disenchanted;
    if (opensAtOnce && id == Constants::TownGateOutBuildingId) pointAtBuilding();
}

std::string TownCore::ChooseBuildingToPlay() const {
    const GameData& gameData = _gameSession.GameData;
    const PlayerProgress& progress = _gameSession.PlayerProgress();

    // While a building is still to be disenchanted, one that yields the material it needs comes
    // first. If there is none, or all is restored, the last playable building is taken.
    if (BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, progress)) {
        if (const auto needed = BuildingsHelper::GetFirstBuildingWithRequiredMaterial(gameData, progress))
            return *needed;
    }
    const BuildingState* last = BuildingsHelper::GetLastPlayableBuildingInActiveTown(gameData, progress);
    return last ? last->Id : "";
}

void TownCore::OnEvent(const OpenBriefingPopupEvent& e) {
    const std::string id = e.BuildingId.empty() ? ChooseBuildingToPlay() : e.BuildingId;
    if (id.empty()) return;
    // Treated as a click that the player did not make: the camera pans there, and the building's
    // state decides what opens.
    if (!e.Immediate) return OnBuildingClick(id, false);

    // A briefing that is already next in the queue is enough; a second would open after it.
    const auto& isBriefing = LevelScreenHooks::Instance().IsBriefing;
    const std::shared_ptr<BaseQueueAction> next = TownActionQueueManager::Instance().GetNextQueueAction();
    if (isBriefing && next && isBriefing(*next)) return;
    QueueBriefing(id, true);
}

void TownCore::OnEvent(const OpenNewTownPopupEvent& e) {
    // The cast gives null both for an id that is not on the map and for a building that is not a
    // gate, and either is ignored.
    if (const auto* gate = dynamic_cast<TownGateBuildingView*>(FindBuildingById(e.BuildingId))) {
        QueueInTown<NewTownPopupAction>(_gameSession, gate->ToTownId());
    }
}

void TownCore::OnEvent(const OrientationChangedEvent&) {
    // The id passed is a reference to the member itself, so JumpToBulding must not clear the
    // member before it has finished with its argument.
    if (!_prevJumpBuildingId.empty()) JumpToBulding(_prevJumpBuildingId, {}, true, _prevJumpBuildingOffset);
}

}  // namespace Kavro
