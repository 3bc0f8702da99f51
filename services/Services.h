// harrowmire-services: the local stand-in of the maker's servers. It speaks the wire formats that the game's client
// speaks, keeps its state in one SQLite file, and reads the time from a clock that its host may drive.
//
//     LocalServices services({.DataDir = folder / "services", .Port = 0, .Now = [&] { return clock.NowMs(); }});
//     services.Start();
//     // the game's addresses now go to services.Origin()
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "services/Clock.h"

namespace Kavro::Services {

struct ServicesOptions {
    // Holds services.sqlite.
    std::filesystem::path DataDir;
    // The published files: bundles/, gamedata/, levels/, locales/.
    std::filesystem::path ContentDir;
    // What the manifest offers and when; read anew for every manifest.
    std::filesystem::path CalendarFile;
    std::string Host = "127.0.0.1";
    // 0 takes a free port.
    int Port = 8471;
    // The clans' push channel; 0 takes a free port, -1 opens none.
    int PushPort = -1;
    // A push connection looks for what is new only when its client pings, and answers the ping after it, in place of
    // looking every tenth of a second: for a host that runs the services on the game's clock, so that what the clan's
    // bots do, and when the client hears of it, is fixed by that clock and not by when the threads happen to run.
    bool PushLooksOnPing = false;
    // The system clock when empty.
    WallClock Now;
    // The most that their file may hold: past it a write fails as on a full disk, and what is kept already stays
    // readable. The bounded stores (analytics, logs, problem reports) and the players' own ceilings keep far below it.
    int64_t MaxDataBytes = int64_t{1} << 30;
};

class LocalServices {
public:
    explicit LocalServices(ServicesOptions options);
    // Stops.
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Binds and serves on a thread of its own. Throws when the port can't be had.
    void Start();
    // Waits for the requests in hand.
    void Stop();
    int Port() const;
    // The push channel's port, or 0 when it is not open.
    int PushPort() const;
    // "http://127.0.0.1:PORT"
    std::string Origin() const;

    static constexpr char DatabaseFileName[] = "services.sqlite";

private:
    struct Running;
    ServicesOptions _options;
    std::unique_ptr<Running> _running;
};

// What a developer or a test tells the services from outside, straight into their file.

// The next save exchange of this user answers Restore with this progress (its JSON text, as the game saves it).
void QueueRestore(const std::filesystem::path& dataDir, const std::string& userId, const std::string& progress,
                  WallClock now = {});
// Adds a charge for the user and returns its id. `rewards` are reward texts such as "Item=ruby=50", one a line or
// separated by ",". Throws std::invalid_argument on a text that is not one.
std::string AddCharge(const std::filesystem::path& dataDir, const std::string& userId, const std::string& rewards,
                      WallClock now = {});

// Zips a bundle's folder, its files under their paths relative to it, in name order and with fixed times, so the
// same folder always gives the same bytes.
// Throws on a link, which a bundle never holds.
void PackBundle(const std::filesystem::path& folder, const std::filesystem::path& zipFile);
// Packs each folder of `bundles` into `zips`/<folder>.zip, and removes the zips there whose folder is gone.
void PackBundles(const std::filesystem::path& bundles, const std::filesystem::path& zips);

}  // namespace Kavro::Services
