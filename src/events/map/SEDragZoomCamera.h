// The camera of an event map that carries its own: the flat map camera, started by itself, with a zoom that follows
// the map's shape alone, no glide and no target to follow, and a new start whenever the screen changes size.
#pragma once

#include "town/map/DragZoom2DCamera.h"

namespace Kavro {

/// Attributes as the flat map camera's; a glide speed is ignored. Neither fitted within the map as it starts, nor
/// gliding after a swipe.
class SEDragZoomCamera : public DragZoom2DCamera {
public:
    /// Zooming stays between half and 1.1 times the default size.
    void Initialize() override;
    /// May stop up to the soft snap width beyond the map's edge.
    void SetPosition(Vec3 position) override;
    float DefaultZoom() const { return StartZoomSize; }
    float MinZoom() const { return _minZoom; }
    float MaxZoom() const { return _maxZoom; }

protected:
    ZoomRange CalculateDefaultZoom() const override;
    void UpdateCameraZoom() override;
    // The size check of every frame catches a turned screen; the camera hears nothing on the bus.
    void HandleOrientation() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void Configure(const TemplateElement& element) override;

private:
    void Start() override { Initialize(); }
};

}  // namespace Kavro
