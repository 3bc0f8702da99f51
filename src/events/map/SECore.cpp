/*
 * Runs a visit to an event's map from its opening to the way back to the town. SECore::Initialize
 * queues the opening steps, builds the map and its windows, and subscribes to the events through
 * which taps arrive. Each opening step calls back into SECore or just waits, and ends when the
 * SEMapQueueActionBlockEvent it waits for is published. Taps on levels and chests are answered
 * only while _isInteractionEnabled is set, which is off while the map opens. Dispose closes the
 * windows and takes the opening and unblock steps out of the town queue, which outlives the visit.
 */
#include "events/map/SECore.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/SoundManager.h"
#include "cutscenes/CutsceneHelper.h"
#include "events/Marathon.h"
#include "events/MarathonUI.h"
#include "events/SEChecks.h"
#include "events/SEManager.h"
#include "events/SEModel.h"
#include "events/map/LevelMap.h"
#include "events/map/MarathonMainUI.h"
#include "events/map/SEMapObjects.h"
#include "match3/screens/win/WinUI.h"
#include "offers/OfferResources.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"
#include "platform/templates/TemplateElement.h"
#include "progress/PlayerProgress.h"
#include "session/GameSession.h"
#include "town/map/TRODragZoomCamera.h"
#include "town/map/TownEffects.h"
#include "town/screen/TownLoaderStates.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/texts/TextId.h"
#include "ui/windows/UIUtils.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(SEMainUI);
KAVRO_COMPONENT(SETooltip);
KAVRO_COMPONENT(SEStageRewardUI);

namespace {

constexpr LogTag Tag = LogTag::SECore;

// Null when the session has no such manager, so the callers test the result.
SEManager* Manager(GameSession& session) {
    return session.Managers.TryGet<SEManager>();
}

// Hands out the one window of its type, created on first use. A window that was there already may
// have been hidden by SECore::Dispose instead of closed, so it is shown again. Whether it existed
// must be asked before GetOrCreateUi, after which there would be one in either case.
template <class Window>
Window& OpenScreenWindow(GameSession& session, std::string_view path = {}) {
    const bool existed = UiManager::GetUI<Window>() != nullptr;
    Window& window = UiManager::GetOrCreateUi<Window>(session, path);
    if (existed) {
        window.Show();
        window.InstantShow();
    }
    return window;
}

}  // namespace

// --- The head-up display

void SETooltip::Configure(const TemplateElement& element) {
    TooltipWithRewardsUI::Configure(element);
    element.Read("verticalFlipShift", _verticalFlipShift);
    element.Read("verticalShift", _verticalShift);
}

void SETooltip::Initialize(const GameData& gameData, std::span<const Reward> rewards, const UILocalizedTextData& text) {
    TooltipWithRewardsUI::Initialize(gameData, rewards, TooltipText(text));
}

// Moves the parent node of the tooltip, first above the given point and then, if the bubble would
// stick out at the top, below it. With the default shifts of 1 and -3 a chest at y 900 puts the
// spot at 932, or at 836 when flipped.
void SETooltip::UpdatePosition(Vec3 position) {
    // The map's lengths are counted in steps of this many pixels.
    constexpr float MapUnit = 32;
    Node& spot = *GetNode().Parent();
    spot.SetWorldPosition(Vec2(position.x, position.y + _verticalShift * MapUnit));
    // The bubble keeps itself inside the screen's sides.
    ClampToScreen();
    // A bubble that would leave the top hangs below the chest instead, and points up at it.
    _arrowDown->SetActive(true);
    _arrowUp->SetActive(false);
    // The box is measured only after the spot has moved, as the test is about its new place.
    // Without a bounding parent the bubble stays above.
    if (const Node* bounds = spot.Parent(); bounds && _box->WorldRect().max.y > bounds->WorldRect().max.y) {
        spot.SetWorldPosition(Vec2(position.x, position.y + (_verticalShift + _verticalFlipShift) * MapUnit));
        _arrowDown->SetActive(false);
        _arrowUp->SetActive(true);
    }
    // The arrows point at the chest, as far as the bubble's rounded corners let them.
    const float minX = _arrowMinXLocator->WorldPosition().x, maxX = _arrowMaxXLocator->WorldPosition().x;
    // Limits the arrow to the span between the two locators: with these at 100 and 300, a chest at
    // 340 gives 300 and one at 60 gives 100. The locators move with the bubble, so they are read
    // after its final placing.
    const float x = std::max(std::min(position.x, maxX), minX);
    for (Node* arrow : {_arrowDown.Get(), _arrowUp.Get()}) {
        const Vec3 at = arrow->WorldPosition();
        arrow->SetWorldPosition(Vec3(x, at.y, at.z));
    }
}

