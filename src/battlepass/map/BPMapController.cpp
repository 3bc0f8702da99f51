/*
 * Runs the season map, where a car on a curved road shows how far the player's score has come. A
 * new score becomes a progress from 0 to 1 through GetProgress, a tween moves that progress, and
 * UpdateCarPosition places the car, moves the camera and passes the matching score to the reward
 * and score views. The seen score is saved through commands during and after the drive, so the
 * next visit starts there. Initialize must build the road, the views and the camera before it
 * places the car. The intro and outro use the same road outside the score track.
 */
#include "battlepass/map/BPMapController.h"

#include <cmath>

#include "battlepass/BPCommands.h"
#include "battlepass/map/BPMapViews.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/draw/Camera.h"
#include "platform/motion/Animator.h"
#include "platform/templates/Template.h"
#include "platform/templates/TemplateElement.h"
#include "platform/window/Screen.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/CommandProcessor.h"
#include "session/GameSession.h"
#include "ui/messages/BlockerUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

KAVRO_COMPONENT(BPDragZoomCamera);
KAVRO_COMPONENT(BPMapController);

namespace {

// A fraction of the road's length, taken on both sides of the car to find its direction.
constexpr float HeadingStep = 0.0001f;
// Curve pieces between two neighbouring waypoints: three waypoints give 1 + 2 * 10 = 21 points.
constexpr int PathResolution = 10;

// Flags are sent only to animators that pass this test; others are skipped without an error.
bool Usable(const Animator* animator) {
    return animator && animator->IsActiveAndEnabled();
}

// The heading of the road at that point, for art that points up.
float Heading(Vec2 from, Vec2 to) {
    // A road going straight up gives 90 - 90 = 0, so the art stays unturned; one going right gives
    // -90.
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265f - 90;
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend.
// Neighbouring pieces therefore meet at the waypoints.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

float BPDragZoomCamera::ZoomFor(Vec2 screen) {
    float aspect = screen.x / std::max(screen.y, 1.0f);
    // Landscape shapes are flattened, so a wide screen changes the zoom only a little: 4:3 gives
    // 1, and 16:9 gives about 1.16 instead of 1.78. Portrait is used as it is: an aspect of 0.5
    // doubles ZOOM.
    if (aspect > 1) aspect = (aspect - 1.333333f) / 2.75f + 1;
    return ZOOM / aspect;
}

void BPDragZoomCamera::Configure(const TemplateElement& element) {
    DragZoom2DCamera::Configure(element);
    std::vector<float> box;
    // The box is optional. Without it, HandleOrientation uses the vertical box for landscape too.
    if (element.Read("horizontalMapBounds", box)) {
        if (box.size() != 4) element.Fail("horizontalMapBounds needs four numbers");
        _horizontalMapBounds = Rect{{box[0], box[1]}, {box[2], box[3]}};
    }
}

void BPDragZoomCamera::Initialize() {
    DragZoom2DCamera::Initialize();
    // HandleOrientation overwrites _mapBounds, so the vertical box must be kept aside before the
    // first call.
    _verticalMapBounds = _mapBounds;
    HandleOrientation();
}

// A turned screen swaps the map box and fits at once.
void BPDragZoomCamera::HandleOrientation() {
    if (!_camera) return;
    StopGlide();
    // A square screen counts as landscape.
    _mapBounds =
        Screen::Width() >= Screen::Height() ? _horizontalMapBounds.value_or(_verticalMapBounds) : _verticalMapBounds;
    // The size is set before the fit, so that the fit works with the new box and the new zoom
    // together.
    UpdateCameraZoom();
    FitToBounds(false);
}

// The zoom is fixed: a pinch changes nothing.
void BPDragZoomCamera::UpdateCameraZoom(float zoomFactor) {
    if (!_camera) return;
    const float size = ZoomFor(Screen::Size());
    // Equal limits leave no range to zoom in.
    _maxZoom = _minZoom = CurrentZoom = size;
    _camera->SetOrthographicSize(size / zoomFactor);
    // Read back from the camera, so that the comparison in LateUpdateInternal uses exactly the
    // value the camera holds.
    _sizeSet = _camera->OrthographicSize();
}

void BPDragZoomCamera::LateUpdateInternal() {
    // An animation that drives the camera gives its size for the reference shape; the screen's shape scales it.
    // Only a size that the animation wrote since is rescaled, so that a size is never scaled twice.
    if (IsControlledByAnimation()) {
        const float animated = _camera->OrthographicSize();
        if (animated > 0 && animated != _sizeSet) {
            // Scales the screen's size by animated / ZOOM: if the animation writes half of ZOOM,
            // the camera gets half of ZoomFor. The test for a positive size keeps this division
            // valid.
            UpdateCameraZoom(ZOOM / animated);
            _sizeSet = _camera->OrthographicSize();
        }
        // The base class's own movement is left out while the animation drives.
        return;
    }
    DragZoom2DCamera::LateUpdateInternal();
}

void BPDragZoomCamera::MoveCamera(Vec2 position, float blend) {
    if (IsControlledByAnimation()) return;
    DragZoom2DCamera::MoveCamera(position, blend);
    const Vec3 at = _camera->GetNode().WorldPosition();
    // The map scrolls only up and down: whatever x the base class chose is put back to 0.
    _camera->GetNode().SetWorldPosition(Vec3(0, at.y, at.z));
}

// The wheel scrolls the map rather than zooming it.
void BPDragZoomCamera::OnScroll(const PointerEvent& e) {
    Drag(Vec2(e.scrollDelta.x, e.scrollDelta.y), 2.5f);
}

// Missing neighbours at the two ends are replaced by the end waypoint itself. No waypoints leave
// both lists empty; otherwise _lengths[i] is the distance along the road from the start to
// _points[i], and the lists have equal size.
BPRoad::BPRoad(const std::vector<Vec2>& waypoints, int resolution) {
    if (waypoints.empty()) return;
    _points.push_back(waypoints.front());
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const Vec2 p0 = waypoints[i == 0 ? 0 : i - 1], p1 = waypoints[i], p2 = waypoints[i + 1],
                   p3 = waypoints[std::min(i + 2, waypoints.size() - 1)];
        // Starts at 1 because step 0 would repeat the point that ended the previous piece.
        for (int step = 1; step <= resolution; ++step)
            _points.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(step) / static_cast<float>(resolution)));
    }
    _lengths.push_back(0);
    for (std::size_t i = 1; i < _points.size(); ++i)
        _lengths.push_back(_lengths.back() + glm::distance(_points[i - 1], _points[i]));
}

