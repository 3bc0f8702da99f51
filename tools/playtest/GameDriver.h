// Plays the real game without a display, on a clock that runs as fast as the frames can be computed.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/storage/Files.h"

namespace Kavro {

class GameSession;
class ServicesHost;

struct BootOptions {
    // Starts as a player who has accepted the terms and seen the intro film.
    bool SkipFirstRun = true;
    // Marks every tutorial and introduction as done.
    bool SkipTutorials = true;
    // Called once the progress is loaded, before the town is built from it.
    std::function<void(GameSession&)> Prepare = nullptr;
};

// One at a time. Whatever does not come about in time throws, saying what the screen showed instead.
class GameDriver {
public:
    // The fast clock can outrun a service that answers in real time on a busy machine, so a wait also lasts this long
    // on the wall clock before it gives up, unless the services' answers are settled in frames that the clock fixes
    // (those hosted here are): then how long a wait lasts depends on the game's clock alone, as it must for a run that
    // repeats.
    static constexpr std::chrono::seconds RealTimeFloor{10};
    static bool KeepsRealTimeFloor();

    // Plays in a temporary data folder, which goes with the driver.
    GameDriver();
    // Plays on from what the folder holds, the time on the clock included.
    explicit GameDriver(const std::filesystem::path& dataFolder);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Starts the game as the player does, and returns with the loading screen up.
    void Launch();
    // Starts the game and returns in the town.
    void Boot(const BootOptions& options = {});
    // Ends the game as closing its window does. It can then be started again.
    void Quit();
    // Notes the time in the data folder, as Quit() does, for a run that may be killed.
    void KeepClock() const;

    GameSession& Session() const;
    // The class name of the current game state; empty between sessions.
    std::string StateName() const;
    ManualClock& GameClock() const { return *_clock; }

    void Wait(float seconds);
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, float timeout = 30);
    void WaitForState(std::string_view name);
    void WaitForWindow(std::string_view name);
    // Moves the wall clock without running frames.
    // Kept at once: the game may save under the new time before the next change is noted, and a game killed then
    // would start again at an earlier time than its save.
    void Skip(std::chrono::seconds span) {
        _clock->Skip(span);
        KeepClock();
    }

    // Presses and releases a control once a finger can reach it. It is named by its id, or by that and some of its
    // ancestors: "okButton", "BankUI/closeButton". Of several, the last in the scene is taken.
    void Tap(std::string_view id);
    // Points are screen pixels from the bottom left.
    void Tap(Vec2 point);
    void Drag(Vec2 from, Vec2 to, float seconds = 0.2f);
    void PressKey(Key key);
    void Type(std::string text);
    void Resize(int width, int height);

    // The class names of the open windows as they lie, the one on top last.
    std::vector<std::string> Windows() const;
    bool IsOpen(std::string_view window) const;
    // The controls that a tap would reach and work now, in the order of the scene.
    std::vector<Node*> Controls() const;
    // The last of Controls() with that name, or null.
    Node* FindControl(std::string_view id) const;
    // A control that is on the screen and can be reached, but takes no press yet: a button that pays waits a moment
    // after it came up.
    Node* FindSettlingControl(std::string_view id) const;
    // The text of the label shown under that name, as the player reads it: a label takes no taps, so FindControl()
    // never finds one. Throws, naming the label and what is on the screen, when none is shown.
    std::string TextOf(std::string_view id) const;
    // Where a finger would tap the control now, in pixels from the top left, as DescribeScreen() gives them.
    std::optional<Vec2> WhereToTap(std::string_view id) const;
    // The state, the windows and the controls, a line each.
    std::string DescribeScreen() const;
    // Other features open scenes and windows by themselves now and then (welcome scenes, sales, seasons): skips the
    // scene on top, or closes the top window with a close button, unless it is one of `keep`. False when nothing was
    // in the way.
    bool ClearTheWay(std::initializer_list<std::string_view> keep = {});
    // Waits for the condition, clearing the way meanwhile.
    void WaitClearing(const std::function<bool()>& condition, std::string_view what, float timeout = 30,
                      std::initializer_list<std::string_view> keep = {});
    void Shot(const std::filesystem::path& pngFile) const;

private:
    void UseFolder(const std::filesystem::path& folder);

    // Held to the very end, past the services and the folder's clearing.
    std::optional<Files::InstanceLock> _lock;
    std::filesystem::path _folder, _previousFolder;
    bool _isTemporary = false, _isRunning = false;
    // A test brings a clock of its own.
    std::optional<ManualClock> _ownClock;
    ManualClock* _clock = nullptr;
    std::unique_ptr<ServicesHost> _services;
};

// Counts the rounds of a loop that waits for something while it acts on the screen: at least `least` of them, and
// more while the loop has run less than a wait's floor on the wall clock, for the same reason as WaitUntil.
class Rounds {
public:
    explicit Rounds(int least) : _least(least) {}
    bool Next() {
        return _done++ < _least || (GameDriver::KeepsRealTimeFloor() &&
                                    std::chrono::steady_clock::now() - _start < GameDriver::RealTimeFloor);
    }

private:
    int _least, _done = 0;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace Kavro
