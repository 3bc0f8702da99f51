/*
 * Describes the machine from environment variables, uname and SDL, and passes links and messages
 * on to the desktop. The unique id and the store page's handler are kept between calls until a
 * reset clears them; the id is then read from its file again at the next request. Language and
 * culture are read afresh at each call. Whatever needs a desktop session asks Screen::HasDisplay
 * first, so a run without one still gets its answers and log lines.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/base/Ascii.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "platform/window/Screen.h"

namespace Kavro::Device {
namespace {

constexpr std::size_t UniqueIdLength = 32;

std::string uniqueId;

std::function<void(const std::string&)> storePage;

const ResetRegistration reset(ResetPhase::Work, [] {
    uniqueId.clear();
    storePage = nullptr;
});

// SDL hands a link to the desktop's opener and reports success whether or not one is there to take it.
bool HasLinkOpener() {
    const char* path = std::getenv("PATH");
    for (std::string_view folders = path ? path : ""; !folders.empty();) {
        // Without a further colon the rest of PATH is the last folder.
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::string opener = fmt::format("{}/xdg-open", folders.substr(0, colon));
        // An empty entry, as in "/usr/bin::/bin", is skipped; it would otherwise be looked up as
        // "/xdg-open" in the root.
        if (colon > 0 && access(opener.c_str(), X_OK) == 0) return true;
        // After the last folder, colon + 1 would lie past the end, which remove_prefix does not
        // allow; the minimum empties the view and ends the loop.
        folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    return false;
}

std::string DrawUniqueId() {
    // Each draw gives 32 bits, padded to eight digits, so four rounds make exactly the 32
    // characters that UniqueId checks for.
    std::random_device entropy;
    std::string id;
    while (id.size() < UniqueIdLength) id += fmt::format("{:08x}", entropy());
    return id;
}

void DescribeBattery(Description& description) {
    int percent = -1;
    switch (SDL_GetPowerInfo(nullptr, &percent)) {
        case SDL_POWERSTATE_ON_BATTERY: description.batteryStatus = "Discharging"; break;
        case SDL_POWERSTATE_CHARGING: description.batteryStatus = "Charging"; break;
        case SDL_POWERSTATE_CHARGED: description.batteryStatus = "Full"; break;
        // An unknown state or a machine without a battery leaves the description's defaults,
        // "Unknown" and -1.
        default: return;
    }
    // SDL may know the state but not the charge; percent is then still negative and the level
    // stays -1. A charge of 57 becomes 0.57.
    if (percent >= 0) description.batteryLevel = percent / 100.0f;
}

}  // namespace

std::string LanguageCode() {
    // The usual order of precedence for locale variables. The first one that is not empty decides,
    // even if it names no two-letter language: LC_ALL=C gives "en" whatever LANG says.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        if (!locale || !*locale) continue;

        const std::string_view name = locale;
        // "pt_BR.UTF-8" is cut at the underscore to "pt".
        const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
        return code.size() == 2 ? Ascii::ToLower(code) : "en";
    }
    return "en";
}

std::string CultureName(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* locale = std::getenv(variable);
        if (!locale || !*locale) continue;

        // "de_DE.UTF-8@euro" names the culture "de-DE"; "C" and "POSIX" name none.
        std::string name(std::string_view(locale).substr(0, std::string_view(locale).find_first_of(".@")));
        // The encoding is already cut off, so "C.UTF-8" ends here too.
        if (name == "C" || name == "POSIX") return "";
        std::ranges::replace(name, '_', '-');
        return name;
    }
    return "";
}

std::string UniqueId() {
    if (!uniqueId.empty()) return uniqueId;

    const auto path = Files::DataFolder() / "device_id";
    try {
        uniqueId = Files::Read(path, Files::SmallFileMaxBytes).value_or("");
    } catch (const Files::FileError& unreadable) {
        // Set aside, so that the new id can be written in its place and kept at every later start.
        try {
            const auto aside = Files::SetAside(path);
            Log::Warning(fmt::format("{}; it is kept as {}, and a new id is made", unreadable.what(), aside.string()));
        } catch (const Files::FileError& kept) {
            Log::Error(fmt::format("{}, nor set aside: {}", unreadable.what(), kept.Reason()));
        }
    }
    // Also catches a file without content and one that could not be read, since the id is then
    // still empty. The match is strict: capitals or a trailing newline in the file lead to a new
    // id.
    if (uniqueId.size() != UniqueIdLength || uniqueId.find_first_not_of("0123456789abcdef") != std::string::npos) {
        uniqueId = DrawUniqueId();
        Files::WriteSideFile(path, uniqueId);
    }
    return uniqueId;
}

Description Describe() {
    // Zeroed, so that the fields read as empty strings if uname fails.
    utsname system{};
    uname(&system);

    Description description{.operatingSystem = fmt::format("{} {}", system.sysname, system.release),
                            .model = "PC",
                            .name = system.nodename,
                            .processor = system.machine,
                            .memoryMb = SDL_GetSystemRAM()};
    if (Screen::HasDisplay()) DescribeBattery(description);
    return description;
}

Signal<>& LowMemory() {
    // Built at the first call, so other files' static initialisers can already connect to it.
    static Signal<> signal;
    return signal;
}

void SetStorePage(std::function<void(const std::string&)> open) {
    storePage = std::move(open);
}

bool OpenLink(std::string_view url) {
    const std::string link(url);
    const auto hasScheme = [lower = Ascii::ToLower(url)](const char* scheme) { return lower.starts_with(scheme); };
    if (std::ranges::none_of(std::array{"http://", "https://", "mailto:", "market://"}, hasScheme)) {
        Log::Warning("Refused to open the link " + link);
        return false;
    }

    // The store's page has no desktop of its own: its stand-in shows it, when the game has set one.
    if (hasScheme("market://")) {
        Log::Info("Opening the store's page " + link);
        if (storePage) storePage(link);
        // Counts as opened even when no handler is set.
        return true;
    }

    if (!HasLinkOpener()) {
        Log::Warning("Nothing on this machine opens the link " + link);
        return false;
    }
    // SDL hands the link to the desktop's opener as one argument, with no shell between.
    Log::Info("Opening the link " + link);
    // Without a display the link is not opened, yet the result is true, as an opener was found
    // above.
    if (Screen::HasDisplay() && SDL_OpenURL(link.c_str()) != 0) {
        Log::Warning(SDL_GetError());
        return false;
    }
    return true;
}

void ShowMessageBox(std::string_view title, std::string_view message) {
    Log::Info(fmt::format("{}: {}", title, message));
    if (!Screen::HasDisplay()) return;

    // The temporary strings supply terminating nulls and live until the box is dismissed.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, std::string(title).c_str(), std::string(message).c_str(),
                             nullptr);
}

}  // namespace Kavro::Device
