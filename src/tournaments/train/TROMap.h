// The train map: the screen of one race, on which the train replays the tickets won since the player last looked, and
// the states that load it behind the curtains and show it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "core/scene/EventSystemListener.h"
#include "core/states/FSM.h"
#include "platform/base/Callback.h"
#include "platform/motion/Animator.h"
#include "tournaments/train/TROConfig.h"
#include "town/map/TRODragZoomCamera.h"
#include "town/screen/TownLoaderStates.h"
#include "town/screen/TownState.h"
#include "ui/loading/CurtainSequence.h"
#include "ui/windows/UIElement.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class TROMainUI;
class TROModel;

// The map tutorial takes the map's buttons over between these two.
struct TROTutorialStartedEvent {};
struct TROTutorialCompleteEvent {};

// Sets only whether a chest is visible at setup. A chest taken during the replay is animated away
// and does not change to Collected here.
KAVRO_ENUM(TROMapStationState, NotCollected, Collected)

class TROMapChest : public EventSystemListener {
public:
    // Measured in inches so that a tap feels alike on every screen density: at 300 dpi the path
    // must stay under 60 pixels.
    static constexpr float ClickInches = 0.2f;

    void Initialize(TROMapStationState state);
    void StartCollectAnimation();
    // Blocks the tap's action only; presses and drags are still passed to the base listener.
    void SetTouchEnabled(bool enabled) { _touchEnabled = enabled; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    Node& ArrowLocator() const { return *_arrowLocator; }
    Node& TooltipLocator() const { return *_tooltipLocator; }

    // Receives the tooltip locator's world position. While it is empty a tap does nothing.
    std::function<void(Vec3)> OnChestClickAction;

private:
    Ref<Node> _tooltipLocator{this, "tooltipLocator"};
    Ref<Node> _arrowLocator{this, "arrowLocator"};
    // A chest without an animator skips the collect animation but still flies to the train.
    Ref<Animator> _animator{this, "chestAnimator", RefNeed::Optional};
    // Length of the path since the press, in pixels, not the distance from its start: 30 pixels
    // out and 30 back count as 60.
    float _summaryDragMagnitude = 0;
    bool _touchEnabled = true;
};

class TROMapStation : public Component {
public:
    // Seconds. The chest stands for the jump delay while its collect animation starts, then flies,
    // so it lands 2.167 seconds after the trigger.
    static constexpr float ChestJumpDelay = 0.63f, ChestFlightSeconds = 1.537f;

    void Initialize(TROMapStationState state, EventSystemListener* parentListener);
    void PositionTrain(Node& train, float fraction) const;
    // The drive's duration in seconds.
    float MoveTrainTo(Node& train, float fraction, std::function<void()> onComplete);
    // A negative delay counts as zero. `onComplete` runs when the chest lands.
    void CollectChest(float delay, Node& target, std::function<void()> onComplete);
    Vec3 GetWorldPositionByProgress(float fraction) const;
    // The camera aims at the middle of the segment, so that its two ends lie equally far from the
    // centre of the view.
    Vec3 GetCamPosition() const { return GetWorldPositionByProgress(0.5f); }

    int StationNumber() const { return _stationNumber; }
    TROMapChest& Chest() const { return *_chest; }

    std::function<void(int, Vec3)> OnChestClickedAction;

private:
    void Configure(const TemplateElement& element) override;
    void StartChestCollectAnimation(Node& target, std::function<void()> onComplete);