void SEMainUI::Initialize(const std::string& seId) {
    _seId = seId;
    auto* manager = Manager(Session());
    const auto model = manager ? manager->GetModel(seId) : nullptr;
    // Without a model the event's own id serves as the bundle id for the title and the tooltip's
    // text.
    _bundleId = model ? model->BundleId() : seId;
    InitializeInternal();
    _tooltip->HideImmediately();
    if (_title) _title->SetTextId(TextId::GetSENameTextId(_bundleId));
    _homeBtn->SetCallback(this, [this] { OnHomeClicked(); });
}

// Needs _seId, which Initialize therefore stores before anything else.
void SEMainUI::InitializeOffersPanel() {
    OffersPanel().Initialize(Session(), GetMainUIReason(), _seId);
}

void SEMainUI::OnOrientationChange(MobileOrientation orientation) {
    MainUIBase::OnOrientationChange(orientation);
    // The tooltip was placed for the old layout and would no longer point at its chest.
    _tooltip->HideImmediately();
}

// Leaves for the town, where a marathon's window is opened again; any other event returns without
// an initial action. The device's exit button takes this way too.
void SEMainUI::OnHomeClicked() {
    GameSession& session = Session();
    auto* manager = Manager(session);
    if (manager && manager->GetMarathonModel(_seId)) {
        session.FSM.SetState(std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::OpenMarathon, _seId));
        return;
    }
    session.FSM.SetState(std::make_shared<ToTownLoaderState>(session, TownCoreInitialAction::None));
}

void SEMainUI::ShowTooltipAtWorldPosition(int levelId, const std::vector<Reward>& rewards, Vec3 worldPosition) {
    ShowTooltipAtUIPosition(levelId, rewards, UIUtils::WorldToUIPosition(worldPosition));
}

void SEMainUI::ShowTooltipAtUIPosition(int levelId, const std::vector<Reward>& rewards, Vec3 uiPosition) {
    // While the display is not interactable the request is dropped, not kept for later.
    if (!IsInteractable()) return;
    _tooltip->Initialize(Session().GameData, rewards,
                         UILocalizedTextData(LocalizedTextData(TextId::GetSERewardTooltip(_bundleId)),
                                             {ReplaceTextDataConst("{level}", std::to_string(levelId))}));
    // The content goes in first, because placing the tooltip measures its box. Hiding it before
    // the show makes one that is still open for another chest start afresh.
    _tooltip->UpdatePosition(uiPosition);
    _tooltip->HideImmediately();
    _tooltip->ShowTooltip();
}

// --- The stage's chest

void SEStageRewardUI::Initialize(const GameData& gameData, std::span<const Reward> rewards, int stageNumber) {
    _rewardText->SetTextId(TextId::PopupWinReward);
    _continueText->SetTextId(TextId::TapToGetReward);
    _rewardsPanel->Initialize(gameData, rewards);
    SetCloseAction([this] { OnClose(); });
    if (_rewardBoxAnimator) _rewardBoxAnimator->SetInteger("Level", stageNumber);
    // OnClose does nothing while this is false, so a tap during the opening cannot skip the
    // rewards.
    _interactable = false;
    TweenIn();
    // The chest opens, its rewards come out, and only then does a tap take them.
    _steps.Renew();
    // Counted from the start, the chest opens at 0.6 seconds, the rewards come out at 1.0 and taps
    // count from 1.8. Without a chest animator only the first step is left out; the others keep
    // their times.
    if (_rewardBoxAnimator)
        MonoGameHelper::ExecuteAfter(&_steps, 0.6f, [this] { _rewardBoxAnimator->SetTrigger("Open"); });
    MonoGameHelper::ExecuteAfter(&_steps, 1.0f, [this] { _rewardsPanel->OnOpenClicked(); });
    MonoGameHelper::ExecuteAfter(&_steps, 1.8f, [this] { _interactable = true; });
}

