// The season's map: a road through the reward levels, a car that drives along it as the pass's score grows, the
// rewards of both rows and the score marks beside the road, and the camera that follows the car.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battlepass/BPModel.h"
#include "battlepass/map/BPMapViews.h"
#include "core/device/DeviceHelper.h"
#include "cutscenes/CutsceneEvents.h"
#include "platform/motion/Tween.h"
#include "progress/town/TownEvents.h"
#include "town/map/DragZoom2DCamera.h"

namespace Kavro {

/// The map's camera: a fixed zoom for the screen's shape, a map box of its own for each orientation, only vertical
/// moves, the wheel scrolling the map, and a mode in which an animation drives the zoom. Attribute:
/// horizontalMapBounds ("minX minY maxX maxY", the box in landscape; the node's own box when absent).
class BPDragZoomCamera : public DragZoom2DCamera {
public:
    static constexpr float ZOOM = 6;

    void Initialize() override;
    void OnScroll(const PointerEvent& e) override;
    // The orthographic size for this screen shape.
    static float ZoomFor(Vec2 screen);
    const Rect& MapBounds() const { return _mapBounds; }

protected:
    void HandleOrientation() override;
    void UpdateCameraZoom() override { UpdateCameraZoom(1); }
    void UpdateCameraZoom(float zoomFactor);
    void LateUpdateInternal() override;
    // Not while an animation drives the camera; the map scrolls only up and down.
    void MoveCamera(Vec2 position, float blend) override;
    void Configure(const TemplateElement& element) override;

private:
    std::optional<Rect> _horizontalMapBounds;
    Rect _verticalMapBounds;
    // The size that this camera gave itself last.
    float _sizeSet = 0;
};

/// A smooth road through waypoints, looked up by the fraction of its length.
class BPRoad {
public:
    BPRoad() = default;
    // Catmull-Rom, with `resolution` points computed between two waypoints.
    BPRoad(const std::vector<Vec2>& waypoints, int resolution);
    Vec2 PointAt(float fraction) const;
    bool Empty() const { return _points.empty(); }

private:
    std::vector<Vec2> _points;
    std::vector<float> _lengths;
};

class BPMapController : public Component,
                        public ISubscriber<BPScoreCollectedEvent>,
                        public ISubscriber<OrientationChangedEvent>,
                        public ISubscriber<CutsceneFinishedEvent>,
                        public ISubscriber<CollectionUnlockedEvent> {
public:
    static constexpr float CAR_MOVE_DELAY = 0.7f, CAR_TOTAL_DURATION = 40, CAR_INTRO_DURATION = 2.5f,
                           CAR_OUTRO_DURATION = 3.5f;

    void Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, bool forceNoGoldPass);
    void IsCameraControlledByAnimation(bool controlled);
    void InitializeGoldPass(bool forceNoGoldPass);
    void OnBuyGoldPass() { InitializeGoldPass(false); }
    void OnTabChanged(int tab);

    void InitializeIntro();
    void PlayCarIntroAnimation(Action completed);
    void TutorialShowLastReward(Action completed);
    void OnIntroAnimationStepCompleted();
    void OnIntroCompleted();

    Node& FirstRewardLocator() const;
    Node& LastRewardLocator() const;
    Node& LastGoldRewardLocator() const;

    float GetProgress(int score) const;
    int GetScore(float progress) const;
    void UpdateCarPosition(float progress);
    void UpdateCameraPosition();
    void MoveCarAnimated(int toScore);
    void MovePath(const std::vector<Vec2>& points, float duration, float delay, float from, float to);
    void Dispose();

    float CurrentProgress() const { return _currentProgress; }
    bool IsCarMoving() const { return static_cast<bool>(_moveTween); }
    const std::vector<Handle<BPMapRewardView>>& Rewards() const { return _rewards; }
    const std::vector<Handle<BPMapScoreView>>& Scores() const { return _scores; }

    void OnEvent(const BPScoreCollectedEvent&) override;
    void OnEvent(const OrientationChangedEvent&) override;
    void OnEvent(const CutsceneFinishedEvent& e) override;
    void OnEvent(const CollectionUnlockedEvent&) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

private:
    void InitializePath();
    void InitializeRewards(bool withScores);
    void LayRoad();
    void PlaceCar(const BPRoad& road, float fraction);
    void OnCarMoved();
    void StopCar();
    void OnCarStopped();
    std::vector<Node*> Spots(const Ref<Node>& list) const;

    Ref<Animator> _cameraAnimator{this, "cameraAnimator", RefNeed::Optional};
    Ref<Node> _mapCamera{this, "camera"};
    Ref<BPDragZoomCamera> _camera{this, "mapCamera"};
    Ref<Node> _carContainer{this, "carContainer"};
    Ref<Node> _car{this, "car"};
    Ref<Animator> _carAnimator{this, "carLook"};
    Ref<Node> _carProgress{this, "carProgress", RefNeed::Optional};
    Ref<Node> _progressMask{this, "progressMask", RefNeed::Optional};
    Ref<Node> _path{this, "path"};
    Ref<Node> _roadStones{this, "road", RefNeed::Optional};
    Ref<Node> _rewardsLocator{this, "rewardsLocator"};
    Ref<Node> _goldRewardsLocators{this, "goldRewardsLocators"};
    Ref<BPMapRewardView> _rewardTemplate{this, "rewardTemplate"};
    Ref<Node> _scoresLocator{this, "scoresLocator"};
    Ref<BPMapScoreView> _scoreTemplate{this, "scoreTemplate"};
    Ref<Node> _elements{this, "elements", RefNeed::Optional};
    float _introStartProgress = 0, _startProgress = 0, _endProgress = 1;
    float _stoneSpacing = 0;

    GameSession* _gameSession = nullptr;
    std::shared_ptr<BPModel> _model;
    BPRoad _pathTween;
    Tween _moveTween;
    float _currentProgress = 0;
    Action _introCompleted;
    int _tab = 0;
    std::vector<Handle<BPMapRewardView>> _rewards;
    std::vector<Handle<BPMapScoreView>> _scores;
    // Each drops the calls that it schedules when it is made anew.
    Owner _stopOwner, _movedOwner;
    bool _holdsBlocker = false;
};

}  // namespace Kavro
