#include "town/map/TownCameraController.h"

#include "core/device/DeviceHelper.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/base/Clock.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// A finger that has rested this long before it lifts leaves no glide.
constexpr float FlickSeconds = 0.1f;
// Motions that only approach their goal end within this distance of it.
constexpr float RestDistance = 0.002f;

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

    _defaultFov = _camera->FieldOfView();
    _distance = Settings.DefaultZoomDistance;
    _camera->SetTilt(XAngle);
    FitToScreen();
    MoveRig(_mapBounds->FitToBounds(Position()));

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
    if (std::exchange(_fittedScreen, Screen::Size()) == Screen::Size()) return;
    CameraExtensions::CalcFOV(*_camera, _defaultFov, Settings.TargetAspectRatio);
    SetDistance(_distance);
}

void TownCameraController::SetDistance(float distance) {
    _distance = distance;
    _camera->GetNode().SetLocalPosition(Vec3(0, std::sin(XAngle * DegToRad), -std::cos(XAngle * DegToRad)) * distance);

    // The view is widest at the top of the screen. The rubber band must not show the town's edge either.
    const Vec2 farCorner = OnGround(GetWorldPos(Screen::Size()) - Position());
    const Vec2 nearCorner = OnGround(GetWorldPos(Vec2(0)) - Position());
    const Vec2 snap(Settings.SoftSnapHSize, Settings.SoftSnapVSize);
    _mapBounds->SetView({Vec2(-farCorner.x, nearCorner.y) - snap, farCorner + snap});
}

Vec3 TownCameraController::GetWorldPos(Vec2 screenPoint) const {
    return _camera->ScreenToGround(screenPoint).value_or(Position());
}

void TownCameraController::MoveRig(Vec3 position, float blend) {
    GetNode().SetWorldPosition(Lerp(Position(), Vec3(position.x, Position().y, position.z), blend));
}

void TownCameraController::PanTo(Vec3 position, Callback<> callback) {
    StartPan(std::move(callback));
    _panToPos = position;
}

void TownCameraController::SetPosition(Vec3 position) {
    FitToScreen();
    _velocity = 0;
    MoveRig(_mapBounds->RestrictPosition(position, Settings.SoftSnapHSize, Settings.SoftSnapVSize));
}

void TownCameraController::OnPointerDown(const PointerEvent& e) {
    if (!AddFinger(e)) return;
    _velocity = 0;
    _prevPosition = GetWorldPos(GripPoint(e));
}

void TownCameraController::OnDrag(const PointerEvent& e) {
    if (!AcceptsInput() || !HasFinger(e)) return;
    if (IsOverLayer(e, static_cast<std::uint32_t>(Settings.SkipTouchLayer))) return Reset();

    if (const auto pinch = GetPinch()) {
        _isPinching = true;
        if (std::abs(pinch->Closing) >= Settings.StartPinchZoomThreshould) {
            Zoom(pinch->Closing / NominalFrameRate * Settings.ZoomSpeed);
        }
        return Drag(_prevPosition - GetWorldPos(pinch->Midpoint), Settings.PinchDragSpeed);
    }

    // The glide takes up the finger's speed over the ground, which is the same on every size of screen.
    const float speed =
        (GetWorldPos(e.position - e.delta).z - GetWorldPos(e.position).z) / std::max(NominalFrames(), 1e-3f);
    _velocity = speed * speed > Settings.VelocityThreshould ? speed : 0;
    _lastDragTime = Time.unscaledTime;
    Drag(_prevPosition - GetWorldPos(e.position), 1);
}

void TownCameraController::Drag(Vec3 delta, float speed) {
    _isDragging = glm::length(delta) > TownCameraSettings::DragThreshould;

    const Vec3 wanted = Position() + delta;
    const Vec3 allowed = _mapBounds->RestrictPosition(wanted, Settings.SoftSnapHSize, Settings.SoftSnapVSize);
    _prevPosition -= (wanted - allowed) * TouchFactor;
    MoveRig(allowed, speed);
}

void TownCameraController::Zoom(float delta) {
    _velocity = 0;
    _zoomOutTime.reset();
    SetDistance(std::clamp(_distance + delta * Settings.ZoomStep, Settings.MinZoomDistance, Settings.MaxZoomDistance));
    OnZoomAction();
}

