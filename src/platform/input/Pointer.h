// Pointer events, and the interfaces that a component implements to get them.
//
// An event goes to the graphic on top at its position, and from there up the tree to the first node that has an
// enabled component with the matching interface.
#pragma once

#include "platform/scene/Node.h"

namespace Kavro {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0}, pressPosition{0};  // screen pixels from the bottom left
    Vec2 delta{0};                       // since the previous event
    Vec2 scrollDelta{0};                 // notches of the wheel; up is positive
    bool dragging = false;
    Handle<Node> pressedNode;  // whose graphic was hit by the press
    Handle<Node> draggedNode;  // whose drag handler takes the pointer's drags
    Handle<Node> hoveredNode;  // whose graphic is under the pointer now
};

class IPressHandler {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    // Goes to whoever got the press; when another node takes over with a drag, it comes at once.
    virtual void OnPointerUp(const PointerEvent&) {}
    // A release over the node that got the press.
    virtual void OnPointerClick(const PointerEvent&) {}

protected:
    ~IPressHandler() = default;
};

class IDragHandler {
public:
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

protected:
    ~IDragHandler() = default;
};

class IScrollHandler {
public:
    virtual void OnScroll(const PointerEvent&) = 0;

protected:
    ~IScrollHandler() = default;
};

// Only while the pointer is down: a mouse that hovers is no touch.
class IHoverHandler {
public:
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

protected:
    ~IHoverHandler() = default;
};

// Lets the pointer through the graphics on and below its node at some points.
class IHitFilter {
public:
    virtual bool AcceptsHit(Vec2 screenPoint) const = 0;

protected:
    ~IHitFilter() = default;
};

}  // namespace Kavro