void SEStageRewardUI::OnClose() {
    if (!_interactable) return;
    // Cleared at once, so that a second tap during the fade does not run the closing again.
    _interactable = false;
    if (_rewardBoxAnimator) _rewardBoxAnimator->SetTrigger("Close");
    _rewardsPanel->OnTweenOutRewards();
    // Only the veil fades if there is one, otherwise the whole window, and the window closes when
    // the fade has ended.
    MonoGameHelper::ExecuteAfter(&_steps, 0.15f, [this] {
        Node& veil = _blackVeil ? _blackVeil->GetNode() : GetNode();
        Tweens::Fade(this, veil, 0, TweenDuration()).SetEase(Ease::Linear).OnComplete([this] { CloseUI(); });
    });
}

// --- The core

SECore::SECore(GameSession& gameSession, std::string seId, int justCompletedLevelId, int justFailedLevelId,
               SECoreInitialAction initialAction)
    : _seId(std::move(seId)),
      _gameSession(gameSession),
      _justCompletedLevelId(justCompletedLevelId),
      _initialAction(initialAction),
      _justFailedLevelId(justFailedLevelId) {
    GameLogger::Log("Created", Tag);
    // The model may stay null here; Initialize is what throws for an unknown event.
    if (auto* manager = Manager(_gameSession)) _seBaseModel = manager->GetModel(_seId);
    // Keeps the chest rewards of a staged event under the last level of each stage. With stages
    // ending at levels 5 and 12 the map has the keys 5 and 12. A stage without rewards gets an
    // empty list, so its key is still found.
    if (const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel)) {
        for (const SEStage& stage : staged->StagedConfig()->Stages) {
            _levelRewards[stage.LastLevelIndex()] =
                staged->GetLevelRewards(stage.LastLevelIndex()).value_or(std::vector<Reward>{});
        }
    }
    _marathonModel = std::dynamic_pointer_cast<SEMarathonModel>(_seBaseModel);
    // Only a marathon runs out during a visit in a way that this class watches, so other events
    // get no timer.
    if (_marathonModel) MonoGameHelper::AddTikTakListener(&_marathonTimer, [this] { OnMarathonTimer(); });
}

// Dispose removes the listener too, and other events never added one, so this call has to be
// harmless when there is nothing to remove.
SECore::~SECore() {
    MonoGameHelper::RemoveTikTakListener(&_marathonTimer);
}

std::string SECore::BundleId() const {
    return _seBaseModel ? _seBaseModel->BundleId() : std::string();
}

int SECore::EventType() const {
    return static_cast<int>(_seBaseModel->SEConfigBase()->eventType);
}

