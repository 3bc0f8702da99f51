// What the window layer announces on the bus.
#pragma once

#include <memory>
#include <string>

namespace Kavro {

class UiBase;

struct UIEvent {
    // The window if it is a T, or of a class derived from T; else null.
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(Ui);
    }

    // Readable during the delivery, even when the window has closed.
    UiBase* Ui = nullptr;
};

// A frame after the creation.
struct UICreatedEvent : UIEvent {
    std::shared_ptr<const void> KeepReadable = {};
};

// A frame after each showing, if the window is still shown.
struct UIShowEvent : UIEvent {};

// At each hiding, and as the first step of a close.
struct UIHideEvent : UIEvent {};

// Before a popup leaves through TweenOutAndClose.
struct UIClosingEvent : UIEvent {};

struct UIClosedEvent : UIEvent {};

// Which panels of the screen behind it a window wants out of the way.
struct UIOverlayConfig {
    bool HideTopPanelWhenOpen = false;
    bool HideLeftPanelWhenOpen = false;
    bool HideRightPanelWhenOpen = false;
    float Duration = 0.4f;

    bool operator==(const UIOverlayConfig&) const = default;
};

// After a window's first UIShowEvent.
struct UIOverlayHideEvent {
    UIOverlayConfig UiOverlayConfig;
    std::string UIName;
};

// A frame after a window has closed.
struct UIOverlayShowEvent {
    UIOverlayConfig UiOverlayConfig;
    std::string UIName;
};

struct DeviceExitButtonEvent {
    // Whether there was an active window, even one that did nothing.
    bool IsHandledByUI = false;
};

}  // namespace Kavro
