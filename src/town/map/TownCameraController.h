// The town's camera: a rig that slides over the ground, with a tilted camera that looks at it from afar.
#pragma once

#include "platform/draw/Camera.h"
#include "platform/motion/Ease.h"
#include "town/map/BaseCameraController.h"

namespace Kavro {

// How far the rig may go, on the ground's x and z. Attributes: left, right, down, top (the edges of the town, from the
// node's position).
class MapBounds : public Component {
public:
    // The part of the ground that is seen, from the rig; the limits keep all of it within the town's edges.
    void SetView(const Rect& view) { _view = view; }

    Rect Limits() const;
    Vec3 FitToBounds(Vec3 position) const { return RestrictPosition(position, 0, 0); }
    // Into the limits widened by w across and h up and down.
    Vec3 RestrictPosition(Vec3 position, float w, float h) const;
    bool HasRestriction(Vec3 position, float w, float h) const { return RestrictPosition(position, w, h) != position; }
    bool IsVPullsEdge(float z, float snap) const;

private:
    void Configure(const TemplateElement& element) override;

    Rect _edges, _view;
};

// Each is an attribute of the controller, beginning with a small letter.
struct TownCameraSettings {
    static constexpr float DragThreshould = 0.01f;
    static constexpr float PanToThreshould = 2;

    float TargetAspectRatio = 1;
    float PanToSpeed = 2;
    float ZoomSpeed = 0.25f;
    // How far the camera moves for one unit of zoom, and the units in a notch of the wheel.
    float ZoomStep = 1, WheelZoom = 0.1f;
    float PinchDragSpeed = 1;
    float StartPinchZoomThreshould = 0.01f;
    float ZoomOutDuration = 1;
    Ease ZoomOutCurveSpeed = Ease::InQuad;
    float FitToBoundsSpeed = 5;
    float VelocitySlowDownSpeed = 1;
    float VelocityThreshould = 1;
    float DefaultZoomDistance = 1, MinZoomDistance = 0, MaxZoomDistance = 1;
    float SoftSnapHSize = 0, SoftSnapVSize = 0;
    // The touch layers, one bit each, over which a drag is given up.
    int SkipTouchLayer = 0;
};

// On the rig's node; needs the id "camera" below it. A pinch springs back when it is let go, the wheel's zoom stays.
class TownCameraController : public BaseCameraController {
public:
    // The camera's downward tilt, in degrees.
    static constexpr float XAngle = 33.6f;
    // From a finger's vertical movement on the screen, in pixels, to the glide's speed.
    static constexpr float TouchDeltaPositionFactor = 0.01f;

    KAVRO_NESTED_ENUM(CameraZoomState, None = 0, ZoomIn = 1, ZoomOut = 2)

    // Throws when the scene has no MapBounds.
    void Initialize() override;

    void PanTo(float x, float y, Callback<> callback) override { PanTo({x, 0, y}, std::move(callback)); }
    void PanTo(Vec3 position, Callback<> callback) override;
    void SetPosition(Vec3 position) override;
    bool IsZooming() const override { return _zoomState != CameraZoomState::None; }
    bool IsDragging() const override { return _isDragging; }

    Vec3 Position() const { return GetNode().WorldPosition(); }
    // From the rig to the camera.
    float Distance() const { return _distance; }
    const MapBounds& Bounds() const { return *_mapBounds; }
    float GetCameraAspect() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

    TownCameraSettings Settings;
    Signal<> OnZoomAction;

private:
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    Vec3 GetWorldPos(Vec2 screenPoint) const;
    void MoveRig(Vec3 position, float blend = 1, bool clamped = true);
    void Drag(Vec3 delta, float speed);
    float GetPointerVSpeed() const;
    void SetZoomState();
    // A pinch's step that would take the camera to the nearest distance or beyond the farthest is not made; the wheel
    // goes up to either.
    void Zoom(float delta, bool upToLimits = false);
    // From the rig to the camera at that distance.
    static Vec3 CameraOffset(float distance);
    void SetDistance(float distance);
    void FitToScreen();
    void FitToBounds();
    void ZoomOutToDefault();
    void Reset();
    void SmoothDeltaTime();

    Ref<Camera> _camera{this, "camera"};
    Handle<MapBounds> _mapBounds;
    float _defaultFov = 0, _distance = 0;
    Vec2 _fittedScreen{0};

    // The ground point that the fingers hold.
    Vec3 _prevPosition{0};
    Vec3 _panToPos{0};
    // Where the running pan was sent, before the limits of the screen it started on.
    Vec3 _panRequest{0};
    // Of the glide along z, in units a frame.
    float _velocity = 0;
    // The frames' seconds, evened out over the last few, which the glide's slowing and the zoom back go by.
    float _smoothDeltaTime = 0;
    bool _moveByVelocity = false;
    double _lastDragTime = 0;
    // The time spent in the running zoom back.
    std::optional<float> _zoomOutTime;
    CameraZoomState _zoomState = CameraZoomState::None;
    bool _isDragging = false, _isMaxZoomed = false, _isMinZoomed = false, _fitToBounds = true;
    // The rubber band's widths for the gesture under way.
    float _currentSnapH = 0, _currentSnapV = 0;
};

// Places a foreground layer for the screen's aspect. Attribute: controller, the id of the town's camera rig beside the
// layer. Elements: <Plan aspect pos scale/>, pos in the world; the first is the default.
class FirstPlanHelper : public Component {
public:
    void OnChangeFirstPlan();

private:
    struct FirstPlanData {
        Vec3 pos{0};
        float aspect = 1, scale = 1;
    };

    void Configure(const TemplateElement& element) override;
    void Start() override { OnChangeFirstPlan(); }

    std::string _camController;
    std::vector<FirstPlanData> _map;
};

}  // namespace Kavro
