/*
 * Runs the clan chat's push channel against a local push server and a local web server, from the
 * opening bytes to the entries that reach the chat history. The observer first tries a socket,
 * reconnects after a failure, and after three failures in a row turns to polling the history over
 * HTTP. The first fixture connects the observer by hand and passes its payloads to the manager,
 * while the second publishes window and town events and lets the game open and close the channel.
 * Steps wait with RunUntil because the traffic needs frames to arrive, and checks without a wait
 * show what must hold at once.
 */
#include "clans/ClanTestSupport.h"
#include "clans/manager/ClanMainWindow.h"
#include "clans/push/ConnectionObservers.h"
#include "town/screen/TownState.h"
#include "ui/windows/UiBase.h"

namespace Kavro {
namespace {

using namespace testing;
using Bytes = std::vector<std::uint8_t>;

// The arguments go into the JSON unescaped, so an id or text with a quote or backslash would
// produce a broken entry. The default user "b1" is a member of the clan that the fixture joins.
std::string MessageJson(const std::string& id, const std::string& text, const std::string& user = "b1") {
    return R"({"type":0,"id":")" + id + R"(","created_at":2000000,"user":")" + user + R"(","text":")" + text + R"("})";
}

class PushChannel : public ClanTest {
protected:
    // These tests connect the observer directly, so the fixture itself hands its payloads to the
    // manager. Without this, pushed entries would never reach ChatHistoryEntries.
    PushChannel() {
        JoinClan("c1", {"u7", "b1"});
        Observer().OnPayload.Add(&_listener, [this](const std::shared_ptr<Message>& message) {
            Manager().OnConnectionObserverPayload(message);
        });
    }
    // The body runs before _listener and the ClanTest base are destroyed, so the channel is closed
    // while everything its callback uses still exists.
    ~PushChannel() override { Observer().Disconnect(); }

    AutoSelectObserver& Observer() { return dynamic_cast<AutoSelectObserver&>(Manager().ConnectionObserver()); }

    bool InChat(const std::string& id) { return Manager().ChatHistoryEntries.contains(id); }

    // The opening messages of a connection: handshake, authentication and a pong.
    bool Opened(int connection) {
        // Connections are numbered from 0, and the first test keeps Received from being asked for
        // one that does not exist yet. The 13 bytes are 8 for the handshake, 4 for the
        // authentication (0x80, 2, 'u', '7') and 1 for the pong.
        return push.Connections() > connection && push.Received(connection).size() >= 8 + 4 + 1;
    }

    Owner _listener;
};

TEST_F(PushChannel, OpensWithHandshakeAuthAndPongAndHandsOnPushedEntries) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0) && Observer().Connected(); }));

    const Bytes opening = push.Received(0);
    EXPECT_EQ(opening[0], 0xFF);
    EXPECT_TRUE(Message::IsValidHandshake(Bytes(opening.begin() + 1, opening.begin() + 8)));
    EXPECT_THAT(Bytes(opening.begin() + 8, opening.begin() + 13), ElementsAre(0x80, 2, 'u', '7', 0x82));
    EXPECT_TRUE(RunUntil([&] { return !server.Requests("chat/history").empty(); }))
        << "connecting asks for the history";

    push.Send(PayloadFrame(MessageJson("m1", "hello")));
    EXPECT_TRUE(RunUntil([&] { return InChat("m1"); }));

    // The server's ping is answered at once.
    push.Send({0x81});
    // The 13 opening bytes and one pong make 14.
    EXPECT_TRUE(RunUntil([&] { return push.Received(0).size() == 14; }));
    EXPECT_EQ(push.Received(0).back(), 0x82);
    EXPECT_EQ(push.Connections(), 1);
}

// A pushed entry carries the times that mean never as the chat's reply does.
TEST_F(PushChannel, PushedEntriesThatNeverExpireArrive) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0) && Observer().Connected(); }));
    push.Send(PayloadFrame(R"({"type":0,"id":"m1","created_at":2000000,"user":"b1","text":"hi","expire_after":-1})"));
    // An entry of type 2 carries its user as an object, where type 0 above has the bare id.
    push.Send(PayloadFrame(
        R"({"type":2,"id":"s1","created_at":2000000,"updated_at":-1,"status":0,"expire_after":-1,"user":{"id":"b1"}})"));
    EXPECT_TRUE(RunUntil([&] { return InChat("m1") && InChat("s1"); }));
}

