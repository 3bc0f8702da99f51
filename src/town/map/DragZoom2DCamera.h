// The camera of flat maps: it drags with a rubber band at the edges, glides, and springs back from a pinch.
#pragma once

#include <optional>

#include "core/device/DeviceHelper.h"
#include "core/events/GlobalEventManager.h"
#include "town/map/BaseCameraController.h"

namespace Kavro {

// Moves the main camera over its own node's rectangle, or over its box where it has one. Attributes: box ("x y width
// height", the box's centre and size in the node's own units), startCameraMargin ("x y"), borderFitSize,
// softSnapWidth, panToSpeed, panInertiaSpeed, skipLayer (a mask of touch layers).
class DragZoom2DCamera : public BaseCameraController, public ISubscriber<OrientationChangedEvent> {
public:
    void Initialize() override;
    // The camera then always returns there, and pans only call back. Null unlocks.
    void LockOnTarget(Node* target) { _lockOnTarget = target; }

    void PanTo(float x, float y, Callback<> callback) override;
    void PanTo(Vec3 position, Callback<> callback) override { PanTo(position.x, position.y, std::move(callback)); }
    void SetPosition(Vec3 position) override { MoveCamera(RestrictPosition(position, 0)); }
    bool IsZooming() const override { return _isZooming; }
    bool IsDragging() const override { return false; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnEvent(const OrientationChangedEvent&) override { HandleOrientation(); }

    // Orthographic sizes, as for an upright screen.
    float StartZoomSize = 0, CurrentZoom = 0;

    float ZoomOutSpeed = 0.25f, ZoomInSpeed = 0.25f;
    float BorderFitSize = 0, SoftSnapWidth = 0.1f;
    float FitBoundsSpeed = 5, PanToSpeed = 2, PanInertiaSpeed = 0;

protected:
    struct ZoomRange {
        float Default, Max;
    };

    virtual ZoomRange CalculateDefaultZoom() const;
    // The default of a phone's screen, which follows the map's shape.
    ZoomRange MobileDefaultZoom() const;
    // The camera's size for the current zoom; on a wide screen the zoom is kept for the screen's height.
    void ApplyZoom(bool correctWide);
    virtual void HandleOrientation();
    virtual void UpdateCameraZoom();
    virtual void LateUpdateInternal();

    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override { Unsubscribe(); }

    // Ends a glide after a release, and forgets the swipe's speed.
    void StopGlide();
    // Moves the view by a world distance at once, with the rubber band at the edges; ends a glide.
    void Drag(Vec2 delta, float softThickness);
    Vec2 CameraPosition() const;
    // Every move of the camera comes here.
    virtual void MoveCamera(Vec2 position, float blend = 1);
    // Where the camera's centre may stand with the view it has now: the map box less half the view and the border
    // on each side. Read afresh at each use, so a zoom or a turned screen needs no call to keep it.
    Rect DefineBounds() const;
    Vec2 RestrictPosition(Vec2 position, float softThickness) const;
    void FitToBounds(bool smooth);
    // The node's box, or its rectangle; a map with neither is taken as 25 units on each side.
    void ReadMapBounds();

    Handle<Camera> _camera;
    // The box that the map's view keeps within, when it is not the node's own rectangle.
    std::optional<Rect> _box;
    Rect _mapBounds;
    float _minZoom = 0, _maxZoom = 0;
    Vec2 _startCameraMargin{0};
    // The touch layers, one bit each, over which a drag ends as a release.
    int _skipLayer = 0;
    // Whether the camera is brought within its limits at once as it starts, and glides on after a swipe.
    bool _fitsAtStart = true, _glides = true;

private:
    void LateUpdate() override;

    void SetZoom(float zoom);
    void Reset();
    // Whether it has arrived.
    bool Approach(Vec2 target);

    Handle<Node> _lockOnTarget;
    Vec2 _lastScreenSize{0};

    // The point of the map that the fingers hold.
    Vec2 _prevPosition{0};
    // Where the camera was last sent.
    Vec2 _worldPos{0};
    // Smoothed, in pixels an event.
    Vec2 _dragVelocity{0};
    Vec2 _panToPos{0};
    bool _isZooming = false, _startZoomOut = false, _panToInertia = false, _startPanToLockedTarget = false;
    // From a release until the camera stands within its limits.
    bool _fitToBounds = false;
};

}  // namespace Kavro
