/*
 * Shows one train race on its map and replays the tickets won since the player last looked. The
 * loader state builds a TROCore, initializes it once the scene is loaded and shares it with
 * TROGameState, which starts it. The core compares the last score seen with the current one and
 * has the map controller drive the train, one pending station at a time. The controller picks the
 * station; the station moves the train and flies its chest. A reward window's closing continues
 * the replay or leads back to the town. The core must be disposed of when the screen is left.
 */
#include "tournaments/train/TROMap.h"

#include <cmath>

#include "core/Constants.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/sound/Themes.h"
#include "platform/input/Input.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tweens.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "tournaments/train/TROCommands.h"
#include "tournaments/train/TROManager.h"
#include "tournaments/train/TROWindows.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(TROMapChest);
KAVRO_COMPONENT(TROMapStation);
KAVRO_COMPONENT(TROMapController);

void TROMapChest::Initialize(TROMapStationState state) {
    _touchEnabled = true;
    GetNode().SetActive(state == TROMapStationState::NotCollected);
}

void TROMapChest::StartCollectAnimation() {
    // Taps stop before the flight begins, so that a chest in the air opens no tooltip.
    _touchEnabled = false;
    if (_animator) _animator->SetTrigger("Collect");
}

void TROMapChest::OnPointerDown(const PointerEvent& e) {
    // The path is reset on each press, because a click that returns early in OnPointerClick leaves
    // the old sum behind.
    _summaryDragMagnitude = 0;
    EventSystemListener::OnPointerDown(e);
}

void TROMapChest::OnDrag(const PointerEvent& e) {
    if (e.dragging) _summaryDragMagnitude += glm::length(e.delta);
    EventSystemListener::OnDrag(e);
}

void TROMapChest::OnPointerClick(const PointerEvent& e) {
    EventSystemListener::OnPointerClick(e);
    // A second finger on the screen makes the release part of a pinch, not a tap.
    if (!_touchEnabled || Input::Touches().size() > 1) return;
    // A dpi of 0 is replaced by 100, which also avoids a division by zero. At 100 dpi a path of 15
    // pixels is 0.15 inches and counts as a tap; 25 pixels is 0.25 and does not.
    const float dpi = Screen::Dpi() == 0 ? 100 : Screen::Dpi();
    if (_summaryDragMagnitude / dpi < ClickInches && OnChestClickAction)
        OnChestClickAction(_tooltipLocator->WorldPosition());
    _summaryDragMagnitude = 0;
}

void TROMapStation::Configure(const TemplateElement& element) {
    element.Read("stationNumber", _stationNumber);
}

void TROMapStation::Initialize(TROMapStationState state, EventSystemListener* parentListener) {
    _chest->Initialize(state);
    if (parentListener) _chest->childListener = Handle<EventSystemListener>(parentListener);
    _chest->OnChestClickAction = [this](Vec3 position) {
        if (OnChestClickedAction) OnChestClickedAction(_stationNumber, position);
    };
    // The facing follows the segment's run in x: a finish to the left of the start gives -1, while
    // a vertical segment gives 1.
    _direction = _finishLocator->WorldPosition().x >= _startLocator->WorldPosition().x ? 1.0f : -1.0f;
}

// Straight interpolation that does not clamp the fraction. With the start at x = 2 and the finish
// at x = 10, a fraction of 0.25 gives x = 4.
Vec3 TROMapStation::GetWorldPositionByProgress(float fraction) const {
    const Vec3 start = _startLocator->WorldPosition(), finish = _finishLocator->WorldPosition();
    return start + (finish - start) * fraction;
}

void TROMapStation::PositionTrain(Node& train, float fraction) const {
    const Vec2 scale = train.Scale();
    // Taking the absolute value first makes repeated calls harmless: a scale of -1.5 becomes 1.5
    // on a segment that runs right, and stays -1.5 on one that runs left.
    train.SetScale(Vec2(std::abs(scale.x) * _direction, scale.y));
    train.SetWorldPosition(GetWorldPositionByProgress(fraction));
}

// The time is the distance in x and y divided by the velocity, but no less than the minimum: 5
// units take 5 seconds, 1.5 units take 3. The train starts from wherever it stands and keeps its
// facing, which PositionTrain sets.
float TROMapStation::MoveTrainTo(Node& train, float fraction, std::function<void()> onComplete) {
    const Vec3 target = GetWorldPositionByProgress(fraction);
    const float distance = glm::length(Vec2(target) - Vec2(train.WorldPosition()));
    const float duration = std::max(distance / TROMapController::TRO_TRAIN_VELOCITY, TROMapController::MinDriveSeconds);
    Tweens::WorldMove(this, train, target, duration).SetEase(Ease::InOutSine).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
    return duration;
}

