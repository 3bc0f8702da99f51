/*
 * Scrolls a content node under a mask. The content's position is the only record of the offset:
 * drags, the wheel and the setters write it, and LateUpdate reads it back to derive the speed,
 * glide on and spring back. LateUpdate alone raises Scrolled, at most once a frame, whoever moved
 * the content.
 */
#include "platform/controls/ScrollView.h"

#include "platform/base/Clock.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Mask.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

constexpr float WheelStep = 140;
constexpr float SpeedKeptPerSecond = 0.135f;
constexpr float SpringRate = 12;
constexpr float RestSpeed = 5;

// Pulling past the end gives less and less.
float RubberBand(float overshoot, float viewSize) {
    // In a view of 400, a pull of 100 past the end shows as 48 and one of 1000 as 232; the result
    // approaches the view's size without reaching it. The sign is kept.
    return overshoot * 0.55f / (std::abs(overshoot) * 0.55f / std::max(viewSize, 1.0f) + 1);
}

}  // namespace

KAVRO_COMPONENT(ScrollView);

void ScrollView::Configure(const TemplateElement& element) {
    // Without a child there is nothing to anchor yet; Awake creates the content and anchors it.
    if (element.Read("horizontal", _horizontal) && GetNode().ChildCount() > 0) AnchorContent();
    element.Read("inertia", _inertia);
    element.Read("elastic", _elastic);
}

void ScrollView::Awake() {
    Node& node = GetNode();
    if (node.ChildCount() == 0) Node::Create("content", &node);
    node.GetOrAdd<Mask>();
    if (!node.Get<Graphic>()) node.Add<HitArea>();
    AnchorContent();
}

void ScrollView::AnchorContent() {
    Node& content = Content();
    content.SetAnchors(_horizontal ? Vec2(0, 0) : Vec2(0, 1), _horizontal ? Vec2(0, 1) : Vec2(1, 1));
    // The pivot is at the content's start, so offset 0 stays the start when the content's length
    // changes.
    content.SetPivot(_horizontal ? Vec2(0, 0.5f) : Vec2(0.5f, 1));
    content.SetPosition(Vec2(0));
}

void ScrollView::OnDisable() {
    _dragging = false;
    _velocity = 0;
}

float ScrollView::Offset() const {
    return _horizontal ? -Content().Position().x : Content().Position().y;
}

void ScrollView::SetOffset(float offset) {
    Content().SetPosition(_horizontal ? Vec2(-offset, 0) : Vec2(0, offset));
}

float ScrollView::MaxOffset() const {
    const Vec2 excess = Content().Size() + Content().Margin().Total() - GetNode().Size();
    return std::max(_horizontal ? excess.x : excess.y, 0.0f);
}

float ScrollView::NormalizedPosition() const {
    // Content that fits counts as being at its start, which is 1 for a vertical view.
    const float max = MaxOffset(), along = max > 0 ? Offset() / max : 0;
    return _horizontal ? along : 1 - along;
}

void ScrollView::SetNormalizedPosition(float position) {
    SetOffset((_horizontal ? position : 1 - position) * MaxOffset());
    StopMovement();
}

float ScrollView::PointerOffset(const PointerEvent& event) const {
    const Vec2 point = ScreenToLocal(GetNode(), event.position);
    return _horizontal ? -point.x : point.y;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    _dragging = true;
    _velocity = 0;
    // Keeps the grabbed point under the pointer: an offset of 100 with the pointer at 30 gives a
    // grip of 70, so moving to 50 asks for 120.
    _grip = Offset() - PointerOffset(event);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!_dragging) return;
    const float wanted = _grip + PointerOffset(event), inside = std::clamp(wanted, 0.0f, MaxOffset());
    SetOffset(inside + (_elastic ? RubberBand(wanted - inside, GetNode().Size()[_horizontal ? 0 : 1]) : 0));
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
    if (!_inertia) _velocity = 0;
}

void ScrollView::OnScroll(const PointerEvent& event) {
    SetOffset(std::clamp(Offset() - (event.scrollDelta.y - event.scrollDelta.x) * WheelStep, 0.0f, MaxOffset()));
    StopMovement();
}

void ScrollView::LateUpdate() {
    // The lower limit keeps the division below from blowing up, the upper one keeps a long frame
    // from throwing the content far.
    const float seconds = std::clamp(Time.unscaledDeltaTime, 1e-4f, 0.1f);
    float offset = Offset();

    if (_dragging) {
        // At 60 frames a second, a sixth of the newest speed is blended in, so one uneven frame
        // doesn't decide the throw.
        _velocity = Lerp(_velocity, (offset - _lastOffset) / seconds, seconds * 10);
    } else {
        offset += _velocity * seconds;
        const float inside = std::clamp(offset, 0.0f, MaxOffset());
        // At 60 frames a second this is 0.82: an overshoot keeps 82% of itself each frame, and the
        // speed 67%. Without elastic it is 0, which stops the content dead at its end.
        const float spring = _elastic ? std::exp(-SpringRate * seconds) : 0;
        _velocity *= offset != inside ? spring * spring : std::pow(SpeedKeptPerSecond, seconds);
        offset = std::abs(offset - inside) < 0.5f ? inside : inside + (offset - inside) * spring;
        if (std::abs(_velocity) < RestSpeed) _velocity = 0;
        SetOffset(offset);
    }
    // Comes last, so that the listeners see the frame's final offset.
    if (offset != std::exchange(_lastOffset, offset)) Scrolled();
}

}  // namespace Kavro
