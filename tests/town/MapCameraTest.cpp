// The flat map's camera under the finger: what a swipe, a pan and an animation leave it doing once they end.
#include <gtest/gtest.h>

#include "platform/draw/Camera.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"
#include "support/TwoFingers.h"
#include "town/map/DragZoom2DCamera.h"

namespace Kavro {
namespace {

// A square map larger than the view, with a strip across its middle on touch layer 3, which the camera refuses
// drags over when they start there.
class MapCameraTest : public testing::Test {
protected:
    MapCameraTest()
        : camera(Template::Parse(R"(<Camera z="-10"/>)").Instantiate<Camera>()),
          map(Template::Parse(R"(
              <HitArea class="DragZoom2DCamera" size="40 40" softSnapWidth="1" panToSpeed="1000" panInertiaSpeed="0.05"
                       skipLayer="8">
                <HitArea class="TouchLayer" layer="3" size="40 4"/>
              </HitArea>)")
                  .Instantiate<DragZoom2DCamera>()) {
        map.Initialize();
        Stage::Step();
        // The camera's limit to the right, where an immediate move far beyond it stops.
        map.SetPosition(Vec3(1000, 0, 0));
        xMax = X();
        map.SetPosition(Vec3(0));
        Stage::Step();
    }
    ~MapCameraTest() override {
        LiftFingers();
        camera.GetNode().Destroy();
        map.GetNode().Destroy();
        Stage::Step();
    }

    float X() const { return camera.GetNode().WorldPosition().x; }
    // A finger that comes down at `from` and moves by `by` pixels over a few frames, left down.
    static void Swipe(Vec2 from, Vec2 by) {
        Input::Press(from);
        Stage::Step();
        for (int step = 1; step <= 6; ++step) {
            Input::Move(from + by * (step / 6.0f));
            Stage::Step();
        }
    }

    Camera& camera;
    DragZoom2DCamera& map;
    float xMax = 0;
};

// The pull back inside the limits follows a release: a pan that ends in the band past a limit stays there.
TEST_F(MapCameraTest, APanThatEndsPastALimitStaysThere) {
    ASSERT_GT(xMax, 0);
    bool arrived = false;
    map.PanTo(1000, 0, {&map, [&arrived] { arrived = true; }});
    Stage::Run(0.2f);
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(X(), xMax + 1, 0.01f);
    Stage::Run(2);
    EXPECT_NEAR(X(), xMax + 1, 0.01f);

    // A release pulls it back.
    Input::Press(ScreenMiddle() + Vec2(0, 200));
    Stage::Step();
    Input::Release(ScreenMiddle() + Vec2(0, 200));
    Stage::Run(2);
    EXPECT_NEAR(X(), xMax, 0.01f);
}

// A swipe over a running pan ends it, as arrived, and glides on from where the camera stands.
TEST_F(MapCameraTest, ASwipeDuringAPanEndsItAndGlides) {
    bool arrived = false;
    map.PanToSpeed = 0.5f;
    map.PanTo(-1000, 0, {&map, [&arrived] { arrived = true; }});
    Swipe(ScreenMiddle() + Vec2(0, 200), Vec2(-300, 0));
    EXPECT_FALSE(arrived);
    Input::Release(ScreenMiddle() + Vec2(-300, 200));
    Stage::Step();
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(map.IsPanning());
}

// What the drag started on decides: the map, even when the finger then passes over the strip, holds on.
TEST_F(MapCameraTest, ADragIsRefusedByWhatItStartedOnNotByWhatItPasses) {
    // The view shows the map's whole height: held up and down, the map gives a little and the finger slides on, over
    // the strip and past it.
    Swipe(ScreenMiddle() + Vec2(-100, 200), Vec2(0, -380));
    EXPECT_TRUE(map.IsPointerDown());
}

// An animation that moves the map takes the camera's limits with it.
TEST_F(MapCameraTest, AnAnimatedFrameReadsTheMapsBoxAgain) {
    map.SetControlledByAnimation(true);
    map.GetNode().SetLocalPosition(Vec3(100, 0, 0));
    Stage::Step();
    EXPECT_GT(X(), 100 - 20);
    map.SetControlledByAnimation(false);
}

}  // namespace
}  // namespace Kavro
