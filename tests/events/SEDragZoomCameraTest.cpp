// The camera of an event map that carries its own: it starts by itself with the zoom that the map's shape gives, and
// a pinch zooms only between half and 1.1 times that size.
#include <gtest/gtest.h>

#include "events/map/SEDragZoomCamera.h"
#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "platform/window/Screen.h"
#include "support/TwoFingers.h"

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

    Pinch(400, 10);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 1.1f * expected);
    LiftFingers();
    Stage::Run(1);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), expected);

    camera.GetNode().Destroy();
    map.GetNode().Destroy();
    Stage::Step();
}

}  // namespace
}  // namespace Kavro
