// playtest memory: what the game keeps resident over a long sitting, drawn in a real window or not drawn at all.
#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/scene/Stage.h"
#include "platform/window/DesktopWindow.h"
#include "platform/window/WindowBackend.h"
#include "playtest/Campaign.h"
#include "playtest/GameDriver.h"
#include "playtest/Verbs.h"
#include "town/settings/SettingsUI.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

constexpr double Megabyte = 1 << 20;

// The bot runs the frames itself; one in so many is shown as it begins, which is the picture the previous one left.
DesktopWindow* shownWindow = nullptr;
int framesPerPicture = 1;

void ShowFrame() {
    static long frame = 0;
    if (shownWindow && ++frame % framesPerPicture == 0) shownWindow->Draw();
}

const FrameSystem showing(FramePhase::Begin, ShowFrame);

struct Resident {
    double all = 0, fileBacked = 0;
};

Resident ResidentMegabytes() {
    long pages = 0, resident = 0, shared = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident >> shared;
    const double megabytesPerPage = static_cast<double>(sysconf(_SC_PAGESIZE)) / Megabyte;
    return {static_cast<double>(resident) * megabytesPerPage, static_cast<double>(shared) * megabytesPerPage};
}

// The system's count, which may lag a little behind the pages last touched.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What the program has asked of the allocator and not given back, against what the allocator holds for it: a gap
// that widens while the first stays flat is fragmentation, not a leak.
std::string Sample(int level, double& highest) {
    const struct mallinfo2 heap = mallinfo2();
    const Resident resident = ResidentMegabytes();
    highest = std::max(highest, resident.all);
    return fmt::format(
        R"({{"level": {}, "rss_mb": {:.1f}, "file_mb": {:.1f}, "heap_used_mb": {:.1f}, "heap_held_mb": {:.1f}, )"
        R"("textures_mb": {:.1f}, "sounds_mb": {:.1f}, "peak_mb": {:.1f}}})",
        level, resident.all, resident.fileBacked, static_cast<double>(heap.uordblks + heap.hblkhd) / Megabyte,
        static_cast<double>(heap.arena + heap.hblkhd) / Megabyte,
        static_cast<double>(WindowBackend::DriverTextureBytes()) / Megabyte,
        static_cast<double>(Mixer::DecodedBytes()) / Megabyte, highest);
}

// Reads the resident memory every few milliseconds, and keeps the screen the game showed when it was highest: a peak
// between two samples lasts a moment, and the screen is what tells it.
class PeakWatch {
public:
    PeakWatch()
        : _thread([this] {
              while (!_isStopping) {
                  const double resident = ResidentMegabytes().all;
                  {
                      const std::lock_guard lock(_mutex);
                      if (resident > _highest) _highest = resident, _highestAt = _now;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~PeakWatch() {
        _isStopping = true;
        _thread.join();
    }

    // Where the game is now: its state and every window open, the one on top last. The side panel stands in the town
    // all the time, folded to its column of tabs unless the player has opened it.
    void Note(GameDriver& game) {
        std::string now = game.StateName();
        for (const std::string& window : game.Windows()) {
            now += " " + window;
            const auto* panel = window == "SettingsUI" ? UiManager::GetUI<SettingsUI>() : nullptr;
            if (panel) now += panel->IsFolded() ? " (folded)" : " (open)";
        }
        const std::lock_guard lock(_mutex);
        if (now != _now) _now = std::move(now);
    }

    std::string HighestAt() const {
        const std::lock_guard lock(_mutex);
        return fmt::format(R"({{"mb": {:.1f}, "screen": "{}"}})", _highest, _highestAt);
    }

private:
    mutable std::mutex _mutex;
    std::string _now, _highestAt;
    double _highest = 0;
    std::atomic<bool> _isStopping = false;
    std::thread _thread;
};

int RunMemory(int argc, char** argv) {
    int levels = 100, every = 10;
    framesPerPicture = 4;
    bool isHeadless = false;
    std::uint32_t seed = 1;

    CLI::App app("The bot plays from a new game on, and the resident memory is told every so many wins.");
    app.add_option("--levels", levels, "How many levels to win")->check(CLI::PositiveNumber);
    app.add_option("--every", every, "Wins between samples")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Of the bot's whims");
    app.add_option("--draw-every", framesPerPicture, "Frames to a picture; drawing each is some times slower")
        ->check(CLI::PositiveNumber);
    app.add_flag("--headless", isHeadless, "Draw nothing, as the other verbs do");
    CLI11_PARSE(app, argc, argv);

    std::optional<DesktopWindow> window;
    if (!isHeadless) window.emplace(DesktopWindow::Options{.title = "Harrowmire", .waitsForDisplay = false});
    shownWindow = window ? &*window : nullptr;
    // The window would turn these into quit events, and nothing here reads its events.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    std::vector<std::string> samples;
    double highest = 0;
    CampaignTotals totals;
    PeakWatch peakWatch;
    const CampaignOptions options{.Levels = levels, .Seed = seed, .Watch = [&](GameDriver& game) {
                                      // Not counting the shutdown at the end.
                                      highest = std::max(highest, PeakResidentMegabytes());
                                      peakWatch.Note(game);
                                      const int due = (std::ssize(samples) + 1) * every;
                                      if (totals.LevelsWon < due) return;
                                      samples.push_back(Sample(due, highest));
                                      fmt::print("{}\n", samples.back());
                                      std::fflush(stdout);
                                  }};
    // A new game each time.
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("harrowmire-memory-{}", getpid());
    std::filesystem::remove_all(folder);
    Guarded([&] { PlayCampaign(folder, options, totals); });
    std::filesystem::remove_all(folder);
    shownWindow = nullptr;

    fmt::print(R"({{"window": {}, "levels_won": {}, "samples": [{}], "peak_mb": {:.1f}, "peak_at": {}, "errors": {}}})"
               "\n",
               !isHeadless, totals.LevelsWon, fmt::join(samples, ", "), highest, peakWatch.HighestAt(),
               ErrorLineCount());
    return 0;
}

const Verb memoryVerb("memory", "tells the resident memory over a long sitting, in a real window", RunMemory);

}  // namespace
}  // namespace Kavro