void TownCameraController::OnScroll(const PointerEvent& e) {
    if (!AcceptsInput() || IsPointerDown()) return;

    const Vec3 pointedAt = GetWorldPos(e.position);
    Zoom(-e.scrollDelta.y * Settings.WheelZoom);
    MoveRig(_mapBounds->FitToBounds(Position() + pointedAt - GetWorldPos(e.position)));
}

void TownCameraController::OnPointerUp(const PointerEvent& e) {
    RemoveFinger(e);
    if (IsPointerDown()) {
        _prevPosition = GetWorldPos(GripPoint(e));
        return;
    }
    if (Time.unscaledTime - _lastDragTime > FlickSeconds) _velocity = 0;
    Reset();
}

void TownCameraController::Reset() {
    _fingers.clear();
    _isDragging = false;
    if (std::exchange(_isPinching, false)) _zoomOutTime = 0;
}

void TownCameraController::Update() {
    if (_velocity == 0 || IsPanning() || IsPointerDown()) return;

    if (_mapBounds->IsVPullsEdge(Position().z, 0)) _velocity = 0;
    const Vec3 next = Position() + Vec3(0, 0, _velocity * NominalFrames());
    MoveRig(_mapBounds->RestrictPosition(next, Settings.SoftSnapHSize, Settings.SoftSnapVSize));

    _velocity = Lerp(_velocity, 0.0f, Settings.VelocitySlowDownSpeed * Time.deltaTime);
    if (std::abs(_velocity) < RestDistance) _velocity = 0;
}

void TownCameraController::LateUpdate() {
    if (!_mapBounds) return;
    FitToScreen();

    if (IsPanning()) {
        // Limited anew in every frame, since the screen may change on the way.
        const Vec3 goal = _mapBounds->FitToBounds(_panToPos);
        _velocity = 0;
        MoveRig(goal, Settings.PanToSpeed * Time.deltaTime);
        if (glm::distance(OnGround(Position()), OnGround(goal)) <= TownCameraSettings::PanToThreshould) FinishPan();
    } else if (!IsPointerDown()) {
        FitToBounds();
        if (_zoomOutTime) ZoomOutToDefault();
    }
}

void TownCameraController::FitToBounds() {
    const Vec3 inside = _mapBounds->FitToBounds(Position());
    const float excess = glm::distance(inside, Position());
    if (excess > 0) MoveRig(inside, excess < RestDistance ? 1 : Settings.FitToBoundsSpeed * Time.deltaTime);
}

void TownCameraController::ZoomOutToDefault() {
    *_zoomOutTime += Time.deltaTime;
    const float share = Evaluate(Settings.ZoomOutCurveSpeed, Clamp01(*_zoomOutTime / Settings.ZoomOutDuration));
    const float distance = Lerp(_distance, Settings.DefaultZoomDistance, PerFrame(share));

    const bool arrived = std::abs(distance - Settings.DefaultZoomDistance) < RestDistance;
    SetDistance(arrived ? Settings.DefaultZoomDistance : distance);
    if (arrived) _zoomOutTime.reset();
}

void FirstPlanHelper::Configure(const TemplateElement& element) {
    for (const TemplateElement* plan : element.Children("Plan")) {
        _map.push_back({plan->Require<Vec3>("pos"), plan->Get("aspect", 1.0f), plan->Get("scale", 1.0f)});
    }
}

void FirstPlanHelper::OnChangeFirstPlan() {
    const auto* camController = Stage::Find<TownCameraController>();
    if (!camController) return GameLogger::LogWarning("FirstPlanHelper: Set Camera controller");

    const float aspect = camController->GetCameraAspect();
    const auto match = std::ranges::find_if(
        _map, [aspect](const FirstPlanData& plan) { return std::abs(plan.aspect - aspect) < AspectUtils::TOLERANCE; });
    const FirstPlanData& plan = match != _map.end() ? *match : _map.at(0);

    GameLogger::Log(fmt::format("First plan apply first map aspect: {} cameraAspect is: {}", _map[0].aspect, aspect));
    GetNode().SetScale(plan.scale);
    GetNode().SetWorldPosition(plan.pos);
}

}  // namespace Kavro
