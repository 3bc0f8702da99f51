#include "town/map/DragZoom2DCamera.h"

#include "core/Constants.h"

#include "platform/base/Clock.h"
#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

constexpr float StartPinchZoomThreshould = 0.001f;
constexpr float ZoomRestDistance = 0.001f;
constexpr float FarthestZoomFactor = 1.125f, ClosestZoomDivisor = 3;
constexpr float DragSoftThickness = 2.5f;
constexpr float DefaultMapSize = 25;

// The web build's window shows this much of the map, whatever its size.
constexpr Vec2 WebView(29.4f, 21.7f);

bool IsWebBuild() {
    return Constants::CurrentPlatformIsFacebook();
}

bool IsWide() {
    return Screen::Height() < Screen::Width();
}

}  // namespace

KAVRO_COMPONENT(DragZoom2DCamera);

void DragZoom2DCamera::Configure(const TemplateElement& element) {
    if (std::vector<float> box; element.Read("box", box)) {
        if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) element.Fail("box wants \"x y width height\"");
        _box = Rect::FromCenter({box[0], box[1]}, {box[2], box[3]});
    }
    element.Read("startCameraMargin", _startCameraMargin);
    element.Read("skipLayer", _skipLayer);
    element.Read("borderFitSize", BorderFitSize);
    element.Read("softSnapWidth", SoftSnapWidth);
    element.Read("panToSpeed", PanToSpeed);
    element.Read("panInertiaSpeed", PanInertiaSpeed);
}

void DragZoom2DCamera::OnEnable() {
    Subscribe();
    HandleOrientation();
}

void DragZoom2DCamera::Initialize() {
    _camera = Camera::Main();
    _mapBounds = _box ? GetNode().LocalToWorld()(*_box) : GetNode().WorldRect();
    if (_mapBounds.IsEmpty()) _mapBounds = Rect::FromCenter(Vec2(0), Vec2(DefaultMapSize));
    _lastScreenSize = Screen::Size();

    const ZoomRange zoom = CalculateDefaultZoom();
    StartZoomSize = zoom.Default;
    _minZoom = zoom.Default / ClosestZoomDivisor;
    _maxZoom = zoom.Max;
    SetZoom(zoom.Default);

    Reset();
    FitToBounds(false);
}

DragZoom2DCamera::ZoomRange DragZoom2DCamera::CalculateDefaultZoom() const {
    if (IsWebBuild()) {
        const Vec2 screen = Screen::Size();
        const float aspect = screen.x / screen.y;
        const float size = 0.5f * (aspect > WebView.x / WebView.y ? WebView.x / aspect : WebView.y);
        return {size, FarthestZoomFactor * size};
    }
    return MobileDefaultZoom();
}

DragZoom2DCamera::ZoomRange DragZoom2DCamera::MobileDefaultZoom() const {
    const Vec2 map = _mapBounds.Size(), screen = Screen::Size();
    const int side = map.x / map.y > screen.x / screen.y ? 1 : 0;
    const float shown = map[side] * (1 - _startCameraMargin[side]);
    return {shown / 2, std::min(map[side], FarthestZoomFactor * shown) / 2};
}

void DragZoom2DCamera::UpdateCameraZoom() {
    ApplyZoom(!IsWebBuild());
}

void DragZoom2DCamera::ApplyZoom(bool correctWide) {
    const bool corrected = correctWide && IsWide();
    _camera->SetOrthographicSize(corrected ? CurrentZoom / Screen::Size().x * Screen::Size().y : CurrentZoom);
}

void DragZoom2DCamera::SetZoom(float zoom) {
    CurrentZoom = zoom;
    UpdateCameraZoom();
}

void DragZoom2DCamera::HandleOrientation() {
    if (!_camera) return;
    StopGlide();
    UpdateCameraZoom();
    FitToBounds(true);
}

void DragZoom2DCamera::StopGlide() {
    _panToInertia = false;
    _dragVelocity = Vec2(0);
}

void DragZoom2DCamera::Drag(Vec2 delta, float softThickness) {
    if (!_camera || !AcceptsInput()) return;
    MoveCamera(RestrictPosition(CameraPosition() + delta, softThickness));
}

Vec2 DragZoom2DCamera::CameraPosition() const {
    return _camera->GetNode().WorldPosition();
}

void DragZoom2DCamera::MoveCamera(Vec2 position, float blend) {
    _camera->GetNode().SetWorldPosition(Lerp(CameraPosition(), position, blend));
}

