// The visible graphics of a branch in drawing order, each with all that it inherits. Drawing walks it forward, and a
// ray cast backward.
#pragma once

#include <deque>
#include <vector>

#include "platform/draw/Camera.h"
#include "platform/draw/Mask.h"

namespace Kavro {

// How a node's coordinates reach the screen, and what else it takes from the nodes above it.
struct DrawState {
    enum class Space { World, Ground, Screen };

    // Goes down to a child.
    void Enter(const Node& node, const Camera::Projection& lens);
    static DrawState Of(const Node& node, const Camera::Projection& lens);

    Vec2 Project(Vec2 point, const Camera::Projection& lens) const;
    // Exact, but on the ground, where it holds near the node's pivot.
    Affine ToScreen(const Camera::Projection& lens) const;

    Affine transform;  // into `space`
    Space space = Space::World;
    float z = 0, groundHeight = 0, alpha = 1;
    // The highest node whose alpha is below 1 and that has an enabled `FadeGroup`: what lies under it fades as one
    // picture, at `groupAlpha`, and within that picture at `alphaInGroup`, the alpha of the nodes below it.
    const Node* group = nullptr;
    float groupAlpha = 1, alphaInGroup = 1;
    int order = 0;
    bool amongCanvases = false, grey = false, blocksInput = true;
};

class DrawList {
public:
    // Convex polygons on the screen, counter-clockwise.
    struct Clip {
        std::vector<Mask::Polygon> openings;
        Rect bounds;
        const Clip* outer;

        bool Contains(Vec2 point) const;
    };

    struct Item {
        Graphic* graphic;
        DrawState state;
        const Clip* clip;
    };

    enum class Purpose { Drawing, HitTesting };

    DrawList(const Node& branch, Purpose purpose);

    // The main camera's, or one that shows the world's units as pixels when there is no camera.
    static Camera::Projection MainLens();

    const std::vector<Item>& Items() const { return _items; }
    const Camera::Projection& Lens() const { return _lens; }

private:
    void Collect(const Node& node, const DrawState& state, const Clip* clip);
    const Clip* AddClip(const Mask& mask, const DrawState& state, const Clip* outer);

    Purpose _purpose;
    Camera::Projection _lens;
    std::vector<Item> _items;
    std::deque<Clip> _clips;
};

// Positive when the point is to the left of the line from a to b.
inline float SideOf(Vec2 a, Vec2 b, Vec2 point) {
    return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
}

}  // namespace Kavro