void SECore::Initialize() {
    GameLogger::Log("Initialized", Tag);
    // Thrown before anything is queued, so a missing event leaves no step behind in the town
    // queue.
    if (!_seBaseModel) throw std::runtime_error("No special event " + _seId);

    // The three opening steps, with internal priorities 2, 1 and 0. They are queued before the map
    // objects exist, which is why OnMapShow and SeCutsceneCompleted test _seMapObjectsController.
    auto& queue = TownActionQueueManager::Instance();
    queue.AddAction(std::make_shared<SEMapShowQueueAction>(_gameSession, [this] { OnMapShow(); }));
    queue.AddAction(std::make_shared<SECutsceneQueueAction>(_gameSession, [this] { SeShowCutscene(); }));
    queue.AddAction(std::make_shared<SEAfterCutsceneQueueAction>(_gameSession));

    // Staged events and marathons share one way of building the map; any other type is an error.
    switch (_seBaseModel->SEConfigBase()->eventType) {
        case SEType::staged_default:
        case SEType::marathon: {
            Node& map = _seBaseModel->CreateLevelMapPrefab();
            _levelMapGo = map;
            _completedLevels = _seBaseModel->GetLevelsComplete();
            LevelMapController* controller = map.GetInChildren<LevelMapController>();
            if (!controller) throw std::runtime_error("The map of " + _seId + " has no LevelMapController");
            _levelMapController = controller;
            // The controller gets the level just won as it was passed in, unlike the map objects
            // further down.
            controller->Initialize(_gameSession, map, _seId, _completedLevels, _justCompletedLevelId);
            if (_marathonModel) {
                controller->InitMarathonStageBackground(_marathonModel->MarathonState()->CurrentStage);
                MarathonMainUI& counter = _marathonModel->GetMarathonMainUI();
                counter.Initialize(_seId, _justCompletedLevelId);
                _marathonMainUI = counter;
            }
            break;
        }
        default:
            throw std::runtime_error("Undefined SE event type: " + EnumName(_seBaseModel->SEConfigBase()->eventType));
    }

    SEMainUI& mainUI = OpenScreenWindow<SEMainUI>(_gameSession);
    mainUI.Initialize(_seId);
    _mainUI = mainUI;
    // Taps stay off during the opening, until the after-cutscene step reports its end or
    // TryOpenBriefingPopup turns them on.
    SetInteractionEnabled(false);

    SettingsUI& settings = OpenScreenWindow<SettingsUI>(_gameSession);
    settings.Initialize();
    _settingUi = settings;

    Subscribe();

    const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel);
    const bool welcomeSeen = _seBaseModel->IsLevelMapWelcomeCutsceneSeen();
    // Before the welcome scene has been seen, the map objects are told of no level just won. The
    // cutscene and the briefing still go by _justCompletedLevelId, so the two fields must not be
    // swapped.
    _justCompletedLevel = welcomeSeen ? _justCompletedLevelId : 0;
    const int lastBlocker = staged ? staged->GetLastUnlockedBlockerLevelId() : 0;

    // The objects take their state from these numbers; an event without stages passes 0 for the
    // last opened gate.
    _seMapObjectsController = std::make_unique<SEMapObjectsController>(
        _levelMapGo.Get(), _completedLevels, _justCompletedLevel, _justFailedLevelId, lastBlocker);
    _seMapObjectsController->TryExecuteBehaviours(SEMapObjectActionTriggerType::MapEnter, nullptr, {});

    // Both calls add a queue step only if their own conditions hold, and otherwise do nothing.
    TryAddExitToTownAction();
    TryShowRollBackFinalReward();
    // Published last, so that listeners find the map, its windows and its objects in place.
    GlobalEventManager::Publish(SECoreInitedEvent{this, _seId, _justCompletedLevel, _justFailedLevelId});
}

void SECore::OnMapShow() {
    GameLogger::Log("Map show", Tag);
    SetInteractionEnabled(false);
    if (_seMapObjectsController) _seMapObjectsController->OnMapShow();
}

// Body of the cutscene step. That step ends only on CompletedSECutscene, so both branches must
// lead to SeCutsceneCompleted: directly when there is no scene to show, or as the scene's
// callback.
void SECore::SeShowCutscene() {
    GameLogger::Log("Show cutscene", Tag);
    const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel);
    const std::optional<std::string> name = _seBaseModel->GetCutsceneName(_justCompletedLevelId, _justFailedLevelId);
    const bool exists = name && !name->empty() && CutsceneHelper::IsCutsceneExists(_gameSession, *name, BundleId());
    if (!exists) {
        SeCutsceneCompleted();
        TryOpenBriefingPopup();
    } else {
        CutsceneHelper::ShowOfferCutsceneImmediately(_gameSession, *name, BundleId(),
                                                     {this, [this] { SeCutsceneCompleted(); }});
        // The marathon's stage is reported only when a scene is really shown for it.
        if (_marathonModel) {
            Analytics().SendEvent({"marathonInitiate",
                                   {{"marathon", _marathonModel->MarathonState()->Id},
                                    {"stage", _marathonModel->MarathonState()->CurrentStage}}},
                                  AnalyticsApiTypes::Standard);
        }
    }
    // Marked whether or not a scene was shown, and without waiting for its end. It must stay after
    // GetCutsceneName, whose choice may depend on what has been seen.
    _seBaseModel->SetWelcomeCutsceneCompleted();
    if (staged && _justFailedLevelId > 1) staged->SetLevelFailedCutsceneCompleted();
}

