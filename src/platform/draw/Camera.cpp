/*
 * Takes world points to screen pixels and back, and fits canvases to the screen. Enabled cameras
 * form a list whose last entry is the main one. Lens gathers a camera's state into a Projection,
 * and RayThrough undoes that projection for ScreenToWorld and ScreenToGround. The free functions
 * at the end work on nodes instead, through DrawState and the draw list's lens.
 */
#include "platform/draw/Camera.h"

#include "platform/render/DrawList.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

constexpr float NearestDepth = 0.05f;
constexpr float ReferenceShortSide = 1280, ReferenceLongSide = 1920;

std::vector<Camera*> enabledCameras;

}  // namespace

KAVRO_COMPONENT(Camera);
KAVRO_COMPONENT(Canvas);
KAVRO_COMPONENT(Overlay);
KAVRO_COMPONENT(Billboard);
KAVRO_COMPONENT(Ground);

float Camera::Projection::PixelsPerUnit(Vec3 point) const {
    // Depth is measured along `forward`. The floor keeps a point at or behind the eye from
    // dividing by zero or mirroring the picture.
    return perspective ? zoom / std::max(glm::dot(point - eye, forward), NearestDepth) : zoom;
}

Vec2 Camera::Projection::Project(Vec3 point) const {
    const Vec3 offset = point - eye;
    // The tilt turns only about the x axis, so the screen's horizontal is always the world's x.
    return center + Vec2(offset.x, glm::dot(offset, up)) * PixelsPerUnit(point);
}

Camera* Camera::Main() {
    return enabledCameras.empty() ? nullptr : enabledCameras.back();
}

Camera::Projection Camera::Lens() const {
    Projection lens{
        .eye = GetNode().WorldPosition(), .center = Screen::Size() / 2.0f, .perspective = !IsOrthographic()};
    // Half the screen's height in pixels over half the visible height: 1280 pixels and a size of 5
    // give 128 pixels to a unit. In perspective it is the scale at depth 1.
    lens.zoom = lens.center.y / (lens.perspective ? std::tan(_fieldOfView / 2 * DegToRad) : _orthographicSize);
    if (lens.perspective) {
        const float cos = std::cos(_tilt * DegToRad), sin = std::sin(_tilt * DegToRad);
        lens.up = {0, cos, sin};
        lens.forward = {0, -sin, cos};
    }
    return lens;
}

Vec2 Camera::WorldToViewport(Vec3 point) const {
    return WorldToScreen(point) / Screen::Size();
}

Vec3 Camera::RayThrough(Vec2 pixel) const {
    const Projection lens = Lens();
    const Vec2 offset = (pixel - lens.center) / lens.zoom;
    // Not of unit length: its part along `forward` is exactly 1, so x and y are the offsets at
    // that depth.
    return lens.forward + Vec3(offset.x, 0, 0) + lens.up * offset.y;
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, float z) const {
    const Vec3 eye = GetNode().WorldPosition(), ray = RayThrough(pixel);
    return IsOrthographic() ? Vec3(Vec2(eye + ray), z) : eye + ray * ((z - eye.z) / ray.z);
}

Vec3 Camera::ViewportToWorld(Vec2 fraction, float z) const {
    return ScreenToWorld(fraction * Screen::Size(), z);
}

std::optional<Vec3> Camera::ScreenToGround(Vec2 pixel) const {
    const Vec3 eye = GetNode().WorldPosition(), ray = RayThrough(pixel);
    if (IsOrthographic() || ray.y >= 0) return std::nullopt;
    // From an eye at y = 10, a ray with y = -0.5 is followed 20 times its length to reach the
    // ground.
    return eye + ray * (-eye.y / ray.y);
}

void Camera::Configure(const TemplateElement& element) {
    element.Read("orthographicSize", _orthographicSize);
    element.Read("fieldOfView", _fieldOfView);
    element.Read("tilt", _tilt);
    element.Read("background", _background);
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    // When the main camera goes, the one enabled before it takes over again.
    std::erase(enabledCameras, this);
}

float Canvas::ScaleFactor() const {
    const auto [shortSide, longSide] = std::minmax({Screen::Size().x, Screen::Size().y});
    // A 1080 x 1920 screen gives min(0.84, 1), so the canvas is 1280 units wide and about 2276
    // high.
    return _scaleFactor.value_or(std::min(shortSide / ReferenceShortSide, longSide / ReferenceLongSide));
}

void Canvas::SetScaleFactor(float factor) {
    // The floor keeps FitToScreen from dividing by zero.
    _scaleFactor = std::max(factor, 1e-4f);
    FitToScreen();
}

void Canvas::Configure(const TemplateElement& element) {
    element.Read("scaleFactor", _scaleFactor);
    // Now, so that components below already see the right sizes when they wake.
    FitToScreen();
}

void Canvas::Awake() {
    FitToScreen();
    Screen::Resized().Add(this, [this] { FitToScreen(); });
}

void Canvas::FitToScreen() {
    Node& node = GetNode();
    // The search starts at the parent, since this node's own canvas must not count as an outer
    // one.
    if (node.Parent() && node.Parent()->GetInParents<Canvas>()) return;
    node.SetSize(Screen::Size() / ScaleFactor());
    node.SetScale(ScaleFactor());
    node.SetPosition(Screen::Size() / 2.0f);
}

Affine LocalToScreen(const Node& node) {
    const Camera::Projection lens = DrawList::MainLens();
    return DrawState::Of(node, lens).ToScreen(lens);
}

Vec2 ScreenPosition(const Node& node) {
    return LocalToScreen(node).origin;
}

Rect ScreenRect(const Node& node) {
    return LocalToScreen(node)(node.LocalRect());
}

Vec2 ScreenToLocal(const Node& node, Vec2 pixel) {
    return LocalToScreen(node).Inverse()(pixel);
}

void SetScreenPosition(Node& node, Vec2 pixel) {
    // The pixel is taken back into the parent's coordinates, or those of a default DrawState for a
    // root, and the node keeps its z.
    const Affine parentToScreen =
        node.Parent() ? LocalToScreen(*node.Parent()) : DrawState().ToScreen(DrawList::MainLens());
    node.SetLocalPosition({parentToScreen.Inverse()(pixel), node.Z()});
}

}  // namespace Kavro
