/*
 * Turns drags, pinches and releases into moves of an orthographic camera that is held to the map's
 * box. Initialize has to find the camera before input has an effect. Drags move the view at once,
 * while LateUpdate does the gradual work in a fixed order: an animation's control, then a pan,
 * glide or return to the locked target, then the zoom back after a pinch, and last the pull within
 * the limits. The release of the last finger sets the flags that those later steps work off.
 */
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
    _worldPos = CameraPosition();
    // The bounds come before the zoom, because the default zoom can be measured from the map's
    // shape, and the zoom comes before the fit, because the limits depend on the size of the view.
    ReadMapBounds();
    _lastScreenSize = Screen::Size();

    const ZoomRange zoom = CalculateDefaultZoom();
    StartZoomSize = zoom.Default;
    _minZoom = zoom.Default / ClosestZoomDivisor;
    _maxZoom = zoom.Max;
    SetZoom(zoom.Default);

    Reset();
    if (_fitsAtStart) FitToBounds(false);
}

void DragZoom2DCamera::ReadMapBounds() {
    _mapBounds = _box ? GetNode().LocalToWorld()(*_box) : GetNode().WorldRect();
    if (_mapBounds.IsEmpty()) _mapBounds = Rect::FromCenter(Vec2(0), Vec2(DefaultMapSize));
}

DragZoom2DCamera::ZoomRange DragZoom2DCamera::CalculateDefaultZoom() const {
    if (IsWebBuild()) {
        const Vec2 screen = Screen::Size();
        const float aspect = screen.x / screen.y;
        // An orthographic size is half the view's height. A window twice as wide as high shows the
        // full 29.4 across, so 14.7 high and a size of 7.35; one narrower than the web view shows
        // the full 21.7 high, a size of 10.85.
        const float size = 0.5f * (aspect > WebView.x / WebView.y ? WebView.x / aspect : WebView.y);
        return {size, FarthestZoomFactor * size};
    }
    return MobileDefaultZoom();
}

DragZoom2DCamera::ZoomRange DragZoom2DCamera::MobileDefaultZoom() const {
    const Vec2 map = _mapBounds.Size(), screen = Screen::Size();
    // The side that the map has less of, in proportion to the screen, decides. A 40 by 20 map on
    // an upright screen goes by its height: with a margin of 0.2 on that side, 16 units are shown,
    // so the default is 8 and the maximum is min(20, 18) / 2 = 9.
    const int side = map.x / map.y > screen.x / screen.y ? 1 : 0;
    const float shown = map[side] * (1 - _startCameraMargin[side]);
    return {shown / 2, std::min(map[side], FarthestZoomFactor * shown) / 2};
}

void DragZoom2DCamera::UpdateCameraZoom() {
    ApplyZoom(!IsWebBuild());
}

void DragZoom2DCamera::ApplyZoom(bool correctWide) {
    const bool corrected = correctWide && IsWide();
    // A zoom of 10 on a 2000 by 1000 screen becomes a size of 5, which makes the view 20 units
    // wide, twice the zoom.
    _camera->SetOrthographicSize(corrected ? CurrentZoom / Screen::Size().x * Screen::Size().y : CurrentZoom);
}

void DragZoom2DCamera::SetZoom(float zoom) {
    CurrentZoom = zoom;
    UpdateCameraZoom();
}

void DragZoom2DCamera::HandleOrientation() {
    // OnEnable also comes here, possibly before Initialize has found the camera.
    if (!_camera) return;
    StopGlide();
    UpdateCameraZoom();
    FitToBounds(true);
}

void DragZoom2DCamera::StopGlide() {
    _panToInertia = false;
    _dragVelocity = Vec2(0);
}

// Held past an edge, the map slides under the finger, and so resists.
void DragZoom2DCamera::Drag(Vec2 delta, float softThickness) {
    if (!_camera) return;
    _panToInertia = false;
    const Vec2 wanted = CameraPosition() + delta, allowed = RestrictPosition(wanted, softThickness);
    // The grip gives way by a tenth of the wanted move: if the camera is fully blocked 10 units
    // short, the next event of a resting finger asks for 9.
    if (allowed != wanted) _prevPosition -= delta * TouchFactor;
    MoveCamera(allowed);
}

