/*
 * Sizes the default view from the map's and the screen's proportions, then sets the zoom limits
 * from StartZoomSize once the base class has been initialized.
 */
#include "events/map/SEDragZoomCamera.h"

#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {

KAVRO_COMPONENT(SEDragZoomCamera);

void SEDragZoomCamera::Configure(const TemplateElement& element) {
    DragZoom2DCamera::Configure(element);
    _fitsAtStart = false;
    _glides = false;
}

void SEDragZoomCamera::Initialize() {
    DragZoom2DCamera::Initialize();
    _maxZoom = 1.1f * StartZoomSize;
    _minZoom = 0.5f * StartZoomSize;
}

DragZoom2DCamera::ZoomRange SEDragZoomCamera::CalculateDefaultZoom() const {
    const Vec2 map = _mapBounds.Size(), screen = Screen::Size();
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    // The tighter axis decides, so the view stays inside the map. With no margins and aspect 1.5,
    // a 20 by 10 map gives 0.5 * 10 = 5, and a 10 by 10 map 0.5 * 10 / 1.5, about 3.3.
    const float zoom = map.x / map.y > aspect ? 0.5f * map.y * (1 - _startCameraMargin.y)
                                              : 0.5f * map.x * (1 - _startCameraMargin.x) / aspect;
    return {zoom, 1.1f * zoom};
}

// The size is the camera's own, with no correction for a wide screen.
void SEDragZoomCamera::UpdateCameraZoom() {
    if (_camera) _camera->SetOrthographicSize(CurrentZoom);
}

void SEDragZoomCamera::SetPosition(Vec3 position) {
    if (_camera) MoveCamera(RestrictPosition(position, 1));
}

}  // namespace Kavro
