/*
 * Builds animators, figures, particles and tweens, mostly from templates written in the tests, and
 * checks how they move as the stage is stepped by hand. A test first sets triggers, values or
 * animations, then calls Stage::Step for a single frame or Stage::Run for a stretch of time, and
 * then reads the current clip, the node's pose or a counter. The order matters, because what was
 * set takes effect in the frames that follow. The animator tests share one template of clips and
 * conditions, while the others make their own; all of them run on the same stage.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/motion/Animator.h"
#include "platform/motion/Figure.h"
#include "platform/motion/Particles.h"
#include "platform/motion/Tweens.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

using testing::ElementsAre;

// The template is a small state machine: "idle" loops, "hit" plays on its trigger and returns to
// "idle", and "crack" starts at Level 1 and leads to "cracked", which the transition leaves once
// Level is above 1 and "frozen" is off. The body rests at x 100 with scale 2, and clip values are
// applied on top of that pose. The body is looked up in the animator, so it must be declared after
// it.
struct AnimatorTest : testing::Test {
    Animator& animator = Template::Parse(R"(
        <Animator>
          <Node id="body" x="100" scale="2"/>
          <Clip name="idle" loop="true" length="1"><Event time="0.5" name="tick"/></Clip>
          <Clip name="hit" when="hit" next="idle" node="body" ease="Linear" x="0:0, 0.4:40" scale="0:1, 0.4:3"/>
          <Clip name="crack" when="Level=1" length="0.2" next="cracked"/>
          <Clip name="cracked" node="body" alpha="0.5"/>
          <Transition from="cracked" to="idle" when="Level>1 !frozen"/>
        </Animator>)")
                             .Instantiate<Animator>();
    Node& body = animator.GetNode().ById("body");
    Owner owner;
};

TEST_F(AnimatorTest, ClipMovesFromTheRestPoseAndGivesItBack) {
    animator.SetTrigger("hit");
    // A trigger that no clip knows must be harmless and must not disturb the one set before it.
    animator.SetTrigger("unknown");
    // This frame starts the clip and the next moves it by 0.2 of its 0.4 seconds. Halfway, x is 20
    // added to the rest of 100, and the scale is 2 multiplied by the rest of 2, which gives 120
    // and 4.
    Stage::Step();
    Stage::Step(0.2f);
    EXPECT_FLOAT_EQ(body.Position().x, 120);
    EXPECT_FLOAT_EQ(body.Scale().y, 4);

    // A position set from outside while the clip plays becomes the new rest: after the clip x is
    // 500, neither 100 nor 500 plus the clip's 40. The untouched scale returns to 2.
    body.SetPosition({500, 0});
    Stage::Run(0.5f);
    EXPECT_EQ(animator.CurrentClip(), "idle");
    EXPECT_EQ(body.Position().x, 500);
    EXPECT_EQ(body.Scale(), Vec2(2));
}

TEST_F(AnimatorTest, TriggerThatLosesToATransitionPlaysInTheNextFrame) {
    animator.Play("cracked");
    // Both the transition and the trigger are ready in the same frame. The transition wins, and
    // the trigger is kept for the next frame instead of being lost.
    animator.SetInteger("Level", 2);
    animator.SetTrigger("hit");
    Stage::Step();
    EXPECT_EQ(animator.CurrentClip(), "idle");

    Stage::Step();
    EXPECT_EQ(animator.CurrentClip(), "hit");
}

TEST_F(AnimatorTest, ClipConditionFiresOnceAndTransitionWheneverItHolds) {
    animator.SetInteger("Level", 1);
    animator.SetBool("frozen", true);
    // Long enough for the 0.2 seconds of "crack" and the change to "cracked". Level is still 1
    // afterwards, yet "crack" does not start again.
    Stage::Run(1);
    EXPECT_EQ(animator.CurrentClip(), "cracked");
    EXPECT_EQ(body.Alpha(), 0.5f);

    animator.SetInteger("Level", 2);
    Stage::Step();
    EXPECT_EQ(animator.CurrentClip(), "cracked");
    // Level has not changed since the last frame; the transition is tested anew in each frame, so
    // clearing the flag alone lets it through.
    animator.SetBool("frozen", false);
    Stage::Step();
    EXPECT_EQ(animator.CurrentClip(), "idle");
}

TEST_F(AnimatorTest, EventsFireOnEveryLap) {
    int ticks = 0;
    animator.EventFired.Add(&owner, [&](const std::string&) { ++ticks; });
    // The event sits at 0.5 in a lap of 1 second, so it fires at 0.5, 1.5 and 2.5.
    Stage::Run(2.8f);
    EXPECT_EQ(ticks, 3);
}

TEST_F(AnimatorTest, CompletionFiresWithoutTheClipOrTheAnimator) {
    int completions = 0;
    animator.Play("missing", &owner, [&] { ++completions; });
    animator.Play("hit", &owner, [&] { ++completions; });
    // Destroyed before a single frame has run, yet both callbacks must still come. The missing
    // clip completes within the first 0.2 seconds, and "hit" after its full 0.4, which the second
    // run passes.
    animator.GetNode().Destroy();

    Stage::Run(0.2f);
    EXPECT_EQ(completions, 1);
    Stage::Run(0.3f);
    EXPECT_EQ(completions, 2);
}

TEST(ClipTest, MistakesNameTheLine) {
    for (const std::string clip :
         {R"(<Clip name="a" scael="1"/>)", R"(<Clip name="a" x="1:0 0:1"/>)", R"(<Clip name="a" node="nobody" x="1"/>)",
          R"(<Clip name="a" when="b=c"/>)", R"(<Clip name="a"><Stranger/></Clip>)"}) {
        EXPECT_THAT([&] { Template::Parse("<Animator>\n" + clip + "</Animator>").Instantiate(); },
                    testing::ThrowsMessage<TemplateError>(testing::HasSubstr(":2")))
            << clip;
    }
}

TEST(FigureTest, PlaysItsQueueInOrderAndUnknownAnimationsEnd) {
    auto& figure = Template::Parse(R"(<Figure><Clip name="idle" length="1"/><Clip name="wave" length="0.3"/></Figure>)")
                       .Instantiate<Figure>();
    std::vector<std::string> log;
    // The name is copied into the callback, which runs long after this helper has returned; the
    // log is held by reference and outlives the run.
    const auto noted = [&](std::string name) {
        return FigureAnimation{.name = name, .completed = {&figure, [&log, name] { log.push_back(name); }}};
    };

    figure.SetAnimation(0, noted("wave"));
    // An unknown animation must complete and let the queue go on; otherwise "idle" would never get
    // its turn.
    figure.AddAnimation(0, noted("missing"));
    figure.AddAnimation(0, noted("idle"));
    Stage::Run(3);
    EXPECT_THAT(log, ElementsAre("wave", "missing", "idle"));
}

TEST(ParticlesTest, BurstsFliesAndDiesOut) {
    auto& particles =
        Template::Parse(R"(<Particles burst="5" life="1" speed="10" angle="0" spread="0" leaveBehind="true"/>)")
            .Instantiate<Particles>();
    Stage::Step();
    // Moved after the burst: particles left behind stay where they were, so they lie 7 below the
    // node in its own space. At speed 10 and angle 0, a step of 0.25 seconds takes them 2.5 along
    // x.
    particles.GetNode().SetPosition({0, 7});
    Stage::Step(0.25f);
    EXPECT_EQ(particles.Count(), 5);
    EXPECT_NEAR(glm::distance(particles.PositionOf(0), Vec2(2.5f, -7)), 0, 1e-3f);

    Stage::Run(1);
    EXPECT_FALSE(particles.IsPlaying());
}

// Scenery that moves by itself stands still between beats, all of it in the same frames, and then makes up the whole
// time, so that it keeps its speed.
TEST(AmbientMotionTest, MovesOnlyOnTheBeatAndLosesNoTime) {
    // The clip covers 540 in 9 seconds, which is 60 a second, the same speed as the particle and
    // the tween below.
    const auto drifting = [](std::string_view ambient) -> Animator& {
        return Template::Parse(fmt::format(R"(<Animator ambient="{}"><Clip name="drift" ease="Linear" length="9"
                                                  x="0:0, 9:540"/></Animator>)",
                                           ambient))
            .Instantiate<Animator>();
    };
    Animator& ambient = drifting("true");
    Animator& everyFrame = drifting("false");
    auto& particles = Template::Parse(R"(<Particles ambient="true" burst="1" life="9" speed="60" angle="0" spread="0"
                                                    leaveBehind="true"/>)")
                          .Instantiate<Particles>();
    constexpr float Frame = 1.0f / 120;
    // The particle may have to wait for a beat, so this steps until it appears, for 240 frames or
    // two seconds at most.
    for (int frame = 0; particles.Count() == 0 && frame < 240; ++frame) Stage::Step(Frame);
    ASSERT_GT(particles.Count(), 0) << "no particle came in two seconds";
    // A tween told to keep the beat, as the pointer over the next house does.
    Node& pointer = Node::Create("pointer", &Stage::Root());
    Tweens::MoveX(&ambient, pointer, 540, 9).SetEase(Ease::Linear).MoveOnAmbientBeat();
    Stage::Step(Frame);

    int moves = 0;
    double lastMove = 0;
    float lastX = ambient.GetNode().Position().x;
    // 120 frames make one second, so the number of moves can be compared with the beats per second
    // at the end.
    for (int frame = 0; frame < 120; ++frame) {
        const float particleX = particles.PositionOf(0).x, steadyX = everyFrame.GetNode().Position().x;
        const float pointerX = pointer.Position().x;
        Stage::Step(Frame);
        const float x = ambient.GetNode().Position().x;
        EXPECT_GT(everyFrame.GetNode().Position().x, steadyX);
        // Compares two yes-or-no answers: in each frame both have moved or both have stood still.
        EXPECT_EQ(x != lastX, particles.PositionOf(0).x != particleX) << "frame " << frame;
        EXPECT_EQ(x != lastX, pointer.Position().x != pointerX) << "frame " << frame;
        if (x == lastX) continue;

        // The first move has no earlier one to measure from. After that, each jump must cover the
        // whole time since the last: two moves 4 frames apart, for example, must be 2 units apart.
        if (moves++ > 0) {
            EXPECT_NEAR(x - lastX, 60 * (Time.time - lastMove), 1e-2) << "frame " << frame;
        }
        lastX = x;
        lastMove = Time.time;
    }
    // One beat of tolerance, as the second may begin at any point between two beats.
    EXPECT_NEAR(moves, AmbientBeatsPerSecond, 1);
}

}  // namespace
}  // namespace Kavro
