// Where a node is and how large: its transform, and the layout of its rectangle.
#include "platform/controls/Layout.h"
#include "platform/scene/Stage.h"

namespace Kavro {
namespace {

constexpr float Unlimited = 1e6f;

// Set during a pass, in which ArrangeChildren itself asks for LocalRect() and so comes back to
// UpdateLayout. That inner call returns at once, and the asker reads what the pass has stored so
// far.
bool layoutIsRunning = false;

}  // namespace

Vec3 Node::LocalPosition() const {
    UpdateLayout();
    return {_home + _position, _z};
}

void Node::SetLocalPosition(Vec3 position) {
    // Layout must be current because _home is subtracted: with the home at 100, asking for 130
    // stores an offset of 30.
    UpdateLayout();
    _position = Vec2(position) - _home;
    _z = position.z;
}

Vec3 Node::WorldPosition() const {
    float z = 0;
    for (const Node* node = this; node; node = node->_parent) z += node->_z;
    return {LocalToWorld().origin, z};
}

void Node::SetWorldPosition(Vec3 position) {
    SetWorldPosition(Vec2(position));
    _z = position.z - (_parent ? _parent->WorldPosition().z : 0);
}

void Node::SetWorldPosition(Vec2 position) {
    SetLocalPosition({_parent ? _parent->LocalToWorld().Inverse()(position) : position, _z});
}

Vec2 Node::WorldScale() const {
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

Affine Node::LocalToParent() const {
    UpdateLayout();
    return Affine::From({_home.x + _position.x, _home.y + _position.y}, _rotation, _scale);
}

Affine Node::LocalToWorld() const {
    return _parent ? _parent->LocalToWorld() * LocalToParent() : LocalToParent();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    // The first call goes through even with the values already there, because it also takes the
    // node out of its parent's flow.
    if (_anchored && min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    _anchored = true;
    InvalidateLayout();
}

void Node::SetPivot(Vec2 pivot) {
    if (pivot != std::exchange(_pivot, pivot)) InvalidateLayout();
}

void Node::SetMargin(const Insets& margin) {
    if (margin != std::exchange(_margin, margin)) InvalidateLayout();
}

Vec2 Node::Size() const {
    UpdateLayout();
    return _size;
}

void Node::SetSize(Vec2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

void Node::SetWidth(std::optional<float> width) {
    if (width != std::exchange(_width, width)) InvalidateLayout();
}

void Node::SetHeight(std::optional<float> height) {
    if (height != std::exchange(_height, height)) InvalidateLayout();
}

void Node::SetGrow(float grow) {
    if (grow != std::exchange(_grow, grow)) InvalidateLayout();
}

Rect Node::LocalRect() const {
    const Vec2 size = Size();
    return {-size * _pivot, size - size * _pivot};
}

void Node::InvalidateLayout() {
    // The marks go up to the root because a parent's size may depend on its content, and because
    // UpdateLayout looks at the root's mark alone.
    for (Node* node = this; node; node = node->_parent) {
        node->_layoutDirty = true;
        for (Measured& measured : node->_measured) measured = {};
    }
}

Vec2 Node::Measure(float width) {
    if (_width && _height) return {*_width, *_height};
    // A given width beats the offered one. Clamping at zero also keeps a negative offer from
    // matching an empty cache entry, whose width is -1.
    width = std::max(_width.value_or(width), 0.0f);
    for (const Measured& measured : _measured)
        if (measured.width == width) return measured.size;

    // A layout speaks for its node; a background picture on the same node does not.
    std::optional<Vec2> content;
    if (Component* layout = Get<Layout>()) content = layout->Measure(width);
    for (size_t i = 0; !content && i < _components.size(); ++i) content = _components[i]->Measure(width);

    _measured[1] = _measured[0];
    _measured[0] = {width, {_width.value_or(content ? content->x : 0), _height.value_or(content ? content->y : 0)}};
    return _measured[0].size;
}

void Node::Place(const Rect& rect) {
    _home = rect.At(_pivot);
    // The same size, worked out from another corner, differs in its last bits.
    const Vec2 size = glm::max(rect.Size(), Vec2(0));
    // At 200 by 100 the two differences together must exceed 0.03 to count. No ancestor is marked,
    // since the parent's ArrangeChildren looks at the child's mark right after the placing.
    if (const Vec2 change = glm::abs(size - _size); change.x + change.y > 1e-4f * (size.x + size.y)) {
        _size = size;
        _layoutDirty = true;
    }
}

void Node::PlaceByAnchors(const Rect& parent) {
    const Rect span = Rect{parent.At(_anchorMin), parent.At(_anchorMax)}.Inset(_margin);
    const bool stretchX = _anchorMin.x != _anchorMax.x, stretchY = _anchorMin.y != _anchorMax.y;

    Vec2 size = span.Size();
    if (!stretchX || !stretchY) {
        const float offered = parent.Width() > 0 ? parent.Width() - _margin.Total().x : Unlimited;
        const Vec2 wanted = Measure(stretchX ? span.Width() : offered);
        size = {stretchX ? size.x : wanted.x, stretchY ? size.y : wanted.y};
    }
    // With equal anchors and no margin the span is a point and the pivot sits on it: in a parent
    // from 0 to 200, anchors and pivot at 0.5 and a width of 60 give 70 to 130.
    const Vec2 min = span.At(_pivot) - size * _pivot;
    Place({min, min + size});
}

void Node::ArrangeChildren() {
    _layoutDirty = false;
    if (_children.empty()) return;

    const Rect rect = LocalRect();
    // The rectangle is taken around the pivot, so a moved pivot counts as a resize: at a width of
    // 100, going from pivot 0.5 to 0 turns -50 to 50 into 0 to 100.
    const bool resized = rect != std::exchange(_arrangedIn, rect);
    Layout* layout = Get<Layout>();
    if (layout) layout->Arrange(rect);
    for (const auto& child : _children) {
        const bool inFlow = layout && !child->_anchored && child->_activeSelf;
        if (!inFlow && (resized || layout || child->_layoutDirty)) child->PlaceByAnchors(rect);
        // Comes last because either way of placing the child may have marked it; an unmarked
        // branch is skipped whole.
        if (child->_layoutDirty) child->ArrangeChildren();
    }
}

void Node::UpdateLayout() {
    Node& root = Stage::Root();
    if (!root._layoutDirty || layoutIsRunning) return;
    layoutIsRunning = true;
    // Guarded keeps a layout's exception from skipping the next line, without which no later pass
    // would run.
    Guarded([&root] { root.ArrangeChildren(); });
    layoutIsRunning = false;
}

}  // namespace Kavro
