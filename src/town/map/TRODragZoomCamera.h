// The camera of the flat maps of events and races: the 2D map camera, built anew at every turn of the screen.
#pragma once

#include "town/map/DragZoom2DCamera.h"

namespace Kavro {

class TRODragZoomCamera : public DragZoom2DCamera {
protected:
    void HandleOrientation() override;
};

}  // namespace Kavro