// Measures by distance rather than by waypoint, so an even change of fraction gives an even speed.
// With lengths 0, 10 and 30, a fraction of 0.5 looks for 15 and lands a quarter of the way from
// the second point to the third.
Vec2 BPRoad::PointAt(float fraction) const {
    if (_points.empty()) return Vec2(0);
    const float total = _lengths.back();
    if (_points.size() == 1 || total <= 0) return _points.front();
    const float at = std::clamp(fraction, 0.0f, 1.0f) * total;
    const auto next = std::ranges::lower_bound(_lengths, at);
    // At distance 0 the search stops at the first entry, which has no predecessor to blend from.
    if (next == _lengths.begin()) return _points.front();
    if (next == _lengths.end()) return _points.back();
    const std::size_t i = static_cast<std::size_t>(next - _lengths.begin());
    const float span = _lengths[i] - _lengths[i - 1];
    return Lerp(_points[i - 1], _points[i], span > 0 ? (at - _lengths[i - 1]) / span : 0.0f);
}

// The three progress values are fractions of the whole road: the intro runs from
// introStartProgress to startProgress, the score track from there to endProgress, and the outro on
// to 1.
void BPMapController::Configure(const TemplateElement& element) {
    element.Read("introStartProgress", _introStartProgress);
    element.Read("startProgress", _startProgress);
    element.Read("endProgress", _endProgress);
    element.Read("stoneSpacing", _stoneSpacing);
}

