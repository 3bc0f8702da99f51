/*
 * Turns presses, drags, pinches and the wheel into movements of a rig over the ground and of a
 * tilted camera held at a distance from it. The input handlers move the rig at once and leave
 * flags behind; Update then runs the glide, and LateUpdate the pan, the pull back into the limits
 * and the zoom back. SetDistance measures the visible ground anew for MapBounds, so that the
 * limits fit the zoom and the screen. Initialize has to come before input and pans, because it
 * finds those bounds. A separate helper places a foreground layer by the camera's aspect.
 */
#include "town/map/TownCameraController.h"

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// A finger that has rested this long before it lifts leaves no glide.
constexpr float FlickSeconds = 0.1f;
// The zoom back ends this close to the default distance.
constexpr float ZoomRestDistance = 0.00001f;
// The weight of the latest frame in the evened-out frame time.
constexpr float SmoothingWeight = 0.2f;

Vec2 OnGround(Vec3 point) {
    return {point.x, point.z};
}

}  // namespace

KAVRO_COMPONENT(MapBounds);
KAVRO_COMPONENT(TownCameraController);
KAVRO_COMPONENT(FirstPlanHelper);

void MapBounds::Configure(const TemplateElement& element) {
    element.Read("left", _edges.min.x);
    element.Read("right", _edges.max.x);
    element.Read("down", _edges.min.y);
    element.Read("top", _edges.max.y);
}

// Edges of -50 and 50 with a view of -20 to 20 let the rig go from -30 to 30. A view of -60 to 60
// would give 10 to -10, a reversed range, which the last step folds into the single point 0.
Rect MapBounds::Limits() const {
    const Vec2 origin = OnGround(GetNode().WorldPosition());
    const Rect limits{origin + _edges.min - _view.min, origin + _edges.max - _view.max};

    // A view that is larger than the town stays centred on it.
    return {glm::min(limits.min, limits.Center()), glm::max(limits.max, limits.Center())};
}

Vec3 MapBounds::RestrictPosition(Vec3 position, float w, float h) const {
    const Rect limits = Limits();
    const Vec2 restricted = glm::clamp(OnGround(position), limits.min - Vec2(w, h), limits.max + Vec2(w, h));
    return {restricted.x, position.y, restricted.y};
}

bool MapBounds::IsVPullsEdge(float z, float snap) const {
    const Rect limits = Limits();
    return z < limits.min.y - snap || z > limits.max.y + snap;
}

void TownCameraController::Configure(const TemplateElement& element) {
    element.Read("targetAspectRatio", Settings.TargetAspectRatio);
    element.Read("panToSpeed", Settings.PanToSpeed);
    element.Read("zoomSpeed", Settings.ZoomSpeed);
    element.Read("zoomStep", Settings.ZoomStep);
    element.Read("wheelZoom", Settings.WheelZoom);
    element.Read("pinchDragSpeed", Settings.PinchDragSpeed);
    element.Read("startPinchZoomThreshould", Settings.StartPinchZoomThreshould);
    element.Read("zoomOutDuration", Settings.ZoomOutDuration);
    element.Read("zoomOutCurveSpeed", Settings.ZoomOutCurveSpeed);
    element.Read("fitToBoundsSpeed", Settings.FitToBoundsSpeed);
    element.Read("velocitySlowDownSpeed", Settings.VelocitySlowDownSpeed);
    element.Read("velocityThreshould", Settings.VelocityThreshould);
    element.Read("defaultZoomDistance", Settings.DefaultZoomDistance);
    element.Read("minZoomDistance", Settings.MinZoomDistance);
    element.Read("maxZoomDistance", Settings.MaxZoomDistance);
    element.Read("softSnapHSize", Settings.SoftSnapHSize);
    element.Read("softSnapVSize", Settings.SoftSnapVSize);
    element.Read("skipTouchLayer", Settings.SkipTouchLayer);
}

void TownCameraController::Initialize() {
    _mapBounds = Stage::Find<MapBounds>();
    if (!_mapBounds) throw std::runtime_error("Need set MapBounds prefab to scene!");

    // The field of view is kept before FitToScreen changes it, so that each later fit starts from
    // the same value. The bounds and the tilt must also be in place by then, since the fit casts
    // screen corners onto the ground and hands the result to the bounds.
    _defaultFov = _camera->FieldOfView();
    _distance = Settings.DefaultZoomDistance;
    _camera->SetTilt(XAngle);
    FitToScreen();
    _panToPos = Position();
    Reset();

    MonoGameHelper::AddOnAppPauseListener(this, [this](bool paused) {
        if (!paused) Reset();
    });
    GameLogger::Log(fmt::format("CameraController Started: fov:{} , cameraAspect:{}, deviceWidth:{}, deviceHeight:{}",
                                _camera->FieldOfView(), GetCameraAspect(), Screen::Width(), Screen::Height()));
}

