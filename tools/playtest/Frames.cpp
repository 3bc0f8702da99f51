// playtest frames: how fast the game starts and draws in a real window.
//
// The start is timed as a player meets it: a fresh process, on a data folder that an earlier process has played in,
// from just before that process is spawned to the first frame in which the town takes a tap. Each launch is a process
// of its own, this same program with a hidden option, which reports the moments it reaches on its standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/GameHolder.h"
#include "battlepass/BPCommands.h"
#include "battlepass/BPManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/states/FSM.h"
#include "core/utils/Strings.h"
#include "cutscenes/window/CutsceneUI.h"
#include "events/SELevel.h"
#include "events/SEManager.h"
#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/input/Input.h"
#include "platform/scene/Stage.h"
#include "platform/window/DesktopWindow.h"
#include "platform/window/Screen.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/ServicesHost.h"
#include "playtest/TownDriver.h"
#include "playtest/Verbs.h"
#include "progress/PlayerProgress.h"
#include "progress/commands/CommandProcessor.h"
#include "server/bundles/BundleLoaders.h"
#include "server/manifest/ManifestManager.h"
#include "session/GameSession.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

extern char** environ;

namespace Kavro {
namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int FramesMeasured = 600;
// How many frames of one kind are timed in a row before the other kind's turn: few enough that a change in the
// machine's load falls on both alike.
constexpr int BlockFrames = 20;
constexpr int BusyLevel = 60;

double MillisecondsSince(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// The steady clock is the same for every process on the machine, so a child's moment can be set against the parent's.
long long Nanoseconds(Stopwatch::time_point moment) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
}

double Percentile(std::vector<double> values, int percent) {
    std::ranges::sort(values);
    return values[values.size() * percent / 100];
}

// As many sprites as a full board has with its cells and a layer on top, and nothing else: the yardstick for every
// screen's frames. It is drawn on its own, while the screen it is set against waits.
class BareSprites {
public:
    BareSprites() : _canvas(Node::Create("bare")) {
        _canvas.Add<Canvas>();
        for (int i = 0; i < 243; ++i) {
            Node& node = Node::Create("sprite", &_canvas);
            node.Add<Image>().SetSprite("chips/chip_red");
            node.SetPosition(Vec2(i % 9 - 4, i / 9 % 9 - 4) * 128.0f);
        }
        _canvas.SetActive(false);
    }
    ~BareSprites() { _canvas.Destroy(); }