void BPMapController::OnEnable() {
    Subscribe();
    // Animators that were inactive missed the flag earlier, so it is sent again. Before Initialize
    // there is no model and the call does nothing.
    InitializeGoldPass(false);
}

void BPMapController::Initialize(GameSession& gameSession, std::shared_ptr<BPModel> model, bool forceNoGoldPass) {
    _gameSession = &gameSession;
    _model = std::move(model);
    // The map brings its own camera, which takes over from the scene's.
    if (Camera* scene = Camera::Main(); scene && !scene->GetNode().IsDescendantOf(GetNode()))
        scene->GetNode().Destroy();
    _mapCamera->SetActive(true);
    // The camera's animation tells the end of each of its steps by an event.
    if (_cameraAnimator)
        _cameraAnimator->EventFired.Add(this, [this](const std::string&) { OnIntroAnimationStepCompleted(); });
    InitializeGoldPass(forceNoGoldPass);
    InitializePath();
    // The views must exist before UpdateCarPosition, which tells them the score.
    InitializeRewards(true);
    _camera->Initialize();

    const BPStateData& state = *_model->TypedState();
    // Starts at the seen score, not the current one, so that points earned since are shown as a
    // drive by MoveCarAnimated.
    if (state.SeenScore < _model->TypedConfig()->MaxScore()) {
        UpdateCarPosition(GetProgress(state.SeenScore));
    } else if (_path->ChildCount() > 0) {
        // Past the score track, at the road's last point, where the drive out ended.
        const Vec3 at = _carContainer->WorldPosition();
        _carContainer->SetWorldPosition(Vec3(Vec2(_path->Children().back()->WorldPosition()), at.z));
        UpdateCameraPosition();
    }
    _rewardTemplate->GetNode().SetActive(false);
    _scoreTemplate->GetNode().SetActive(false);
}

// The order of the children matters: child i is the place for level i.
std::vector<Node*> BPMapController::Spots(const Ref<Node>& list) const {
    return list->Children();
}

void BPMapController::InitializePath() {
    std::vector<Vec2> points;
    for (Node* point : _path->Children()) points.push_back(Vec2(point->WorldPosition()));
    _pathTween = BPRoad(points, PathResolution);
    _car->SetLocalPosition(Vec3(0));
    LayRoad();
}

// The stones of the road, evenly along it.
void BPMapController::LayRoad() {
    // The first child is the pattern for all stones. The road must already be built, since PointAt
    // places the copies.
    if (!_roadStones || _stoneSpacing <= 0 || _roadStones->ChildCount() == 0) return;
    Node& stone = _roadStones->Child(0);
    std::vector<Vec2> points;
    for (Node* point : _path->Children()) points.push_back(Vec2(point->WorldPosition()));
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    // The length is that of the straight lines between waypoints and only sets the count. A length
    // of 10 with a spacing of 2 gives 5, so copies stand at 1/5 to 4/5 and none at either end.
    const int count = static_cast<int>(length / _stoneSpacing);
    for (int i = 1; i < count; ++i) {
        Node& copy = stone.Clone(&*_roadStones);
        copy.SetWorldPosition(_pathTween.PointAt(static_cast<float>(i) / static_cast<float>(count)));
    }
    stone.SetActive(false);
}

