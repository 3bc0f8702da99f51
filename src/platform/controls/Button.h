// Controls that are pressed: the button, and the toggle built on it.
#pragma once

#include "platform/base/Callback.h"
#include "platform/input/Pointer.h"

namespace Kavro {

// Sinks a little while it is held. The tag is <Pressable>, which leaves <Button> to the theme.
// Attributes: enabled, pressedScale.
class Button : public Component, public IPressHandler {
public:
    // False too when any node above is not interactable.
    bool IsInteractable() const { return _interactable && GetNode().IsInteractable(); }
    bool IsInteractableSelf() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsHeld() const { return _restScale.has_value(); }
    void SetPressedScale(float scale) { _pressedScale = scale; }

    Signal<> Clicked;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnDisable() override { Lift(); }

private:
    void Lift();

    bool _interactable = true;
    float _pressedScale = 0.94f;
    std::optional<Vec2> _restScale;
};

// Shows its child "checkMark" while it is on. The tag is <Checkable>. Attribute: on.
class Toggle : public Button {
public:
    bool IsOn() const { return _on; }
    void SetOn(bool on);

    // Only for changes that the player makes.
    Signal<bool> Changed;

protected:
    void Configure(const TemplateElement& element) override;
    void Awake() override;

private:
    Ref<Node> _checkMark{this, "checkMark"};
    bool _on = false;
};

}  // namespace Kavro