    // A block of frames of the sprites alone, each timed.
    void TimeBlock(DesktopWindow& window, std::vector<double>& times) {
        _canvas.SetActive(true);
        for (int i = 0; i < BlockFrames; ++i) {
            const auto start = Stopwatch::now();
            window.Draw(_canvas);
            times.push_back(MillisecondsSince(start));
        }
        _canvas.SetActive(false);
    }

private:
    Node& _canvas;
};

// Every frame of the bare sprites that was timed, across the screens.
std::vector<double>& BareTimes() {
    static std::vector<double> times;
    return times;
}

// Runs frames of the usual length, logic and drawing together, until enough of those that `counts` have been timed.
// Blocks of them take turns with blocks of the bare sprites, so that the two are timed under the same load.
std::string Measure(DesktopWindow& window, const std::function<bool()>& counts) {
    BareSprites bare;
    std::vector<double> times, bareTimes;
    while (std::ssize(times) < FramesMeasured) {
        for (const auto blockEnd = times.size() + BlockFrames; times.size() < blockEnd;) {
            const bool isCounted = counts();
            const auto start = Stopwatch::now();
            Stage::Step();
            window.Draw();
            if (isCounted) times.push_back(MillisecondsSince(start));
        }
        bare.TimeBlock(window, bareTimes);
    }
    BareTimes().insert(BareTimes().end(), bareTimes.begin(), bareTimes.end());
    const double median = Percentile(times, 50), bareMedian = Percentile(bareTimes, 50);
    return fmt::format(R"({{"p50_ms": {:.2f}, "p99_ms": {:.2f}, "max_ms": {:.2f}, "bare_p50_ms": {:.2f}, )"
                       R"("ratio": {:.2f}}})",
                       median, Percentile(times, 99), std::ranges::max(times), bareMedian, median / bareMedian);
}

std::string MeasureCascades(DesktopWindow& window, GameDriver& game) {
    LevelDriver::StartLevel(game, BusyLevel);
    window.Draw();
    return Measure(window, [&game] {
        if (!LevelDriver::IsBoardReady(game)) return true;
        LevelDriver::MakeMove(game);
        return false;
    });
}

// Waits in the town for what the calendar brings, closing what the live features open meanwhile; the weeks when it does
// not run are skipped.
template <class Find>
auto WaitForLive(GameDriver& game, const Find& find, std::string_view what) {
    for (int week = 0; week < 10 && !find(); ++week) {
        for (int i = 0; i < 240 && !find(); ++i) {
            game.ClearTheWay();
            game.Wait(0.5f);
        }
        if (!find()) game.Skip(std::chrono::hours(72));
    }
    game.WaitClearing([&] { return find() != nullptr; }, what, 60);
    return find();
}

bool IsTownAtRest(const GameDriver& game) {
    return game.StateName() == "TownState" && TownActionQueueManager::Instance().IsIdle() &&
           std::ranges::all_of(game.Windows(), [](std::string_view window) {
               return window == "TownMainUI" || window == "SettingsUI";
           });
}

void WaitForTownAtRest(GameDriver& game) {
    game.WaitClearing([&game] { return IsTownAtRest(game); }, "the town at rest", 120);
}

// The town while a finger drags it along its length and back, so that what lies on the ground comes into view and
// leaves it: strokes down the screen, then as many up it.
std::string MeasureTownPan(DesktopWindow& window, GameDriver& game) {
    constexpr int StrokeFrames = 30, Strokes = 4;
    const Vec2 size = Screen::Size();
    int frame = 0;
    return Measure(window, [&] {
        const int stroke = frame / StrokeFrames, step = frame % StrokeFrames;
        ++frame;
        const bool isDown = stroke / Strokes % 2 == 0;
        const float share = static_cast<float>(step) / (StrokeFrames - 1);
        const Vec2 at(size.x / 2, size.y * (isDown ? 0.25f + 0.5f * share : 0.75f - 0.5f * share));
        if (step == 0) {
            // What opens by itself meanwhile is answered first, as the player would.
            WaitForTownAtRest(game);
            Input::Press(at);
        } else if (step == StrokeFrames - 1) {
            Input::Release(at);
        } else {
            Input::Move(at);
        }
        return true;
    });
}

// Back in the town at rest, from a screen of a live feature.
void ReturnToTown(GameDriver& game, std::string_view home) {
    game.WaitClearing([&] { return game.FindControl(home) != nullptr; }, home, 30);
    game.Tap(home);
    WaitForTownAtRest(game);
}

// The pass's map with its road, as the player opens it from the town, its welcome seen.
std::string MeasurePassMap(DesktopWindow& window, GameDriver& game) {
    const auto model = WaitForLive(
        game,
        [&game]() -> std::shared_ptr<BPModel> {
            const auto* manager = game.Session().Managers.TryGet<BPManager>();
            if (!manager) return nullptr;
            for (const auto& each : manager->AllModels()) {
                if (each->State->IsActive()) return each;
            }
            return nullptr;
        },
        "a season of the pass");
    game.Session().CommandProcessor().TryExecute(BPWelcomeSceneSeenCommand(model->OfferId()));
    model->TypedState()->LastTab = 1;
    model->OpenBP(false);
    game.WaitForState("BPGameState");
    game.WaitClearing([&game] { return game.Windows().back() == "BPMainUI" && game.FindControl("rewardsTab"); },
                      "the pass's map", 60, {"BPMainUI"});
    game.Wait(1);
    const std::string result = Measure(window, [] { return true; });
    ReturnToTown(game, "BPMainUI/closeButton");
    return result;
}

// A special event's map, entered as its welcome's Play enters it, its opening run.
std::string MeasureEventMap(DesktopWindow& window, GameDriver& game) {
    const auto model = WaitForLive(
        game,
        [&game]() -> std::shared_ptr<SEModel> {
            for (const auto& each : game.Session().Managers.Get<SEManager>().AllModels()) {
                if (auto staged = std::dynamic_pointer_cast<SEModel>(each); staged && each->State->IsActive())
                    return staged;
            }
            return nullptr;
        },
        "a special event");
    SELevelFlow::EnterMap(game.Session(), model->OfferId());
    game.WaitForState("SEGameState");
    game.WaitClearing(
        [&game] {
            if (!TownActionQueueManager::Instance().IsIdle() || UiManager::GetUI<CutsceneUI>()) return false;
            // The map's own side panel stays.
            return std::ranges::all_of(game.Windows(), [](std::string_view window) {
                return window == "SEMainUI" || window == "SettingsUI" || window == "MarathonMainUI";
            });
        },
        "the event's map", 120, {"SEMainUI", "MarathonMainUI"});
    game.Wait(1);
    const std::string result = Measure(window, [] { return true; });
    ReturnToTown(game, "SEMainUI/homeButton");
    return result;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Whether a tap on one of the town's buildings would reach it: the loading screen and its curtain are gone and nothing
// else covers the town. A raycast or two a frame, since the time it takes counts against the start.
bool TownTakesTaps(const GameDriver& game) {
    if (game.StateName() != "TownState") return false;

    const Rect screen{Vec2(0), Screen::Size()};
    const std::function<bool(Node&)> reachesBuilding = [&](Node& parent) {
        for (Node* node : parent.Children()) {
            if (!node->IsActiveSelf()) continue;
            if (node->Name().starts_with("building_")) {
                const Vec2 middle = ScreenRect(*node).Center();
                if (screen.Contains(middle) && Input::PressTargetAt(middle) == node) return true;
            } else if (reachesBuilding(*node)) {
                return true;
            }
        }
        return false;
    };
    return reachesBuilding(Stage::Root());
}

// The first launch, which leaves a save from the middle of the game. It is played without a window.
int PlayFirstLaunch(const std::string& dataFolder) {
    GameDriver game(dataFolder);
    BootOptions options = RestoredUpTo("14");
    // Three levels won for each house, as the bot wins them, so that the calendar's live content comes to this player.
    options.Prepare = [restore = options.Prepare](GameSession& session) {
        restore(session);
        for (BuildingState& building : session.PlayerProgress().Buildings.States) {
            if (building.State == BuildingsEnchantState::Disenchanted) building.LevelNumber = 4;
        }
    };
    game.Boot(options);
    // A player's later start finds the live content in its cache: this one waits until every bundle that the manifest
    // brought has come, or been refused. A manifest's refresh lets only two bundles of the queue start, and it is
    // refreshed every ten minutes, so that takes some hours of the game's clock.
    if (ServicesHost::ChoiceArguments() != std::vector<std::string>{"--offline"}) {
        game.WaitUntil(
            [&game] {
                const auto* manifest = game.Session().Managers.TryGet<ManifestManager>();
                const auto& loaders = BundleLoadersManager::Instance().Loaders();
                return manifest && manifest->IsLoaded() && !loaders.empty() &&
                       std::ranges::none_of(loaders, [](const auto& loader) {
                           const BundleLoaderState state = loader->LoadingState();
                           return state == BundleLoaderState::Waiting || state == BundleLoaderState::Loading;
                       });
            },
            "the live content's bundles", 4 * 3600);
    }
    game.Quit();
    return 0;
}

// A later launch, as the player's: a line "moment NAME NANOSECONDS" for each step of the start, then, when asked, a
// line of JSON with the frames.
// The processor time of every thread of this process, in seconds.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A later launch in a window opened as the game opens it, which leaves a frame that shows nothing new undrawn: once
// the town is at rest, the game runs its own loop for so many seconds, and the cores that took is told as a line
// "rest CORES".
int PlayRestingLaunch(const std::string& dataFolder) {
    constexpr double RestSeconds = 20;
    constexpr int Tries = 5;
    GameDriver game(dataFolder);
    GameHolder::PrepareLaunch();
    DesktopWindow window({.title = "Harrowmire", .icon = "loading/icon"});
    game.Launch();
    // As the later launches come into the town: frame by frame, while what loads on other threads takes its time.
    const auto launched = Stopwatch::now();
    while (!TownTakesTaps(game)) {
        if (MillisecondsSince(launched) > 30'000)
            throw std::runtime_error("The town took no taps in 30 s\n" + game.DescribeScreen());
        window.WaitForNextFrame();
        window.RunFrame();
    }
    game.Wait(3);
    const auto isAtRest = [&game] {
        return game.StateName() == "TownState" && TownActionQueueManager::Instance().IsIdle() &&
               std::ranges::all_of(game.Windows(),
                                   [](std::string_view name) { return name == "TownMainUI" || name == "SettingsUI"; });
    };
    // What opens by itself while the game runs its loop, such as a welcome back, spoils the count, which is then
    // taken again.
    for (int attempt = 0; attempt < Tries; ++attempt) {
        WaitForTownAtRest(game);
        // The frames that the waits above ran as fast as they could are behind it.
        for (int i = 0; i < 60; ++i) {
            window.WaitForNextFrame();
            window.RunFrame();
        }
        const double usedBefore = ProcessorSeconds();
        const auto start = Stopwatch::now();
        bool stayedAtRest = isAtRest();
        while (stayedAtRest && MillisecondsSince(start) < RestSeconds * 1000) {
            window.WaitForNextFrame();
            window.RunFrame();
            stayedAtRest = isAtRest();
        }
        if (!stayedAtRest) continue;
        const double cores = (ProcessorSeconds() - usedBefore) / (MillisecondsSince(start) / 1000);
        game.Quit();
        fmt::print("rest {:.3f}\n", cores);
        return 0;
    }
    throw std::runtime_error(fmt::format("The town did not stay at rest for {} s in {} tries\n{}", RestSeconds, Tries,
                                         game.DescribeScreen()));
}

// Tells, a line "state NAME NANOSECONDS" each, when the start-up chain entered each of its states.
class StateEntries : public ISubscriber<OnGameStateEnterEvent> {
public:
    StateEntries() { Subscribe(); }

    void OnEvent(const OnGameStateEnterEvent& e) override {
        fmt::print("state {} {}\n", e.GameState->Name(), Nanoseconds(Stopwatch::now()));
    }
};

int PlayLaterLaunch(const std::string& dataFolder, bool measuresFrames) {
    const auto report = [](std::string_view moment) {
        fmt::print("moment {} {}\n", moment, Nanoseconds(Stopwatch::now()));
        std::fflush(stdout);
    };
    report("main");
    std::optional<StateEntries> states(std::in_place);

    GameDriver game(dataFolder);
    GameHolder::PrepareLaunch();
    // As the game opens it, but not held to the display's refresh, which would hide the time a frame takes, and
    // drawing every frame, even one that shows nothing new.
    DesktopWindow window(
        {.title = "Harrowmire", .icon = "loading/icon", .waitsForDisplay = false, .skipsRepeatedFrames = false});
    report("window");

    constexpr double MostMilliseconds = 30'000;
    const auto launched = Stopwatch::now();
    game.Launch();
    window.RunFrame();
    report("first_frame");
    for (bool isInTown = false;;) {
        if (MillisecondsSince(launched) > MostMilliseconds)
            throw std::runtime_error("The town took no taps in 30 s\n" + game.DescribeScreen());
        window.WaitForNextFrame();
        window.RunFrame();
        const auto drawn = Stopwatch::now();
        if (!isInTown && (isInTown = game.StateName() == "TownState")) report("town");
        if (TownTakesTaps(game)) {
            fmt::print("moment interactive {}\n", Nanoseconds(drawn));
            std::fflush(stdout);
            break;
        }
    }
    states.reset();
    if (!measuresFrames) return 0;

    game.Wait(3);
    // The town with its live icons, once what the features open by themselves at a start is closed.
    WaitForTownAtRest(game);
    // The story goes on by itself after a while in the town: what opens meanwhile is answered first, as the player
    // would, so that every frame timed is of the town.
    const std::string town = Measure(window, [&game] {
        if (!IsTownAtRest(game)) WaitForTownAtRest(game);
        return true;
    });
    const std::string townPan = MeasureTownPan(window, game);
    WaitForTownAtRest(game);
    // Without the services there is no live content, and so no pass or event to time.
    const bool hasLiveContent = ServicesHost::ChoiceArguments() != std::vector<std::string>{"--offline"};
    const std::string passMap = hasLiveContent ? MeasurePassMap(window, game) : "null";
    const std::string eventMap = hasLiveContent ? MeasureEventMap(window, game) : "null";
    const std::string level = MeasureCascades(window, game);
    game.Quit();
    fmt::print(R"(frames "rss_mb": {:.0f}, "town": {}, "town_pan": {}, "pass_map": {}, "event_map": {}, )"
               R"("level": {}, "bare": {{"p50_ms": {:.2f}, "p99_ms": {:.2f}}})"
               "\n",
               PeakResidentMegabytes(), town, townPan, passMap, eventMap, level, Percentile(BareTimes(), 50),
               Percentile(BareTimes(), 99));
    return 0;
}

struct Launch {
    int status = -1;
    // From just before the process was spawned, in milliseconds.
    std::vector<std::pair<std::string, double>> moments;
    // When each state of the start-up chain was first entered, in the same milliseconds.
    std::vector<std::pair<std::string, double>> states;
    std::string frames;
    std::string rest;
};

// Spawns this program again with these arguments, and reads what it reports.
Launch Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    // The child finds its services as this process was told to.
    std::vector<std::string> all = ServicesHost::ChoiceArguments();
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (const std::string& argument : all) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("Cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

    const auto spawned = Stopwatch::now();
    pid_t child = 0;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failure != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("Cannot start a launch");
    }

    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);

    Launch launch;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) launch.status = WEXITSTATUS(status);
    for (const std::string_view line : Strings::SplitNonEmpty(output, "\n")) {
        char name[64];
        long long nanoseconds = 0;
        if (line.starts_with("frames ")) {
            launch.frames = line.substr(7);
        } else if (line.starts_with("rest ")) {
            launch.rest = line.substr(5);
        } else if (std::sscanf(std::string(line).c_str(), "moment %63s %lld", name, &nanoseconds) == 2) {
            const auto moment = Stopwatch::time_point(std::chrono::nanoseconds(nanoseconds));
            launch.moments.emplace_back(name, std::chrono::duration<double, std::milli>(moment - spawned).count());
        } else if (std::sscanf(std::string(line).c_str(), "state %63s %lld", name, &nanoseconds) == 2) {
            const auto moment = Stopwatch::time_point(std::chrono::nanoseconds(nanoseconds));
            if (std::ranges::none_of(launch.states, [&](const auto& each) { return each.first == name; }))
                launch.states.emplace_back(name, std::chrono::duration<double, std::milli>(moment - spawned).count());
        }
    }
    return launch;
}