void BPMapController::InitializeRewards(bool withScores) {
    const BPConfig& config = *_model->TypedConfig();
    const BPStateData& state = *_model->TypedState();
    const std::vector<int>& levels = config.RewardsScore();
    const std::vector<Node*> gold = Spots(_goldRewardsLocators), free = Spots(_rewardsLocator),
                             marks = Spots(_scoresLocator);
    std::vector<std::string> unlocked;
    for (const CollectionTemplate* collection :
         CollectionHelper::GetUnlockedCollections(_gameSession->GameData, _gameSession->PlayerProgress()))
        unlocked.push_back(collection->Id);

    const auto addReward = [&](const BPRewards* level, int i, const std::vector<Node*>& spots, bool isGold) {
        // A level may lack a reward of one kind, and levels beyond the last spot are not shown.
        if (!level || i >= static_cast<int>(spots.size())) return;
        std::vector<Reward> rewards;
        for (Reward& reward : level->Rewards()) {
            if (std::ranges::find(unlocked, reward.Id) == unlocked.end()) rewards.push_back(std::move(reward));
        }
        // A level whose every reward is a collection already unlocked has nothing to show.
        if (rewards.empty()) return;
        Node& node = _rewardTemplate->GetNode().Clone(spots[i]);
        node.SetScale(1);
        node.SetLocalPosition(Vec3(0));
        node.SetActive(true);
        auto& view = node.Require<BPMapRewardView>();
        // Rewards compare with the current score, while the score marks below compare with the
        // seen one.
        view.Initialize(*_gameSession, _model, std::move(rewards), i, level->Id(), state.Score >= levels[i], isGold);
        _rewards.emplace_back(view);
    };
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // Gold goes in before free, so when the last level shows both, they are the last two
        // entries of _rewards. OnIntroAnimationStepCompleted relies on this order.
        addReward(config.GetGoldRewards(i), i, gold, true);
        addReward(config.GetRewards(i), i, free, false);
        // A level at score 0 gets no mark, and a rebuild of the rewards alone leaves the existing
        // marks in place.
        if (!withScores || levels[i] <= 0 || i >= static_cast<int>(marks.size())) continue;
        Node& node = _scoreTemplate->GetNode().Clone(marks[i]);
        node.SetScale(1);
        node.SetLocalPosition(Vec3(0));
        node.SetActive(true);
        auto& mark = node.Require<BPMapScoreView>();
        mark.Initialize(levels[i], state.SeenScore >= levels[i]);
        _scores.emplace_back(mark);
    }
}

void BPMapController::OnEvent(const CollectionUnlockedEvent&) {
    if (!_model) return;
    for (const auto& view : _rewards) {
        if (view) view->GetNode().Destroy();
    }
    // The list is emptied before the rebuild, which appends to it; the new views leave out the
    // collection just unlocked.
    _rewards.clear();
    InitializeRewards(false);
    if (!_rewards.empty() && _rewards.front()) _rewards.front()->ShowGlow();
}

void BPMapController::IsCameraControlledByAnimation(bool controlled) {
    // The animation moves the camera's rig from where the map starts.
    if (controlled) _mapCamera->SetLocalPosition(Vec3(0, 0, _mapCamera->LocalPosition().z));
    _camera->SetControlledByAnimation(controlled);
    if (_cameraAnimator) _cameraAnimator->SetEnabled(controlled);
}

void BPMapController::InitializeGoldPass(bool forceNoGoldPass) {
    if (!_model) return;
    // The caller can force the look without the gold pass even when it has been bought.
    const bool gold = _model->TypedState()->GoldPassPurchased && !forceNoGoldPass;
    if (Usable(_carAnimator.Get())) _carAnimator->SetBool("gold", gold);
    if (!_elements) return;
    for (Animator* element : _elements->GetAllInChildren<Animator>()) {
        if (Usable(element)) element->SetBool("gold", gold);
    }
}

void BPMapController::OnTabChanged(int tab) {
    _tab = tab;
    // Points earned while another tab was open are caught up with here.
    if (tab == 1 && _model) MoveCarAnimated(_model->TypedState()->Score);
}

void BPMapController::OnEvent(const BPScoreCollectedEvent&) {
    if (_tab == 1 && _model) MoveCarAnimated(_model->TypedState()->Score);
}

