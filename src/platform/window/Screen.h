// The size and kind of the picture that the game fills: the window, or a pretended one when there is no display.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/base/Callback.h"
#include "platform/draw/Sprite.h"

namespace Kavro {
class Node;
}

namespace Kavro::Screen {

// In pixels; 640 x 960 until it is resized.
int Width();
int Height();
inline Vec2 Size() {
    return {Width(), Height()};
}
inline bool IsLandscape() {
    return Width() >= Height();
}
float Dpi();
// The part that no notch or rounded corner covers.
Rect SafeArea();

// The window or a test reports these.
void Resize(int width, int height);
void SetDpi(float dpi);
void SetSafeInsets(const Insets& insets);
Signal<>& Resized();

// Whether the picture fills the whole display. The window switches itself when asked; without one, the wish is kept.
bool IsFullScreen();
void SetFullScreen(bool fullScreen);
// How the window switches; it answers whether it could.
void SetFullScreenSwitch(std::function<bool(bool)> switcher);

// False in tests and tools: there is then no window, sound device, clipboard or message box.
bool HasDisplay();
void SetHasDisplay(bool hasDisplay);
// Held while the window opens, which it does on a thread of its own, and while the sound device opens or closes: the
// platform library starts and stops its parts from one thread at a time.
std::mutex& DeviceLock();
// How many frames the display has shown since it came.
int FramesShown();
void NoteFrameShown();

// Draws the current frame without a display.
Bitmap Capture();
bool SaveScreenshot(const std::string& pngPath);
// Draws one branch by itself, as it stands on the screen, on a clear background.
Bitmap Capture(const Node& branch);

}  // namespace Kavro::Screen
