/*
 * Covers the event bus, the managers hub, the state machines and the logger, mainly for what
 * happens when something changes while it is in use. Subscribers, managers and states here are
 * small types that run a callback or write to a shared string, so the order of calls can be read
 * from the result. Errors that a test provokes on purpose are announced through ExpectedErrors
 * before they occur.
 */
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/managers/ManagersHub.h"
#include "core/states/FSM.h"
#include "core/states/FSMBase.h"
#include "platform/scene/Stage.h"
#include "support/ExpectedErrors.h"
#include "support/core/SubscriptionCheck.h"

namespace Kavro {
namespace {

using namespace testing;

struct Ping {};
struct LoudPing : Ping {};

struct Listener : ISubscriber<Ping> {
    // Listening starts with construction, so a test that calls Subscribe again makes a second
    // subscription.
    explicit Listener(Action action) : OnPing(std::move(action)) { Subscribe(); }
    void OnEvent(const Ping&) override { OnPing(); }

    Action OnPing;
};

TEST(EventBus, ADeliveryGoesToTheSubscribersAsTheyStoodAtItsStart) {
    std::string heard;
    std::unique_ptr<Listener> removed, freed, added;
    // In the first delivery this listener writes "1" and changes the others before they are
    // reached. The unsubscribed one is still called and writes "r", the destroyed one is skipped,
    // and the new one has to wait. The second delivery gives "1" and "a", so the whole is "1r1a".
    // The exception at the end must not stop the rest.
    Listener first([&] {
        heard += "1";
        removed->Unsubscribe();
        freed.reset();
        if (!added) added = std::make_unique<Listener>([&] { heard += "a"; });
        throw std::runtime_error("boom");
    });
    removed = std::make_unique<Listener>([&] { heard += "r"; });
    freed = std::make_unique<Listener>([&] { heard += "f"; });

    const ExpectedErrors errors{"[GlobalEventManager] Publish exception: "};
    GlobalEventManager::Publish(Ping());
    GlobalEventManager::Publish(Ping());
    EXPECT_EQ(heard, "1r1a");
}

TEST(EventBus, MatchesTheExactClassOncePerSubscription) {
    int heard = 0;
    Listener listener([&] { ++heard; });
    {
        const AllowSecondSubscriptions twice;
        listener.Subscribe();
    }

    // LoudPing derives from Ping but must not reach a subscriber to Ping. The count of 2 comes
    // from the next event alone, heard once for each of the two subscriptions.
    GlobalEventManager::Publish(LoudPing());
    GlobalEventManager::Publish(Ping());
    EXPECT_EQ(heard, 2);

    // One unsubscription ends both.
    listener.Unsubscribe();
    GlobalEventManager::Publish(Ping());
    EXPECT_EQ(heard, 2);

    // After a renewal the old entry is inert: subscribing again is a first subscription, heard once.
    listener.Subscribe();
    listener.Renew();
    listener.Subscribe();
    GlobalEventManager::Publish(Ping());
    EXPECT_EQ(heard, 3);
}

// The bus allows a second subscription; the tests' own check catches one that a caller made by mistake.
TEST(EventBus, TheTestsFailOnASecondSubscriptionOfOneHandler) {
    struct Twice {
        static void Subscribe() {
            Listener listener([] {});
            listener.Subscribe();
        }
    };
    // Passes when the call raises a single non-fatal failure that contains this text, so the check
    // for double subscriptions is itself tested.
    EXPECT_NONFATAL_FAILURE(Twice::Subscribe(), "Listener subscribed again to ");
}

TEST(EventBus, ADispatchedEventReachesWhoeverListensInTheNextFrame) {
    // The event is queued before any listener exists, and its receivers are found when the frame
    // runs. A call to the ended listener would bring the count to 101.
    GlobalEventManager::PublishDispatched(Ping());
    int heard = 0;
    Listener late([&] { ++heard; });
    Listener ended([&] { heard += 100; });
    ended.EndLifetime();

    Stage::Step();
    EXPECT_EQ(heard, 1);

    // The ended listener never unsubscribed, so the cleanup finds its entry and reports it.
    const ExpectedErrors errors{"Listener didn't unsubscribe from event"};
    GlobalEventManager::RemoveDisposedSubscribers();
}

struct IShop : IManager {};

struct Shop : IShop {
    explicit Shop(Action onDispose = [] {}) : OnDispose(std::move(onDispose)) {}
    void Dispose() override { OnDispose(); }

    Action OnDispose;
};

struct Bank : Shop {
    using Shop::Shop;
};

TEST(ManagersHub, FindsByKeyOrKindAndRefusesASecondOfAKind) {
    ManagersHub hub;
    EXPECT_THAT([&] { hub.Get<Shop>(); }, ThrowsMessage<std::logic_error>(StartsWith("Game manager not set: ")));

    // Stored under the key IShop, yet found below as Shop by its actual class. Bank is a Shop too
    // but counts as a kind of its own, so it can be added and does not change what Get<Shop>
    // returns.
    IShop& shop = hub.Add<IShop>(std::make_unique<Shop>());
    hub.Add(std::make_unique<Bank>([] { throw std::runtime_error("busy"); }));
    EXPECT_EQ(&hub.Get<Shop>(), &shop);
    EXPECT_THAT([&] { hub.Add(std::make_unique<Shop>()); },
                ThrowsMessage<std::logic_error>(EndsWith("already added to managers list!")));

    // A Dispose that throws leaves the managers in place, so Bank can still be fetched and the
    // disposal repeated. During the second run IShop must still be found while Bank is being
    // disposed; after it the hub is empty.
    EXPECT_THROW(hub.Dispose(), std::runtime_error);
    hub.Get<Bank>().OnDispose = [&] { EXPECT_TRUE(hub.Has<IShop>()); };
    hub.Dispose();
    EXPECT_EQ(hub.TryGet<IShop>(), nullptr);
}

// States only pass their session along, so these tests need no real one.
GameSession& AnySession() {
    static std::max_align_t storage;
    return reinterpret_cast<GameSession&>(storage);
}

struct TracedState : GameStateBase, ISubscriber<Ping> {
    TracedState(
        std::string& trace, std::string label, Action onEnter = [] {}, Action onPing = [] {})
        : GameStateBase(AnySession()),
          Trace(trace),
          Label(std::move(label)),
          Entered(std::move(onEnter)),
          Pinged(std::move(onPing)) {}

