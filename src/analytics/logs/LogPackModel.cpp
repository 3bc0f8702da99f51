/*
 * Builds the device description and lists the JSON fields of a log pack. OfThisDevice() takes a
 * snapshot of machine and screen as ready texts, which the logger stores once and copies into each
 * pack. The Describe() methods tie the collector's key names to the members, so renaming a key
 * changes what is sent.
 */
#include "analytics/logs/LogPackModel.h"

#include <fmt/format.h>

#include "core/Constants.h"
#include "core/json/JsonFields.h"
#include "platform/device/Device.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// The collector knows four systems, and files all others under the last.
const char* GetShortOSName(const std::string& operatingSystem) {
    // Lower case first, so that "iPhone" and "iOS" both match. The last test looks for the whole
    // word "windows", because "darwin" also contains "win".
    const std::string name = Ascii::ToLower(operatingSystem);
    if (Strings::Contains(name, "iphone") || Strings::Contains(name, "ios")) return "IOS";
    if (Strings::Contains(name, "android")) return "AND";
    return Strings::Contains(name, "windows") ? "WIN" : "OSX";
}

// The length of the size vector is the diagonal in pixels, and dividing by the dots per inch gives
// inches. A 1920 by 1080 screen at 96 dpi gives "size=22.9 (1920.0x1080.0)".
std::string GetScreenSize() {
    const Vec2 size = Screen::Size();
    return fmt::format("size={:.1f} ({:.1f}x{:.1f})", glm::length(size) / Screen::Dpi(), size.x, size.y);
}

// "16,384.00"
std::string Grouped(int number) {
    return fmt::format("{}.00", fmt::group_digits(number));
}

}  // namespace

DeviceInfoData DeviceInfoData::OfThisDevice() {
    const Device::Description machine = Device::Describe();

    // The 2D renderer has no shaders and does not tell its limits, so the graphics figures are 0.
    const std::vector<std::string> lines = {
        "os:" + machine.operatingSystem,
        "model:" + machine.model,
        "name:" + machine.name,
        GetScreenSize(),
        "maxTextureSize:0",
        fmt::format("resolution:{} x {}", Screen::Width(), Screen::Height()),
        "battery:" + machine.batteryStatus,
        fmt::format("batteryLevel:{:.0f}%", machine.batteryLevel * 100),
        fmt::format("bundleId:{}", Constants::ApplicationIdentifier),
        fmt::format("screenWidth:{}", Screen::Width()),
        fmt::format("screenHeight:{}", Screen::Height()),
        "systemLanguage:" + Device::LanguageCode(),
        "shadersVersion:0",
        "cpu:" + machine.processor,
    };
    // Join puts breaks between the lines, so the last one gets its own here. On Android, version
    // 1.2.3 with bundle code 45 makes the player text "AND 1,2,3,45".
    return {
        .device = Strings::Join(lines, "\n") + "\n",
        .memory = fmt::format("ram:{}Mb,\nvram:{}Mb", Grouped(machine.memoryMb), Grouped(0)),
        .player = fmt::format("{} {},{}", GetShortOSName(machine.operatingSystem),
                              Strings::Replace(Constants::ApplicationVersion, ".", ","), Constants::BundleVersionCode)};
}

void DeviceInfoData::Describe(JsonFields& fields) {
    fields.Add("device", device);
    fields.Add("memory", memory);
    fields.Add("player", player);
}

void LogData::Describe(JsonFields& fields) {
    fields.Add("category", category);
    fields.Add("id", id);
    fields.Add("time", time);
    fields.Add("frame", frame);
    fields.Add("data", data);
}

void LogPackModel::Describe(JsonFields& fields) {
    fields.Add("userID", userID);
    fields.Add("gameID", gameID);
    // Passed on as an optional, so that an empty id and an absent one stay distinct.
    fields.Add("socialID", socialID);
    fields.Add("platform", platform);
    fields.Add("version", version);
    fields.Add("indexID", indexID);
    // RedashLogger does not set this, so its packs carry an empty text.
    fields.Add("replayID", replayID);
    fields.Add("session", session);
    fields.Add("log", log);
    fields.Add("system", system);
    fields.Add("data", data);
}

}  // namespace Kavro
