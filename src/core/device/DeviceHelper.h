// The device as the game sees it: its id, its screen's orientation, and the sums that fit a camera to that screen.
#pragma once

#include <string>

#include "core/scene/SingletonMonobeh.h"
#include "platform/base/Enum.h"

namespace Kavro {

class Camera;

KAVRO_ENUM(MobileOrientation, Portrait, Landscape)

// Published for every change of the screen's size, also one that keeps the orientation.
struct OrientationChangedEvent {
    MobileOrientation Orientation = MobileOrientation::Portrait;
};

class DeviceHelper final : public SingletonMonobeh<DeviceHelper> {
public:
    // A square screen counts as landscape.
    static MobileOrientation Orientation();
    static std::string GetDeviceId();
    // The build's own platform type: "an" on the installed game, "fb" on the web.
    static std::string GetAnalyticsPlatformCode();

    // Takes note of the screen, which is watched from then on.
    void Initialize() { Update(); }

private:
    void Update() override;

    int _width = 0;
    int _height = 0;
};

namespace UserIdGenerator {

inline std::string Generate() {
    return DeviceHelper::GetDeviceId();
}

}  // namespace UserIdGenerator

enum class AspectRatioType { Aspect3by4, Aspect4by5, Aspect9by16, Aspect2by3, Aspect10by16, Aspect9by19_5_iphoneX };

namespace AspectUtils {

inline constexpr AspectRatioType DefaultAspect = AspectRatioType::Aspect9by16;
inline constexpr float TOLERANCE = 0.01f;

// Width over height.
float GetAspectValue(AspectRatioType type, bool landscape);
bool CheckAspect(float targetAspect, AspectRatioType type, bool landscape);

}  // namespace AspectUtils

namespace CameraExtensions {

// The part of the world that an orthographic camera shows.
Rect OrthographicBounds(const Camera& camera);
// Sets the field of view so that a scene framed for `aspect` keeps its width.
void CalcFOV(Camera& camera, float defaultFov, float aspect);
// The visible width and height, as if the screen stood upright.
Vec2 GetOrthoSize(const Camera& camera);
// The size that shows `width` units on a 4:3 screen.
inline float CalculateOrtographicSize(float width) {
    return width * 0.75f * 0.5f;
}

}  // namespace CameraExtensions
}  // namespace Kavro
