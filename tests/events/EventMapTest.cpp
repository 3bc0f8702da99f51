// The event map's behaviours: which of them stand for the event's present state, when each runs, and when the
// moment that they fill is over.
#include <gtest/gtest.h>

#include "core/events/GlobalEventManager.h"
#include "events/SEModel.h"
#include "events/map/LevelMap.h"
#include "events/map/SEMapEvents.h"
#include "events/map/SEMapObjects.h"
#include "platform/scene/Stage.h"
#include "platform/templates/Template.h"

namespace Kavro {
namespace {

using Trigger = SEMapObjectActionTriggerType;

// A map of one object, the bridge, that holds the given behaviours and starts hidden.
Node& Map(const std::string& behaviours) {
    // The string goes in unescaped as children of the bridge, so a behaviour wrapped in its own
    // Node sits on an object below the bridge. The caller must destroy the returned root.
    return Template::Parse("<Node><Node id=\"bridge\" active=\"false\">" + behaviours + "</Node></Node>").Instantiate();
}

// The text in `more` is pasted in as further attributes, so it has to be well-formed XML with its
// own quotes.
std::string Enable(int level, const char* action, const char* more = "") {
    return "<SEMapObjectBehaviourEnable level=\"" + std::to_string(level) + "\" behaviour=\"" + action + "\" " + more +
           "/>";
}

// Frames of a twentieth of a second.
void Advance(float seconds) {
    // The small margin keeps rounding in the summed floats from adding a frame: 0.3 seconds is six
    // steps, even if six times 0.05f adds up to slightly less.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) Stage::Step(0.05f);
}

// What the tests compare of a kept behaviour. The action is left out, so a Show and a Hide with
// the same level and trigger are equal here.
struct Kept {
    int Level;
    Trigger When;
    bool operator==(const Kept&) const = default;
};

// Keeps the controller's order, which the vector comparisons then check as well.
std::vector<Kept> KeptOf(const SEMapObjectsController& controller) {
    std::vector<Kept> kept;
    for (const auto* behaviour : controller.KeptBehaviours())
        kept.push_back({behaviour->Level(), behaviour->ActionTriggerType()});
    return kept;
}

TEST(EventMap, OnlyTheLatestStateOfAKindStaysAndAnEarlierOneRunsAtOnce) {
    // Show belongs to level 3 and Hide to level 7. At 2 levels neither is reached; at 5 the Show
    // is already past and moves from MapShow to MapEnter; at 7 the Hide displaces it and keeps its
    // own moment; at 9 the Hide is past too and moves to MapEnter.
    const struct {
        int levelsCompleted;
        std::vector<Kept> kept;
    } cases[] = {
        {2, {}},
        {5, {{3, Trigger::MapEnter}}},
        {7, {{7, Trigger::MapShow}}},
        {9, {{7, Trigger::MapEnter}}},
    };
    for (const auto& c : cases) {
        Node& map = Map(Enable(3, "Show", "trigger=\"MapShow\"") + Enable(7, "Hide", "trigger=\"MapShow\""));
        // After the map come the levels completed, the level just won, the level just lost and the
        // gate unlocked; SENoLevel stands for no win or no loss.
        const SEMapObjectsController controller(&map, c.levelsCompleted, c.levelsCompleted, SENoLevel, 0);
        EXPECT_EQ(KeptOf(controller), c.kept) << c.levelsCompleted << " levels";
        map.Destroy();
    }
}

TEST(EventMap, AFirstWinBehaviourRunsOnlyAfterAWinAndAtItsOwnMomentOnlyForItsLevel) {
    // The behaviour is of level 5: winning 5 keeps its MapShow, while winning 6 finds it past and
    // runs it on MapEnter.
    const struct {
        int levelsCompleted, justCompleted;
        std::vector<Kept> kept;
    } cases[] = {
        {5, 5, {{5, Trigger::MapShow}}},
        {6, 6, {{5, Trigger::MapEnter}}},
        // From the town: no level was just won.
        {5, SENoLevel, {}},
    };
    for (const auto& c : cases) {
        Node& map = Map(Enable(5, "Show", "trigger=\"MapShow\" firstCompleted=\"true\""));
        const SEMapObjectsController controller(&map, c.levelsCompleted, c.justCompleted, SENoLevel, 0);
        EXPECT_EQ(KeptOf(controller), c.kept) << c.levelsCompleted << " after " << c.justCompleted;
        map.Destroy();
    }

    // A later win drops it when its kind on the object also keeps a state for every visit.
    Node& map = Map(Enable(5, "Show", "trigger=\"MapShow\" firstCompleted=\"true\"") +
                    Enable(5, "Hide", "trigger=\"MapShow\" completed=\"true\" firstCompleted=\"true\""));
    const SEMapObjectsController controller(&map, 6, 6, SENoLevel, 0);
    EXPECT_EQ(KeptOf(controller), (std::vector<Kept>{{5, Trigger::MapEnter}}));
    map.Destroy();
}

TEST(EventMap, ALossBehaviourRunsOnlyForItsOwnLevel) {
    for (const int lost : {3, 4, 5}) {
        // No level counts as completed here, so the behaviour of level 4 is kept on the strength
        // of the loss alone.
        Node& map = Map(Enable(4, "Show", "trigger=\"CutsceneEnd\" justFailedLevel=\"true\" onlyOnThisLevel=\"true\""));
        const SEMapObjectsController controller(&map, 0, 0, lost, 0);
        EXPECT_EQ(KeptOf(controller).size(), lost == 4 ? 1u : 0u) << "lost " << lost;
        map.Destroy();
    }
}

TEST(EventMap, AGateBehaviourWaitsForItsGateAndATapTriggerKeepsItsMoment) {
    Node& map = Map(Enable(3, "Hide", "onlyAfterBlockerUnlocked=\"true\"") +
                    Enable(1, "Show", "trigger=\"CustomWithId\" triggerId=\"bell\""));
    // Five completed levels are enough for level 3, but with gate 0 the Hide stays out; gate 3
    // lets it in below. The bell's level 1 is long past, yet its trigger is not turned into
    // MapEnter.
    const SEMapObjectsController closed(&map, 5, 5, SENoLevel, 0);
    EXPECT_EQ(KeptOf(closed), (std::vector<Kept>{{1, Trigger::CustomWithId}}));
    const SEMapObjectsController open(&map, 5, 5, SENoLevel, 3);
    EXPECT_EQ(KeptOf(open), (std::vector<Kept>{{3, Trigger::MapEnter}, {1, Trigger::CustomWithId}}));

    // With one level completed the Hide of level 3 is out of play, so only the bell can change the
    // bridge.
    SEMapObjectsController controller(&map, 1, 1, SENoLevel, 0);
    const std::string other = "drum", bell = "bell";
    controller.OnCustomTriggerWithId(other);
    EXPECT_FALSE(map.ById("bridge").IsActiveSelf());
    controller.OnCustomTriggerWithId(bell);
    EXPECT_TRUE(map.ById("bridge").IsActiveSelf());
    map.Destroy();
}

TEST(EventMap, AMomentIsOverAfterTheLongestDelayWithDuration) {
    // The inner Node makes the second behaviour's object a separate one, so neither displaces the
    // other and both run.
    Node& map = Map(Enable(0, "Show", R"(trigger="MapShow" delay="1")") + "<Node>" +
                    Enable(0, "Show", R"(trigger="MapShow" delay="2" duration="1.5")") + "</Node>");
    SEMapObjectsController controller(&map, 0, 0, SENoLevel, 0);
    bool over = false;
    controller.TryExecuteBehaviours(Trigger::MapShow, nullptr, [&over] { over = true; });
    EXPECT_FALSE(map.ById("bridge").IsActiveSelf());
    Advance(1.1f);
    EXPECT_TRUE(map.ById("bridge").IsActiveSelf());
    // This brings the clock to 3.3 seconds. The longest behaviour ends at 2 + 1.5 = 3.5, so the
    // moment is still open here and over at 3.6.
    Advance(2.2f);
    EXPECT_FALSE(over);
    Advance(0.3f);
    EXPECT_TRUE(over);

    // Without durations it is over in the next frame.
    over = false;
    // Neither behaviour has this trigger. The callback still comes, but not from within the call
    // itself, as the check right after it shows.
    controller.TryExecuteBehaviours(Trigger::CutsceneEnd, nullptr, [&over] { over = true; });
    EXPECT_FALSE(over);
    Stage::Step(0.02f);
    Stage::Step(0.02f);
    EXPECT_TRUE(over);
    map.Destroy();
}

// A camera behaviour pans to its target; without one the camera stays where it is.
TEST(EventMap, ACameraBehaviourPansToItsTargetAndWithoutOneStays) {
    // Listens from its construction, so it must exist before the controller runs anything, and
    // records the targets in the order of the events.
    struct Pans final : ISubscriber<LevelMapJumpToObjectEvent> {
        Pans() { Subscribe(); }
        void OnEvent(const LevelMapJumpToObjectEvent& e) override {
            targets.push_back(e.MapObject ? e.MapObject->Id() : "none");
        }
        std::vector<std::string> targets;
    } pans;
    // No node is called "nowhere": the event is still sent, with a null object, and is recorded as
    // "none".
    Node& map = Map(R"(<SEMapObjectBehaviourCameraToObject level="0" target="bridge"/>)"
                    R"(<Node><SEMapObjectBehaviourCameraToObject level="0" target="nowhere"/></Node>)");
    SEMapObjectsController controller(&map, 0, 0, SENoLevel, 0);
    controller.OnMapEnter();
    EXPECT_EQ(pans.targets, (std::vector<std::string>{"bridge", "none"}));
    map.Destroy();
}

TEST(EventMap, ADynamicObjectTakesTheLatestStateBeforeTheLevelJustWon) {
    // With 7 levels completed, the state of level 9 is out of reach. Coming from the town, level 5
    // is the latest and shows the object; when 5 was just won it is passed over, and level 2 hides
    // it.
    for (const auto& [justWon, shown] : {std::pair{SENoLevel, true}, std::pair{5, false}}) {
        Node& map = Template::Parse(R"(<Node class="SeMapDynamicObject" active="false">
            <State level="9" action="Hide"/><State level="2" action="Hide"/><State level="5" action="Show"/>
          </Node>)")
                        .Instantiate();
        auto& object = map.Require<SeMapDynamicObject>();
        // The level just won has to be set first, since choosing the default state depends on it.
        object.Init(justWon);
        object.SetDefautlState(7);
        EXPECT_EQ(map.IsActiveSelf(), shown) << justWon;
        map.Destroy();
    }
}

}  // namespace
}  // namespace Kavro
