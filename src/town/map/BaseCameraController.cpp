/*
 * Tracks at most two fingers by pointer id and works out the grip point and the pinch from the
 * touches as they stand at the call. It also holds the flag and callback of a running pan; while
 * that flag is set, no new finger is taken.
 */
#include "town/map/BaseCameraController.h"

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

const Touch* GetTouch(int fingerId) {
    const auto touch = std::ranges::find(Input::Touches(), fingerId, &Touch::fingerId);
    return touch == Input::Touches().end() ? nullptr : &*touch;
}

}  // namespace

KAVRO_COMPONENT(TouchLayer);

void TouchLayer::Configure(const TemplateElement& element) {
    element.Read("layer", _layer);
    if (_layer < 0 || _layer > 31) throw std::invalid_argument("A touch layer is one of 0 to 31");
}

bool BaseCameraController::IsOverLayer(const PointerEvent& e, std::uint32_t layers) {
    const TouchLayer* layer = e.hoveredNode ? e.hoveredNode->Get<TouchLayer>() : nullptr;
    // With a mask of 5 (bits 0 and 2), an object on layer 2 gives 5 >> 2 = 1, so true. No hovered
    // object counts as layer 0.
    return (layers >> (layer ? layer->Value() : 0)) & 1u;
}

bool BaseCameraController::IsDraggedOnLayer(const PointerEvent& e, std::uint32_t layers) {
    if (!e.draggedNode) return true;
    const TouchLayer* layer = e.draggedNode->Get<TouchLayer>();
    return (layers >> (layer ? layer->Value() : 0)) & 1u;
}

bool BaseCameraController::AddFinger(const PointerEvent& e) {
    if (_fingers.size() >= 2 || !AcceptsInput() || HasFinger(e)) return false;
    _fingers.push_back(e.pointerId);
    return true;
}

bool BaseCameraController::HasFinger(const PointerEvent& e) const {
    return std::ranges::count(_fingers, e.pointerId) > 0;
}

std::optional<BaseCameraController::Pinch> BaseCameraController::GetPinch() const {
    if (_fingers.size() < 2) return std::nullopt;
    const Touch *first = GetTouch(_fingers.front()), *last = GetTouch(_fingers.back());
    if (!first || !last) return std::nullopt;

    // The earlier distance is rebuilt from the deltas: fingers now at 100 and 300 that moved by 10
    // and -10 were 220 apart and are 200 apart, so Closing is 20. Spreading fingers give a
    // negative value.
    const float before = glm::distance(first->position - first->deltaPosition, last->position - last->deltaPosition);
    return Pinch{(first->position + last->position) / 2.0f, before - glm::distance(first->position, last->position)};
}

Vec2 BaseCameraController::GripPoint(const PointerEvent& e) const {
    if (const auto pinch = GetPinch()) return pinch->Midpoint;
    const Touch* touch = _fingers.empty() ? nullptr : GetTouch(_fingers.front());
    return touch ? touch->position : e.position;
}

void BaseCameraController::StartPan(Callback<> callback) {
    FinishPan();
    _onPanToComplete = std::move(callback);
    _startPanTo = true;
}

void BaseCameraController::FinishPan() {
    // The flag and the stored callback are cleared before the call, so a pan that the callback
    // starts is not wiped out afterwards.
    _startPanTo = false;
    std::exchange(_onPanToComplete, {})();
}

}  // namespace Kavro