float TownCameraController::GetCameraAspect() const {
    return Screen::Size().x / Screen::Size().y;
}

void TownCameraController::FitToScreen() {
    // The new size is stored and the old one compared, so the work below is done once for each
    // change of size.
    if (std::exchange(_fittedScreen, Screen::Size()) == Screen::Size()) return;
    CameraExtensions::CalcFOV(*_camera, _defaultFov, Settings.TargetAspectRatio);
    SetDistance(_distance);

    // The limits follow what the camera sees: the rig is pulled back within the new ones, and a pan under way still
    // ends with its building on the screen.
    _fitToBounds = true;
    // Starts from the request, not from the target already cut to the old limits: a request of 40
    // cut to 30 becomes 35 when the limit grows to 35.
    if (IsPanning()) _panToPos = _mapBounds->RestrictPosition(_panRequest, 0, 0);
}

// Until the town sets it up, the camera looks at the town from where it will. Frames drawn behind the curtain before
// then saw the town from the rig's own place, level with the ground, its buildings magnified thousands of times, and
// had their pictures made at full detail for nothing, beside the level's that were still there.
void TownCameraController::Awake() {
    _camera->SetTilt(XAngle);
    _camera->GetNode().SetLocalPosition(CameraOffset(Settings.DefaultZoomDistance));
}

Vec3 TownCameraController::CameraOffset(float distance) {
    return Vec3(0, std::sin(XAngle * DegToRad), -std::cos(XAngle * DegToRad)) * distance;
}

void TownCameraController::SetDistance(float distance) {
    _distance = distance;
    _camera->GetNode().SetLocalPosition(CameraOffset(distance));

    // The view is widest at the top of the screen. The rubber band must not show the town's edge either.
    const Vec2 farCorner = OnGround(GetWorldPos(Screen::Size()) - Position());
    const Vec2 nearCorner = OnGround(GetWorldPos(Vec2(0)) - Position());
    // The band's width is counted as seen ground, which narrows the limits by as much as a drag
    // may exceed them. With an edge at 50, a far corner at 20 and a band of 3, the limit is 27; a
    // drag reaches 30, where the view ends exactly at 50.
    const Vec2 snap(Settings.SoftSnapHSize, Settings.SoftSnapVSize);
    _mapBounds->SetView({Vec2(-farCorner.x, nearCorner.y) - snap, farCorner + snap});
}

Vec3 TownCameraController::GetWorldPos(Vec2 screenPoint) const {
    // A screen point whose ray finds no ground counts as the rig's own position.
    return _camera->ScreenToGround(screenPoint).value_or(Position());
}

// The rig keeps its height whatever the target's y. A blend is the share of the remaining way: 1
// jumps there, and a share above 1, after a long frame, stops at the target only when clamped.
void TownCameraController::MoveRig(Vec3 position, float blend, bool clamped) {
    const Vec3 target(position.x, Position().y, position.z);
    if (blend == 1) return GetNode().SetWorldPosition(target);
    GetNode().SetWorldPosition(clamped ? Lerp(Position(), target, blend) : LerpUnclamped(Position(), target, blend));
}

void TownCameraController::PanTo(Vec3 position, Callback<> callback) {
    FitToScreen();
    StartPan(std::move(callback));
    _panRequest = position;
    _panToPos = _mapBounds->RestrictPosition(position, 0, 0);
}

void TownCameraController::SetPosition(Vec3 position) {
    FitToScreen();
    MoveRig(_mapBounds->RestrictPosition(position, Settings.SoftSnapHSize, Settings.SoftSnapVSize));
}

void TownCameraController::OnPointerDown(const PointerEvent& e) {
    if (!AddFinger(e)) return;
    _moveByVelocity = false;
    // Taken anew at each accepted press, because OnDrag follows one finger's position but the
    // midpoint of a pinch.
    _prevPosition = GetWorldPos(GripPoint(e));
}