// Gives the second spot when there are several, otherwise the only one. An empty list makes at
// throw.
Node& BPMapController::FirstRewardLocator() const {
    const std::vector<Node*> spots = Spots(_rewardsLocator);
    return *spots.at(spots.size() > 1 ? 1 : 0);
}

// Needs at least one spot, as does the gold counterpart below.
Node& BPMapController::LastRewardLocator() const {
    return *Spots(_rewardsLocator).back();
}

Node& BPMapController::LastGoldRewardLocator() const {
    return *Spots(_goldRewardsLocators).back();
}

// Levels are spaced evenly on the track, whatever their score gaps, and must be sorted for the
// searches. With levels 0, 100 and 300, a score of 200 lies halfway between 0.5 and 1, giving
// 0.75.
float BPMapController::GetProgress(int score) const {
    const std::vector<int>& levels = _model->TypedConfig()->RewardsScore();
    const int n = static_cast<int>(levels.size());
    // With fewer than two levels, n - 1 would be no valid divisor.
    if (n < 2) return 0;
    score = std::clamp(score, 0, levels.back());
    const auto upper = std::ranges::lower_bound(levels, score);
    // Below the first level the car waits at the start of the track.
    if (upper == levels.begin() && *upper != score) return 0;
    const int b = static_cast<int>(upper - levels.begin());
    if (levels[b] == score) return static_cast<float>(b) / static_cast<float>(n - 1);
    const auto lowerEnd = std::ranges::upper_bound(levels, score);
    const int dValue = *std::prev(lowerEnd);
    const int d = static_cast<int>(std::ranges::lower_bound(levels, dValue) - levels.begin());
    const float pd = static_cast<float>(d) / static_cast<float>(n - 1), pb = static_cast<float>(b) / (n - 1);
    return pd + (pb - pd) * static_cast<float>(score - dValue) / static_cast<float>(levels[b] - dValue);
}

// The inverse of GetProgress: with levels 0, 100 and 300, 0.75 gives 200. Fractions of a point are
// dropped.
int BPMapController::GetScore(float progress) const {
    const std::vector<int>& levels = _model->TypedConfig()->RewardsScore();
    if (levels.empty()) return 0;
    if (levels.size() == 1) return levels.front();
    progress = std::clamp(progress, 0.0f, 1.0f);
    const float a = static_cast<float>(levels.size() - 1);
    const int i = static_cast<int>(std::floor(progress * a)), j = static_cast<int>(std::ceil(progress * a));
    // Exactly on a level there is no gap to blend over, and the division below would be by zero.
    if (i == j) return levels[i];
    const float t = (progress - i / a) / (j / a - i / a);
    return static_cast<int>(std::floor(t * static_cast<float>(levels[j] - levels[i]) + levels[i]));
}

void BPMapController::PlaceCar(const BPRoad& road, float fraction) {
    // PointAt clamps, so at either end of the road one sample is the end itself and a direction
    // still results.
    const Vec2 a = road.PointAt(fraction - HeadingStep), b = road.PointAt(fraction + HeadingStep);
    const Vec3 at = _carContainer->WorldPosition();
    _carContainer->SetWorldPosition(Vec3(a, at.z));
    _car->SetRotation(Heading(a, b));
    _car->SetLocalPosition(Vec3(0));
}

void BPMapController::UpdateCarPosition(float progress) {
    _currentProgress = progress;
    // Maps the score track onto its part of the road: with a start of 0.2 and an end of 0.8,
    // progress 0.25 gives 0.35.
    PlaceCar(_pathTween, Lerp(_startProgress, _endProgress, progress));
    UpdateCameraPosition();
    const int score = GetScore(_currentProgress);
    // Loops over a copy, so that a view's reaction may change the list without breaking the loop.
    for (const auto& view : std::vector(_rewards)) {
        if (view) view->OnScoreUpdated(score);
    }
    for (const auto& mark : std::vector(_scores)) {
        if (mark) mark->OnScoreUpdated(score);
    }
}

