/*
 * Answers questions about the device and its screen, and turns the screen's aspect into camera
 * sizes. Update compares the screen with the size it last saw and publishes
 * OrientationChangedEvent when that differs. The aspect and camera functions keep no state and
 * read the screen anew at each call.
 */
#include "core/device/DeviceHelper.h"

#include "core/Constants.h"
#include "core/events/GlobalEventManager.h"
#include "platform/device/Device.h"
#include "platform/draw/Camera.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

float ScreenAspect() {
    return Screen::Size().x / Screen::Size().y;
}

// The short side and the long one.
Vec2 SidesOf(AspectRatioType type) {
    switch (type) {
        case AspectRatioType::Aspect3by4: return {3, 4};
        case AspectRatioType::Aspect4by5: return {4, 5};
        case AspectRatioType::Aspect9by16: return {9, 16};
        case AspectRatioType::Aspect2by3: return {2, 3};
        case AspectRatioType::Aspect10by16: return {10, 16};
        case AspectRatioType::Aspect9by19_5_iphoneX: return {9, 19.5f};
    }
    // Reached for a value outside the enum. The recursion ends at once, because DefaultAspect has
    // a case above.
    return SidesOf(AspectUtils::DefaultAspect);
}

}  // namespace

MobileOrientation DeviceHelper::Orientation() {
    return Screen::IsLandscape() ? MobileOrientation::Landscape : MobileOrientation::Portrait;
}

std::string DeviceHelper::GetDeviceId() {
    return Device::UniqueId();
}

std::string DeviceHelper::GetAnalyticsPlatformCode() {
    return Constants::GetCurrentPlatformType();
}

void DeviceHelper::Update() {
    if (Screen::Width() == _width && Screen::Height() == _height) return;

    // A width of 0 means that no size has been seen yet; the first look records the size without
    // publishing.
    const bool isFirstLook = _width == 0;
    _width = Screen::Width();
    _height = Screen::Height();
    if (!isFirstLook) GlobalEventManager::Publish(OrientationChangedEvent{Orientation()});
}

float AspectUtils::GetAspectValue(AspectRatioType type, bool landscape) {
    const Vec2 sides = SidesOf(type);
    // For 9:16 this gives 0.5625 upright and about 1.78 in landscape.
    return landscape ? sides.y / sides.x : sides.x / sides.y;
}

bool AspectUtils::CheckAspect(float targetAspect, AspectRatioType type, bool landscape) {
    // The listed ratios lie further apart than twice the tolerance, so one aspect can't match two
    // of them: 0.57 matches 9:16 but not 10:16, which is 0.625.
    return std::abs(targetAspect - GetAspectValue(type, landscape)) < TOLERANCE;
}

Rect CameraExtensions::OrthographicBounds(const Camera& camera) {
    const float height = 2 * camera.OrthographicSize();
    return Rect::FromCenter(Vec2(camera.GetNode().WorldPosition()), {ScreenAspect() * height, height});
}

void CameraExtensions::CalcFOV(Camera& camera, float defaultFov, float aspect) {
    // A screen narrower than the framing gets a wider angle: 60 framed for 0.5625 becomes 75 on a
    // screen of 0.45.
    camera.SetFieldOfView(defaultFov * aspect / ScreenAspect());
}

Vec2 CameraExtensions::GetOrthoSize(const Camera& camera) {
    const float height = 2 * camera.OrthographicSize();
    // The smaller of the aspect and its inverse is at most 1. With an orthographic size of 5, a
    // 1920x1080 screen and a 1080x1920 one both give 5.625 by 10.
    return {std::min(ScreenAspect(), 1 / ScreenAspect()) * height, height};
}

}  // namespace Kavro