// Moves the rig by the gap between the held ground point and the one now under the finger. With
// the grip at x 10 and the finger over 12, the rig goes 2 to the left and the finger is over 10
// again, so the grip needs no update here.
void TownCameraController::OnDrag(const PointerEvent& e) {
    if (!AcceptsInput() || !HasFinger(e)) return;
    // Reset forgets the fingers, which ends the drag until a new press.
    if (IsOverLayer(e, static_cast<std::uint32_t>(Settings.SkipTouchLayer))) return Reset();

    if (const auto pinch = GetPinch()) {
        SetZoomState();
        Drag(_prevPosition - GetWorldPos(pinch->Midpoint), Settings.PinchDragSpeed);
        if (std::abs(pinch->Closing) >= Settings.StartPinchZoomThreshould) {
            Zoom(pinch->Closing * Time.deltaTime * Settings.ZoomSpeed);
        }
        return;
    }
    Drag(_prevPosition - GetWorldPos(e.position), 1);
}

// At exactly the default distance the state stays as it was. A state other than None is what makes
// Reset start the zoom back.
void TownCameraController::SetZoomState() {
    if (_distance > Settings.DefaultZoomDistance) {
        _zoomState = CameraZoomState::ZoomOut;
    } else if (_distance < Settings.DefaultZoomDistance) {
        _zoomState = CameraZoomState::ZoomIn;
    }
}

// The glide runs up and down the map only, at the speed of the first finger up or down the screen.
float TownCameraController::GetPointerVSpeed() const {
    // Without a matching touch the speed is 0 and no glide follows. A finger that moves up 30
    // pixels gives -0.3: the rig goes down the map, as it does in the drag itself.
    if (_fingers.empty()) return 0;
    const auto touch = std::ranges::find(Input::Touches(), _fingers.front(), &Touch::fingerId);
    return touch != Input::Touches().end() ? touch->deltaPosition.y * -TouchDeltaPositionFactor : 0;
}

void TownCameraController::Drag(Vec3 delta, float speed) {
    const Vec3 wanted = Position() + delta;
    _isDragging = glm::distance(Position(), wanted) > TownCameraSettings::DragThreshould;
    _velocity = GetPointerVSpeed();
    // The square drops the sign, so the threshold is a squared speed too: 0.04 asks for more than
    // 0.2 either way.
    _moveByVelocity = _velocity * _velocity > Settings.VelocityThreshould;
    _lastDragTime = Time.unscaledTime;

    // At the edge the grip slides, so that the town resists the finger.
    const Vec3 allowed = _mapBounds->RestrictPosition(wanted, _currentSnapH, _currentSnapV);
    if (allowed != wanted) _prevPosition -= delta * TouchFactor;
    MoveRig(allowed, speed);
}

// With limits of 10 and 20, a step of 2 from 19 leaves a pinch at 19 and takes the wheel to 20.
// The signal is sent even when the distance did not change.
void TownCameraController::Zoom(float delta, bool upToLimits) {
    _moveByVelocity = false;
    const float distance = _distance + delta * Settings.ZoomStep;
    _isMaxZoomed = distance >= Settings.MaxZoomDistance;
    _isMinZoomed = distance <= Settings.MinZoomDistance;
    if (upToLimits) {
        SetDistance(std::clamp(distance, Settings.MinZoomDistance, Settings.MaxZoomDistance));
    } else if (distance > Settings.MinZoomDistance && distance <= Settings.MaxZoomDistance) {
        SetDistance(distance);
    }
    OnZoomAction();
}

void TownCameraController::OnScroll(const PointerEvent& e) {
    if (!AcceptsInput() || IsPointerDown()) return;

    // Must be read before the zoom. Afterwards other ground lies under the pointer, and the rig
    // moves by the difference to bring the first point back, as far as the new limits let it.
    const Vec3 pointedAt = GetWorldPos(e.position);
    // The wheel's zoom stays where it is put.
    _zoomOutTime.reset();
    Zoom(-e.scrollDelta.y * Settings.WheelZoom, true);
    MoveRig(_mapBounds->FitToBounds(Position() + pointedAt - GetWorldPos(e.position)));
}

void TownCameraController::OnPointerUp(const PointerEvent& e) {
    RemoveFinger(e);
    if (IsPointerDown()) {
        // The remaining fingers hold another point; with the old grip the map would jump at their
        // next drag.
        _prevPosition = GetWorldPos(GripPoint(e));
        return;
    }
    // A finger that rested before it lifted leaves no glide, though its last movement was fast.
    if (Time.unscaledTime - _lastDragTime > FlickSeconds) _moveByVelocity = false;
    Reset();
}

// Leaves the glide's speed and flag alone, so that a flick goes on after the last finger lifts.
// The zoom back starts from 0 only after a pinch; one already running is not restarted by a plain
// tap.
void TownCameraController::Reset() {
    _fingers.clear();
    _isDragging = _isMaxZoomed = _isMinZoomed = false;
    _fitToBounds = true;
    _currentSnapH = Settings.SoftSnapHSize;
    _currentSnapV = Settings.SoftSnapVSize;
    if (IsZooming()) {
        _zoomState = CameraZoomState::None;
        _zoomOutTime = 0;
    }
}