void SECore::SeCutsceneCompleted() {
    GameLogger::Log("End cutscene", Tag);
    GlobalEventManager::Publish(SEMapQueueActionBlockEvent{SEMapQueueActionBlockEventType::CompletedSECutscene});
    if (_seMapObjectsController) _seMapObjectsController->OnCutsceneEnd();
}

// Moves on to the next level's briefing after a level was won or lost. It does nothing for a
// marathon, for a plain visit, for a loss on level 1 alone, or after the event's last level. A
// closed gate stops it too: if the level before the next gate is 10, a win of level 10 returns
// here, while a win of 9 goes on.
void SECore::TryOpenBriefingPopup() {
    if (_marathonModel) return;
    if (_justCompletedLevelId < 1 && _justFailedLevelId < 2) return;
    if (_justCompletedLevelId == _seBaseModel->GetTotalLevelsCount()) return;
    if (const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel);
        staged && staged->BlockersState() && _justCompletedLevelId >= staged->GetLevelBeforeNextBlocker())
        return;
    // Must come before the publish, because the handler of SELevelMapClickedEvent drops clicks
    // while interaction is off.
    SetInteractionEnabled(true);
    GlobalEventManager::Publish(SELevelMapClickedEvent{_seBaseModel->SEState()->LevelsComplete + 1});
}

void SECore::OnEvent(const SEMapQueueActionBlockEvent& e) {
    // The other types of this event are meant for the queue steps; here only the end of the
    // opening counts.
    if (e.BlockEventSeMapQueueActionType != SEMapQueueActionBlockEventType::CompletedSEAfterCutscene) return;
    // Turned on first, since the briefing below is opened through the same event as a tap and
    // would be ignored otherwise.
    SetInteractionEnabled(true);
    if (_initialAction == SECoreInitialAction::OpenBriefing)
        GlobalEventManager::Publish(SELevelMapClickedEvent{_completedLevels + 1});
    TryOpenBriefingPopup();
}

// Taps on the map and the briefings this class opens by itself both arrive here, so they pass the
// same checks.
void SECore::OnEvent(const SELevelMapClickedEvent& e) {
    if (!_isInteractionEnabled) return;
    OnLevelClicked(e._levelId);
    GlobalEventManager::Publish(HideSETooltipEvent{});
}

// Accepts nothing but the next level to play. With 4 levels complete only level 5 opens; 4 and 6
// are logged and dropped.
void SECore::OnLevelClicked(int levelId) {
    const int available = _seBaseModel->GetLevelsComplete() + 1;
    if (levelId != available) {
        GameLogger::LogError(
            fmt::format("Can't click on level: {} while current available level is: {}", levelId, available), Tag);
        return;
    }
    if (_levelMapController) _levelMapController->JumpToLevel(levelId);
    _seBaseModel->OnSeMapLevelClick(levelId);
}

void SECore::OnEvent(const SEChestMapClickedEvent& e) {
    if (!_isInteractionEnabled) return;
    // Only the last level of a stage has an entry, so a chest at any other level shows no tooltip.
    const auto rewards = _levelRewards.find(e.LevelId);
    if (rewards == _levelRewards.end()) return;
    GlobalEventManager::Publish(ShowSETooltipEvent{e.LevelId, rewards->second, e.WorldPosition});
}