Rect DragZoom2DCamera::DefineBounds() const {
    const Vec2 inset = CameraExtensions::OrthographicBounds(*_camera).Size() / 2.0f + BorderFitSize;
    return Rect{_mapBounds.min + inset, _mapBounds.max - inset};
}

Vec2 DragZoom2DCamera::RestrictPosition(Vec2 position, float softThickness) const {
    const Rect bounds = DefineBounds();
    const Vec2 soft(SoftSnapWidth * softThickness);

    // The upper limit wins when the view is larger than the map.
    return glm::min(glm::max(position, bounds.min - soft), bounds.max + soft);
}

void DragZoom2DCamera::FitToBounds(bool smooth) {
    MoveCamera(RestrictPosition(CameraPosition(), 0), smooth ? FitBoundsSpeed * Time.deltaTime : 1);
}

void DragZoom2DCamera::PanTo(float x, float y, Callback<> callback) {
    if (_lockOnTarget) return callback();
    StartPan(std::move(callback));
    _panToPos = RestrictPosition({x, y}, 1);
    _panToInertia = false;
}

void DragZoom2DCamera::OnPointerDown(const PointerEvent& e) {
    _panToInertia = false;
    _dragVelocity = Vec2(0);
    if (!_camera || !AddFinger(e)) return;

    _startPanToLockedTarget = false;
    _prevPosition = _camera->ScreenToWorld(GripPoint(e));
}

void DragZoom2DCamera::OnDrag(const PointerEvent& e) {
    _dragVelocity = Lerp(_dragVelocity, e.delta, 0.5f);
    if (!AcceptsInput() || !HasFinger(e)) return;
    if (IsOverLayer(e, static_cast<std::uint32_t>(_skipLayer))) return OnPointerUp(e);
    _startPanToLockedTarget = false;

    const Vec2 delta = _prevPosition - Vec2(_camera->ScreenToWorld(GripPoint(e)));
    const Vec2 wanted = CameraPosition() + delta, allowed = RestrictPosition(wanted, DragSoftThickness);
    if (allowed != wanted) _prevPosition -= delta * TouchFactor;
    MoveCamera(allowed);

    if (const auto pinch = GetPinch(); pinch && std::abs(pinch->Closing) >= StartPinchZoomThreshould) {
        _isZooming = true;
        SetZoom(std::clamp(CurrentZoom + pinch->Closing * Time.deltaTime * ZoomInSpeed, _minZoom, _maxZoom));
    }
}

void DragZoom2DCamera::OnPointerUp(const PointerEvent& e) {
    if (!HasFinger(e)) return;
    RemoveFinger(e);
    if (IsPointerDown()) {
        _prevPosition = _camera->ScreenToWorld(GripPoint(e));
        return;
    }

    Reset();
    if (_dragVelocity != Vec2(0) && !_lockOnTarget && !IsPanning()) {
        _panToPos = RestrictPosition(CameraPosition() - _dragVelocity * PanInertiaSpeed, 1);
        _panToInertia = true;
    }
}

void DragZoom2DCamera::Reset() {
    _fingers.clear();
    if (std::exchange(_isZooming, false)) _startZoomOut = true;
    _startPanToLockedTarget = static_cast<bool>(_lockOnTarget);
}

bool DragZoom2DCamera::Approach(Vec2 target) {
    MoveCamera(target, PanToSpeed * Time.deltaTime);
    return glm::distance(CameraPosition(), target) <= SoftSnapWidth;
}

void DragZoom2DCamera::LateUpdate() {
    if (_camera) LateUpdateInternal();
}

void DragZoom2DCamera::LateUpdateInternal() {
    if (IsControlledByAnimation()) {
        // The animation sets the size for an upright screen in every frame.
        SetZoom(_camera->OrthographicSize());
        return FitToBounds(false);
    }

    if (IsPanning() || _panToInertia) {
        if (!Approach(_panToPos)) return;
        _panToInertia = false;
        return FinishPan();
    }
    if (_startPanToLockedTarget && _lockOnTarget) {
        _startPanToLockedTarget = !Approach(RestrictPosition(_lockOnTarget->WorldPosition(), 1));
    }

    if (!IsPointerDown() && _startZoomOut) {
        const float zoom = Lerp(CurrentZoom, StartZoomSize, PerFrame(ZoomOutSpeed));
        _startZoomOut = std::abs(zoom - StartZoomSize) > ZoomRestDistance;
        SetZoom(_startZoomOut ? zoom : StartZoomSize);
        FitToBounds(false);
    } else if (!IsPointerDown()) {
        FitToBounds(true);
    }

    if (Screen::Size() != _lastScreenSize) Initialize();
}

}  // namespace Kavro
