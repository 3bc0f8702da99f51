// The camera of an event map that carries its own: it starts by itself with the zoom that the map's shape gives, and
// a pinch zooms only between half and 1.1 times that size.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "events/map/SEDragZoomCamera.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "support/TwoFingers.h"
#include "town/map/TRODragZoomCamera.h"

namespace Kavro {
namespace {

TEST(SEDragZoomCameraTest, StartsByItselfAndZoomsBetweenHalfAndATenthMoreOfItsDefault) {
    Camera& camera = Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
    auto& map = Template::Parse(R"(<HitArea class="SEDragZoomCamera" size="40 12" startCameraMargin="0.5 0.25"/>)")
                    .Instantiate<SEDragZoomCamera>();
    Stage::Step();

    // The map is wider than the screen: its height less the margin decides; else its width for the screen's shape.
    const float aspect = Screen::Size().x / Screen::Size().y;
    const float expected = 40.0f / 12.0f > aspect ? 0.5f * 12 * 0.75f : 0.5f * 40 * 0.5f / aspect;
    EXPECT_FLOAT_EQ(map.DefaultZoom(), expected);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), expected);

    Pinch(10, 400);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 0.5f * expected);
    LiftFingers();
    Stage::Run(1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), expected);

    // Fingers that come down on the screen: past its edges they would touch nothing.
    Pinch(300, 10);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 1.1f * expected);
    LiftFingers();
    Stage::Run(1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), expected);

    camera.GetNode().Destroy();
    map.GetNode().Destroy();
    Stage::Step();
}

// Put beyond the map's edge, the camera is not set within the map as it starts: it is drawn in smoothly, frame by
// frame, as after a finger lets the map go.
TEST(SEDragZoomCameraTest, StartsWhereItWasPutAndIsDrawnInSmoothly) {
    Camera& camera = Template::Parse(R"(<Camera x="30" z="-10"/>)").Instantiate<Camera>();
    auto& map = Template::Parse(R"(<HitArea class="SEDragZoomCamera" size="40 12"/>)").Instantiate<SEDragZoomCamera>();
    Stage::Step();
    EXPECT_GT(camera.GetNode().WorldPosition().x, 25);
    Stage::Run(2);
    EXPECT_LT(camera.GetNode().WorldPosition().x, 20);

    camera.GetNode().Destroy();
    map.GetNode().Destroy();
    Stage::Step();
}

// The level map's camera shows as much of the map as its shape gives on the web build too, where the town's flat map
// camera shows a fixed window; on a wide screen the size is kept for the screen's height.
TEST(TRODragZoomCameraTest, TheWebBuildFollowsTheMapsShape) {
    const std::string platform = Constants::GetCurrentPlatformType();
    const Vec2 screen = Screen::Size();
    Camera& camera = Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>();
    auto& map = Template::Parse(R"(<HitArea class="TRODragZoomCamera" size="40 12" startCameraMargin="0 0.25"/>)")
                    .Instantiate<TRODragZoomCamera>();
    for (const std::string& build : std::vector<std::string>{Constants::SN_Facebook, platform}) {
        Constants::SetCurrentPlatformType(build);
        // The map is wider than either screen: its height less the margin decides.
        for (const auto& [size, orthographic] :
             {std::pair{Vec2(640, 960), 4.5f}, {Vec2(1920, 1080), 4.5f / 1920 * 1080}}) {
            Screen::Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            map.Initialize();
            EXPECT_NEAR(camera.OrthographicSize(), orthographic, 0.001f) << build << " " << size.x;
        }
    }
    Constants::SetCurrentPlatformType(platform);
    Screen::Resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    camera.GetNode().Destroy();
    map.GetNode().Destroy();
    Stage::Step();
}

}  // namespace
}  // namespace Kavro