void TROMapStation::CollectChest(float delay, Node& target, std::function<void()> onComplete) {
    // The wait may outlast the target node, so a handle is kept and tested afterwards. If the node
    // is gone, neither the flight nor onComplete happens.
    Handle<Node> aim(&target);
    MonoGameHelper::ExecuteAfter(this, std::max(delay, 0.0f), [this, aim, onComplete] {
        if (aim) StartChestCollectAnimation(*aim.Get(), onComplete);
    });
}

// Flies the chest over a peak 3 units above the higher of the two ends. From y = 1 to a target at
// y = 4 the peak is 7: the chest rises 6 units in the first half of the flight and drops 3 in the
// second.
void TROMapStation::StartChestCollectAnimation(Node& target, std::function<void()> onComplete) {
    TROMapChest& chest = *_chest;
    chest.StartCollectAnimation();
    Node& node = chest.GetNode();
    const Vec3 from = node.WorldPosition(), to = target.WorldPosition();
    const float top = std::max(from.y, to.y) + 3;
    // The chest's arc is two tweens, one for each axis, so that neither takes the other's axis back.
    Tweens::MoveX(this, node, node.Position().x + (to.x - from.x), ChestFlightSeconds)
        .SetDelay(ChestJumpDelay)
        .SetEase(Ease::Linear)
        .OnComplete([onComplete] {
            // The callback hangs on the x tween because that one spans the whole flight; the y
            // movement is split into two halves and ends at the same time.
            if (onComplete) onComplete();
        });
    Tweens::MoveY(this, node, node.Position().y + (top - from.y), ChestFlightSeconds / 2)
        .SetDelay(ChestJumpDelay)
        .SetEase(Ease::OutQuad)
        .OnComplete([this, &node, top, to] {
            // The drop is set up only at the peak, since its end is reckoned from the node's y at
            // that moment.
            node.SetZ(node.Z() - 2);
            Tweens::MoveY(this, node, node.Position().y - (top - to.y), ChestFlightSeconds / 2).SetEase(Ease::InQuad);
        });
}

// Must run before any call that looks a station up, as it fills the station list and the
// configuration. `ticketsCollected` is the score last seen on the map, not the current one, so
// chests won since then still stand and can be collected in the replay.
void TROMapController::Initialize(TROMainUI* mainUI, std::shared_ptr<const TROConfig> config, int iterationNum,
                                  int ticketsCollected) {
    _mainUI = mainUI;
    _config = std::move(config);
    _iterationNum = iterationNum;
    _ticketsCollected = ticketsCollected;
    _cameraScrollController = GetNode().GetInChildren<TRODragZoomCamera>();
    _trainAnimtor = _train->GetInChildren<Animator>();
    _stations = GetNode().GetAllInChildren<TROMapStation>();
    const int count = TROHelper::GetStationsCount(*_config, _iterationNum);
    for (TROMapStation* station : _stations) {
        const int number = station->StationNumber();
        // The lap test comes first, so the ticket threshold is not asked for a station outside the
        // lap. With 20 tickets seen, a station that needs 20 is already collected and one that
        // needs 21 is not.
        const bool collected = number < count && _ticketsCollected >= TROHelper::GetTicketsNeededForStation(
                                                                          *_config, _iterationNum, number);
        station->Initialize(collected ? TROMapStationState::Collected : TROMapStationState::NotCollected,
                            _cameraScrollController);
        station->OnChestClickedAction = [this](int n, Vec3 position) {
            if (_mainUI) _mainUI->ShowTooltipAtWorldPosition(n, position);
        };
        // A map longer than the lap shows only the lap's stations.
        station->GetNode().SetActive(number < count);
    }
    Subscribe();
    if (_cameraScrollController) _cameraScrollController->Initialize();
}

bool TROMapController::HasStations(int count) const {
    // Station numbers start at 0: a lap of 5 needs 0 to 4. The children are searched directly
    // instead of `_stations`, so this also works before Initialize. A count of 0 gives true.
    for (int n = 0; n < count; ++n) {
        if (std::ranges::none_of(GetNode().GetAllInChildren<TROMapStation>(),
                                 [n](const TROMapStation* s) { return s->StationNumber() == n; }))
            return false;
    }
    return true;
}

// Throws when the number is unknown, so callers may use the reference without a check. If two
// stations share a number, the first one found wins.
TROMapStation& TROMapController::GetStationByNumber(int number) const {
    for (TROMapStation* station : _stations) {
        if (station->StationNumber() == number) return *station;
    }
    throw std::out_of_range("The train map has no station " + std::to_string(number));
}

