// The camera of the flat maps of events and races: the 2D map camera, built anew at every turn of the screen. Its
// view follows the map's shape on every build, the web build's window included.
#pragma once

#include "town/map/DragZoom2DCamera.h"

namespace Kavro {

class TRODragZoomCamera : public DragZoom2DCamera {
protected:
    ZoomRange CalculateDefaultZoom() const override { return MobileDefaultZoom(); }
    void UpdateCameraZoom() override;
    void HandleOrientation() override;
};

}  // namespace Kavro