void SECore::OnEvent(const SEBlockerMapClickedEvent&) {
    const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel);
    if (!staged || !staged->BlockersState()) {
        GameLogger::LogError(
            "SE " + _seId + " is not of type StagedSEType.Blockers but has Gate component in level map", Tag);
        return;
    }
    // Too few keys is no error: the player is taken to the town, to the house tied to this event.
    if (!staged->IsEnoughKeysToUnblockNext()) {
        // The keys come from the town's levels.
        _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(
            _gameSession, TownCoreInitialAction::HighlightBuilding, staged->StagedConfig()->AssociatedHouseId));
        return;
    }
    OnBlockerClicked(*staged);
}

// Nothing changes unless TryUnblock succeeds. The step queued here waits for CompletedSEUnblock,
// so the CompletedSECutscene published below does not end it.
void SECore::OnBlockerClicked(SEModel& staged) {
    if (!staged.TryUnblock()) return;
    TownActionQueueManager::Instance().AddAction(std::make_shared<SEUnblockQueueAction>(_gameSession));
    const std::optional<std::string> cutscene = staged.GetLastUnblockedCutsceneName();
    // With no scene to show, its end is announced at once, so listeners get the same event either
    // way.
    if (!cutscene || !CutsceneHelper::IsCutsceneExists(_gameSession, *cutscene, BundleId())) {
        GlobalEventManager::Publish(SEMapQueueActionBlockEvent{SEMapQueueActionBlockEventType::CompletedSECutscene});
    } else {
        CutsceneHelper::ShowOfferCutscene(_gameSession, *cutscene, BundleId(),
                                          {this, [] {
                                               GlobalEventManager::Publish(SEMapQueueActionBlockEvent{
                                                   SEMapQueueActionBlockEventType::CompletedSECutscene});
                                           }});
    }
    // Called in both cases, and not held back until the scene has ended.
    if (_seMapObjectsController) _seMapObjectsController->OnUnblock();
}

void SECore::OnEvent(const SECustomTriggerMapEvent& e) {
    // The id is passed as a pointer into the event, where the MapEnter trigger passes null.
    if (_seMapObjectsController)
        _seMapObjectsController->TryExecuteBehaviours(SEMapObjectActionTriggerType::CustomWithId, &e.CustomTriggerId,
                                                      {});
}

// Does nothing once the marathon's stage has expired, as the exit to the town is then due.
// Otherwise it opens the next level, or goes to the town for a briefing there if the event has
// none left to play.
void SECore::OnEvent(const OpenBriefingPopupEvent&) {
    if (IsCurrentMarathonStageExpired()) return;
    if (_seBaseModel->SEHasLevelAvailableToPlay()) return OnLevelClicked(_seBaseModel->GetLevelsComplete() + 1);
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession, TownCoreInitialAction::OpenBriefing));
}

void SECore::OnMarathonTimer() {
    // The timer keeps ticking after the stage has expired, so without the HasAction test each tick
    // would queue another exit.
    if (IsCurrentMarathonStageExpired() && !TownActionQueueManager::Instance().HasAction<SEExitToTownQueueAction>())
        AddExitToTownAction();
}

// Any one of three signs is enough: the state is pre-completed, the stage needs an update, or the
// marathon is ready for its pre-expiry. An event that is no marathon never counts as expired.
bool SECore::IsCurrentMarathonStageExpired() const {
    if (!_marathonModel) return false;
    const PlayerProgress& progress = _gameSession.PlayerProgress();
    const std::string& id = _marathonModel->MarathonState()->Id;
    return _marathonModel->MarathonState()->IsPreCompleted() ||
           RequirementChecks::CheckNeedUpdateMararthonStage(progress, _gameSession.Managers, id) ==
               RequirementCheckResult::Ok ||
           RequirementChecks::CheckMararthonIsReadyForPreExpire(progress, _gameSession.Managers, id) ==
               RequirementCheckResult::Ok;
}