// The glide moves the rig by its speed every frame.
void TownCameraController::Update() {
    // Comes before the returns because the zoom back in LateUpdate needs the average even while no
    // glide runs.
    SmoothDeltaTime();
    if (IsPanning() || _isDragging || IsZooming()) return;
    if (!_moveByVelocity) {
        _velocity = 0;
        return;
    }

    if (_mapBounds->IsVPullsEdge(Position().z, 0)) _velocity = 0;
    MoveRig(Position() + Vec3(0, 0, _velocity));
    _velocity = Lerp(_velocity, 0.0f, Settings.VelocitySlowDownSpeed * _smoothDeltaTime);
    if (_velocity == 0) _moveByVelocity = false;
}

void TownCameraController::LateUpdate() {
    if (!_mapBounds) return;
    FitToScreen();

    if (IsPanning()) {
        _moveByVelocity = false;
        // Each frame covers a share of what is left, 4% at speed 2 and 0.02 seconds, so the steps
        // shrink and the pan counts as finished within PanToThreshould of its target.
        MoveRig(_panToPos, Settings.PanToSpeed * Time.deltaTime, false);
        if (glm::distance(OnGround(Position()), OnGround(_panToPos)) <= TownCameraSettings::PanToThreshould) {
            FinishPan();
        }
    } else if (!IsPointerDown()) {
        if (_fitToBounds) FitToBounds();
        if (_zoomOutTime) {
            ZoomOutToDefault();
            // The step changed the distance and with it the limits, so the rig has to be checked
            // against them again.
            _fitToBounds = true;
        }
    }
}

void TownCameraController::FitToBounds() {
    const Vec3 inside = _mapBounds->FitToBounds(Position());
    if (OnGround(inside) != OnGround(Position())) {
        MoveRig(inside, Settings.FitToBoundsSpeed * Time.deltaTime);
    } else {
        _fitToBounds = false;
    }
}

void TownCameraController::SmoothDeltaTime() {
    // The first frame is taken whole. Later one long frame weighs a fifth: 0.016 followed by 0.116
    // gives 0.036.
    _smoothDeltaTime = _smoothDeltaTime == 0 ? Time.deltaTime : Lerp(_smoothDeltaTime, Time.deltaTime, SmoothingWeight);
}

void TownCameraController::ZoomOutToDefault() {
    *_zoomOutTime += _smoothDeltaTime;
    const float progress = Evaluate(Settings.ZoomOutCurveSpeed, Clamp01(*_zoomOutTime / Settings.ZoomOutDuration));
    // Blends from the present distance, not from where the pinch ended. Halfway through an InQuad
    // curve the progress is 0.25, which takes 18 to 16 for a default of 10, and the next frame
    // goes on from 16.
    const float distance = Lerp(_distance, Settings.DefaultZoomDistance, progress);

    const bool arrived = std::abs(distance - Settings.DefaultZoomDistance) < ZoomRestDistance;
    SetDistance(arrived ? Settings.DefaultZoomDistance : distance);
    if (arrived) _zoomOutTime.reset();
}

void FirstPlanHelper::Configure(const TemplateElement& element) {
    element.Read("controller", _camController);
    for (const TemplateElement* plan : element.Children("Plan")) {
        _map.push_back({plan->Require<Vec3>("pos"), plan->Get("aspect", 1.0f), plan->Get("scale", 1.0f)});
    }
}

void FirstPlanHelper::OnChangeFirstPlan() {
    const Node* rig =
        _camController.empty() || !GetNode().Parent() ? nullptr : GetNode().Parent()->FindById(_camController);
    const auto* camController = rig ? rig->Get<TownCameraController>() : nullptr;
    if (!camController) return GameLogger::LogWarning("FirstPlanHelper: Set Camera controller");

    const float aspect = camController->GetCameraAspect();
    const auto match = std::ranges::find_if(
        _map, [aspect](const FirstPlanData& plan) { return std::abs(plan.aspect - aspect) < AspectUtils::TOLERANCE; });
    // The first plan within the tolerance wins, in the template's order. Without any plan, at(0)
    // throws, so the log line below can rely on a first element.
    const FirstPlanData& plan = match != _map.end() ? *match : _map.at(0);

    GameLogger::Log(fmt::format("First plan apply first map aspect: {} cameraAspect is: {}", _map[0].aspect, aspect));
    GetNode().SetScale(plan.scale);
    GetNode().SetWorldPosition(plan.pos);
}

}  // namespace Kavro
