// The description of the machine and the build that a problem report carries as "info.json".
#pragma once

#include <string>

namespace Kavro {

// A declaration is enough here, because Describe() takes the fields by reference.
class JsonFields;

// Apart from the web page's record of the same name.
namespace SupportReporter {

// The defaults are part of the report: a member that OfThisMachine() does not set is sent with the
// value given here, so changing a default changes what the readers get.
struct UserSystemInfo {
    std::string language;
    std::string localizationLanguage;
    // Starts at -1, which keeps a record that was never filled apart from a battery at 0.
    float batteryLevel = -1;
    // Holds what BatteryNumber() returns: 0, 1, 2 or 4.
    int batteryStatus = 0;
    int copyTextureSupport = 0;
    std::string deviceModel;
    std::string deviceName;
    int deviceType = 0;
    std::string deviceUniqueIdentifier;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName;
    int graphicsDeviceType = 0;
    std::string graphicsDeviceVendor;
    int graphicsDeviceVendorID = 0;
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0;
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 0;
    // One of the two flags that start as true; supportsAudio is the other.
    bool graphicsUVStartsAtTop = true;
    int maxCubemapSize = 0;
    int maxTextureSize = 0;
    int npotSupport = 0;
    std::string operatingSystem;
    int operatingSystemFamily = 0;
    int processorCount = 0;
    int processorFrequency = 0;
    std::string processorType;
    int supportedRenderTargetCount = 1;
    bool supports2DArrayTextures = false;
    bool supports32bitsIndexBuffer = false;
    bool supports3DRenderTextures = false;
    bool supports3DTextures = false;
    bool supportsAccelerometer = false;
    bool supportsAsyncCompute = false;
    bool supportsAsyncGPUReadback = false;
    bool supportsAudio = true;
    bool supportsComputeShaders = false;
    bool supportsCubemapArrayTextures = false;
    bool supportsGPUFence = false;
    bool supportsGyroscope = false;
    bool supportsHardwareQuadTopology = false;
    bool supportsImageEffects = false;
    bool supportsInstancing = false;
    bool supportsLocationService = false;
    bool supportsMotionVectors = false;
    // An int, unlike the flags around it; supportsTextureWrapMirrorOnce is another.
    int supportsMultisampledTextures = 0;
    bool supportsRawShadowDepthSampling = false;
    bool supportsRenderToCubemap = false;
    bool supportsShadows = false;
    bool supportsSparseTextures = false;
    int supportsTextureWrapMirrorOnce = 0;
    bool supportsVibration = false;
    int systemMemorySize = 0;
    bool usesReversedZBuffer = false;

    // What this machine is.
    static UserSystemInfo OfThisMachine();
    // Lists the members by hand, so a member added above must be added there too.
    void Describe(JsonFields& fields);
};

// Has no function that fills it, unlike the system record. Its maker must set the members, and
// those left out go out as empty text or 0.
struct UserBuildInfo {
    std::string userID;
    std::string identifier;
    std::string installerName;
    int installMode = 0;
    int internetReachability = 0;
    int platform = 0;
    std::string productName;
    // Given the same value as `version` when a report is made.
    std::string velqorVersion;
    std::string version;
    // The same id that the e-mail and the upload's query carry, so an unpacked archive can still
    // be matched to them.
    std::string reportId;

    void Describe(JsonFields& fields);
};

// The root of info.json, with one nested object for each member.
struct UserInfo {
    UserSystemInfo systemInfo;
    UserBuildInfo buildInfo;

    void Describe(JsonFields& fields);
};

}  // namespace SupportReporter
}  // namespace Kavro
