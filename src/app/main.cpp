#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/GameHolder.h"
#include "core/Constants.h"
#include "platform/base/Reset.h"
#include "platform/device/Device.h"
#include "platform/storage/Files.h"
#include "platform/window/DesktopWindow.h"
#include "server/client/ServerConfigData.h"

namespace Kavro {
namespace {

constexpr char Title[] = "Harrowmire";

bool ParseSize(const std::string& text, DesktopWindow::Options& options) {
    constexpr int Smallest = 120, Largest = 16384;
    char rest;
    return std::sscanf(text.c_str(), "%5dx%5d%c", &options.width, &options.height, &rest) == 2 &&
           std::min(options.width, options.height) >= Smallest && std::max(options.width, options.height) <= Largest;
}

int Play(const DesktopWindow::Options& options) {
    // Two games on one folder would write over each other's progress.
    const Files::InstanceLock lock;
    if (lock.IsHeldByAnother()) {
        Log::Error("Harrowmire is already running.");
        Device::ShowMessageBox(Title, "Harrowmire is already running.");
        return 1;
    }

    GameHolder::PrepareLaunch();
    DesktopWindow window(options);
    const bool ended = Guarded([&] {
        GameHolder::Launch();
        window.Run();
    });

    // While the window still exists. This also waits for the loader threads.
    ResetProcess();
    return ended ? 0 : 1;
}

}  // namespace
}  // namespace Kavro

int main(int argc, char** argv) {
    using namespace Kavro;

    DesktopWindow::Options options{.title = Title, .icon = "loading/icon"};
    std::string dataFolder, size, platform = Constants::SN_Android;

    CLI::App app("Harrowmire: a match-3 game with a town to restore.");
    app.add_option("--data-dir", dataFolder, "The folder for the saved game and the settings");
    app.add_option("--size", size, "The window's size, as in 640x960")->check([&](const std::string& text) {
        return ParseSize(text, options) ? "" : "expected WIDTHxHEIGHT";
    });
    app.add_option("--platform", platform, "\"fb\" plays the web build, against the desktop's stand-in for its page")
        ->check(CLI::IsMember({Constants::SN_Android, Constants::SN_Facebook}));
    // Where the local services listen, for a game beside another copy of them: every address of the shipped
    // configuration moves to this port of 127.0.0.1, and the clans' push channel to ten above it.
    int servicesPort = 0;
    app.add_option("--port", servicesPort, "The port of the local services (their push channel's is ten above it)")
        ->check(CLI::Range(1, 65525));
    CLI11_PARSE(app, argc, argv);

    int status = 1;
    Guarded([&] {
        if (!dataFolder.empty()) Files::SetDataFolder(dataFolder);
        if (servicesPort != 0) {
            ServerConfigData::SetServicesOrigin(fmt::format("http://127.0.0.1:{}", servicesPort));
            ServerConfigData::SetServicesPushAddress(fmt::format("127.0.0.1:{}", servicesPort + 10));
        }
        Constants::SetCurrentPlatformType(platform);
        status = Play(options);
    });
    return status;
}