void BPMapController::UpdateCameraPosition() {
    const Vec3 at = _carContainer->WorldPosition();
    // Places the camera a little above the car, further in portrait than in landscape.
    _camera->SetPosition(at + Vec3(0, Screen::IsLandscape() ? 1.0f : 1.5f, 0));
}

void BPMapController::MoveCarAnimated(int toScore) {
    const int max = _model->TypedConfig()->MaxScore();
    if (_model->TypedState()->SeenScore >= max) return;
    const float end = std::clamp(GetProgress(toScore), 0.0f, 1.0f);
    // Leaves before the blocker is shown when there is nothing to drive.
    if (std::abs(end - _currentProgress) < 1e-5f) return;

    if (Usable(_carAnimator.Get())) _carAnimator->SetBool("move", true);
    // A second move during the first must not show another blocker, because OnCarStopped hides it
    // only once.
    if (!_holdsBlocker) {
        BlockerUIHelper::ShowInvisibleBlocker();
        _holdsBlocker = true;
    }
    // The time grows with the distance: a quarter of the track takes a quarter of
    // CAR_TOTAL_DURATION.
    const float duration = (end - _currentProgress) * CAR_TOTAL_DURATION;
    _moveTween.Kill();
    _moveTween = Tweens::Value(this, _currentProgress, end, duration, [this](float v) { UpdateCarPosition(v); })
                     .SetEase(Ease::Linear)
                     .SetDelay(CAR_MOVE_DELAY);
    // Drops the stop still pending from an earlier move, which would otherwise end this one early.
    _stopOwner.Renew();
    MonoGameHelper::ExecuteAfter(&_stopOwner, std::max(duration, 0.0f), [this] { StopCar(); });
    _movedOwner.Renew();
    MonoGameHelper::ExecuteAfter(&_movedOwner, 1, [this] { OnCarMoved(); });
}

void BPMapController::OnCarMoved() {
    const int max = _model->TypedConfig()->MaxScore();
    const int seen = static_cast<int>(std::nearbyint(_currentProgress * static_cast<float>(max)));
    _gameSession->CommandProcessor().TryExecute(BPSetSeenScoreCommand(_model->OfferId(), seen));
    // Schedules itself again each second until StopCar or Dispose renews the owner.
    MonoGameHelper::ExecuteAfter(&_movedOwner, 1, [this] { OnCarMoved(); });
}

void BPMapController::StopCar() {
    // Ends the periodic saving first, so that no later estimate replaces the exact score saved
    // below.
    _movedOwner.Renew();
    if (Usable(_carAnimator.Get())) _carAnimator->SetBool("move", false);
    _gameSession->CommandProcessor().TryExecute(BPSetSeenScoreCommand(_model->OfferId(), _model->TypedState()->Score));
    MonoGameHelper::ExecuteAfter(&_stopOwner, 1, [this] { OnCarStopped(); });
}

void BPMapController::OnCarStopped() {
    // The flag is cleared as it is read, so the blocker is released only if this map holds it.
    if (std::exchange(_holdsBlocker, false)) BlockerUIHelper::Hide(false);
    if (_model->TypedState()->Score >= _model->TypedConfig()->MaxScore()) _model->ShowCompleteUI();
}

void BPMapController::MovePath(const std::vector<Vec2>& points, float duration, float delay, float from, float to) {
    // Shared with the tween's callback, which needs the road after this method has returned.
    auto road = std::make_shared<BPRoad>(points, PathResolution);
    if (Usable(_carAnimator.Get())) _carAnimator->SetBool("move", true);
    MonoGameHelper::ExecuteAfter(this, duration, [this] {
        if (Usable(_carAnimator.Get())) _carAnimator->SetBool("move", false);
    });
    _moveTween.Kill();
    // With no time and no delay the car is placed at once, as InitializeIntro needs.
    if (duration <= 0 && delay <= 0) {
        PlaceCar(*road, to);
        return;
    }
    _moveTween = Tweens::Value(this, from, to, duration, [this, road](float v) { PlaceCar(*road, v); })
                     .SetEase(Ease::Linear)
                     .SetDelay(delay);
}