    // The callback runs before the label is written. A state that is left from inside its own
    // entry therefore shows its exit first, as in "-a+b+a".
    void OnEnter() override {
        Entered();
        Trace += "+" + Label;
    }
    void OnExit() override { Trace += "-" + Label; }
    void OnEvent(const Ping&) override {
        Pinged();
        Trace += "!" + Label;
    }

    std::string& Trace;
    std::string Label;
    Action Entered;
    Action Pinged;
};

TEST(GameStates, AStateCanLeaveFromInsideItsEntryOrAHandler) {
    std::string trace;
    FSM fsm;
    const auto toC = [&] {
        fsm.SetState(std::make_shared<TracedState>(trace, "c"));
        fsm.Update();
    };
    const auto toB = [&] {
        fsm.SetState(std::make_shared<TracedState>(
            trace, "b", [] {}, toC));
    };

    // Entering a switches to b at once, which gives "-a+b+a". Setting null changes nothing, as no
    // "-b" follows. The first ping makes b move to c inside its handler, giving "-b+c!b"; c joined
    // too late for that delivery and hears the second ping, "!c".
    fsm.SetState(std::make_shared<TracedState>(trace, "a", toB));
    fsm.SetState(nullptr);
    GlobalEventManager::Publish(Ping());
    GlobalEventManager::Publish(Ping());
    EXPECT_EQ(trace, "-a+b+a-b+c!b!c");
}

TEST(GameStates, SharedHandlersHearEachEventOnceWhateverStateIsCurrent) {
    int heard = 0;
    GameStateBase::Hooks().SharedHandlers.push_back([&](GameSession&) {
        auto handlers = std::make_unique<Listener>([&] { ++heard; });
        // Listener subscribes itself when built, so it is handed over unsubscribed and the state
        // decides when it listens. Otherwise one ping could be heard twice.
        handlers->Unsubscribe();
        return handlers;
    });

    std::string trace;
    FSM fsm;
    for (const char* label : {"a", "b"}) {
        fsm.SetState(std::make_shared<TracedState>(trace, label));
        GlobalEventManager::Publish(Ping());
    }
    // One for each ping. Handlers of a that went on listening after its exit would make it 3.
    EXPECT_EQ(heard, 2);
}

TEST(GameStates, TheTimeInAStateIsCountedOnTheFramesWhateverTheWallClockDoes) {
    ManualClock clock;
    std::vector<std::chrono::milliseconds> spent;
    GameStateBase::Hooks().Exited.Add(
        Owner::Process(), [&](const GameStateBase&, std::chrono::milliseconds time) { spent.push_back(time); });

    std::string trace;
    FSM fsm;
    fsm.SetState(std::make_shared<TracedState>(trace, "a"));
    // Frame time moves by a quarter of a second while the wall clock goes back two hours. The
    // reported 250 ms show which of them is counted. State c is still current at the end, so there
    // are two times and not three.
    Time.unscaledTime += 0.25;
    clock.Skip(-std::chrono::hours(2));
    fsm.SetState(std::make_shared<TracedState>(trace, "b"));
    Time.unscaledTime += 1.5;
    clock.Skip(std::chrono::hours(5));
    fsm.SetState(std::make_shared<TracedState>(trace, "c"));

    EXPECT_THAT(spent, ElementsAre(std::chrono::milliseconds(250), std::chrono::milliseconds(1500)));
}

TEST(StepMachine, ExitsItsStepOnceAndStaysClosed) {
    struct Step : IState {
        Step(FSMBase& fsm, int& exits) : IState(fsm), Exits(exits) {}
        void OnExit() override { ++Exits; }

        int& Exits;
    };
    int exits = 0;
    FSMBase fsm;
    fsm.SetState(std::make_shared<Step>(fsm, exits));

    // The first Dispose exits the step, and the second finds nothing left to exit. A step set
    // afterwards is refused: it is neither kept nor exited, so the count stays at 1.
    fsm.Dispose();
    fsm.Dispose();
    fsm.SetState(std::make_shared<Step>(fsm, exits));
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(fsm.HasState());
}

TEST(GameLogger, ProductionPassesOnlyItsTagsWhileLogsAreEnabled) {
    std::vector<std::string> lines;
    const Log::Listener listener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const ExpectedErrors errors{"always"};

    // With logs off, the tagged line is dropped but the error still passes, under the tag Trash
    // and without a time. Once logs are on, the warning is dropped because it has no listed tag,
    // and the GameState line passes with the time in front.
    GameLogger::Init(true);
    GameLogger::Log("switched off", LogTag::GameState);
    GameLogger::LogError("always");
    Constants::LogsEnabled = true;
    GameLogger::LogWarning("not on the list");
    GameLogger::Log("shown", LogTag::GameState);

    EXPECT_THAT(lines, ElementsAre("[Trash] always", "[12:00:00.000][GameState] shown"));
}

}  // namespace
}  // namespace Kavro
