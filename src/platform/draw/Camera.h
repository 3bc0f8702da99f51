// How nodes reach the screen: the world through a camera, windows on a canvas.
#pragma once

#include <optional>

#include "platform/scene/Component.h"

namespace Kavro {

// Looks along +z from its node's position. Attributes: orthographicSize, fieldOfView, tilt, background.
// With a field of view it is a perspective camera, tilted down at the ground y = 0.
class Camera : public Component {
public:
    // The camera that was enabled last; it draws everything that is not on a canvas. Null when there is none.
    static Camera* Main();

    bool IsOrthographic() const { return _fieldOfView <= 0; }
    // Half the visible height, in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float Tilt() const { return _tilt; }
    void SetTilt(float degrees) { _tilt = degrees; }
    Color Background() const { return _background; }

    // Screen points are pixels from the bottom left; viewport points are fractions of the screen.
    Vec2 WorldToScreen(Vec3 point) const { return Lens().Project(point); }
    Vec2 WorldToViewport(Vec3 point) const;
    // The point at depth z that is seen at that pixel.
    Vec3 ScreenToWorld(Vec2 pixel, float z = 0) const;
    Vec3 ViewportToWorld(Vec2 fraction, float z = 0) const;
    // Where the ray through the pixel meets the ground; none above the horizon.
    std::optional<Vec3> ScreenToGround(Vec2 pixel) const;

    // The camera at one moment, for projecting many points.
    struct Projection {
        Vec3 eye{0}, up{0, 1, 0}, forward{0, 0, 1};
        Vec2 center{0};
        float zoom = 1;
        bool perspective = false;

        float PixelsPerUnit(Vec3 point) const;
        Vec2 Project(Vec3 point) const;
    };
    Projection Lens() const;

protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 RayThrough(Vec2 pixel) const;

    float _orthographicSize = 5, _fieldOfView = 0, _tilt = 0;
    Color _background = Color::Rgb(0x2b1b4d);
};

// Changes how a branch of the tree reaches the screen. A node has at most one.
class Surface : public Component {
public:
    const Surface* AsSurface() const final { return this; }
};

// Makes its node cover the screen, in units of `scaleFactor` pixels, above the whole world. A canvas inside another
// is an ordinary node. Attribute: scaleFactor; without it the canvas shows at least 1280 x 1920, turned as the screen
// is.
class Canvas : public Surface {
public:
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

protected:
    void Configure(const TemplateElement& element) override;
    void Awake() override;

private:
    void FitToScreen();

    std::optional<float> _scaleFactor;
};

// Draws a branch of the world among the canvases, at its node's sorting order, such as a chip that flies over the HUD.
class Overlay : public Surface {};

// Under a perspective camera: the branch is a flat picture that faces the camera and stands at its node's position.
class Billboard : public Surface {};

// Under a perspective camera: the branch lies on the ground, with its y along the world's z.
class Ground : public Surface {};

// Between any node's coordinates and the screen, whatever camera or canvas shows it.
Affine LocalToScreen(const Node& node);
Vec2 ScreenPosition(const Node& node);
Rect ScreenRect(const Node& node);
Vec2 ScreenToLocal(const Node& node, Vec2 pixel);
// Moves a node so that its pivot is seen at that pixel.
void SetScreenPosition(Node& node, Vec2 pixel);

}  // namespace Kavro
