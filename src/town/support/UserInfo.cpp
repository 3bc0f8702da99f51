/*
 * Gathers what can be told about the machine and names the fields under which the three records
 * are written as JSON. OfThisMachine() fills the system record partly from the device and partly
 * with fixed numbers, and leaves the remaining members at the defaults from the header. Each
 * Describe() then hands its members to JsonFields, the outer record passing on the two inner ones.
 * A member that goes unset is still written, so a default in the report does not mean that
 * anything was measured.
 */
#include "town/support/UserInfo.h"

#include <thread>

#include "core/json/JsonFields.h"
#include "core/text/Language.h"
#include "platform/device/Device.h"

namespace Kavro::SupportReporter {
namespace {

// The numbers that the report's readers know these by.
constexpr int BatteryUnknown = 0, BatteryCharging = 1, BatteryDischarging = 2, BatteryFull = 4;
// This constant and the three below do not depend on the machine: OfThisMachine() writes them as
// they are.
constexpr int DesktopDevice = 3;
constexpr int SoftwareGraphics = 0;
constexpr int FullNpotSupport = 2;
constexpr int LinuxFamily = 3;

// Compares the whole text and its case, so "charging" or "Not charging" counts as unknown and
// gives 0. The result is 0, 1, 2 or 4; 3 is never returned.
int BatteryNumber(const std::string& status) {
    if (status == "Charging") return BatteryCharging;
    if (status == "Discharging") return BatteryDischarging;
    if (status == "Full") return BatteryFull;
    return BatteryUnknown;
}

}  // namespace

UserSystemInfo UserSystemInfo::OfThisMachine() {
    // Described once, so the battery, model, system and memory values below come from the same
    // reading.
    const Device::Description device = Device::Describe();
    UserSystemInfo info;
    info.language = Device::LanguageCode();
    // The name of the enum value, whereas `language` above holds the device's language code, so
    // the two fields are written in different forms.
    info.localizationLanguage = EnumName(LanguageUtils::GetSystemLanguage());
    info.batteryLevel = device.batteryLevel;
    info.batteryStatus = BatteryNumber(device.batteryStatus);
    info.deviceModel = device.model;
    info.deviceName = device.name;
    info.deviceType = DesktopDevice;
    info.deviceUniqueIdentifier = Device::UniqueId();
    // The graphics values are fixed and not asked of a driver. The graphics members that are not
    // named here, such as the vendor and the memory size, keep their defaults.
    info.graphicsDeviceName = "software";
    info.graphicsDeviceType = SoftwareGraphics;
    info.maxTextureSize = 16384;
    info.npotSupport = FullNpotSupport;
    info.operatingSystem = device.operatingSystem;
    info.operatingSystemFamily = LinuxFamily;
    // Counts the threads that can run at once, so four cores with two threads each usually give 8.
    // The standard library returns 0 when it cannot tell.
    info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    info.processorType = device.processor;
    info.systemMemorySize = device.memoryMb;
    return info;
}

// The keys are plain text and are not tied to the members' names: renaming a member leaves the
// report as it was, while changing a key changes it for its readers. A new member appears in the
// report only once it is added here. The order follows the declaration, which makes a missing line
// easier to spot.
void UserSystemInfo::Describe(JsonFields& fields) {
    fields.Add("language", language);
    fields.Add("localizationLanguage", localizationLanguage);
    fields.Add("batteryLevel", batteryLevel);
    fields.Add("batteryStatus", batteryStatus);
    fields.Add("copyTextureSupport", copyTextureSupport);
    fields.Add("deviceModel", deviceModel);
    fields.Add("deviceName", deviceName);
    fields.Add("deviceType", deviceType);
    fields.Add("deviceUniqueIdentifier", deviceUniqueIdentifier);
    // OfThisMachine() sets only the name and type among the graphics device's fields, so the id
    // and vendor id go out as 0, and the vendor and version as empty text.
    fields.Add("graphicsDeviceID", graphicsDeviceID);
    fields.Add("graphicsDeviceName", graphicsDeviceName);
    fields.Add("graphicsDeviceType", graphicsDeviceType);
    fields.Add("graphicsDeviceVendor", graphicsDeviceVendor);
    fields.Add("graphicsDeviceVendorID", graphicsDeviceVendorID);
    fields.Add("graphicsDeviceVersion", graphicsDeviceVersion);
    fields.Add("graphicsMemorySize", graphicsMemorySize);
    fields.Add("graphicsMultiThreaded", graphicsMultiThreaded);
    fields.Add("graphicsShaderLevel", graphicsShaderLevel);
    fields.Add("graphicsUVStartsAtTop", graphicsUVStartsAtTop);
    fields.Add("maxCubemapSize", maxCubemapSize);
    fields.Add("maxTextureSize", maxTextureSize);
    fields.Add("npotSupport", npotSupport);
    fields.Add("operatingSystem", operatingSystem);
    fields.Add("operatingSystemFamily", operatingSystemFamily);
    fields.Add("processorCount", processorCount);
    // Not filled in by OfThisMachine(), so it stays 0 beside a real count and type.
    fields.Add("processorFrequency", processorFrequency);
    fields.Add("processorType", processorType);
    // From here to supportsVibration nothing is measured. The count goes out as 1, supportsAudio
    // as true, and the others as false or 0.
    fields.Add("supportedRenderTargetCount", supportedRenderTargetCount);
    fields.Add("supports2DArrayTextures", supports2DArrayTextures);
    fields.Add("supports32bitsIndexBuffer", supports32bitsIndexBuffer);
    fields.Add("supports3DRenderTextures", supports3DRenderTextures);
    fields.Add("supports3DTextures", supports3DTextures);
    fields.Add("supportsAccelerometer", supportsAccelerometer);
    fields.Add("supportsAsyncCompute", supportsAsyncCompute);
    fields.Add("supportsAsyncGPUReadback", supportsAsyncGPUReadback);
    fields.Add("supportsAudio", supportsAudio);
    fields.Add("supportsComputeShaders", supportsComputeShaders);
    fields.Add("supportsCubemapArrayTextures", supportsCubemapArrayTextures);
    fields.Add("supportsGPUFence", supportsGPUFence);
    fields.Add("supportsGyroscope", supportsGyroscope);
    fields.Add("supportsHardwareQuadTopology", supportsHardwareQuadTopology);
    fields.Add("supportsImageEffects", supportsImageEffects);
    fields.Add("supportsInstancing", supportsInstancing);
    fields.Add("supportsLocationService", supportsLocationService);
    fields.Add("supportsMotionVectors", supportsMotionVectors);
    // A number among flags, as is supportsTextureWrapMirrorOnce, so it goes out as 0 and not as
    // false.
    fields.Add("supportsMultisampledTextures", supportsMultisampledTextures);
    fields.Add("supportsRawShadowDepthSampling", supportsRawShadowDepthSampling);
    fields.Add("supportsRenderToCubemap", supportsRenderToCubemap);
    fields.Add("supportsShadows", supportsShadows);
    fields.Add("supportsSparseTextures", supportsSparseTextures);
    fields.Add("supportsTextureWrapMirrorOnce", supportsTextureWrapMirrorOnce);
    fields.Add("supportsVibration", supportsVibration);
    // Set from the device, unlike the fields around it.
    fields.Add("systemMemorySize", systemMemorySize);
    fields.Add("usesReversedZBuffer", usesReversedZBuffer);
}

// These values have no source in this file: BugReporterManager::GetUserInfo() sets every one of
// them before the record is serialized.
void UserBuildInfo::Describe(JsonFields& fields) {
    fields.Add("userID", userID);
    fields.Add("identifier", identifier);
    fields.Add("installerName", installerName);
    fields.Add("installMode", installMode);
    fields.Add("internetReachability", internetReachability);
    fields.Add("platform", platform);
    fields.Add("productName", productName);
    fields.Add("velqorVersion", velqorVersion);
    fields.Add("version", version);
    fields.Add("reportId", reportId);
}

// Keeps the two records as separate objects, so a reader finds the report id under buildInfo and
// the battery under systemInfo.
void UserInfo::Describe(JsonFields& fields) {
    fields.Add("systemInfo", systemInfo);
    fields.Add("buildInfo", buildInfo);
}

}  // namespace Kavro::SupportReporter