Vec2 DragZoom2DCamera::CameraPosition() const {
    return _camera->GetNode().WorldPosition();
}

void DragZoom2DCamera::MoveCamera(Vec2 position, float blend) {
    // This keeps the target even when the blend stops short of it; a glide after a release is
    // measured from here.
    _worldPos = position;
    _camera->GetNode().SetWorldPosition(blend == 1 ? position : Lerp(CameraPosition(), position, blend));
}

Rect DragZoom2DCamera::DefineBounds() const {
    // A map from -20 to 20 with a view 10 wide and a border of 1 has an inset of 6, so the centre
    // may stand from -14 to 14. A view larger than the map gives min above max, which
    // RestrictPosition relies on to detect it.
    const Vec2 inset = CameraExtensions::OrthographicBounds(*_camera).Size() / 2.0f + BorderFitSize;
    return Rect{_mapBounds.min + inset, _mapBounds.max - inset};
}

Vec2 DragZoom2DCamera::RestrictPosition(Vec2 position, float softThickness) const {
    const Rect bounds = DefineBounds();
    // With the default width of 0.1, a drag (thickness 2.5) may pass the edge by 0.25 units and a
    // pan by 0.1; a thickness of 0 gives the hard limit.
    const Vec2 soft(SoftSnapWidth * softThickness);

    // A view wider or higher than the map stands at the map's middle on that side.
    const Vec2 restricted = glm::min(glm::max(position, bounds.min - soft), bounds.max + soft);
    const Vec2 middle = _mapBounds.Center();
    return {bounds.min.x > bounds.max.x ? middle.x : restricted.x,
            bounds.min.y > bounds.max.y ? middle.y : restricted.y};
}

// Once the camera stands within the limits, the pull back ends until the next release.
void DragZoom2DCamera::FitToBounds(bool smooth) {
    const Vec2 target = RestrictPosition(CameraPosition(), 0);
    if (target == CameraPosition()) {
        _fitToBounds = false;
        return;
    }
    MoveCamera(target, smooth ? FitBoundsSpeed * Time.deltaTime : 1);
}

void DragZoom2DCamera::PanTo(float x, float y, Callback<> callback) {
    if (_lockOnTarget) return callback();
    // This may run the former pan's callback, so the new target is written after it and cannot be
    // overwritten by it.
    StartPan(std::move(callback));
    _panToPos = RestrictPosition({x, y}, 1);
    _panToInertia = false;
}

void DragZoom2DCamera::OnPointerDown(const PointerEvent& e) {
    // Done before the finger is accepted, so a touch stops the glide even when it is refused.
    StopGlide();
    if (!_camera || !AddFinger(e)) return;

    _startPanToLockedTarget = false;
    _prevPosition = _camera->ScreenToWorld(GripPoint(e));
}

void DragZoom2DCamera::OnDrag(const PointerEvent& e) {
    // A running average: from rest, two events of 10 pixels give 5 and then 7.5, so one odd event
    // cannot set the glide's speed alone.
    _dragVelocity = Lerp(_dragVelocity, e.delta, 0.5f);
    if (!_camera || !AcceptsInput() || !IsPointerDown()) return;
    // A drag that no object takes ends here as well, whatever the mask holds.
    if (IsDraggedOnLayer(e, static_cast<std::uint32_t>(_skipLayer))) return OnPointerUp(e);
    _startPanToLockedTarget = false;

    if (const auto pinch = GetPinch()) {
        Drag(_prevPosition - Vec2(_camera->ScreenToWorld(pinch->Midpoint)), DragSoftThickness);
        if (std::abs(pinch->Closing) >= StartPinchZoomThreshould) {
            _isZooming = true;
            // At a speed of 0.25 and 60 frames a second, fingers closing by 24 pixels add 24 / 60
            // * 0.25 = 0.1 to the zoom and so widen the view.
            SetZoom(std::clamp(CurrentZoom + pinch->Closing * Time.deltaTime * ZoomInSpeed, _minZoom, _maxZoom));
        }
    } else if (HasFinger(e)) {
        Drag(_prevPosition - Vec2(_camera->ScreenToWorld(e.position)), DragSoftThickness);
    }
}

