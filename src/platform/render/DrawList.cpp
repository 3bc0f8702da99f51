/*
 * Flattens a branch of nodes into a sorted list of graphics, for drawing or for hit tests.
 * `Collect` walks down from the branch, and at each child `DrawState::Enter` adds that node's
 * transform, alpha and flags to a copy of its parent's state. Masks met on the way become screen
 * polygons through `AddClip`, linked to the clips around them. The constructor then sorts what was
 * collected into drawing order.
 */
#include "platform/render/DrawList.h"

#include "platform/render/FadeGroup.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

bool FadesAsOne(const Node& node) {
    const FadeGroup* group = node.Get<FadeGroup>();
    return group && group->IsEnabled();
}

}  // namespace

// Has to run once per node, from the root down, as each step builds on the state of the parent.
void DrawState::Enter(const Node& node, const Camera::Projection& lens) {
    transform = transform * node.LocalToParent();
    alpha *= node.Alpha();
    // Only the highest fading group counts; groups inside it are ignored. With 0.5 above a group
    // node of 0.8, `groupAlpha` is 0.4; a child of 0.5 then has `alphaInGroup` 0.5 and `alpha`
    // 0.2, the product of the two.
    if (group) {
        alphaInGroup *= node.Alpha();
    } else if (node.Alpha() < 1 && FadesAsOne(node)) {
        group = &node;
        groupAlpha = alpha;
    }
    grey = grey || node.IsGrey();
    blocksInput = blocksInput && node.BlocksInput();
    order = node.SortingOrder().value_or(order);
    if (space == Space::World) z += node.Z();

    for (const auto& component : node.Components()) {
        const Surface* surface = component->AsSurface();
        if (!surface) continue;

        // Compares exact types, so a class derived from one of these would not match.
        const std::type_info& kind = typeid(*surface);
        if (kind == typeid(Overlay)) {
            amongCanvases = true;
        } else if (kind == typeid(Canvas)) {
            space = Space::Screen;
            amongCanvases = true;
        } else if (space == Space::World && lens.perspective && kind == typeid(Billboard)) {
            // The foot is projected once and the axes are scaled by the pixels per unit at its
            // depth, so what hangs below lies flat on the screen: at 50 pixels per unit, an axis
            // of length 1 becomes 50 pixels long.
            const Vec3 foot(transform.origin, z);
            const float pixels = lens.PixelsPerUnit(foot);
            transform = {transform.x * pixels, transform.y * pixels, lens.Project(foot)};
            space = Space::Screen;
        } else if (space == Space::World && lens.perspective && kind == typeid(Ground)) {
            // Lays the branch down: its y now runs into the depth, and the old y becomes the
            // height. An origin of (3, 2) at z 7 turns into (3, 7) with height 2, which `Project`
            // reads as the point (3, 2, 7).
            groundHeight = std::exchange(transform.origin.y, z);
            space = Space::Ground;
        }
    }
}

// Recurses to the root first, so that `Enter` runs from the top down and ends with the node
// itself.
DrawState DrawState::Of(const Node& node, const Camera::Projection& lens) {
    DrawState state = node.Parent() ? Of(*node.Parent(), lens) : DrawState();
    state.Enter(node, lens);
    return state;
}

Vec2 DrawState::Project(Vec2 point, const Camera::Projection& lens) const {
    const Vec2 at = transform(point);
    if (space == Space::Screen) return at;
    return lens.Project(space == Space::World ? Vec3(at, z) : Vec3(at.x, groundHeight, at.y));
}

Affine DrawState::ToScreen(const Camera::Projection& lens) const {
    if (space == Space::Screen) return transform;
    if (!lens.perspective) {
        // A point lands at center + (point - eye) * zoom: with zoom 100, eye (2, 1) and center
        // (640, 360), the point (3, 1) comes to (740, 360).
        return Affine{{lens.zoom, 0}, {0, lens.zoom}, lens.center - Vec2(lens.eye) * lens.zoom} * transform;
    }
    const Vec2 origin = Project(Vec2(0), lens);
    return {Project({1, 0}, lens) - origin, Project({0, 1}, lens) - origin, origin};
}

bool DrawList::Clip::Contains(Vec2 point) const {
    const auto holdsPoint = [point](const Mask::Polygon& polygon) {
        for (size_t i = 0; i < polygon.size(); ++i) {
            // A point on an edge gives 0 and counts as inside. The test holds only for convex
            // polygons that run counter-clockwise.
            if (SideOf(polygon[i], polygon[(i + 1) % polygon.size()], point) < 0) return false;
        }
        return true;
    };
    return bounds.Contains(point) && std::ranges::any_of(openings, holdsPoint) && (!outer || outer->Contains(point));
}

