/*
 * Follows a press from pointer down, which decides whether it is taken and shrinks the node, to
 * pointer up, which restores the scale, and the click, which raises Clicked only for a taken
 * press. Toggle flips itself through that same signal.
 */
#include "platform/controls/Button.h"

#include "platform/base/Clock.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT_NAMED(Button, "Pressable");
KAVRO_COMPONENT_NAMED(Toggle, "Checkable");

void Button::Configure(const TemplateElement& element) {
    element.Read("enabled", _interactable);
    element.Read("pressedScale", _pressedScale);
    element.Read("settles", _settles);
}

void Button::OnEnable() {
    _shownAt = Time.unscaledTime;
}

void Button::ShownAgain() {
    _shownAt = Time.unscaledTime;
}

void Button::OnDisable() {
    _pressTaken = false;
    Lift();
}

bool Button::TakesPresses() const {
    return IsInteractable() && (!_settles || Time.unscaledTime - _shownAt >= SettleSeconds);
}

void Button::OnPointerDown(const PointerEvent&) {
    // A refused press also clears the flag, so its click is dropped. While the button is held, the
    // node has the shrunk scale, which must not be saved as the rest scale.
    _pressTaken = TakesPresses() && !IsHeld();
    if (!_pressTaken) return;
    _restScale = GetNode().Scale();
    GetNode().SetScale(*_restScale * _pressedScale);
}

void Button::OnPointerUp(const PointerEvent&) {
    Lift();
}

bool Button::TakeClick() {
    // The exchange uses the press up even when the button can't be clicked any more.
    return std::exchange(_pressTaken, false) && IsInteractable();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (TakeClick()) Clicked();
}

void Button::Lift() {
    const auto rest = std::exchange(_restScale, std::nullopt);
    // If a tween has taken the scale over meanwhile, it keeps it.
    if (rest && GetNode().Scale() == *rest * _pressedScale) GetNode().SetScale(*rest);
}

void Toggle::SetOn(bool on) {
    _on = on;
    _checkMark->SetActive(on);
}

void Toggle::Configure(const TemplateElement& element) {
    Button::Configure(element);
    element.Read("on", _on);
}

void Toggle::Awake() {
    SetOn(_on);
    Clicked.Add(this, [this] {
        SetOn(!_on);
        Changed(_on);
    });
}

}  // namespace Kavro