TEST_F(PushChannel, ASilentLineIsTestedWithAPong) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0) && Observer().Connected(); }));
    RunFrames(1.5f);
    ASSERT_EQ(push.Received(0).size(), 13u) << "nothing while messages are recent";

    // The silence is measured on the test clock, so skipping it replaces 33 seconds of frames. The
    // 1.5 seconds run before and after show that no pong comes early and that no second one
    // follows.
    TestClock().Skip(std::chrono::seconds(33));
    EXPECT_TRUE(RunUntil([&] { return push.Received(0).size() == 14; }));
    EXPECT_EQ(push.Received(0).back(), 0x82);
    RunFrames(1.5f);
    EXPECT_EQ(push.Received(0).size(), 14u) << "the pong restarted the count";
}

TEST_F(PushChannel, ABrokenFrameDropsTheConnectionAndAFreshOneCarriesOn) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0); }));

    // A payload that claims 80 bytes and the socket closed after 2 of them.
    push.Send({0x83, 0x50, 0x00, 'x', 'y'});
    push.Cut();
    ASSERT_TRUE(RunUntil([&] { return !Observer().Connected(); }));
    EXPECT_EQ(Observer().SelectedType(), -1) << "waiting to reconnect";
    ASSERT_TRUE(RunUntil([&] { return Opened(1) && Observer().Connected(); }));

    push.Send(PayloadFrame(MessageJson("m2", "after the cut")));
    EXPECT_TRUE(RunUntil([&] { return InChat("m2"); }));

    // A frame of a type that does not exist ends this one too; the next payload resets the count of failures.
    push.Send({0x90, 0x01});
    ASSERT_TRUE(RunUntil([&] { return Opened(2) && Observer().Connected(); }));
    push.Send(PayloadFrame(MessageJson("m3", "third")));
    EXPECT_TRUE(RunUntil([&] { return InChat("m3"); }));
    EXPECT_EQ(Observer().SelectedType(), AutoSelectObserver::SocketType);

    // A payload that is no entry is dropped without harm to the connection.
    push.Send(PayloadFrame("{not json"));
    push.Send(PayloadFrame(MessageJson("m4", "still here")));
    EXPECT_TRUE(RunUntil([&] { return InChat("m4"); }));
    // Three connections are the first one and one after each broken frame; the bad JSON added
    // none.
    EXPECT_EQ(push.Connections(), 3);
}

TEST_F(PushChannel, AfterThreeFailedConnectionsItPollsEveryFiveSeconds) {
    // Nothing listens on the port of a server that has gone.
    int deadPort = 0;
    {
        // The server picks a port and gives it up at the end of the block, which leaves a number
        // that nobody answers on.
        PushServer gone;
        deadPort = gone.Port();
    }
    // A separate observer with its own port, so the fixture's push server plays no part in the
    // failures.
    AutoSelectObserver observer(Manager(), "127.0.0.1", deadPort);
    server.ClearRequests();

    const auto start = Time.unscaledTime;
    observer.Connect();
    ASSERT_TRUE(RunUntil([&] { return observer.SelectedType() == AutoSelectObserver::HttpType; }));
    const double switchedAfter = Time.unscaledTime - start;
    EXPECT_NEAR(switchedAfter, 6, 0.5) << "attempts at 0, 3 and 6 seconds";
    EXPECT_TRUE(observer.Connected());

    ASSERT_TRUE(RunUntil([&] { return server.Requests("chat/history").size() == 2; }));
    const double secondPoll = Time.unscaledTime - start;
    // The second poll comes 10 seconds after the switch, so the first came after 5 and not at the
    // switch itself.
    EXPECT_NEAR(secondPoll - switchedAfter, 10, 0.5);

    // Disconnecting stops the polling; connecting again starts with the socket.
    observer.Disconnect();
    // Six seconds are longer than one polling interval, so a poll that survived Disconnect would
    // show up as a third request.
    RunFrames(6);
    EXPECT_EQ(server.Requests("chat/history").size(), 2u);
    EXPECT_FALSE(observer.Connected());
}

TEST_F(PushChannel, CutMidFrameWithTheServerGoneThePollingCarriesTheChat) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0) && Observer().Connected(); }));
    push.Send(PayloadFrame(MessageJson("p1", "pushed")));
    ASSERT_TRUE(RunUntil([&] { return InChat("p1"); }));

    // Half a payload, then the socket goes and stays gone.
    push.RefuseAll(true);
    push.Send({0x83, 0x40, 0x00, 'h', 'a', 'l', 'f'});
    push.Cut();
    ASSERT_TRUE(RunUntil([&] { return Observer().SelectedType() == AutoSelectObserver::HttpType; }));
    EXPECT_TRUE(Observer().Connected());

    // What the chat then learns comes by asking the server for the history every 5 s.
    server.ClearRequests();
    server.Reply("chat/history", R"({"history":[)" + MessageJson("h1", "polled") + "]}");
    EXPECT_TRUE(RunUntil([&] { return InChat("h1"); }));
    ASSERT_TRUE(RunUntil([&] { return server.Requests("chat/history").size() >= 2; })) << "it keeps polling";
    EXPECT_TRUE(InChat("p1")) << "what came before the cut stays";
}

