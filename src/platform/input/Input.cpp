/*
 * Turns raw reports of fingers, scrolling, keys and text into touches that can be polled and into
 * calls on the handler components of scene nodes. The reporting functions only queue what they are
 * told in one shared state; nothing reaches the scene until Dispatch runs. Dispatch advances each
 * touch by at most one phase, runs the queued scroll, key, text and cancel events, then sends the
 * pointer events that follow from the touches' phases. Targets come from casting the point through
 * a draw list from the top down, then climbing from the topmost node to the nearest ancestor with
 * an enabled handler of the wanted kind.
 */
#include "platform/input/Input.h"

#include <deque>
#include <map>
#include <set>

#include "platform/base/Reset.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"

namespace Kavro::Input {
namespace {

enum class Change { Press, Move, Release };

struct Report {
    Change change;
    int fingerId;
    Vec2 position;
};

// What one finger is doing between its press and its end. The targets are handles that Send
// checks, because a node can go while the finger is still down.
struct Pointer {
    PointerEvent event;
    Handle<Node> pressTarget, dragTarget, hoverTarget;
    // A press that its target could not take then (a window that is still sliding in) clicks nothing when it ends,
    // whatever the target has become meanwhile.
    bool pressTargetTookPress = false;
};

struct InputState {
    std::deque<Report> reports;
    std::vector<std::function<void()>> otherEvents;
    std::vector<Touch> touches;
    std::map<int, Pointer> pointers;
    std::set<Key> keys;
    Vec2 scroll{0};
    bool isIdle = true;
    float dragThreshold = 10;
    TextReceiver receiver;
    Callback<Key> keyCatcher;
    Signal<const PointerEvent&> pressed;
};

InputState state;

const ResetRegistration reset(ResetPhase::Work, [] { state = {}; });

// The pointers are gathered before any hook runs, so that a hook which adds or removes components
// does not disturb the walk over the node's component list.
template <class Handler>
std::vector<Handler*> HandlersOn(const Node& node) {
    std::vector<Handler*> handlers;
    for (const auto& component : node.Components()) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (handler && component->IsActiveAndEnabled()) handlers.push_back(handler);
    }
    return handlers;
}

template <class Handler>
Node* TargetFor(Node* node) {
    while (node && HandlersOn<Handler>(*node).empty()) node = node->Parent();
    return node;
}

template <class Handler>
void Send(const Handle<Node>& target, void (Handler::*hook)(const PointerEvent&), const PointerEvent& event) {
    if (!target) return;
    for (Handler* handler : HandlersOn<Handler>(*target)) {
        // Checked again for each handler, since the hook of the one before may have destroyed the
        // node.
        if (target) Guarded([&] { (handler->*hook)(event); });
    }
}

// A single refusal by the node or any of its ancestors rejects the hit, so a filter on a parent
// governs everything below it.
bool PassesFilters(const Node* node, Vec2 point) {
    for (; node; node = node->Parent()) {
        for (const IHitFilter* filter : HandlersOn<IHitFilter>(*node)) {
            if (!filter->AcceptsHit(point)) return false;
        }
    }
    return true;
}

Node* TopNodeAt(Vec2 point) {
    const std::vector<Hit> hits = Raycast(point);
    return hits.empty() ? nullptr : hits.front().node;
}

// Exit goes to the old target before enter goes to the new one. Moving between two children of the
// same hover handler sends neither, though hoveredNode still changes; a null node only leaves.
void Hover(Pointer& pointer, Node* node) {
    pointer.event.hoveredNode = node;
    Node* target = TargetFor<IHoverHandler>(node);
    if (pointer.hoverTarget == target) return;
    Send(std::exchange(pointer.hoverTarget, target), &IHoverHandler::OnPointerExit, pointer.event);
    Send(pointer.hoverTarget, &IHoverHandler::OnPointerEnter, pointer.event);
}

void BeginPointer(const Touch& touch) {
    Node* node = TopNodeAt(touch.position);
    Pointer& pointer = state.pointers[touch.fingerId] = {
        .event = {.pointerId = touch.fingerId,
                  .position = touch.position,
                  .pressPosition = touch.position,
                  .pressedNode = node,
                  .draggedNode = TargetFor<IDragHandler>(node)},
        .pressTarget = TargetFor<IPressHandler>(node),
        .dragTarget = TargetFor<IDragHandler>(node),
    };
    // Noted before any handler hears of the press, as a handler may change whether the target can
    // be interacted with.
    pointer.pressTargetTookPress = pointer.pressTarget && pointer.pressTarget->IsInteractable();
    Hover(pointer, node);
    state.pressed(pointer.event);
    Send(pointer.pressTarget, &IPressHandler::OnPointerDown, pointer.event);
}

void MovePointer(Pointer& pointer, Vec2 position) {
    PointerEvent& event = pointer.event;
    event.delta = position - std::exchange(event.position, position);
    Hover(pointer, TopNodeAt(position));

    // Measured in a straight line from the press, not along the path: at the default threshold of
    // 10, a press at (0, 0) starts dragging at (6, 8), but not at (6, 7). Once begun, the drag
    // goes on even if the finger comes back.
    if (!event.dragging && pointer.dragTarget && glm::distance(position, event.pressPosition) >= state.dragThreshold) {
        event.dragging = true;
        Send(pointer.dragTarget, &IDragHandler::OnBeginDrag, event);
        // A button inside a scrolling list gets its release as soon as the list starts to drag,
        // and is forgotten, so that the finger's end cannot click it. Where one node takes both
        // presses and drags, it stays the press target and can still be clicked.
        if (pointer.pressTarget != pointer.dragTarget) {
            Send(std::exchange(pointer.pressTarget, nullptr), &IPressHandler::OnPointerUp, event);
        }
    }
    if (event.dragging) Send(pointer.dragTarget, &IDragHandler::OnDrag, event);
}

// Takes the pointer by value, already out of the shared state. The click is decided before
// OnPointerUp is sent, since that hook may change what lies under the finger. A canceled touch
// gets the release and the end of its drag, but no click.
void EndPointer(Pointer pointer, const Touch& touch) {
    PointerEvent& event = pointer.event;
    event.delta = touch.position - std::exchange(event.position, touch.position);
    event.hoveredNode = TopNodeAt(touch.position);
    // Only over what got the press: a window that came up under the finger meanwhile is not clicked.
    const bool clicks = touch.phase == TouchPhase::Ended && pointer.pressTargetTookPress &&
                        pointer.pressTarget == TargetFor<IPressHandler>(event.hoveredNode.Get());

    Send(pointer.pressTarget, &IPressHandler::OnPointerUp, event);
    if (clicks) Send(pointer.pressTarget, &IPressHandler::OnPointerClick, event);
    if (event.dragging) Send(pointer.dragTarget, &IDragHandler::OnEndDrag, event);
    Hover(pointer, nullptr);
}

bool IsOver(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// False when the report has to wait for the next frame, because its touch has already changed phase in this one.
bool Apply(const Report& report) {
    const auto touch = std::ranges::find(state.touches, report.fingerId, &Touch::fingerId);
    if (touch == state.touches.end()) {
        // A move or release of an unknown finger, such as one whose touch was canceled, is used up
        // without effect.
        if (report.change == Change::Press)
            state.touches.push_back({report.fingerId, TouchPhase::Began, report.position});
        return true;
    }

    const bool ends = report.change == Change::Release;
    // Moves add up within a frame, but a phase that pollers have yet to see is not overwritten. A
    // press and release queued together give Began in this frame and Ended in the next; a new
    // press of a finger that has just ended waits until the old touch is erased.
    if (touch->phase != TouchPhase::Stationary && (touch->phase != TouchPhase::Moved || ends)) return false;
    if (report.position != touch->position) {
        // The last stretch of a quick flick is a move of its own, ahead of the release.
        touch->deltaPosition += report.position - std::exchange(touch->position, report.position);
        touch->phase = TouchPhase::Moved;
        // A release at 30 of a touch last at 20 gives Moved with a delta of 10 now, and stays
        // queued. Next frame the positions agree, and it gives Ended.
        return !ends;
    }
    if (ends) touch->phase = TouchPhase::Ended;
    return true;
}

// Ended and canceled touches stay listed for one whole frame before they are erased here. A report
// that must wait also holds back those behind it, of other fingers too, which keeps them in the
// order they came.
void AdvanceTouches() {
    std::erase_if(state.touches, IsOver);
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vec2(0);
    }
    while (!state.reports.empty() && Apply(state.reports.front())) state.reports.pop_front();
}

}  // namespace