void BPMapController::OnEvent(const CutsceneFinishedEvent& e) {
    if (!_model) return;
    const std::string on = _model->ResourcesConfig.GetResourceName("finish_on"),
                      off = _model->ResourcesConfig.GetResourceName("finish_off");
    // Either finish cutscene starts the outro, from the end of the score track to the end of the
    // road.
    if (e.CutsceneName != on && e.CutsceneName != off) return;
    std::vector<Vec2> points;
    for (Node* point : _path->Children()) points.push_back(Vec2(point->WorldPosition()));
    MovePath(points, CAR_OUTRO_DURATION, CAR_MOVE_DELAY, _endProgress, 1);
}

void BPMapController::InitializeIntro() {
    if (_carProgress) _carProgress->SetActive(false);
    if (_progressMask) _progressMask->SetActive(false);
    std::vector<Vec2> points;
    for (Node* point : _path->Children()) points.push_back(Vec2(point->WorldPosition()));
    MovePath(points, 0, 0, _introStartProgress, _introStartProgress);
    for (const auto& view : _rewards) {
        if (view) view->GlowEnabled = false;
    }
}

void BPMapController::PlayCarIntroAnimation(Action completed) {
    // Kept until the camera animation reports the end of a step. TutorialShowLastReward uses the
    // same slot, so a new call replaces a waiting one.
    _introCompleted = std::move(completed);
    std::vector<Vec2> points;
    for (Node* point : _path->Children()) points.push_back(Vec2(point->WorldPosition()));
    MovePath(points, CAR_INTRO_DURATION, CAR_MOVE_DELAY, _introStartProgress, _startProgress);
    if (_cameraAnimator) _cameraAnimator->SetInteger("intro", 1);
}

void BPMapController::TutorialShowLastReward(Action completed) {
    _introCompleted = std::move(completed);
    if (_cameraAnimator) _cameraAnimator->SetInteger("intro", 2);
}

void BPMapController::OnIntroAnimationStepCompleted() {
    // The slot is emptied before the call, so the callback can start the next step and store its
    // own.
    if (Action completed = std::exchange(_introCompleted, {})) completed();
    for (std::size_t back = 1; back <= 2 && back <= _rewards.size(); ++back) {
        if (const auto& view = _rewards[_rewards.size() - back]) view->GlowEnabled = true;
    }
}

// Undoes what InitializeIntro hid and lets every reward glow again.
void BPMapController::OnIntroCompleted() {
    if (_carProgress) _carProgress->SetActive(true);
    if (_progressMask) _progressMask->SetActive(true);
    UpdateCameraPosition();
    for (const auto& view : _rewards) {
        if (view) view->GlowEnabled = true;
    }
}

void BPMapController::OnEvent(const OrientationChangedEvent&) {
    // While an intro callback is waiting, the camera is left to its animation.
    if (_introCompleted || !_model) return;
    UpdateCameraPosition();
    // Repeated a frame later, so that the car's position prevails over other camera changes made
    // during the turn.
    MonoGameHelper::ExecuteInNextFrame(this, [this] { UpdateCameraPosition(); });
}

void BPMapController::Dispose() {
    // The tween and both timers call back into this object, so they are stopped here. A blocker
    // still held is released, or it would outlast the map.
    _moveTween.Kill();
    _pathTween = BPRoad();
    _stopOwner.Renew();
    _movedOwner.Renew();
    if (std::exchange(_holdsBlocker, false)) BlockerUIHelper::Hide(false);
}

}  // namespace Kavro