int RunFrames(int argc, char** argv) {
    int runs = 5;
    std::string launch, dataFolder;
    CLI::App app(
        "Times the start of the game, in a process of its own, and its frames in the town, on the pass's and an "
        "event's "
        "maps and in a level.");
    app.add_option("--runs", runs, "How many later launches to time; the last also times the frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--launch", launch)
        ->group("")
        ->check(CLI::IsMember({"first", "later", "later-frames", "later-rest"}));
    app.add_option("--data-dir", dataFolder)->group("");
    CLI11_PARSE(app, argc, argv);

    if (launch == "first") return PlayFirstLaunch(dataFolder);
    if (launch == "later-rest") return PlayRestingLaunch(dataFolder);
    if (!launch.empty()) return PlayLaterLaunch(dataFolder, launch == "later-frames");

    const auto folder = std::filesystem::temp_directory_path() / fmt::format("harrowmire-frames-{}", getpid());
    std::filesystem::remove_all(folder);
    const auto removeFolder = [&folder] { std::filesystem::remove_all(folder); };

    if (Spawn({"frames", "--launch", "first", "--data-dir", folder.string()}).status != 0) {
        removeFolder();
        fmt::print(stderr, "The first launch failed\n");
        return 1;
    }

    std::vector<Launch> launches;
    for (int run = 1; run <= runs; ++run) {
        const char* kind = run == runs ? "later-frames" : "later";
        launches.push_back(Spawn({"frames", "--launch", kind, "--data-dir", folder.string()}));
        if (launches.back().status != 0 || launches.back().moments.empty() ||
            launches.back().moments.back().first != "interactive") {
            removeFolder();
            fmt::print(stderr, "Launch {} failed\n", run);
            return 1;
        }
    }
    // The town at rest, last, with the game's own loop and drawing.
    const Launch resting = Spawn({"frames", "--launch", "later-rest", "--data-dir", folder.string()});
    removeFolder();
    if (resting.status != 0 || resting.rest.empty()) {
        fmt::print(stderr, "The resting launch failed\n");
        return 1;
    }

    // The median of each moment, and every run's start in the order they ran.
    std::string moments, starts;
    std::vector<double> startTimes;
    for (size_t i = 0; i < launches.front().moments.size(); ++i) {
        std::vector<double> times;
        for (const Launch& each : launches) times.push_back(each.moments.at(i).second);
        moments +=
            fmt::format(R"({}"{}": {:.0f})", i ? ", " : "", launches.front().moments[i].first, Percentile(times, 50));
    }
    for (const Launch& each : launches) {
        startTimes.push_back(each.moments.back().second);
        starts += fmt::format("{}{:.0f}", starts.empty() ? "" : ", ", startTimes.back());
    }
    // The median of each state's entry, over the launches that entered it, in the order the first one did.
    std::vector<std::string> stateNames;
    for (const Launch& each : launches) {
        for (const auto& [name, at] : each.states) {
            if (std::ranges::find(stateNames, name) == stateNames.end()) stateNames.push_back(name);
        }
    }
    std::string states;
    for (const std::string& name : stateNames) {
        std::vector<double> times;
        for (const Launch& each : launches) {
            const auto found = std::ranges::find(each.states, name, &std::pair<std::string, double>::first);
            if (found != each.states.end()) times.push_back(found->second);
        }
        states += fmt::format(R"({}"{}": {:.0f})", states.empty() ? "" : ", ", name, Percentile(times, 50));
    }

    fmt::print(R"({{"start_ms": {:.0f}, "starts_ms": [{}], "moments_ms": {{{}}}, "states_ms": {{{}}}, {}, )"
               R"("town_at_rest_cores": {}}})"
               "\n",
               Percentile(startTimes, 50), starts, moments, states, launches.back().frames, resting.rest);
    return 0;
}

const Verb framesVerb("frames", "times the start and the frames in a real window", RunFrames);

}  // namespace
}  // namespace Kavro
