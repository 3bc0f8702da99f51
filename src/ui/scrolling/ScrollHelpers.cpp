/*
 * Moves and switches scroll views through their normalized position, 0 to 1, while steps and
 * distances are worked out in layout units and divided by the scrollable range. The arrow panel
 * and the scroller to a button both animate through one shared tween helper, and each kills its
 * old tween before starting another, so that two never drive the same view. The panel's stepping
 * relies on sizes that its UpdateScroller stored, so that must run first. The two helpers that
 * depend on sizes compare them in Update and measure again once they drift by more than half a
 * unit.
 */
#include "ui/scrolling/ScrollHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/controls/Layout.h"
#include "platform/draw/Graphic.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

// Starts from where the view is now, so a move that replaces another goes on without a jump. The
// setter holds the view by reference, so the view must outlive the tween.
Tween Glide(const Owner* owner, ScrollView& view, float to, float duration) {
    const auto set = [&view](float position) { view.SetNormalizedPosition(position); };
    return Tweens::Value(owner, view.NormalizedPosition(), to, duration, set).SetTarget(&view);
}

}  // namespace

KAVRO_COMPONENT(ScrollPanel);
KAVRO_COMPONENT(AutoScrollToSelectedButton);
KAVRO_COMPONENT(DisableScrollWhenFits);

void ScrollPanel::Configure(const TemplateElement& element) {
    element.Read("scrollBy", _scrollBy);
    element.Read("buttonsPadding", _buttonsPadding);
    element.Read("disableButtonsIfNeeded", _disableButtonsIfNeeded);
    element.Read("distToDisableButton", _distToDisableButton);
    element.Read("wholeItems", _wholeItems);
}

void ScrollPanel::UpdateScroller() {
    Node& content = _scrollPanel->Content();
    Layout& layout = content.Require<Layout>();

    // Measured without the room for the arrows, or a list that once scrolled would seem too long ever after.
    layout.SetPadding({});
    // Fitted first as if the list scrolls, since the trimmed view is the one to compare with the
    // content; if the content turns out shorter, the second call puts the first margin back.
    if (_wholeItems && !_scrollPanel->IsHorizontal()) FitWholeItems(true);
    _containerSize = LengthOf(_scrollPanel->GetNode());
    // Equal lengths count as scrollable, because the padding for the arrows is added only
    // afterwards and makes the content longer than the view.
    const bool scrollable = _containerSize <= LengthOf(content);
    if (_wholeItems && !_scrollPanel->IsHorizontal() && !scrollable) FitWholeItems(false);

    const float room = scrollable ? _buttonsPadding : 0;
    layout.SetPadding(_scrollPanel->IsHorizontal() ? Insets{room, 0, room, 0} : Insets{0, room, 0, room});
    // Measured again with the padding in, so that Range() covers the room beside the arrows.
    _contentSize = LengthOf(content);

    // A glide still running would overwrite the position set next.
    _glide.Kill();
    _scrollPanel->SetNormalizedPosition(0);
    _scrollPanel->SetEnabled(scrollable);
    _scrollUp->SetShown(scrollable);
    _scrollDown->SetShown(scrollable);
    _scrollUp->SetCallback(this, [this] { OnScrollUp(); });
    _scrollDown->SetCallback(this, [this] { OnScrollDown(); });
}

// Measured from the view's own margins each time, so that the room it gives away is never given twice.
void ScrollPanel::FitWholeItems(bool scrollable) {
    Node& view = _scrollPanel->GetNode();
    if (!_viewMargin) _viewMargin = view.Margin();
    Insets margin = *_viewMargin;

    std::vector<const Node*> items;
    for (const Node* child : _scrollPanel->Content().Children()) {
        // Inactive children are left out, so that the pitch is taken between two items that are
        // shown.
        if (child->IsActiveSelf()) items.push_back(child);
    }
    const Node* parent = view.Parent();
    // Two items are needed to measure the pitch, which is the distance from one item to the next
    // with the gap included. The first two stand for all the rest.
    if (scrollable && items.size() >= 2 && parent) {
        const float room = parent->Size().y - margin.top - margin.bottom;
        const float length = items[0]->Size().y,
                    pitch = std::abs(items[1]->LocalPosition().y - items[0]->LocalPosition().y);
        _itemPitch = pitch;
        if (pitch > 0 && room > length) {
            // With room 500, items 100 long and a pitch of 120, floor(400 / 120) = 3 further items
            // fit, so 3 * 120 + 100 = 460 is shown and the top margin grows by 40.
            const float shown = std::floor((room - length) / pitch) * pitch + length;
            margin.top += room - shown;
        }
    }
    if (!(view.Margin() == margin)) view.SetMargin(margin);
}