void SECore::AddExitToTownAction() {
    if (!_marathonModel) return;
    // After the last stage there is no further one to show, so the town opens without the
    // marathon's window.
    const auto action =
        _marathonModel->IsCurrentStageLast() ? TownCoreInitialAction::None : TownCoreInitialAction::OpenMarathon;
    TownActionQueueManager::Instance().AddAction(std::make_shared<SEExitToTownQueueAction>(
        _gameSession, static_cast<int>(action), _marathonModel->MarathonState()->Id));
}

// Covers a stage whose levels are all done on arrival, if its config asks for the automatic exit;
// expiry is left to the timer.
void SECore::TryAddExitToTownAction() {
    if (_marathonModel && _marathonModel->MarathonConfig()->AutoExitToTownOnStageComplete &&
        _marathonModel->IsAllLevelsCompleted())
        AddExitToTownAction();
}

// Queues the final chest only on the visit right after the last level was won. With 30 levels a
// win of level 30 queues it, while a win of 29 or a later visit does not.
void SECore::TryShowRollBackFinalReward() {
    const auto staged = std::dynamic_pointer_cast<SEModel>(_seBaseModel);
    if (!staged || !staged->RollBackState()) return;
    const int total = staged->GetTotalLevelsCount();
    if (_justCompletedLevelId != total) return;
    SEStageRewardUI* window = staged->TryGetStageRewardUI();
    if (!window) return;
    // The window exists from now on but must not be seen until its step comes up and shows it.
    window->Hide();
    TownActionQueueManager::Instance().AddAction(std::make_shared<SEShowFinalRewardQueueAction>(
        _gameSession, *window, staged->GetLevelRewards(total).value_or(std::vector<Reward>{}),
        staged->GetProgressForRewardByLevelIndex(total).RewardLevel));
}

// The one place that changes the flag, which keeps the map's controller and the listening windows
// in step with it.
void SECore::SetInteractionEnabled(bool value) {
    _isInteractionEnabled = value;
    if (_levelMapController) _levelMapController->SetInteractionEnabled(value);
    GlobalEventManager::Publish(MainUISetInteractibleEvent{value});
}

void SECore::OnEvent(const SEMapPlaySoundEvent& e) {
    SoundManager::Instance().PlayForBundle(BundleId(), e.SoundId, 0);
}

// Prefers an arrow the target already carries and switches it on; otherwise a common one is
// created under the target and shifted by (0, 1, -4.5).
void SECore::OnEvent(const SEMapShowArrowEvent& e) {
    if (!e.Target) return;
    Node* arrow = nullptr;
    if (auto* view = e.Target->GetInChildren<SEMapArrowView>()) {
        arrow = &view->GetNode();
        arrow->SetActive(true);
    } else {
        arrow = &Template::Load("Prefabs/UI/Common/PREF_Arrow").Instantiate(e.Target.Get());
        if (auto* town = arrow->Get<BuildingArrowUI>()) town->Initialize();
        arrow->SetLocalPosition(arrow->LocalPosition() + Vec3(0, 1, -4.5f));
    }
    // The arrow's place is read after the shift above, so the map pans to where the arrow really
    // stands.
    if (_levelMapController) {
        const Vec3 at = arrow->WorldPosition();
        _levelMapController->MapScroller().PanTo(at.x, at.y, {});
    }
}

void SECore::Dispose() {
    // With caching on, the window is only hidden, and OpenScreenWindow shows it again on the next
    // visit.
    if (SEMainUI* main = _mainUI.Get()) Constants::IsSEMainUICachingEnabled ? main->Hide() : main->CloseUI();
    if (SettingsUI* settings = _settingUi.Get())
        Constants::IsTownSettingsUICachingEnabled ? settings->Hide() : settings->CloseUI();
    if (MarathonMainUI* marathon = _marathonMainUI.Get()) marathon->CloseUI();
    Unsubscribe();
    if (_seMapObjectsController) _seMapObjectsController->Dispose();
    MonoGameHelper::RemoveTikTakListener(&_marathonTimer);
    // The map's own steps wait for what only the map does; left before they ran out, they would hold the town's queue.
    auto& queue = TownActionQueueManager::Instance();
    queue.RemoveAction<SEMapShowQueueAction>();
    queue.RemoveAction<SECutsceneQueueAction>();
    queue.RemoveAction<SEAfterCutsceneQueueAction>();
    queue.RemoveAction<SEUnblockQueueAction>();
    // A step that is already running is completed by hand, whichever of the map's steps it is. The
    // waiting ones are removed first, so that completing it cannot start one of them on a map that
    // is going away.
    if (auto* running = dynamic_cast<SEMapBlockAction*>(queue.CurrentAction())) running->Complete();
}

