#include "town/map/TRODragZoomCamera.h"

#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(TRODragZoomCamera);

void TRODragZoomCamera::HandleOrientation() {
    if (!_camera) return;
    // The whole set-up again: a turned screen changes which side of the map decides the zoom. It ends in a fit.
    Initialize();
    UpdateCameraZoom();
}

}  // namespace Kavro
