// How much of the screen an on-screen keyboard covers, so that a window can keep its text field above it.
#pragma once

#include "platform/device/Device.h"
#include "platform/window/Screen.h"

namespace Kavro {

struct SoftKeyboardHelper {
    bool IsVisible() const { return KeyboardHeight() > 0; }
    // In pixels.
    int KeyboardHeight() const { return Device::SoftKeyboardHeight(); }
    float KeyboardHeightRatio() const { return static_cast<float>(KeyboardHeight()) / Screen::Size().y; }
};

}  // namespace Kavro