// --- Queue steps

void SEMapBlockAction::OnEvent(const SEMapQueueActionBlockEvent& e) {
    // The cutscene step, for example, ends on CompletedSECutscene and lets CompletedSEMapShow
    // pass.
    if (e.BlockEventSeMapQueueActionType == _completesOn) Complete();
}

void SEAfterCutsceneQueueAction::OnEvent(const SEMapQueueActionBlockEvent& e) {
    GameLogger::Log(
        fmt::format("OnEvent(SEMapQueueActionBlockEvent) type:{}", EnumName(e.BlockEventSeMapQueueActionType)),
        LogTag::BaseActionQueueManager);
    // Only the log line is added; the base class still decides whether the step ends.
    SEMapBlockAction::OnEvent(e);
}

SEShowFinalRewardQueueAction::SEShowFinalRewardQueueAction(GameSession& gameSession, SEStageRewardUI& window,
                                                           std::vector<Reward> rewards, int rewardLevel)
    : BaseQueueAction(gameSession), _window(window), _rewards(std::move(rewards)), _rewardLevel(rewardLevel) {}

void SEShowFinalRewardQueueAction::DoExecute() {
    // The window may have gone while the step waited; completing at once keeps the queue moving.
    if (!_window) return Complete();
    // Shown before Initialize, which starts the timed opening of the chest.
    _window->Show();
    _window->Initialize(_gameSession.GameData, _rewards, _rewardLevel);
}

void SEShowFinalRewardQueueAction::OnEvent(const UIClosedEvent& e) {
    // Other windows may close in the meantime, and those do not end the step.
    if (e.As<SEStageRewardUI>()) Complete();
}

SEExitToTownQueueAction::SEExitToTownQueueAction(GameSession& gameSession, int townInitialAction, std::string eventId)
    : BaseQueueAction(gameSession), _townInitialAction(townInitialAction), _eventId(std::move(eventId)) {}

void SEExitToTownQueueAction::OnEvent(const SettingsUiViewStateShangedEvent& e) {
    // Unfolding the panel is no chance to leave.
    if (!e.IsFolded) return;
    // The panel tells of it in the midst of its own slide, which leaving the map at once would close under it.
    RunNextFrame(Owner::Process(), [step = weak_from_this()] {
        // The step may be dropped before the next frame comes. The weak pointer then yields
        // nothing and the map is not left. The cast is exact, as the pointer was taken from this
        // very object.
        if (const auto running = step.lock()) static_cast<SEExitToTownQueueAction&>(*running).TryLeave();
    });
}

// Tried when the step starts, whenever a window closes and after the side panel has folded. It
// leaves only if the window on top belongs to the map itself; otherwise the next of these moments
// tries again.
void SEExitToTownQueueAction::TryLeave() {
    UiBase* active = UiManager::ActiveUI();
    if (_hasLeft || (!dynamic_cast<SEMainUI*>(active) && !dynamic_cast<MarathonMainUI*>(active))) return;
    // Set before the calls below, which can close windows and so lead back here.
    _hasLeft = true;
    // The queue is emptied before Complete, so that finishing this step does not start another one
    // meant for the map.
    TownActionQueueManager::Instance().ClearActions();
    Complete();
    _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(
        _gameSession, static_cast<TownCoreInitialAction>(_townInitialAction), _eventId));
}

}  // namespace Kavro