const std::vector<Touch>& Touches() {
    return state.touches;
}

bool IsIdle() {
    return state.isIdle;
}

Vec2 ScrollDelta() {
    return state.scroll;
}

bool WasPressed(Key key) {
    return state.keys.contains(key);
}

namespace {

// From the top down; stops once `take` says it has had enough.
template <class Take>
void CastInto(const DrawList& list, Vec2 screenPoint, const Take& take) {
    for (auto item = list.Items().rbegin(); item != list.Items().rend(); ++item) {
        const Affine toScreen = item->state.ToScreen(list.Lens());
        Node& node = item->graphic->GetNode();
        // A graphic scaled to nothing has no inverse transform, so it is passed over first. The
        // graphic is tested in its own coordinates, the clip and the filters in the screen's.
        if (toScreen.Determinant() != 0 && item->graphic->Contains(toScreen.Inverse()(screenPoint)) &&
            (!item->clip || item->clip->Contains(screenPoint)) && PassesFilters(&node, screenPoint)) {
            if (!take(Hit{&node, item->state.amongCanvases})) return;
        }
    }
}

// The windows' veils end at the screen's edges and the world goes on past them: a pointer held past an edge, as a
// mouse is while its button is down, would reach the town under an open window.
bool IsOnScreen(Vec2 screenPoint) {
    return Rect{Vec2(0), Screen::Size()}.Contains(screenPoint);
}

}  // namespace

