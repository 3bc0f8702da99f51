// A window onto content that is larger than it, moved by dragging or by the wheel.
#pragma once

#include "platform/base/Callback.h"
#include "platform/input/Pointer.h"

namespace Kavro {

// Clips and moves its first child, the content, which starts at the top left and is as wide as a vertical view (as
// high as a horizontal one). Attributes: horizontal, inertia, elastic.
class ScrollView : public Component, public IDragHandler, public IScrollHandler {
public:
    Node& Content() const { return GetNode().Child(0); }
    bool IsHorizontal() const { return _horizontal; }

    // How far the content is scrolled from its start, in the node's units.
    float Offset() const;
    void SetOffset(float offset);
    float MaxOffset() const;
    // From 0 at the left or the bottom to 1 at the right or the top.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);

    bool IsDragging() const { return _dragging; }
    // Of the offset, in units a second.
    float Velocity() const { return _velocity; }
    void StopMovement() { _velocity = 0; }

    Signal<> Scrolled;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;

protected:
    void Configure(const TemplateElement& element) override;
    void Awake() override;
    void OnDisable() override;

private:
    void LateUpdate() override;
    void AnchorContent();
    float PointerOffset(const PointerEvent& event) const;

    bool _horizontal = false, _inertia = true, _elastic = true, _dragging = false;
    float _velocity = 0, _grip = 0, _lastOffset = 0;
};

}  // namespace Kavro
