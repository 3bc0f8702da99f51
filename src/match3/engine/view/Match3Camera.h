// The board's camera, and the mask that darkens everything but the board.
#pragma once

#include "platform/scene/Component.h"

namespace Kavro {
class Camera;
class Image;
class Veil;
}  // namespace Kavro

namespace Kavro::Match3 {

// Gives cells the same size as the windows' scale does on every screen, and keeps the picture "background" covering it.
class Match3Camera : public Component {
public:
    static constexpr float ReferenceCellSize = 142;

    Match3Camera();

    void UpdateScale();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Camera> _camera;
    Ref<Image> _background;
};

// Sits on a canvas. It follows the camera, so its opening stays on the board when the screen turns.
class Match3FieldMask : public Component {
public:
    Match3FieldMask();

    void SetAlpha(float alpha);

    // In cells; the opening is half a cell larger on every side.
    void SetSize(Vec2 size);

    void UpdateMask();

private:
    void OnEnable() override { UpdateMask(); }
    void LateUpdate() override { UpdateMask(); }

    Rect RecalculateMask() const;

    Ref<Veil> _background;
    Vec2 _size{0};
};

}  // namespace Kavro::Match3