TEST_F(PushChannel, DisconnectingWhileAReconnectWaitsCreatesNothing) {
    Observer().Connect();
    ASSERT_TRUE(RunUntil([&] { return Opened(0); }));
    push.RefuseAll(true);
    push.Send({0x90});
    ASSERT_TRUE(RunUntil([&] { return Observer().SelectedType() == -1; }));

    Observer().Disconnect();
    // Attempts are 3 seconds apart, so 4 seconds outlast the wait that was pending when Disconnect
    // was called.
    RunFrames(4);
    EXPECT_EQ(Observer().SelectedType(), -1);
    EXPECT_EQ(push.Connections(), 1);
}

TEST_F(PushChannel, OnTheWebEveryAttemptFailsInsideStartAndPollingFollows) {
    // The factory is held by reference, so assigning to it changes what observers create from here
    // on. The copy in shipped keeps the usual one to put back at the end.
    auto& factory = CreateSocketConnection();
    const auto shipped = factory;
    factory = [](const std::string& address, auto encoder, auto decoder) -> std::unique_ptr<ISocketConnection> {
        return std::make_unique<WebSocketConnection>(address, encoder, decoder);
    };

    Observer().Connect();
    // No frame has run since Connect, so the failure must have been handled within that call.
    EXPECT_EQ(Observer().SelectedType(), -1) << "the first attempt has failed already";
    ASSERT_TRUE(RunUntil([&] { return Observer().SelectedType() == AutoSelectObserver::HttpType; }));
    factory = shipped;
}

}  // namespace
}  // namespace Kavro

namespace Kavro {
namespace {

// Stands for either full-screen clan window.
struct ClanWindow : UiBase, IClanMainWindow {
    bool IsClanJoinedMainUI() const override { return true; }
};

class ClanWindowChannel : public ClanTest {
protected:
    ClanWindowChannel() {
        JoinClan("c1", {"u7", "b1"});
        _town = std::make_shared<TownState>(session, nullptr, false);
        // The channel depends on the game being in the town, so the town is announced before a
        // window opens.
        GlobalEventManager::Publish(OnGameStateEnterEvent{_town.get()});
    }

    std::shared_ptr<TownState> _town;
    ClanWindow _window;
};

TEST_F(ClanWindowChannel, RunsWhileAClanWindowIsOpenInTheTown) {
    // Lets requests left from the setup go out before they are cleared, so that the history
    // request below can be put down to the opened window.
    RunFrames(4);
    server.ClearRequests();
    GlobalEventManager::Publish(UIShowEvent{{&_window}});
    ASSERT_TRUE(RunUntil([&] { return Manager().ConnectionObserver().Connected(); }));
    EXPECT_TRUE(RunUntil([&] { return !server.Requests("chat/history").empty(); }));

    push.Send(PayloadFrame(R"({"type":0,"id":"p1","user":"b1","text":"pushed"})"));
    EXPECT_TRUE(RunUntil([&] { return Manager().ChatHistoryEntries.contains("p1"); }));

    GlobalEventManager::Publish(UIClosedEvent{{&_window}});
    // Checked without running a frame: closing the window must disconnect at once.
    EXPECT_FALSE(Manager().ConnectionObserver().Connected());

    // Open again, then leave the town: the channel goes with it.
    GlobalEventManager::Publish(UIShowEvent{{&_window}});
    ASSERT_TRUE(RunUntil([&] { return push.Connections() == 2 && Manager().ConnectionObserver().Connected(); }));
    // The second field names the state being left. The window has not been closed here, so leaving
    // the town must be enough by itself.
    GlobalEventManager::Publish(OnGameStateEnterEvent{nullptr, _town.get()});
    EXPECT_FALSE(Manager().ConnectionObserver().Connected());

    // Outside the town a window opens no channel.
    GlobalEventManager::Publish(UIShowEvent{{&_window}});
    RunFrames(1);
    EXPECT_EQ(push.Connections(), 2);
}

}  // namespace
}  // namespace Kavro