std::vector<Hit> Raycast(Vec2 screenPoint) {
    std::vector<Hit> hits;
    if (!IsOnScreen(screenPoint)) return hits;
    const DrawList list(Stage::Root(), DrawList::Purpose::HitTesting);
    CastInto(list, screenPoint, [&](const Hit& hit) {
        hits.push_back(hit);
        return true;
    });
    return hits;
}

bool IsOverCanvas(Vec2 screenPoint) {
    return std::ranges::any_of(Raycast(screenPoint), &Hit::onCanvas);
}

Node* PressTargetAt(Vec2 screenPoint) {
    return TargetFor<IPressHandler>(TopNodeAt(screenPoint));
}

// Defined here, where DrawList is a complete type, as the unique_ptr needs to destroy it.
PressTargets::PressTargets() = default;
PressTargets::~PressTargets() = default;

Node* PressTargets::At(Vec2 screenPoint) const {
    if (!IsOnScreen(screenPoint)) return nullptr;
    // Built for the first point on the screen and kept for later ones, which makes asking about
    // many points cheap. Changes to the scene after that call for a new PressTargets.
    if (!_list) _list = std::make_unique<const DrawList>(Stage::Root(), DrawList::Purpose::HitTesting);
    Node* top = nullptr;
    CastInto(*_list, screenPoint, [&](const Hit& hit) {
        top = hit.node;
        return false;
    });
    return TargetFor<IPressHandler>(top);
}

void SetTextReceiver(TextReceiver receiver) {
    state.receiver = std::move(receiver);
}

void SetKeyCatcher(Callback<Key> catcher) {
    state.keyCatcher = std::move(catcher);
}

const TextReceiver& CurrentTextReceiver() {
    return state.receiver;
}

Signal<const PointerEvent&>& Pressed() {
    return state.pressed;
}

void Press(Vec2 position, int fingerId) {
    state.reports.push_back({Change::Press, fingerId, position});
}

void Move(Vec2 position, int fingerId) {
    state.reports.push_back({Change::Move, fingerId, position});
}

void Release(Vec2 position, int fingerId) {
    state.reports.push_back({Change::Release, fingerId, position});
}

void SetDragThreshold(float pixels) {
    state.dragThreshold = pixels;
}

void CancelTouches() {
    state.reports.clear();
    // Queued reports are dropped at once, but the phases change during Dispatch, after the touches
    // advance and before pointer events go out, so the handlers hear of the end in that same
    // frame.
    state.otherEvents.emplace_back([] {
        for (Touch& touch : state.touches) {
            // With the queue emptied above, a touch in Began here was pressed after the cancel. It
            // has no pointer to end yet, and goes on.
            if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Canceled;
        }
    });
}

void Scroll(Vec2 position, Vec2 notches) {
    state.otherEvents.emplace_back([=] {
        // Notches of (0, 1) and (0, 2) in one frame leave (0, 3) to poll, while the handlers get
        // each scroll by itself.
        state.scroll += notches;
        Node* node = TopNodeAt(position);
        Send(TargetFor<IScrollHandler>(node), &IScrollHandler::OnScroll,
             {.position = position, .scrollDelta = notches, .hoveredNode = node});
    });
}

// The catcher comes before the text receiver, and a key that either takes is not seen by
// WasPressed.
void PressKey(Key key) {
    state.otherEvents.emplace_back([key] {
        if (state.keyCatcher) {
            state.keyCatcher(key);
        } else if (state.receiver.keyPressed) {
            state.receiver.keyPressed(key);
        } else {
            state.keys.insert(key);
        }
    });
}

void Type(std::string text) {
    state.otherEvents.emplace_back([text = std::move(text)] { state.receiver.typed(text); });
}

void Compose(std::string text) {
    state.otherEvents.emplace_back([text = std::move(text)] { state.receiver.composing(text); });
}

void Dispatch() {
    // Cleared at the start rather than the end, so that keys and scroll can be polled until the
    // next Dispatch.
    state.keys.clear();
    state.scroll = Vec2(0);
    AdvanceTouches();
    // Worked out before the events are taken from the queue; a finger held still also counts as
    // activity.
    state.isIdle = state.touches.empty() && state.otherEvents.empty();
    // The queue is swapped out first, so an event queued by one of these waits for the next
    // Dispatch instead of growing the list being walked.
    for (const auto& event : std::exchange(state.otherEvents, {})) Guarded(event);

    // Walks a copy, as handlers run inside the loop and the shared list may change under them.
    for (const Touch& touch : std::vector(state.touches)) {
        if (touch.phase == TouchPhase::Began) {
            BeginPointer(touch);
        } else if (touch.phase == TouchPhase::Moved) {
            MovePointer(state.pointers[touch.fingerId], touch.position);
        } else if (IsOver(touch)) {
            EndPointer(std::exchange(state.pointers[touch.fingerId], {}), touch);
        }
    }
}

}  // namespace Kavro::Input