    // Read from the template and counted from 0. Stations are found by this number, not by their
    // place in the node tree.
    int _stationNumber = 0;
    Ref<TROMapChest> _chest{this, "chest"};
    // The two locators bound the segment that leads to this station: fraction 0 is the start, 1
    // the station itself.
    Ref<Node> _startLocator{this, "startLocator"};
    Ref<Node> _finishLocator{this, "finishLocator"};
    // Either 1 or -1, a factor for the train's x scale. Initialize sets it from the locators.
    float _direction = 1;
};

class TROMapController : public Component,
                         public ISubscriber<UICreatedEvent>,
                         public ISubscriber<OrientationChangedEvent> {
public:
    // World units per second, and the shortest drive in seconds; the minimum keeps a gain of a few
    // tickets visible.
    static constexpr float TRO_TRAIN_VELOCITY = 1.0f, MinDriveSeconds = 3;

    void Initialize(TROMainUI* mainUI, std::shared_ptr<const TROConfig> config, int iterationNum, int ticketsCollected);
    void PositionTrain(int nextStationNum, float fraction, bool focusCamera);
    // Returns the drive's duration in seconds, at least MinDriveSeconds, so that callers can time
    // other steps against the arrival.
    float MoveTrainTo(int nextStationNum, float fraction, int tickets, std::function<void()> onComplete);
    void MoveTrainToWithDelay(int nextStationNum, float fraction, int tickets, float delay,
                              std::function<void()> onComplete);
    void ArriveAtStationAndCollectChest(int stationNum, int arrivalTickets, std::function<void()> onArrival);

    // Returns only stations gathered by Initialize; before that each number throws.
    TROMapStation& GetStationByNumber(int number) const;
    // The station numbered one below the lap's station count.
    TROMapStation& GetFinalStation() const;
    void PanToFinalStation(std::function<void()> onComplete, bool animate);
    void PanToFirstStation(std::function<void()> onComplete);
    // Whether the map holds every station that a lap of `count` stations needs.
    bool HasStations(int count) const;
    bool IsTrainMoving() const { return _trainIsMoving; }
    void OnEvent(const UICreatedEvent& e) override;
    // A turn of the screen moves the view: a drive keeps its station in the middle.
    void OnEvent(const OrientationChangedEvent&) override;

private:
    void OnDestroy() override { Unsubscribe(); }
    void SetCameraInput(bool enabled);

    Ref<Node> _train{this, "train"};
    // Not owned. It holds all stations under the map's node, including those beyond the lap, which
    // are inactive.
    std::vector<TROMapStation*> _stations;
    TRODragZoomCamera* _cameraScrollController = nullptr;
    TROMainUI* _mainUI = nullptr;
    Animator* _trainAnimtor = nullptr;
    std::shared_ptr<const TROConfig> _config;
    int _iterationNum = 0;
    // The score seen at setup. Drives do not update it, so it must not be read as the current
    // score.
    int _ticketsCollected = 0;
    // Set when the drive begins, not during the delay of MoveTrainToWithDelay, and cleared on
    // arrival.
    bool _trainIsMoving = false;
    Vec3 _curCameraTargetPos{0};
};

// Holds one visit to the map. The loader state creates it and the play state shares it, so it
// outlives the change between them; whichever state leaves the map calls Dispose.
class TROCore : public GlobalEventSubscriber,
                public ISubscriber<UIClosedEvent>,
                public ISubscriber<TROTutorialStartedEvent>,
                public ISubscriber<TROTutorialCompleteEvent> {
public:
    TROCore(GameSession& gameSession, std::string offerId, std::string openedFromSeId);

    // Behind the curtains, once the scene is loaded. False when the map cannot show the race.
    void Initialize();
    // On entering the map's state.
    void Start();
    void Dispose();
    void TryShowProgress();

    void OnEvent(const UIClosedEvent& e) override;
    void OnEvent(const TROTutorialStartedEvent&) override { _isInTutorial = true; }
    void OnEvent(const TROTutorialCompleteEvent&) override { _isInTutorial = false; }

    TROMapController* Map() const { return _map; }
    TROMainUI* MainUI() const { return _mainUI; }
    // True between a successful Initialize and Dispose. The map and window pointers may be used
    // without a check only while it holds.
    bool IsReady() const { return _map && _mainUI; }

    const std::string OfferId;
    // Stays empty when the race is no longer active.
    std::string BundleId;

private:
    void SetButtons(bool interactive);

    GameSession& _gameSession;
    TROMainUI* _mainUI = nullptr;
    std::shared_ptr<TROStateData> _troState;
    std::shared_ptr<TROModel> _troModel;
    // The map's drives may end after the screen, and with it this core, has gone: they ask this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    TROMapController* _map = nullptr;
    // Where the train stands on the screen, taken from the last seen score. It is recomputed after
    // each regular station's reward window closes.
    TROHelper::TROWaySegmentData _seenProgress;
    // Where the current score puts the train; filled only for a drive without a pending station.
    TROHelper::TROWaySegmentData _actualProgress;
    std::string _openedFromSeId;
    // While set, TryShowProgress leaves the buttons alone when there is nothing to replay. The end
    // of a drive still enables them.
    bool _isInTutorial = false;
};

class LoadWithCurtainsInitializeTROCore : public LoadWithCurtainsInitializeCore {
public:
    // The base is constructed first, so the lambda copies the pointer before it is moved into
    // `_core`.
    explicit LoadWithCurtainsInitializeTROCore(std::shared_ptr<TROCore> core)
        : LoadWithCurtainsInitializeCore([core] { core->Initialize(); }, MapLoadingTimeSeconds),
          _core(std::move(core)) {}

private:
    std::shared_ptr<TROCore> _core;
};

class ToTROLoaderState : public CurtainLoaderState, public IKeepsTownTheme, public ITrainMapScreen {
public:
    ToTROLoaderState(GameSession& gameSession, std::string offerId, std::string openedFromSEId);

private:
    void OnEnterFrom(GameStateBase* from) override;
    void OnExitTo(GameStateBase* to) override;
    std::shared_ptr<GameStateBase> CreatePlayState() override;

    // Must stay declared before `_core`: the constructor copies the id here and then moves the
    // same string into the core.
    std::string _offerId;
    std::shared_ptr<TROCore> _core;
};

class TROGameState : public GameStateBase, public IPlaysTownTheme, public ITrainMapScreen {
public:
    TROGameState(GameSession& gameSession, std::shared_ptr<TROCore> core)
        : GameStateBase(gameSession), _core(std::move(core)) {}

    TROCore& Core() const { return *_core; }

private:
    void OnEnter() override;
    void OnExitTo(GameStateBase* to) override;

    std::shared_ptr<TROCore> _core;
};

}  // namespace Kavro
