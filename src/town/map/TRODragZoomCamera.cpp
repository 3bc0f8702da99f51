#include "town/map/TRODragZoomCamera.h"

#include "platform/draw/Camera.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"

namespace Kavro {

KAVRO_COMPONENT(TRODragZoomCamera);

// A screen held sideways sees the zoom kept for its height. On one wider than a wide phone's that would leave so little
// of the map's height that the counters at the top cover its next levels: it sees as much height as such a phone.
void TRODragZoomCamera::UpdateCameraZoom() {
    ApplyZoom(true);
    constexpr float WidestAspect = 16.0f / 9.0f;
    const Vec2 screen = Screen::Size();
    if (_camera && screen.x > WidestAspect * screen.y) _camera->SetOrthographicSize(CurrentZoom / WidestAspect);
}

void TRODragZoomCamera::HandleOrientation() {
    if (!_camera) return;
    // The whole set-up again: a turned screen changes which side of the map decides the zoom. It ends in a fit.
    Initialize();
    UpdateCameraZoom();
}

}  // namespace Kavro