TROMapStation& TROMapController::GetFinalStation() const {
    return GetStationByNumber(TROHelper::GetStationsCount(*_config, _iterationNum) - 1);
}

void TROMapController::SetCameraInput(bool enabled) {
    if (_cameraScrollController) _cameraScrollController->SetInputEnabled(enabled);
}

void TROMapController::PositionTrain(int nextStationNum, float fraction, bool focusCamera) {
    GetStationByNumber(nextStationNum).PositionTrain(*_train, fraction);
    if (focusCamera && _cameraScrollController) _cameraScrollController->SetPosition(_train->WorldPosition());
}

// Locks the camera for the drive and unlocks it on arrival, before the caller's onComplete runs,
// so a callback that needs the camera locked has to lock it again.
float TROMapController::MoveTrainTo(int nextStationNum, float fraction, int tickets, std::function<void()> onComplete) {
    TROMapStation& station = GetStationByNumber(nextStationNum);
    const float duration = station.MoveTrainTo(*_train, fraction, [this, onComplete] {
        _trainIsMoving = false;
        SetCameraInput(true);
        if (onComplete) onComplete();
    });
    if (_trainAnimtor) {
        _trainAnimtor->SetTrigger("Start");
        // The stop animation is triggered one second before arrival: a drive of 3 seconds triggers
        // it after 2.
        MonoGameHelper::ExecuteAfter(this, std::max(duration - 1, 0.0f), [this] {
            if (_trainAnimtor) _trainAnimtor->SetTrigger("Stop");
        });
    }
    if (_mainUI) {
        // The final station has its own progress display, used only when the train goes all the
        // way; a drive that ends part of the way there shows ordinary progress.
        if (fraction >= 1 && &station == &GetFinalStation())
            _mainUI->ShowFinalStationProgress(tickets, duration);
        else
            _mainUI->ShowProgress(tickets, duration);
    }
    _trainIsMoving = true;
    _curCameraTargetPos = station.GetCamPosition();
    if (_cameraScrollController) _cameraScrollController->PanTo(_curCameraTargetPos, {});
    SetCameraInput(false);
    return duration;
}

void TROMapController::MoveTrainToWithDelay(int nextStationNum, float fraction, int tickets, float delay,
                                            std::function<void()> onComplete) {
    // The camera is locked already during the wait, so the player cannot drag the map away before
    // the drive. MoveTrainTo's completion unlocks it.
    SetCameraInput(false);
    MonoGameHelper::ExecuteAfter(this, delay, [this, nextStationNum, fraction, tickets, onComplete] {
        MoveTrainTo(nextStationNum, fraction, tickets, onComplete);
    });
}

// Drives the whole segment. At the last station onArrival runs when the train stops, and the chest
// stays until the final reward window is created. At the others it runs when the chest has landed.
void TROMapController::ArriveAtStationAndCollectChest(int stationNum, int arrivalTickets,
                                                      std::function<void()> onArrival) {
    TROMapStation& station = GetStationByNumber(stationNum);
    if (&station == &GetFinalStation()) {
        MoveTrainTo(stationNum, 1, arrivalTickets, std::move(onArrival));
        return;
    }
    const float duration = MoveTrainTo(stationNum, 1, arrivalTickets, {});
    // Collecting starts one second before the train stops. For a 3-second drive the chest is
    // triggered at 2 s, takes off at 2.63 s and lands at about 4.17 s, which is when onArrival
    // runs.
    station.CollectChest(duration - 1, *_train, std::move(onArrival));
}

void TROMapController::PanToFinalStation(std::function<void()> onComplete, bool animate) {
    // Without a camera or stations there is nothing to pan, but the callback still runs at once so
    // that a caller's sequence does not stall.
    if (!_cameraScrollController || _stations.empty()) return onComplete ? onComplete() : void();
    const Vec3 target = _stations.back()->GetCamPosition();
    if (!animate) {
        _cameraScrollController->SetPosition(target);
        if (onComplete) onComplete();
        return;
    }
    // The animated pan leaves the camera locked when it ends; PanToFirstStation or the end of a
    // drive unlocks it.
    SetCameraInput(false);
    _cameraScrollController->PanTo(target, Callback<>(this, [onComplete] {
                                       if (onComplete) onComplete();
                                   }));
}

void TROMapController::PanToFirstStation(std::function<void()> onComplete) {
    if (!_cameraScrollController || _stations.empty()) return onComplete ? onComplete() : void();
    SetCameraInput(false);
    _cameraScrollController->PanTo(_stations.front()->GetCamPosition(), Callback<>(this, [this, onComplete] {
                                       SetCameraInput(true);
                                       if (onComplete) onComplete();
                                   }));
}