void ScrollPanel::Update() {
    // Both drifts are added up, so a content change of 0.3 and a view change of 0.3 together pass
    // the limit.
    const float change = std::abs(LengthOf(_scrollPanel->Content()) - _contentSize) +
                         std::abs(LengthOf(_scrollPanel->GetNode()) - _containerSize);
    if (change > 0.5f) UpdateScroller();
    if (!_disableButtonsIfNeeded || !_scrollPanel->IsEnabled()) return;

    // In units from the end at position 0. With a range of 1000 and a distance of 128, the down
    // button works above 128 and the up button below 872.
    const float offset = GetNormalizedPosition() * Range();
    _scrollDown->SetEnabled(offset > _distToDisableButton);
    _scrollUp->SetEnabled(offset < Range() - _distToDisableButton);
}

// A step that would leave less than a step goes all the way.
void ScrollPanel::OnScrollUp() {
    const float step = Step();
    // Counted from the present position, so a tap in mid-glide adds a step to where the list is,
    // not to where it was heading. With a range of 1000 and a step of 300, 300 leads to 600, but
    // 500 leads to 800, which is past 700, and so to the very end.
    const float offset = GetNormalizedPosition() * Range() + step;
    GlideTo(offset > Range() - step ? 1 : offset / Range());
}

void ScrollPanel::OnScrollDown() {
    const float step = Step();
    const float offset = GetNormalizedPosition() * Range() - step;
    // The mirror of OnScrollUp: from 700 it goes to 400, from 500 it would reach 200, less than a
    // step, and goes to 0. With a positive step, a range of 0 also ends here, before the division.
    GlideTo(offset < step ? 0 : offset / Range());
}

// A column of whole items steps an item at a time, so that it comes to rest on whole items again.
float ScrollPanel::Step() const {
    // Until two active items have been measured the pitch is 0, and the step falls back to
    // scrollBy.
    return _wholeItems && _itemPitch > 0 ? _itemPitch : _scrollBy;
}

void ScrollPanel::ScrollTo(const Node& slot) {
    const Node& content = _scrollPanel->Content();
    if (slot.Parent() != &content || Range() <= 0) return;

    // The place is estimated from the index, as if all children, inactive ones too, had equal
    // shares. With content 1200, view 400 and six children, index 1 ends at 400, so fromStart is
    // (400 - 200) / 800 = 0.25, which for a column is position 0.75.
    const float slotEnd = _contentSize * (slot.SiblingIndex() + 1) / content.ChildCount();
    const float fromStart = Clamp01((slotEnd - _containerSize / 2) / Range());
    const float target = _scrollPanel->IsHorizontal() ? fromStart : 1 - fromStart;
    // Small corrections are skipped: with those sizes, a target nearer than 400 / 1200 / 2, about
    // 0.17, starts no glide.
    if (std::abs(GetNormalizedPosition() - target) >= _containerSize / _contentSize / 2) GlideTo(target);
}

void ScrollPanel::GlideTo(float normalizedPosition) {
    _glide.Kill();
    _glide = Glide(this, *_scrollPanel, normalizedPosition, 0.3f);
}

void AutoScrollToSelectedButton::Configure(const TemplateElement& element) {
    element.Read("focus", _focusType);
    element.Read("scrollSpeed", _scrollSpeed);
    element.Read("disableDragWhileTweening", _disableDragWhileTweening);
    element.Read("autoScrollToButtons", _autoScrollToButtons);
}

// Can be called again when the content has changed; buttons added later are not followed until
// then.
void AutoScrollToSelectedButton::Initialize() {
    _buttonListeners.Renew();
    _buttons.clear();
    _scrollToSelectedPending = false;
    if (!_autoScrollToButtons) return;

    for (UniversalButton* button : ScrollContent().GetAllInChildren<UniversalButton>()) {
        _buttons.emplace_back(button);
        button->OnClickEvent.Add(&_buttonListeners, [this](IUniversalButton& clicked) { ButtonClicked(clicked); });
    }
    _scrollToSelectedPending = IsActiveAndEnabled();
}

