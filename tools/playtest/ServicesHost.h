// The local services of a game under test: hosted in this process on a free port and on the game's clock (the
// default), a program already running (`--services URL`), or none at all (`--offline`).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kavro {

class ManualClock;

namespace Services {
class LocalServices;
}

class ServicesHost {
public:
    // Process-wide; RunPlaytest takes both from the command line.
    static void UseRunningServices(std::string origin);
    static void UseNoServices();
    // Where services hosted here find what is published; the build's own content folder when empty.
    static void UseContentFolder(std::filesystem::path folder);
    // Likewise their calendar.
    static void UseCalendarFile(std::filesystem::path file);
    // The command-line arguments that give another playtest process the same choice.
    static std::vector<std::string> ChoiceArguments();
    // Whether the services are hosted here, so that what they keep is under the data folder.
    static bool IsInProcess();
    // Puts something between the game and the services hosted here: the game is given the origin that `front` makes
    // of theirs. None when empty.
    static void PutInFront(std::function<std::string(const std::string& origin)> front);
    // How far the device's clock, the game's, runs ahead of the true time that services hosted here keep: a player
    // who sets the clock moves the game's time and not the servers'.
    static void SetDeviceClockAhead(std::chrono::milliseconds ahead);
    static std::chrono::milliseconds DeviceClockAhead();

    // Hosts the services with their file at dataFolder/services/services.sqlite, unless told otherwise.
    ServicesHost(const std::filesystem::path& dataFolder, const ManualClock& clock);
    ~ServicesHost();

    // Called before each launch of the game: the game's addresses, and whether it has a network.
    void PrepareLaunch() const;

private:
    std::unique_ptr<Services::LocalServices> _services;
};

}  // namespace Kavro