void TROMapController::OnEvent(const OrientationChangedEvent&) {
    // The target position means something only during a drive, hence the test of the flag first.
    if (_trainIsMoving && _cameraScrollController) _cameraScrollController->SetPosition(_curCameraTargetPos);
}

void TROMapController::OnEvent(const UICreatedEvent& e) {
    // The final reward window takes the last chest off the map.
    if (!e.As<TROFinalStationRewardUI>() || _stations.empty()) return;
    GetFinalStation().Chest().GetNode().SetActive(false);
}

TROCore::TROCore(GameSession& gameSession, std::string offerId, std::string openedFromSeId)
    : OfferId(std::move(offerId)), _gameSession(gameSession), _openedFromSeId(std::move(openedFromSeId)) {
    // Either lookup may find nothing. The core is still built, and Initialize then leaves the map
    // and window pointers null.
    _troState = gameSession.PlayerProgress().OffersState.GetActiveOffer<TROStateData>(OfferId);
    if (const auto* manager = gameSession.Managers.TryGet<TROManager>()) _troModel = manager->GetModel(OfferId);
    if (_troState) BundleId = _troState->Manifest.BundleId();
}

void TROCore::Initialize() {
    // Returning here keeps IsReady false, and TROGameState then goes back to the town instead of
    // starting.
    if (!_troState || !_troModel) {
        GameLogger::LogWarning("The train race " + OfferId + " is gone; its map stays empty");
        return;
    }
    CommandProcessor& commands = _gameSession.CommandProcessor();
    commands.TryExecute(SetOfferWindowWasOpened(OfferId));
    commands.TryExecute(TROSetSceneSeenCommand(OfferId));
    _troModel->UpdateLeaderBoard();

    _mainUI = &_troModel->GetTROMainUI();
    _mainUI->Initialize(OfferId, _openedFromSeId);
    // The buttons stay off until TryShowProgress decides whether there is something to replay.
    _mainUI->SetInfoAndLeaderboardInteractive(false);

    const auto config = std::static_pointer_cast<const TROConfig>(_troModel->BaseOfferModel::Config);
    _map = &_troModel->GetTROMapController();
    _map->Initialize(_mainUI, config, _troState->Iteration, _troState->LastScoreSeenOnMap);

    // The train is first put where the player last saw it, with the camera on it, so that the
    // later drive starts from a familiar place.
    _seenProgress = TROHelper::GetWaySegmentDataForTickets(*config, _troState->LastScoreSeenOnMap);
    _map->PositionTrain(_seenProgress.nextStationConfig.stationNum, _seenProgress.progressBetweenStationsNormalized,
                        true);
    // Subscribing comes last, because the UIClosedEvent handler uses the map and the model without
    // checking them.
    Subscribe();
}

void TROCore::Start() {
    if (IsReady()) TryShowProgress();
}

void TROCore::SetButtons(bool interactive) {
    // A drive's callback may arrive after Dispose while the core still exists. It passes the
    // `_alive` test then, so the window pointer is tested here.
    if (_mainUI) _mainUI->SetInfoAndLeaderboardInteractive(interactive);
}

// Plays one step of the replay. Equal scores end it; without a pending station the train drives
// straight to the current score; otherwise it drives to the end of the seen segment and the reward
// window follows. Closing that window calls this again.
void TROCore::TryShowProgress() {
    const TROStateData& state = *_troState;
    const TROConfig& config = _troModel->TypedConfig();
    if (state.LastScoreSeenOnMap == state.Score) {
        if (!_isInTutorial) SetButtons(true);
        return;
    }
    SetButtons(false);
    if (state.RewardPendingForStation == -1) {
        _actualProgress = TROHelper::GetWaySegmentDataForTickets(config, state.Score);
        // The train is put back at its seen place without moving the camera, which the player may
        // have dragged meanwhile.
        _map->PositionTrain(_seenProgress.nextStationConfig.stationNum, _seenProgress.progressBetweenStationsNormalized,
                            false);
        _map->MoveTrainToWithDelay(_actualProgress.nextStationConfig.stationNum,
                                   _actualProgress.progressBetweenStationsNormalized, state.Score, 0.7f,
                                   [this, alive = std::weak_ptr<bool>(_alive)] {
                                       if (alive.expired()) return;
                                       // The score is marked as seen only on arrival. Leaving the
                                       // map during the drive therefore replays it on the next
                                       // visit.
                                       _gameSession.CommandProcessor().TryExecute(
                                           TROSetLastTicketsSeenOnMapCommand(OfferId, _troState->Score));
                                       SetButtons(true);
                                   });
        return;
    }
    _map->PositionTrain(_seenProgress.nextStationConfig.stationNum, _seenProgress.progressBetweenStationsNormalized,
                        false);
    const int station = _seenProgress.nextStationConfig.stationNum;
    // The progress display gets the station's own total, not the current score. With 10 tickets
    // seen, 45 won and a station at 20, this drive shows 20 and the rest is left for a later step.
    _map->ArriveAtStationAndCollectChest(station, _seenProgress.nextStationConfig.ticketsNeededTotal,
                                         [this, station, alive = std::weak_ptr<bool>(_alive)] {
                                             if (alive.expired()) return;
                                             if (const auto model = _troModel) model->ShowStationRewardPopup(station);
                                             SetButtons(true);
                                         });
}

