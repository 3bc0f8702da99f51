// The base of world objects that take pointer input. What one does not handle itself, it passes to its child listener.
#pragma once

#include "platform/input/Pointer.h"
#include "platform/scene/Component.h"

namespace Kavro {

// Takes click, press, release, hover, drag and scroll events and hands each to the same handler of
// the child listener. A subclass overrides the handlers it wants to deal with; the rest keep
// passing from child to child until one overrides them or a listener has no child.
class EventSystemListener : public Component,
                            public IPressHandler,
                            public IDragHandler,
                            public IScrollHandler,
                            public IHoverHandler {
public:
    void OnPointerClick(const PointerEvent& e) override { Forward(&EventSystemListener::OnPointerClick, e); }
    void OnPointerDown(const PointerEvent& e) override { Forward(&EventSystemListener::OnPointerDown, e); }
    void OnPointerUp(const PointerEvent& e) override { Forward(&EventSystemListener::OnPointerUp, e); }
    void OnPointerEnter(const PointerEvent& e) override { Forward(&EventSystemListener::OnPointerEnter, e); }
    void OnPointerExit(const PointerEvent& e) override { Forward(&EventSystemListener::OnPointerExit, e); }
    void OnDrag(const PointerEvent& e) override { Forward(&EventSystemListener::OnDrag, e); }
    void OnScroll(const PointerEvent& e) override { Forward(&EventSystemListener::OnScroll, e); }

    // A chain must not lead back to an earlier listener, or an event that none overrides would
    // recurse without end.
    Handle<EventSystemListener> childListener;

private:
    // The member pointer dispatches virtually, so the child's own override runs.
    void Forward(void (EventSystemListener::*handler)(const PointerEvent&), const PointerEvent& e) const {
        if (childListener) (childListener.Get()->*handler)(e);
    }
};

}  // namespace Kavro