// A release that ends a swipe glides on, even over a pan that was running, which then counts as arrived.
void DragZoom2DCamera::OnPointerUp(const PointerEvent& e) {
    if (!_camera) return;
    if (HasFinger(e)) {
        RemoveFinger(e);
        // The grip moves from the midpoint to the finger that stays; otherwise the next drag would
        // make the map jump.
        if (IsPointerDown()) _prevPosition = _camera->ScreenToWorld(GripPoint(e));
    }
    if (!IsPointerDown()) Reset();

    if (_glides && _dragVelocity != Vec2(0)) {
        // PanTo limits the target and clears the glide flag, so that flag is set after it.
        // FinishPan then ends the pan state, which leaves a glide that still accepts input.
        PanTo(Vec3(_worldPos - _dragVelocity * PanInertiaSpeed, 0), {});
        _panToInertia = true;
        FinishPan();
    }
}

void DragZoom2DCamera::Reset() {
    _fingers.clear();
    _fitToBounds = true;
    if (std::exchange(_isZooming, false)) _startZoomOut = true;
    if (_lockOnTarget) {
        _panToPos = RestrictPosition(_lockOnTarget->WorldPosition(), 1);
        _startPanToLockedTarget = true;
    }
}

bool DragZoom2DCamera::Approach(Vec2 target) {
    // At the default speed and 60 frames a second this covers a thirtieth of the remaining way, so
    // the steps shrink and arrival is judged by a distance instead of equality.
    MoveCamera(target, PanToSpeed * Time.deltaTime);
    return glm::distance(CameraPosition(), target) <= SoftSnapWidth;
}

void DragZoom2DCamera::LateUpdate() {
    if (_camera) LateUpdateInternal();
}

void DragZoom2DCamera::LateUpdateInternal() {
    if (IsControlledByAnimation()) {
        // The animation gives the size for an upright screen; a wide one shows it for its height.
        CurrentZoom = _camera->OrthographicSize();
        if (IsWide()) {
            CurrentZoom = CurrentZoom / Screen::Size().x * Screen::Size().y;
            _camera->SetOrthographicSize(CurrentZoom);
        }
        ReadMapBounds();
        return FitToBounds(false);
    }

    if (IsPanning() || _panToInertia || _startPanToLockedTarget) {
        if (Approach(_panToPos)) {
            _panToInertia = _startPanToLockedTarget = false;
            return FinishPan();
        }
        // A return to the locked target goes on to the zoom and the fit in the same frame; a pan
        // or a glide holds them back.
        if (IsPanning() || _panToInertia) return;
    }

    if (!IsPointerDown() && _startZoomOut) {
        // A fixed share of the way each frame.
        const float zoom = Lerp(CurrentZoom, StartZoomSize, ZoomOutSpeed);
        // With a share of 0.25, a difference of 4 shrinks to 3, then 2.25. Below the rest distance
        // the zoom is set exactly, which ends the approach.
        _startZoomOut = std::abs(zoom - StartZoomSize) > ZoomRestDistance;
        SetZoom(_startZoomOut ? zoom : StartZoomSize);
        // The limits change with the view's size, so the camera is fitted at once after this step.
        FitToBounds(false);
    }
    if (!IsPointerDown() && !_startZoomOut && _fitToBounds) FitToBounds(true);

    // Reached after any pan or glide is over. Initialize also drops the held fingers and returns
    // to the default zoom.
    if (Screen::Size() != _lastScreenSize) Initialize();
}

}  // namespace Kavro
