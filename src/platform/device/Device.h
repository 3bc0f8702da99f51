// What the machine is, and the few things the game asks of the desktop around it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Callback.h"

namespace Kavro::Device {

// The two-letter code of the user's language; "en" when none is set. Safe on any thread.
std::string LanguageCode();

// The culture that the user's settings ask for in one category, "LC_TIME" or "LC_NUMERIC", such as "de-DE"; empty
// for the invariant one. Safe on any thread.
std::string CultureName(const char* category);

// 32 hexadecimal digits, drawn once and kept in a file of their own, so that clearing the settings keeps them.
std::string UniqueId();

struct Description {
    std::string operatingSystemFamily = "Linux";
    std::string operatingSystem;
    std::string model;
    std::string name;
    std::string processor;
    int memoryMb = 0;
    std::string batteryStatus = "Unknown";
    // From 0 to 1, or -1 without a battery.
    float batteryLevel = -1;
    // A desktop has none.
    std::optional<std::string> advertisingId;
    bool allowsAdTracking = false;
};

Description Describe();

// The pixels at the bottom of the screen that an on-screen keyboard hides. A desktop has none.
inline int SoftKeyboardHeight() {
    return 0;
}

// Raised by the frame loop when the system asks the game to give memory back.
Signal<>& LowMemory();

// Without a display these two only write a line to the log.

// Links can come from downloaded data, so only http, https, mailto and market ones are opened. Returns whether this was
// one, and whether the machine has something to open it with.
bool OpenLink(std::string_view url);

// What shows the store's page of a "market://" link. Without one the link is only logged.
void SetStorePage(std::function<void(const std::string&)> open);

// Blocks until it is dismissed.
void ShowMessageBox(std::string_view title, std::string_view message);

}  // namespace Kavro::Device
