// harrowmire-services: serves until interrupted, or tells the services something from outside.
//
//     harrowmire-services [--data-dir DIR] [--port N] [--push-port N] [--content-dir DIR] [--calendar PATH]
//     harrowmire-services restore --user ID --save FILE
//     harrowmire-services charge --user ID --rewards TEXT
//     harrowmire-services pack --from FOLDER --to FOLDER

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "services/Services.h"

namespace {

namespace fs = std::filesystem;
using namespace Kavro::Services;

// Follows the /proc/self/exe link, so the default folders built on it don't depend on where the
// program is started from. The error code keeps an unreadable link from throwing here, and the
// working directory then takes its place.
fs::path ProgramFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : program.parent_path();
}

// Beside the game's own data folder.
fs::path DefaultDataDir() {
    // An empty XDG_DATA_HOME counts as unset. With no HOME either, the path is relative to the
    // working directory.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return fs::path(dataHome) / "harrowmire/services";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/harrowmire/services";
}

int PortOf(const std::string& address, int fallback) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return fallback;
    const int port = std::atoi(address.c_str() + colon + 1);
    return port > 0 ? port : fallback;
}

// The loopback ports that the game's shipped server configuration names.
std::pair<int, int> ConfiguredPorts() {
    // Exceptions are switched off in the parse, so a missing or malformed file gives a discarded
    // value and the built-in ports below.
    std::ifstream file(ProgramFolder() / "../assets/Data/servers-config_harrowmire.json");
    const auto config = nlohmann::json::parse(file, nullptr, false);
    if (config.is_discarded() || !config.contains("prod")) return {8471, 8481};
    const auto& prod = config.at("prod");
    std::string manifest = prod.value("manifestURL", "");
    // The path goes first, because PortOf takes the last colon: "//host:9000/a:b" becomes
    // "//host:9000". The search starts past the "//", whose own slashes would otherwise end the
    // text too early.
    manifest = manifest.substr(0, manifest.find('/', manifest.find("//") + 2));
    return {PortOf(manifest, 8471), PortOf(prod.value("communityObserverSocket", ""), 8481)};
}

// Binary, so the bytes arrive unaltered. The exception for a file that can't be opened ends in
// main's handler, as a message and exit code 1.
std::string ReadWhole(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("Can't read " + file.string());
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

int Serve(ServicesOptions options) {
    // Taken by this thread alone, before the server's threads exist, so that they inherit the mask.
    sigset_t stopSignals;
    // Blocked signals stay pending until sigwait takes them. Left unblocked, either one would by
    // default end the process before Stop runs.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LocalServices services(std::move(options));
    services.Start();
    std::cout << "harrowmire-services listening on " << services.Origin() << std::endl;
    if (services.PushPort() > 0)
        std::cout << "harrowmire-services push channel on 127.0.0.1:" << services.PushPort() << std::endl;

    int signal = 0;
    // Stopping happens here in ordinary code, not in a signal handler. A signal that came during
    // Start is still pending, so the wait returns at once.
    sigwait(&stopSignals, &signal);
    services.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Read before the command line, so that the configured ports are only defaults which --port
    // and --push-port replace.
    const auto [port, pushPort] = ConfiguredPorts();
    ServicesOptions options{.DataDir = DefaultDataDir(),
                            .ContentDir = ProgramFolder() / "../services/content",
                            .CalendarFile = ProgramFolder() / "../services/calendar",
                            .Port = port};
    options.PushPort = pushPort;

    CLI::App app("The local stand-in of the game's servers");
    // Lets the options of the program follow a subcommand, as in "restore --user ID --save FILE
    // --data-dir DIR". Subcommands inherit the setting when they are added, so it has to come
    // before them.
    app.fallthrough();
    app.add_option("--data-dir", options.DataDir, "Where services.sqlite is kept");
    app.add_option("--port", options.Port, "The HTTP port; 0 takes a free one");
    app.add_option("--push-port", options.PushPort, "The clans' push channel's port; -1 opens none");
    app.add_option("--content-dir", options.ContentDir, "The published bundles, design data, levels and texts");
    app.add_option("--calendar", options.CalendarFile,
                   "What the manifest offers, and when: a file or a folder of them");

    // The parser holds references to these and fills them during the parse. Both restore and
    // charge write their --user into the same string.
    std::string user, file, rewards;
    fs::path from, to;
    auto* restore = app.add_subcommand("restore", "Make the user's next save exchange answer Restore with this save");
    restore->add_option("--user", user, "The player's user id")->required();
    restore->add_option("--save", file, "The progress to restore, a JSON file as the game saves it")->required();
    auto* charge = app.add_subcommand("charge", "Add a charge for the user");
    charge->add_option("--user", user, "The player's user id")->required();
    charge->add_option("--rewards", rewards, "Rewards such as \"Item=ruby=50,Life=0=2\"")->required();
    auto* pack = app.add_subcommand("pack", "Zip each bundle folder of FROM into TO");
    pack->add_option("--from", from)->required();
    pack->add_option("--to", to)->required();
    // The macro returns from main by itself on a wrong command line or on --help, so a subcommand
    // below has its required options.
    CLI11_PARSE(app, argc, argv);

    try {
        // A subcommand tests true once it has been parsed. With none given, the last branch serves
        // until a stop signal.
        if (*restore) {
            QueueRestore(options.DataDir, user, ReadWhole(file));
            std::cout << "The next save exchange of " << user << " answers Restore" << std::endl;
        } else if (*charge) {
            std::cout << AddCharge(options.DataDir, user, rewards) << std::endl;
        } else if (*pack) {
            PackBundles(from, to);
        } else {
            return Serve(std::move(options));
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "harrowmire-services: " << error.what() << std::endl;
        return 1;
    }
}
