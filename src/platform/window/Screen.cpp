/*
 * Keeps the picture's measures, full-screen flag and frame count in variables of its own, which
 * the rest of the program reads. The window reports its size in each frame, and a change reaches
 * listeners through Resized(). Captures draw the scene through a separate software renderer, so
 * they need no window.
 */
#include "platform/window/Screen.h"

#include "platform/base/Reset.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/scene/Stage.h"

namespace Kavro::Screen {
namespace {

struct Metrics {
    int width = 640, height = 960;
    // A desktop window takes any size, so it counts as dense: what it shows should scale smoothly, not in steps.
    float dpi = 320;
    Insets safeInsets;
};

Metrics metrics;
bool hasDisplay = false;
int framesShown = 0;
bool isFullScreen = false;
std::function<bool(bool)> fullScreenSwitch;

// Without a display, the metrics return to 640 x 960 at 320 dpi with default insets; with one,
// they stay as the window reported them.
const ResetRegistration reset(ResetPhase::Work, [] {
    if (hasDisplay) return;
    metrics = {};
    isFullScreen = false;
});

Bitmap Render(const Node& branch, bool withBackground) {
    static auto* backend = new SoftwareBackend;
    static auto* renderer = new Renderer(*backend);
    renderer->Draw(branch, withBackground);
    return backend->Frame();
}

}  // namespace

int Width() {
    return metrics.width;
}

int Height() {
    return metrics.height;
}

float Dpi() {
    return metrics.dpi;
}

Rect SafeArea() {
    return Rect{Vec2(0), Size()}.Inset(metrics.safeInsets);
}

// The window calls this every frame, so an unchanged size must return before the signal. Both
// sides are stored first, so that listeners read the new size; a side of 0 becomes 1.
void Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == metrics.width && height == metrics.height) return;
    metrics.width = width;
    metrics.height = height;
    Resized()();
}

bool IsFullScreen() {
    return isFullScreen;
}

// A switch that answers false leaves the flag as it was.
void SetFullScreen(bool fullScreen) {
    if (!fullScreenSwitch || fullScreenSwitch(fullScreen)) isFullScreen = fullScreen;
}

void SetFullScreenSwitch(std::function<bool(bool)> switcher) {
    fullScreenSwitch = std::move(switcher);
}

void SetDpi(float dpi) {
    metrics.dpi = dpi;
}

void SetSafeInsets(const Insets& insets) {
    metrics.safeInsets = insets;
}

Signal<>& Resized() {
    static Signal<> resized;
    return resized;
}

bool HasDisplay() {
    return hasDisplay;
}

std::mutex& DeviceLock() {
    static std::mutex lock;
    return lock;
}

void SetHasDisplay(bool value) {
    hasDisplay = value;
    framesShown = 0;
}

int FramesShown() {
    return framesShown;
}

void NoteFrameShown() {
    ++framesShown;
}

Bitmap Capture() {
    return Render(Stage::Root(), true);
}

Bitmap Capture(const Node& branch) {
    return Render(branch, false);
}

bool SaveScreenshot(const std::string& pngPath) {
    return Capture().SavePng(pngPath);
}

}  // namespace Kavro::Screen
