/*
 * Runs the scene tree frame by frame and checks the order in which components, scene loads, fixed
 * steps and coroutines act. Most order checks write words into a Journal, a local vector that
 * callbacks and coroutines reach by reference or pointer, and compare the whole list. Nothing
 * timed moves until Stage::Run or Stage::Step is called, so the state before and after a frame can
 * be checked apart.
 */
#include <gmock/gmock.h>

#include "platform/base/Clock.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using Journal = std::vector<std::string>;

// Writes each lifecycle call into a journal that it holds by reference, so the journal must
// outlive the component.
class Recorder : public Component {
public:
    explicit Recorder(Journal& journal) : _journal(journal) {}
    Action onUpdate;

private:
    void Awake() override { _journal.push_back("awake"); }
    void OnEnable() override { _journal.push_back("enable"); }
    void Start() override { _journal.push_back("start"); }
    void OnDisable() override { _journal.push_back("disable"); }
    void OnDestroy() override { _journal.push_back("destroy"); }
    void Update() override {
        if (onUpdate) onUpdate();
        // Written after onUpdate returns, so an "update" that follows "destroy" shows the member
        // was still usable once its branch had been destroyed.
        _journal.push_back("update");
    }

    Journal& _journal;
};

TEST(Scene, AComponentMayDestroyItsBranchInsideItsOwnUpdate) {
    Journal journal;
    Node& parent = Node::Create("parent");
    Recorder& recorder = Node::Create("child", &parent).Add<Recorder>(journal);
    const Handle<Recorder> handle = recorder;
    recorder.onUpdate = [&] {
        // Destroying the parent takes the child with it at once: the handle is already empty and
        // Find no longer sees the recorder, though its Update is still running.
        parent.Destroy();
        EXPECT_FALSE(handle);
        EXPECT_EQ(Stage::Find<Recorder>(), nullptr);
    };

    Stage::Run(0.1f);
    EXPECT_THAT(journal, ElementsAre("awake", "enable", "start", "disable", "destroy", "update"));
}

TEST(Scene, APinnedComponentStaysReadableAfterItsFrame) {
    Journal journal;
    Node& node = Node::Create("window");
    const auto pinned = Pin(node.Add<Recorder>(journal));
    node.Destroy();
    Stage::Run(0.1f);

    EXPECT_FALSE(pinned->IsAlive());
    EXPECT_EQ(pinned->GetNode().Name(), "window");
}

TEST(Scene, ReparentingCanKeepTheWorldTransform) {
    Node& holder = Node::Create("holder");
    holder.SetPosition({10, 0});
    holder.SetRotation(90);
    holder.SetScale(2);
    Node& node = Node::Create("node");
    node.SetWorldPosition(Vec3(10, 4, -1));

    // The world offset from the holder is (0, 4). Turned back by 90 degrees it is (4, 0), and
    // divided by the scale of 2 it is (2, 0), the local position expected below. The local
    // rotation of -90 cancels the holder's 90.
    node.SetParent(&holder, true);
    EXPECT_LT(glm::distance(node.WorldPosition(), Vec3(10, 4, -1)), 1e-4f);
    EXPECT_LT(glm::distance(node.Position(), Vec2(2, 0)), 1e-4f);
    EXPECT_NEAR(node.Rotation(), -90, 1e-3f);
    // The node is now a child of the holder, so this would close a loop in the tree.
    EXPECT_THROW(holder.SetParent(&node), std::logic_error);
}

TEST(Scene, LoadingASceneSparesWhatIsKeptAcrossScenes) {
    Resources::Mount(Resources::MemorySource({{"Scenes/Meadow.xml", "<Node><Node id='tree'/></Node>"}}));
    const Handle<Node> kept = Node::Create("kept"), dropped = Node::Create("dropped");
    kept->KeepAcrossScenes();

    bool done = false;
    Stage::LoadSceneAsync("meadow", kept.Get(), [&] { done = true; });
    // The load only begins with the call; the old scene stands until a frame runs.
    EXPECT_TRUE(dropped);
    Stage::Run(0.1f);

    EXPECT_TRUE(done && kept && !dropped);
    EXPECT_NE(Stage::Root().FindByPath("meadow/tree"), nullptr);
}

// Whoever waits on a load goes on in the frame after it, before that frame's updates, and not a frame later.
TEST(Scene, ALoadIsDoneBeforeTheUpdatesOfTheFrameAfterIt) {
    Resources::Mount(Resources::MemorySource({{"Scenes/Meadow.xml", "<Node><Node id='tree'/></Node>"}}));
    struct Probe : Component {
        void Update() override { journal->push_back("update"); }
        Journal* journal = nullptr;
    };
    Journal journal;
    Node& probe = Node::Create("probe");
    probe.KeepAcrossScenes();
    // Set before the first Step, since Update uses the pointer without checking it.
    probe.Add<Probe>().journal = &journal;

    Stage::LoadSceneAsync("meadow", &probe, [&] { journal.push_back("done"); });
    Stage::Step();
    // The new nodes are in place after the first step, while the callback waits for the second.
    EXPECT_NE(Stage::Root().FindByPath("meadow/tree"), nullptr);
    Stage::Step();
    EXPECT_THAT(journal, ElementsAre("update", "done", "update"));
}

TEST(Scene, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    const Counter& counter = Node::Create("counter").Add<Counter>();
    Time.timeScale = 0.5f;
    // 0.62 seconds at half speed are 0.31 scaled seconds; steps counted by unscaled time would
    // come to about twice as many.
    Stage::Run(0.62f);
    EXPECT_EQ(counter.steps, 10);
}

Routine Inner(Journal& journal) {
    journal.push_back("inner");
    co_await WaitSeconds{0.5f};
    throw std::runtime_error("inner failed");
}

Routine Outer(Journal& journal) {
    journal.push_back("outer");
    co_await WaitFrame{};
    // The exception thrown in Inner comes out of this co_await, so the line after it never runs.
    co_await Inner(journal);
    journal.push_back("unreached");
}

TEST(Routine, RunsItsFirstStepAtOnceAndReportsANestedFailure) {
    Journal journal;
    const Owner owner;
    const Scheduled routine = StartRoutine(&owner, Outer(journal));
    EXPECT_THAT(journal, ElementsAre("outer"));

    const ExpectedErrors errors{"inner failed"};
    // Inner waits 0.5 seconds from the frame after the start: at 0.45 it is still waiting, at 0.55
    // it has thrown and ended the outer routine too.
    Stage::Run(0.45f);
    EXPECT_TRUE(routine.IsRunning());
    Stage::Run(0.1f);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_THAT(journal, ElementsAre("outer", "inner"));
}

TEST(Routine, ADelayDiesWithItsOwnerButNotWithItsHiding) {
    Journal journal;
    Node &hidden = Node::Create("hidden"), &destroyed = Node::Create("destroyed");
    RunAfter(&hidden, 0.1f, [&] { journal.push_back("hidden"); });
    RunAfter(&destroyed, 0.1f, [&] { journal.push_back("destroyed"); });
    // Stopped before any frame runs, so its word must not appear although its owner lives on.
    RunAfter(&hidden, 0.1f, [&] { journal.push_back("stopped"); }).Stop();
    hidden.SetActive(false);
    destroyed.Destroy();

    Stage::Run(0.2f);
    EXPECT_THAT(journal, ElementsAre("hidden"));
}

}  // namespace
}  // namespace Kavro
