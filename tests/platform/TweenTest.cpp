/*
 * Checks easing, curves, tweens and sequences by stepping the stage by given times and looking at
 * the node and at a log of callbacks. The fixture supplies the owner, the node and the log; Note
 * makes callbacks that append to it, so a test compares both which callbacks ran and in what
 * order. Tweens are set up first, and their effects are checked after the stage has advanced.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/motion/Tweens.h"
#include "platform/scene/Stage.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using testing::ElementsAre;

struct TweenTest : testing::Test {
    Action Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    float X() const { return node.Position().x; }

    Owner owner;
    Node& node = Node::Create("moved");
    std::vector<std::string> log;
};

TEST(EaseTest, MatchesKnownValues) {
    // The values follow from the usual formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625.
    // OutBack and OutElastic go above 1 on their way, so results must not be clamped.
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutSine, 0.5f, 0.70711f},   {Ease::OutBack, 0.5f, 1.0877f},     {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::OutBounce, 0.5f, 0.76562f}, {Ease::OutElastic, 0.15f, 1.3536f}, {Ease::OutCirc, 0.5f, 0.86603f}};
    for (const auto& [ease, progress, expected] : cases) {
        EXPECT_NEAR(Evaluate(ease, progress), expected, 1e-4f) << EnumName(ease);
    }
}

TEST(EaseTest, CurvesPassThroughTheirPointsAndHoldTheirEnds) {
    EXPECT_FLOAT_EQ(Curve::Linear({{0, 0}, {2, 4}, {3, 0}}).Evaluate(0.5f), 1);

    const Curve smooth = Curve::Smooth({{0, 0}, {1, 2}, {2, 2}, {3, 1}});
    // Between two equal points the curve has to stay flat; a Catmull-Rom spline would bulge to
    // 2.1875 here.
    EXPECT_FLOAT_EQ(smooth.Evaluate(1.5f), 2);
    EXPECT_FLOAT_EQ(smooth.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(9), 1);
}

TEST_F(TweenTest, TakesItsStartValueAfterTheDelayAndRunsWhileHidden) {
    const Tween tween =
        Tweens::MoveX(&owner, node, 30, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(Note("done"));
    // Moved after the tween was made but before its delay ends. Half way the node is at 10 + (30 -
    // 10) / 2 = 20; a start taken at creation would give 15.
    node.SetPosition({10, 0});
    node.SetActive(false);

    Stage::Step(0.25f);
    EXPECT_EQ(X(), 10);
    Stage::Run(0.75f);
    EXPECT_NEAR(X(), 20, 0.4f);
    Stage::Run(0.6f);
    EXPECT_EQ(X(), 30);
    EXPECT_THAT(log, ElementsAre("done"));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndsSilentlyWithItsOwnerItsTargetOrAKill) {
    Owner brief;
    Node& doomed = Node::Create("doomed");
    Tweens::MoveX(&brief, node, 1, 0.2f).OnComplete(Note("owner"));
    Tweens::MoveX(&owner, doomed, 1, 0.2f).OnComplete(Note("target"));
    Tweens::MoveY(&owner, node, 1, 0.2f).SetId("a").OnComplete(Note("killed"));
    Tweens::Scale(&owner, node, 3, 0.2f).SetId("b").OnComplete(Note("completed"));

    brief.Renew();
    doomed.Destroy();
    Tweens::Kill("a");
    // With true the tween jumps to its end value and reports completion, hence the scale of 3
    // below; the plain kill leaves y at 0.
    Tweens::Kill("b", true);
    Stage::Run(1);

    EXPECT_THAT(log, ElementsAre("completed"));
    EXPECT_EQ(node.Position(), Vec2(0));
    EXPECT_EQ(node.Scale(), Vec2(3));
}

TEST_F(TweenTest, SequenceKeepsItsOrderWithinOneLongFrame) {
    Sequence(&owner)
        .AppendCallback(Note("first"))
        .Append(Tweens::MoveX(&owner, node, 5, 0.05f).OnComplete(Note("out")))
        .Join(Tweens::Scale(&owner, node, 2, 0.05f))
        .AppendInterval(0.05f)
        .Append(Tweens::MoveX(&owner, node, -5, 0.05f).OnStart([this] { EXPECT_EQ(X(), 5); }))
        .AppendCallback(Note("last"))
        .OnComplete(Note("done"));

    // The sequence lasts 0.15 seconds, so this one step covers it all. The first move must still
    // be applied in full before the second starts, which OnStart checks by seeing 5.
    Stage::Step(0.3f);
    EXPECT_THAT(log, ElementsAre("first", "out", "last", "done"));
    EXPECT_EQ(X(), -5);
}

TEST_F(TweenTest, LoopsRestartOrReturn) {
    Tweens::MoveY(&owner, node, 8, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete(Note("back"));
    Sequence(&owner)
        .AppendInterval(0.2f)
        .Append(Tweens::MoveX(&owner, node, 4, 0.2f))
        .AppendCallback(Note("lap"))
        .SetLoops(Tween::Forever);

    // The yoyo is back at 0 after 0.4 seconds and completes once, not per loop. Laps end at 0.4
    // and 0.8; at 0.9 the third is still in its interval, with x returned to its start.
    Stage::Run(0.9f);
    EXPECT_THAT(log, ElementsAre("back", "lap", "lap"));
    EXPECT_EQ(node.Position(), Vec2(0));
}

TEST_F(TweenTest, CallbackMayDestroyTheTargetOrThrow) {
    ExpectedErrors errors{"boom"};
    // The node is itself the owner, so destroying it ends the sequence before its next callback.
    // In the other sequence the exception must not keep it from completing.
    Sequence(&node).AppendCallback([this] { node.Destroy(); }).AppendCallback(Note("after the end"));
    Sequence(&owner).AppendCallback([] { throw std::runtime_error("boom"); }).OnComplete(Note("done"));

    Stage::Run(0.1f);
    EXPECT_THAT(log, ElementsAre("done"));
}

TEST_F(TweenTest, PathGoesThroughItsPointsFacingForward) {
    // The path starts from the node's own position, (0, 0), which is not listed. Both legs are
    // equally long, so half the time ends at the middle point.
    Tweens::Path(&owner, node, {{10, 10, 0}, {20, 0, 0}}, 0.5f, {.oriented = true}).SetEase(Ease::Linear);

    Stage::Step(0.25f);
    EXPECT_NEAR(glm::distance(node.Position(), Vec2(10, 10)), 0, 0.01f);
    Stage::Step(0.25f);
    EXPECT_EQ(node.Position(), Vec2(20, 0));
    // The last leg runs 10 right and 10 down, a heading of -45 degrees.
    EXPECT_NEAR(node.Rotation(), -45, 3);
}

}  // namespace
}  // namespace Kavro