// The end of the frame in which the list was filled: its buttons have their places by then.
void AutoScrollToSelectedButton::LateUpdate() {
    // The flag is cleared as it is read, so one Initialize leads to at most one such scroll.
    if (!std::exchange(_scrollToSelectedPending, false)) return;
    for (const Handle<UniversalButton>& button : _buttons) {
        if (button && button->Selected()) return Scroll(button->GetNode());
    }
}

void AutoScrollToSelectedButton::ButtonClicked(IUniversalButton& button) {
    const auto* widget = dynamic_cast<UniversalButton*>(&button);
    // Ignores clicks from another kind of button, and those that arrive once either side is no
    // longer alive.
    if (widget && widget->IsAlive() && IsAlive()) Scroll(widget->GetNode());
}

void AutoScrollToSelectedButton::Scroll(const Node& target, std::optional<float> duration) {
    const float range = _scrollRect->MaxOffset();
    if (range <= 0) return;

    // Normalised positions grow with x and with y, so one sum serves both directions.
    const int axis = _scrollRect->IsHorizontal() ? 0 : 1;
    // The target is brought into this node's own space, so that both rectangles are in the same
    // units.
    const Rect window = GetNode().LocalRect(), rect = GetNode().LocalToWorld().Inverse()(target.WorldRect());
    // For BORDER_LINE, with a window from 0 to 400, a target at 350 to 450 gives 50, one at -30 to
    // 70 gives -30, and one wholly inside gives 0.
    const float shift = _focusType == FocusType::CENTER ? (rect.Center() - window.Center())[axis]
                                                        : std::max((rect.max - window.max)[axis], 0.0f) +
                                                              std::min((rect.min - window.min)[axis], 0.0f);
    Scroll(Clamp01(_scrollRect->NormalizedPosition() + shift / range), duration);
}

void AutoScrollToSelectedButton::Scroll(float normalizedPos, std::optional<float> duration) {
    constexpr float ShortestMove = 0.05f;
    const float distance = std::abs(normalizedPos - _scrollRect->NormalizedPosition()) * _scrollRect->MaxOffset();
    // At 300 units a second, 150 units take 0.5 s; 12 units take 0.04 s, under ShortestMove, and
    // are completed at once.
    const float seconds = duration.value_or(distance / _scrollSpeed);

    CancelScroll();
    if (_disableDragWhileTweening) LockScrollability();
    _move =
        Glide(this, *_scrollRect, normalizedPos, seconds).SetEase(Ease::OutQuint).OnComplete([this] { StopScroll(); });
    if (seconds < ShortestMove) _move.Complete();
}

void AutoScrollToSelectedButton::StopScroll() {
    CancelScroll();
    // CancelScroll alone kills the tween but leaves a locked view disabled, so a move that has
    // locked it must end here.
    if (_disableDragWhileTweening) RestoreScrollability();
}

void AutoScrollToSelectedButton::OnDrag(const PointerEvent&) {
    // A drag takes over from the move, unless dragging is disabled for its length; then the move
    // runs on.
    if (!_disableDragWhileTweening) StopScroll();
}

void DisableScrollWhenFits::Configure(const TemplateElement& element) {
    element.Read("vertical", _vertical);
}

Vec2 DisableScrollWhenFits::ContentSize() const {
    const Node& content = _scroll->Content();
    return content.Size() + content.Margin().Total();
}

void DisableScrollWhenFits::OnEnable() {
    Subscribe();
    UpdateScroller();
}

void DisableScrollWhenFits::Update() {
    const Vec2 container = _scroll->GetNode().Size(), content = ContentSize();
    const Vec2 change = glm::abs(container - _containerSize) + glm::abs(content - _contentSize);
    if (change.x + change.y > 0.5f) UpdateScroller();
}

void DisableScrollWhenFits::UpdateScroller() {
    // Stored before the return for the other axis, or Update would see the same change and call
    // this again every frame.
    _containerSize = _scroll->GetNode().Size();
    _contentSize = ContentSize();
    const int axis = _vertical ? 1 : 0;
    const bool scrollable = _contentSize[axis] >= _containerSize[axis];
    // A scroll view moves along one axis only, so switching that axis switches the view.
    if (_scroll->IsHorizontal() == _vertical) return;

    _scroll->SetEnabled(scrollable);
    if (!scrollable) _scroll->SetNormalizedPosition(0);

    // A list with nothing to scroll must not take the taps that are meant for what shows through it.
    if (auto* area = GetNode().Get<HitArea>()) area->SetHitTarget(scrollable);
}

}  // namespace Kavro