void TROCore::OnEvent(const UIClosedEvent& e) {
    if (e.As<TROStationRewardUI>()) {
        // This has to come before `_seenProgress` is recomputed below, since it names the station
        // whose reward was just taken.
        if (_mainUI) _mainUI->ShowStationRewardCollected(_seenProgress.nextStationConfig.stationNum);
        _seenProgress = TROHelper::GetWaySegmentDataForTickets(_troModel->TypedConfig(), _troState->LastScoreSeenOnMap);
        _map->PositionTrain(_seenProgress.nextStationConfig.stationNum, _seenProgress.progressBetweenStationsNormalized,
                            false);
        // Continues with the next step. The pending station and the last seen score must have
        // moved on before the window closed, or the same drive would play again.
        TryShowProgress();
    } else if (e.As<TROFinalStationRewardUI>()) {
        _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
    }
}

void TROCore::Dispose() {
    // Unsubscribing first keeps the closing of the main window below from coming back as an event
    // to a core that is being taken down.
    Unsubscribe();
    if (_mainUI && !UiManager::ExistingUIs().empty()) {
        // The window is looked up again instead of using the stored pointer, as it may have been
        // closed already.
        if (auto* open = UiManager::GetUI<TROMainUI>()) open->CloseUI();
    }
    _mainUI = nullptr;
    _map = nullptr;
}

ToTROLoaderState::ToTROLoaderState(GameSession& gameSession, std::string offerId, std::string openedFromSEId)
    : CurtainLoaderState(gameSession),
      _offerId(offerId),
      _core(std::make_shared<TROCore>(gameSession, std::move(offerId), std::move(openedFromSEId))) {
    // The order matters: the core looks up its map and window only after the scene is loaded, and
    // the curtains hide the setup until it is done.
    Begin({std::make_shared<LoadWithCurtainsShowCurtainsState>(gameSession, false),
           std::make_shared<LoadWithCurtainsLoadingSceneState>(Constants::OfferSceneName),
           std::make_shared<LoadWithCurtainsLegacySyncState>(gameSession),
           std::make_shared<LoadWithCurtainsInitializeTROCore>(_core),
           std::make_shared<LoadWithCurtainsHideCurtainsState>()});
}

void ToTROLoaderState::OnEnterFrom(GameStateBase* from) {
    UiManager::CurrentContext = UIContext::TRO;
    // Coming from the town or an event map, the theme is left as it is; from elsewhere it is faded
    // in.
    if (!dynamic_cast<TownState*>(from) && !dynamic_cast<IEventMapScreen*>(from)) Themes::FadeIn(SoundIds::TownTheme);
    Analytics().SendEvent(AnalyticEventData("trainEnter", {{"train_id", _offerId}}), AnalyticsApiTypes::Standard);
}

void ToTROLoaderState::OnExitTo(GameStateBase* to) {
    // The play state shares this core and disposes of it on its own exit. On any other way out the
    // core has to be taken down here.
    if (!dynamic_cast<TROGameState*>(to)) _core->Dispose();
}

std::shared_ptr<GameStateBase> ToTROLoaderState::CreatePlayState() {
    return std::make_shared<TROGameState>(_gameSession, _core);
}

void TROGameState::OnEnter() {
    // A race that has gone, or a map that cannot show it, sends the player back to the town.
    if (!_core->IsReady()) return _gameSession.FSM.SetState(std::make_shared<ToTownLoaderState>(_gameSession));
    _core->Start();
}

void TROGameState::OnExitTo(GameStateBase* to) {
    _core->Dispose();
    // The theme is left running when the next state is the town's loader or an event map.
    if (!dynamic_cast<ToTownLoaderState*>(to) && !dynamic_cast<IEventMapScreen*>(to))
        Themes::FadeOut(SoundIds::TownTheme, 2);
}

}  // namespace Kavro
