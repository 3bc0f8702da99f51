#include "platform/window/DesktopWindow.h"
#include "platform/window/Keys.h"

#include <SDL.h>
#include <locale.h>
#include <malloc.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/base/SharedLibrary.h"
#include "platform/device/Device.h"
#include "platform/draw/SpriteData.h"
#include "platform/input/Input.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/window/Screen.h"
#include "platform/window/WindowBackend.h"

namespace Kavro {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int SmallestSide = 240;

SDL_Window* OpenWindow(const DesktopWindow::Options& options) {
    // The click that brings the window forward should also press the button under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // This also turns SIGINT and SIGTERM into quit events.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("No display: ") + SDL_GetError());

    float fit = 1;
    if (SDL_Rect room; SDL_GetDisplayUsableBounds(0, &room) == 0) {
        fit = std::min({1.0f, static_cast<float>(room.w) / options.width, static_cast<float>(room.h) / options.height});
    }
    // What does not fit is left some room for its title bar.
    if (fit < 1) fit *= 0.94f;

    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(options.width * fit), static_cast<int>(options.height * fit),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, SmallestSide, SmallestSide);
    return window;
}

void SetIcon(SDL_Window* window, const Sprite& icon) {
    if (!icon) return;
    Bitmap bitmap = icon.Data()->Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bitmap.pixels.data(), bitmap.width, bitmap.height, 32,
                                                              bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

// The window with its drawing driver, as the thread that opens them hands them over: the driver goes first.
struct OpenedWindow {
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<WindowBackend> backend;
};

class DesktopWindow::Desktop {
public:
    // Opening the window takes a good part of the start: connecting to the display and the desktop's services, reading
    // the keyboard's tables and making the drawing driver. It is done on a thread of its own, while the game takes its
    // first steps, which need neither; until then the screen has the size asked for.
    explicit Desktop(const Options& options) : _options(options) {
        // Pictures and music pass through large buffers. Left to itself, the allocator would keep those for ever. A
        // picture of a page's size (256 pixels square) comes straight from the system and goes back to it when freed:
        // among the small objects of the heap it would leave a hole that only some of them fill again.
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
        mallopt(M_ARENA_MAX, 2);
        Screen::Resize(options.width, options.height);
        Screen::SetHasDisplay(true);
        // Opening the keyboard's input method sets the process's locale to the desktop's for a moment. This thread
        // keeps to the C locale, which the process has otherwise, so that the C library reads and writes numbers as
        // ever.
        static const locale_t own = newlocale(LC_ALL_MASK, "C", nullptr);
        if (own) uselocale(own);
        _opening = std::async(std::launch::async, [options] {
            OpenedWindow opened;
            {
                const std::lock_guard lock(Screen::DeviceLock());
                opened.window.reset(OpenWindow(options));
            }
            // The web client and the sound device are first needed some frames on, before the window's driver is:
            // they are loaded first, on a thread of their own, while this one makes the driver.
            SharedLibrary::LoadAhead();
            opened.backend = WindowBackend::Create(opened.window.get(), options.waitsForDisplay);
            return opened;
        });
    }

    // Throws, each time, what kept the window from opening.
    void CheckOpening() { IsOpen(); }

    void RunFrame() {
        // Until the driver is made, the window is hidden and is left alone: what the driver is doing to it is not
        // done from two threads at once.
        if (!IsOpen()) {
            const auto now = SteadyClock::now();
            Stage::Step(std::chrono::duration<float>(now - std::exchange(_lastFrame, now)).count());
            return;
        }
        for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
        if (Stage::IsPaused()) {
            // Away from the game, its reminders fall due.
            LocalNotifications::DeliverDue();
            SDL_WaitEventTimeout(nullptr, 100);
            _lastFrame = SteadyClock::now();
            return;
        }

        ReportSize();
        const auto now = SteadyClock::now();
        Stage::Step(std::chrono::duration<float>(now - std::exchange(_lastFrame, now)).count());
        FollowTextReceiver();
        // At rest, a frame between beats would show nothing new: only the first after a beat is drawn, which tells
        // whether anything goes on between them.
        if (_renderer && !_lastFrameSent && !IsAmbientBeat() && _renderer->ChangesOnlyOnBeat()) return;
        Draw(Stage::Root());
    }

    // A frame that shows nothing new is not drawn again: the loop, its timers and the fixed step go on all the same.
    void Draw(const Node& branch) {
        if (!_renderer) FinishOpening();
        _lastFrameSent = _renderer->Draw(branch);
        if (!_lastFrameSent) return;
        _backend->Present();
        Screen::NoteFrameShown();
    }

    void WaitForNextFrame() const {
        if (Time.targetFrameRate <= 0) return;
        // Slightly short, so that a display that refreshes at the same rate sets the pace, not this sleep.
        const auto next = _lastFrame + std::chrono::microseconds(980'000 / Time.targetFrameRate);
        if (_renderer && _renderer->ChangesOnlyOnBeat()) {
            WaitAtRest(next);
        } else {
            std::this_thread::sleep_until(next);
        }
    }

private:
    // Input cuts the wait short.
    void WaitAtRest(SteadyClock::time_point soonest) const {
        const auto due = std::max(soonest, _lastFrame + std::chrono::duration_cast<SteadyClock::duration>(
                                                            std::chrono::duration<double>(SecondsToNextFrameAtRest())));
        for (auto now = SteadyClock::now(); now < due; now = SteadyClock::now()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1) return;
        }
    }

    bool IsOpen() {
        if (!_renderer && (_failure || _opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            FinishOpening();
        return _renderer.has_value();
    }

    // Waits for the window and its driver if need be, and shows the window.
    void FinishOpening() {
        if (_failure) std::rethrow_exception(_failure);
        try {
            OpenedWindow opened = _opening.get();
            _window = std::move(opened.window);
            _backend = std::move(opened.backend);
        } catch (...) {
            _failure = std::current_exception();
            throw;
        }
        _renderer.emplace(*_backend,
                          _options.skipsRepeatedFrames ? Renderer::Repeats::Skipped : Renderer::Repeats::Sent);
        SetIcon(_window.get(), Sprite::Find(_options.icon));
        SDL_ShowWindow(_window.get());
        SDL_StopTextInput();
        Screen::SetFullScreenSwitch([window = _window.get()](bool fullScreen) {
            return SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
        });
        ReportSize();
    }

    void ReportSize() {
        const Vec2 size = _backend->PixelSize();
        Screen::Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    Vec2 PixelsPerPoint() const {
        int width = 1, height = 1;
        SDL_GetWindowSize(_window.get(), &width, &height);
        return Screen::Size() / Vec2(width, height);
    }

    Vec2 ToScreen(int x, int y) const {
        const Vec2 pixel = (Vec2(x, y) + 0.5f) * PixelsPerPoint();
        return {pixel.x, Screen::Size().y - pixel.y};
    }

    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: return Stage::RequestQuit();
            case SDL_APP_LOWMEMORY: return Device::LowMemory()();
            case SDL_WINDOWEVENT: return HandleWindowChange(event.window.event);
            // The driver has lost its textures, the renderer's layer among them.
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: return _renderer->SendNextFrame();
            case SDL_TEXTINPUT: return Input::Type(event.text.text);
            case SDL_TEXTEDITING: return Input::Compose(event.edit.text);
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) Input::Press(ToScreen(event.button.x, event.button.y));
                return;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) Input::Release(ToScreen(event.button.x, event.button.y));
                return;
            case SDL_MOUSEMOTION:
                _mouse = ToScreen(event.motion.x, event.motion.y);
                if (event.motion.state & SDL_BUTTON_LMASK) Input::Move(_mouse);
                return;
            case SDL_MOUSEWHEEL: return Input::Scroll(_mouse, {event.wheel.preciseX, event.wheel.preciseY});
            case SDL_KEYDOWN:
                if (const auto key = KeyOfSdl(event.key.keysym.sym, event.key.keysym.mod);
                    key && !(event.key.repeat && key == Key::Back)) {
                    Input::PressKey(*key);
                }
                return;
        }
    }

    void HandleWindowChange(int change) {
        switch (change) {
            case SDL_WINDOWEVENT_EXPOSED: return _renderer->SendNextFrame();
            case SDL_WINDOWEVENT_MINIMIZED: Input::CancelTouches(); return Stage::SetPaused(true);
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: return Stage::SetPaused(false);
            case SDL_WINDOWEVENT_FOCUS_LOST: return Stage::SetFocused(false);
            case SDL_WINDOWEVENT_FOCUS_GAINED: Stage::SetPaused(false); return Stage::SetFocused(true);
        }
    }

    void FollowTextReceiver() const {
        const Input::TextReceiver& receiver = Input::CurrentTextReceiver();
        if (static_cast<bool>(receiver.typed) == static_cast<bool>(SDL_IsTextInputActive())) return;
        if (!receiver.typed) return SDL_StopTextInput();

        const Vec2 corner = Vec2(receiver.area.min.x, Screen::Size().y - receiver.area.max.y) / PixelsPerPoint();
        const Vec2 size = receiver.area.Size() / PixelsPerPoint();
        const SDL_Rect area{int(corner.x), int(corner.y), int(size.x), int(size.y)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    }

    Options _options;
    std::future<OpenedWindow> _opening;
    std::exception_ptr _failure;
    // In this order, so that the driver is done with the window before the window goes.
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> _window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<WindowBackend> _backend;
    std::optional<Renderer> _renderer;
    SteadyClock::time_point _lastFrame = SteadyClock::now();
    // Whether the last frame drawn showed something new.
    bool _lastFrameSent = true;
    Vec2 _mouse{0};
};

DesktopWindow::DesktopWindow(const Options& options) {
    // While the drawing context is made, which takes a while.
    if (const Sprite icon = Sprite::Find(options.icon)) icon.Data()->BeginDecoding();
    _desktop = std::make_unique<Desktop>(options);
}

DesktopWindow::~DesktopWindow() {
    Screen::SetFullScreenSwitch({});
    _desktop.reset();
    Screen::SetHasDisplay(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::Run() {
    while (!Stage::IsQuitRequested()) {
        // A window that cannot open ends the run.
        _desktop->CheckOpening();
        Guarded([this] { RunFrame(); });
        WaitForNextFrame();
    }
    Stage::Quit();
}

void DesktopWindow::RunFrame() {
    _desktop->RunFrame();
}

void DesktopWindow::Draw() {
    _desktop->Draw(Stage::Root());
}

void DesktopWindow::Draw(const Node& branch) {
    _desktop->Draw(branch);
}

void DesktopWindow::WaitForNextFrame() {
    _desktop->WaitForNextFrame();
}

}  // namespace Kavro
