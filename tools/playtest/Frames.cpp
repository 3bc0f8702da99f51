// playtest frames: how fast the game starts and draws in a real window.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "platform/draw/Camera.h"
#include "platform/draw/Image.h"
#include "platform/scene/Stage.h"
#include "platform/window/DesktopWindow.h"
#include "playtest/GameDriver.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "playtest/Verbs.h"

namespace Kavro {
namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int FramesMeasured = 600;
constexpr int BusyLevel = 60;

double MillisecondsSince(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// Runs frames of the usual length until enough of those that `counts` have been timed, logic and drawing together.
std::string Measure(DesktopWindow& window, const std::function<bool()>& counts) {
    std::vector<double> times;
    while (std::ssize(times) < FramesMeasured) {
        const bool isCounted = counts();
        const auto start = Stopwatch::now();
        Stage::Step();
        window.Draw();
        if (isCounted) times.push_back(MillisecondsSince(start));
    }
    std::ranges::sort(times);
    return fmt::format(R"({{"p50_ms": {:.2f}, "p99_ms": {:.2f}}})", times[times.size() / 2],
                       times[times.size() * 99 / 100]);
}

// As many sprites as a full board has with its cells and a layer on top, and nothing else.
std::string MeasureBare(DesktopWindow& window) {
    Node& canvas = Node::Create("bare");
    canvas.Add<Canvas>();
    for (int i = 0; i < 243; ++i) {
        Node& node = Node::Create("sprite", &canvas);
        node.Add<Image>().SetSprite("chips/chip_red");
        node.SetPosition(Vec2(i % 9 - 4, i / 9 % 9 - 4) * 128.0f);
    }
    const std::string result = Measure(window, [] { return true; });
    canvas.Destroy();
    return result;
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

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int RunFrames(int, char**) {
    // The first launch, which leaves a save from the middle of the game, is not the one that is timed.
    GameDriver game;
    game.Boot(RestoredUpTo("14"));
    game.Quit();

    const auto start = Stopwatch::now();
    DesktopWindow window({.title = "Harrowmire", .waitsForDisplay = false});
    game.Launch();
    while (game.StateName() != "TownState") {
        window.RunFrame();
        window.WaitForNextFrame();
    }
    window.RunFrame();
    const double startTime = MillisecondsSince(start);

    game.Wait(3);
    const std::string town = Measure(window, [] { return true; });
    const std::string level = MeasureCascades(window, game);
    game.Quit();
    const std::string bare = MeasureBare(window);

    fmt::print(R"({{"start_ms": {:.0f}, "rss_mb": {:.0f}, "town": {}, "level": {}, "bare": {}}})"
               "\n",
               startTime, PeakResidentMegabytes(), town, level, bare);
    return 0;
}

const Verb framesVerb("frames", "times the start and the frames in a real window", RunFrames);

}  // namespace
}  // namespace Kavro
