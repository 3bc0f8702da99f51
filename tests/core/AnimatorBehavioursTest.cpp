/*
 * Runs animator behaviours on small animators parsed from markup and looks at the clip, time or
 * parameter they lead to. Most tests put a behaviour into the starting clip, advance the stage by
 * a set time and then read the animator.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/motion/AnimatorBehaviours.h"
#include "core/motion/MotionHelpers.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

// Starts in "first", which has the behaviour; the trigger "next" leads to "second".
Animator& AnimatorWith(const std::string& behaviour) {
    return Template::Parse(R"(<Animator><Clip name="first" length="1" loop="true">)" + behaviour + R"(</Clip>
                                <Clip name="second" when="next"/><Clip name="other"/>
                                <Figure><Clip name="wave" length="0.5"/></Figure></Animator>)")
        .Instantiate<Animator>();
}

TEST(AnimatorBehavioursTest, DelayMovesOnUnlessTheStateWasLeft) {
    Animator& patient = AnimatorWith(R"(<AnimatorDelayBehaviour delay="0.2 0.4"/>)");
    Animator& hasty = AnimatorWith(R"(<AnimatorDelayBehaviour delay="0.2 0.4"/>)");
    // Leaves "first" before the shortest delay is over, so the pending move must lapse with the
    // state.
    hasty.Play("other");

    // Half a second exceeds the upper bound of 0.4, so the result does not depend on the delay
    // chosen.
    Stage::Run(0.5f);
    EXPECT_EQ(patient.CurrentClip(), "second");
    EXPECT_EQ(hasty.CurrentClip(), "other");
}

TEST(AnimatorBehavioursTest, CurveWrapsRoundAndThenStandsStill) {
    Animator& animator =
        AnimatorWith(R"(<AnimatorManualCurveBehaviour><Curve keys="0 1.25"/></AnimatorManualCurveBehaviour>)");
    // The curve ends at 1.25, which wraps to 0.25. Plain looping of the one-second clip would end
    // on a full turn after 3 seconds instead.
    Stage::Run(3);
    EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 0.03f);
}

TEST(AnimatorBehavioursTest, RandomIntegerExcludesItsMaximum) {
    Animator& animator = AnimatorWith(R"(<AnimatorParameterRandomizer name="n" type="Int" min="2" max="5"/>)");
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        animator.Behaviours<AnimatorParameterRandomizer>().at(0)->Randomize(animator);
        seen.insert(animator.GetInteger("n"));
    }
    EXPECT_EQ(seen, (std::set{2, 3, 4}));
}

TEST(AnimatorBehavioursTest, FigureReportsTheEndOfItsLastEntry) {
    Animator& animator = AnimatorWith(R"(<SkeletonStateBehaviour onComplete="next" timeScale="2">
                                           <Entry animation="wave"/><Entry animation="wave"/></SkeletonStateBehaviour>)");
    // At double speed each 0.5-second wave takes 0.25 seconds, so both end at 0.5. At 0.4 the
    // first is over but the state must stay; at 0.6 it has moved on.
    Stage::Run(0.4f);
    EXPECT_EQ(animator.CurrentClip(), "first");
    Stage::Run(0.2f);
    EXPECT_EQ(animator.CurrentClip(), "second");
}

TEST(AnimatorBehavioursTest, WatcherFiresATriggerOnlyWhenTheFlagIsRaised) {
    Animator& animator = AnimatorWith("");
    AnimationTriggerWatcher watcher(&animator, "next", true);
    int entries = 0;
    animator.StateEntered.Add(&animator, [&](const std::string&) { ++entries; });

    for (const bool value : {true, true, false, true}) {
        watcher.CheckNewValue(value);
        // Each value gets its own frame, so every firing can be counted as a separate entry. The
        // first true and the one after false fire, which makes two.
        Stage::Step();
    }
    EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace Kavro
