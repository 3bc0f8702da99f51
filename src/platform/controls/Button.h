// Controls that are pressed: the button, and the toggle built on it.
#pragma once

#include "platform/base/Callback.h"
#include "platform/input/Pointer.h"

namespace Kavro {

// Sinks a little while it is held. The tag is <Pressable>, which leaves <Button> to the theme.
// Attributes: enabled, pressedScale, settles.
//
// A click is a press and a release on the button, and the press must be one that the button took: it takes none while
// it can't be pressed. A button that pays or claims (attribute settles) takes none in the first moments after it came
// on the screen either, so the second click of a double click never lands on one that the first click brought up
// under the pointer, such as a confirmation's Buy.
class Button : public Component, public IPressHandler {
public:
    // How long a button is on the screen before it takes a press: longer than the gap between the clicks of a double
    // click, and than the time anyone takes to read what came up.
    static constexpr double SettleSeconds = 0.4;

    // False too when any node above is not interactable.
    bool IsInteractable() const { return _interactable && GetNode().IsInteractable(); }
    // Whether a press that began now would be taken.
    bool TakesPresses() const;
    bool IsInteractableSelf() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsHeld() const { return _restScale.has_value(); }
    // Counts its first moments on the screen from now, as if it had just come on it: for a window that comes back
    // while it was still going, and so was never hidden.
    void ShownAgain();
    void SetPressedScale(float scale) { _pressedScale = scale; }

    Signal<> Clicked;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnDisable() override;
    // True once for the release that ends a press the button took, when the button can still be pressed.
    bool TakeClick();

private:
    void Lift();

    bool _interactable = true;
    float _pressedScale = 0.94f;
    std::optional<Vec2> _restScale;
    bool _pressTaken = false;
    bool _settles = false;
    double _shownAt = 0;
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