Camera::Projection DrawList::MainLens() {
    const Camera* camera = Camera::Main();
    return camera ? camera->Lens() : Camera::Projection{.center = Screen::Size() / 2.0f};
}

DrawList::DrawList(const Node& branch, Purpose purpose) : _purpose(purpose), _lens(MainLens()) {
    Collect(branch, DrawState::Of(branch, _lens), nullptr);
    // What is not among canvases comes first, then lower orders, then, off the canvases, the
    // larger z. The sort is stable, so ties stay in tree order and later siblings are drawn on
    // top.
    std::ranges::stable_sort(_items, [](const Item& first, const Item& second) {
        const DrawState &a = first.state, &b = second.state;
        if (a.amongCanvases != b.amongCanvases) return b.amongCanvases;
        if (a.order != b.order) return a.order < b.order;
        return !a.amongCanvases && a.z > b.z;
    });
}

namespace {

// Whether the graphic draws nothing within the clip and can be hit nowhere within it, as with the rows of a long list
// that are scrolled away. Only known for what lies flat on a canvas, which is drawn after all else.
bool IsOutside(const Graphic& graphic, const DrawState& state, const DrawList::Clip& clip) {
    if (state.space != DrawState::Space::Screen || !state.amongCanvases) return false;
    const std::optional<Rect> reach = graphic.Reach();
    if (!reach) return false;

    // Starts inside out, so that the first corner sets both ends.
    Rect bounds{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 corner : {reach->At({0, 0}), reach->At({1, 0}), reach->At({0, 1}), reach->At({1, 1})})
        bounds = bounds.Including(state.transform(corner));
    // A pixel to spare, so that rounding never drops what touches the clip's edge.
    constexpr float Spare = 1;
    return bounds.max.x < clip.bounds.min.x - Spare || bounds.min.x > clip.bounds.max.x + Spare ||
           bounds.max.y < clip.bounds.min.y - Spare || bounds.min.y > clip.bounds.max.y + Spare;
}

}  // namespace

void DrawList::Collect(const Node& node, const DrawState& state, const Clip* clip) {
    // The whole branch can be skipped, because an alpha of 0 stays 0 further down and input that
    // is switched off is never switched on again below.
    if (_purpose == Purpose::Drawing ? state.alpha <= 0 : !state.blocksInput) return;

    const Clip* inner = clip;
    for (const auto& component : node.Components()) {
        if (!component->IsEnabled()) continue;
        if (Graphic* graphic = component->AsGraphic()) {
            const bool isWanted = _purpose == Purpose::Drawing || graphic->IsHitTarget();
            // Uses `clip`, not `inner`: a node's mask cuts its children but not the graphics on
            // the node itself.
            if (isWanted && !(clip && IsOutside(*graphic, state, *clip))) _items.push_back({graphic, state, clip});
        } else if (const Component& other = *component; typeid(other) == typeid(Mask)) {
            inner = AddClip(static_cast<const Mask&>(other), state, clip);
        }
    }

    for (int i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (!child.IsActiveSelf()) continue;
        DrawState childState = state;
        childState.Enter(child, _lens);
        // An unclipped child drops all the masks above it, not just the nearest.
        Collect(child, childState, child.IsUnclipped() ? nullptr : inner);
    }
}

const DrawList::Clip* DrawList::AddClip(const Mask& mask, const DrawState& state, const Clip* outer) {
    // Items and inner clips keep pointers to this clip, which stay good because a deque doesn't
    // move its elements when it grows at the end.
    Clip& clip = _clips.emplace_back(mask.Openings(), Rect{Vec2(1e9f), Vec2(-1e9f)}, outer);
    // Mirroring reverses the direction in which a polygon runs, so the points are turned round
    // below to keep the winding that `Contains` relies on.
    const bool mirrored = state.ToScreen(_lens).Determinant() < 0;
    for (Mask::Polygon& polygon : clip.openings) {
        for (Vec2& point : polygon) {
            point = state.Project(point, _lens);
            clip.bounds = clip.bounds.Including(point);
        }
        if (mirrored) std::ranges::reverse(polygon);
    }
    // Cut to the outer bounds, so that `IsOutside` needs to look at one rectangle only.
    if (outer) clip.bounds = clip.bounds.Intersection(outer->bounds);
    return &clip;
}

}  // namespace Kavro
