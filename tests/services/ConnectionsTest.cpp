// Idle and slow connections, on loopback: they hold no worker, whether their head or their body is slow or they read
// their answer slowly, a peer's connections are capped, and a request of another is answered at once; the push channel
// holds no more than its cap of threads for one address.

#include <chrono>
#include <fstream>
#include <thread>

#include "GateTesting.h"
#include "ServicesFixture.h"
#include "services/Clans.h"
#include "services/Connections.h"
#include "support/Serving.h"

namespace Kavro::Services {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

int ThreadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    return -1;
}

// A server of one worker, whose bounds are small enough to be met within a test.
class GateTest : public GateFixture {
protected:
    GateTest()
        : GateFixture({.Workers = 1,
                       .PerPeer = 6,
                       .Waiting = 10,
                       .RequestSeconds = 2,
                       .BodySeconds = 4,
                       .LeastBytesPerSecond = 64 << 10,
                       .HeldBytes = 20 << 20}) {}

    void SetUp() override {
        _server.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("done", "text/plain");
        });
        _server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "text/plain");
        });
        _server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(LargeAnswer, 'x'), "text/plain");
        });
        _server.Get("/shared", [this](const httplib::Request&, httplib::Response& response) {
            AnswerShared(response, _file, "application/zip");
        });
        _server.Get("/other", [this](const httplib::Request&, httplib::Response& response) {
            AnswerShared(response, _other, "application/zip");
        });
        // A handler that takes longer to make its answer than a head may take to come.
        _server.Get("/late-large", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(2500ms);
            response.set_content(std::string(LargeAnswer, 'y'), "text/plain");
        });
        Serve();
    }

    // A peer of its own address that asks for `path` and reads no more than the start of its answer.
    RawConnection Stopped(const std::string& path, int peer) const {
        RawConnection connection(_port, ("127.0.0." + std::to_string(peer)).c_str(), 4096);
        connection.Send("GET " + path + " HTTP/1.1\r\nHost: a\r\n\r\n");
        EXPECT_TRUE(connection.Take(16, 2000).value_or("").starts_with("HTTP/1.1 200 "));
        return connection;
    }

    static constexpr std::size_t LargeAnswer = 16 << 20;
    // Files that answers share, each 16 MB.
    const std::shared_ptr<const std::string> _file = std::make_shared<const std::string>(16 << 20, 's');
    const std::shared_ptr<const std::string> _other = std::make_shared<const std::string>(16 << 20, 'o');
};

TEST_F(GateTest, IdleAndSlowConnectionsKeepNoRequestWaiting) {
    auto idle = Connect(_port, 2);
    RawConnection slowHead(_port);
    slowHead.Send("GET / HTTP/1.1\r\nHo");
    RawConnection slowBody(_port);
    slowBody.Send("POST /echo HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\nab");
    std::this_thread::sleep_for(50ms);
    EXPECT_LT(TimeARequest(_port), 500ms);

    // A body that comes whole in the end is answered; what stays short past its time is closed.
    RawConnection laterBody(_port);
    laterBody.Send("POST /echo HTTP/1.1\r\nHost: a\r\nContent-Length: 4\r\n\r\nab");
    std::this_thread::sleep_for(100ms);
    laterBody.Send("cd");
    EXPECT_FALSE(slowHead.IsClosed(300));
    EXPECT_TRUE(slowHead.IsClosed(3000));
    EXPECT_TRUE(slowBody.IsClosed(500));
    EXPECT_TRUE(idle[0].IsClosed(500));
    EXPECT_TRUE(laterBody.IsClosed(100));
}

// The server would read a head without end; the gate takes 64 KB of it.
// Where a worker read for 200 ms what a peer still sent after its whole answer, so that each peer that kept its
// connection open after it held the worker so long: 200 of them, asking for "/" alone, made another's request wait 5 s.
TEST_F(GateTest, APeerThatKeepsItsConnectionAfterItsAnswerHoldsNoWorker) {
    std::vector<RawConnection> kept;
    for (int i = 0; i < 8; ++i) {
        const std::string from = "127.0.0." + std::to_string(2 + i);
        kept.emplace_back(_port, from.c_str()).Send("GET / HTTP/1.1\r\nHost: a\r\n\r\n");
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_LT(TimeARequest(_port), 500ms);
    // Each has its whole answer, and its connection ends.
    for (const RawConnection& connection : kept) {
        EXPECT_TRUE(connection.ReadUntil("done", 1000).starts_with("HTTP/1.1 200 "));
        EXPECT_TRUE(connection.IsClosed(1000));
    }
}

TEST_F(GateTest, AHeadLongerThanTheGateTakesIsRefused) {
    RawConnection longHead(_port);
    longHead.Send("GET /?a=" + std::string(70'000, 'a'));
    EXPECT_TRUE(longHead.Read(1000).starts_with("HTTP/1.1 431 "));
    EXPECT_TRUE(longHead.IsClosed(500));
}

// Where a chunk's size of 2^64 - 1, a coding other than chunks and a head ending in bare line feeds were met with
// silence, and a close once the head's time was out. The game's clients send every body with its length: one in a
// transfer coding, chunks or another, is refused with its head, whatever follows.
TEST_F(GateTest, MalformedFramingIsRefusedAtOnce) {
    const std::string post = "POST /echo HTTP/1.1\r\nHost: a\r\n";
    const struct {
        std::string Request;
        int Status;
    } cases[] = {
        {post + "Transfer-Encoding: chunked\r\n\r\n", 411},
        {post + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n", 411},
        {post + "Transfer-Encoding: Chunked\r\n\r\n2;name=value\r\nab\r\n0\r\n\r\n", 411},
        {post + "Transfer-Encoding: gzip\r\n\r\nab", 411},
        {post + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n", 411},
        {post + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n2\r\nab\r\n0\r\n\r\n", 411},
        {post + "Content-Length: 2\r\nTransfer-Encoding: identity\r\n\r\nab", 411},
        {"GET / HTTP/1.1\nHost: a\n\n", 400},
        {"GET / HTTP/1.1\r\nHost: a\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost: a\r\n\n", 400},
    };
    for (const auto& each : cases) {
        RawConnection connection(_port);
        connection.Send(each.Request);
        const std::string answer = connection.ReadUntil("}", 500);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(each.Status) + " "))
            << testing::PrintToString(each.Request) << answer;
        EXPECT_TRUE(connection.IsClosed(500)) << testing::PrintToString(each.Request);
    }
    EXPECT_LT(TimeARequest(_port), 500ms);
}

// Where a worker read a long body after its first 64 KB, for as long as 30 s however slowly it came.
TEST_F(GateTest, ALongBodyBelowTheLeastRateHoldsNoWorkerAndIsClosed) {
    RawConnection slow(_port, "127.0.0.2");
    slow.Send("POST /echo HTTP/1.1\r\nHost: a\r\nContent-Length: 200000\r\n\r\n" + std::string(70'000, 'a'));
    const auto start = SteadyClock::now();
    bool isClosed = false;
    while (!isClosed && SteadyClock::now() - start < 5s) {
        EXPECT_LT(TimeARequest(_port), 500ms);
        slow.Send("a");
        isClosed = slow.IsClosed(200);
    }
    // 70 KB are what 64 KB/s bring in a little more than a second; closed once the head's time is out.
    EXPECT_TRUE(isClosed);
    EXPECT_GT(SteadyClock::now() - start, 1900ms);
    EXPECT_LT(SteadyClock::now() - start, 3s);
}

// The gate reads the body for the server, whole, however it is framed and sent.
TEST_F(GateTest, BodiesComeWholeToTheServer) {
    httplib::Client client("127.0.0.1", _port);
    const std::string long_(3 << 20, 'x');
    const auto reply = client.Post("/echo", long_, "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, long_);
}

// Where the one worker wrote the answer itself, and a peer that read it a byte at a time held it for as long as it
// read. A peer that reads slowly gets its answer from the gate, until it falls below the least rate; one that reads
// as peers do gets it whole.
TEST_F(GateTest, ASlowReaderOfALargeAnswerHoldsNoWorkerAndIsClosed) {
    RawConnection slow(_port, "127.0.0.2", 4096);
    slow.Send("GET /large HTTP/1.1\r\nHost: a\r\n\r\n");
    const auto start = SteadyClock::now();
    std::size_t read = 0;
    bool isClosed = false;
    while (!isClosed && SteadyClock::now() - start < 6s) {
        EXPECT_LT(TimeARequest(_port), 500ms);
        const auto taken = slow.Take(4096, 0);
        isClosed = !taken;
        read += taken ? taken->size() : 0;
        std::this_thread::sleep_for(250ms);
    }
    // Past the 2 s of a head, what it took at 16 KB a second at most lies below 64 KB a second.
    EXPECT_TRUE(isClosed);
    EXPECT_GT(SteadyClock::now() - start, 1900ms);
    EXPECT_LT(read, LargeAnswer);

    httplib::Client client("127.0.0.1", _port);
    const auto reply = client.Get("/large");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body.size(), LargeAnswer);
}

// An answer that shares a file's bytes is held to the same time as any other: a peer that stops reading it is closed
// once it falls below the least rate, and one that reads as peers do gets all of it.
TEST_F(GateTest, APeerThatStopsReadingASharedAnswerIsClosed) {
    const RawConnection stopped = Stopped("/shared", 2);
    const auto start = SteadyClock::now();
    bool isClosed = false;
    while (!isClosed && SteadyClock::now() - start < 6s) {
        EXPECT_LT(TimeARequest(_port), 500ms);
        isClosed = stopped.IsReset(250);
    }
    EXPECT_TRUE(isClosed);
    EXPECT_GT(SteadyClock::now() - start, 1500ms);

    httplib::Client client("127.0.0.1", _port);
    const auto reply = client.Get("/shared");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->body == *_file) << reply->body.size() << " bytes";
}

// Four answers of one file of 16 MB hold 16 MB, within the gate's 20 MB; with an answer of another, past it, the
// answers whose peers took a part longest ago are closed until what is held is within it again.
TEST_F(GateTest, AFileThatAnswersShareCountsOnce) {
    std::vector<RawConnection> sharing;
    for (int peer = 2; peer < 6; ++peer) sharing.push_back(Stopped("/shared", peer));
    std::this_thread::sleep_for(300ms);
    for (const RawConnection& connection : sharing) EXPECT_FALSE(connection.IsReset(0));

    const RawConnection other = Stopped("/other", 6);
    for (const RawConnection& connection : sharing) EXPECT_TRUE(connection.IsReset(1000));
    EXPECT_FALSE(other.IsReset(0));
}

// An answer is timed from when its handler hands it back, not from when its connection came: one that took 2.5 s to
// make, past the 2 s of a head, still reaches a peer that reads as peers do, whole.
TEST_F(GateTest, AnAnswerThatTookLongToMakeIsTimedFromWhenItWasHandedBack) {
    httplib::Client client("127.0.0.1", _port);
    client.set_read_timeout(30);
    const auto start = SteadyClock::now();
    const auto reply = client.Get("/late-large");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_GE(SteadyClock::now() - start, 2500ms);
    EXPECT_EQ(reply->body.size(), LargeAnswer);
    EXPECT_EQ(reply->body.find_first_not_of('y'), std::string::npos);
}

// The gate holds no more of the answers that are not taken than of the requests still coming: past it, the one whose
// peer took a part longest ago is closed.
TEST_F(GateTest, AnswersPastWhatTheGateHoldsCloseTheOneTakenLongestAgo) {
    RawConnection first(_port, "127.0.0.2", 4096);
    first.Send("GET /large HTTP/1.1\r\nHost: a\r\n\r\n");
    std::this_thread::sleep_for(300ms);
    RawConnection second(_port, "127.0.0.3", 4096);
    second.Send("GET /large HTTP/1.1\r\nHost: a\r\n\r\n");
    std::this_thread::sleep_for(300ms);

    // The first, read only now, has lost the rest of its answer; the second has all of it.
    const auto readAll = [](const RawConnection& connection) {
        std::size_t read = 0;
        const auto start = SteadyClock::now();
        while (SteadyClock::now() - start < 5s) {
            const auto taken = connection.Take(64 << 10, 100);
            if (!taken) break;
            read += taken->size();
        }
        return read;
    };
    EXPECT_LT(readAll(first), LargeAnswer);
    EXPECT_GT(readAll(second), LargeAnswer);
    EXPECT_LT(TimeARequest(_port), 500ms);
}

TEST_F(GateTest, APeersOldestWaitingConnectionMakesRoomForItsNewest) {
    auto others = Connect(_port, 3, "127.0.0.3");
    auto mine = Connect(_port, 6, "127.0.0.2");
    for (const RawConnection& connection : mine) EXPECT_FALSE(connection.IsClosed());
    mine.emplace_back(_port, "127.0.0.2");
    mine.emplace_back(_port, "127.0.0.2");
    EXPECT_TRUE(mine[0].IsClosed(200));
    EXPECT_TRUE(mine[1].IsClosed(200));
    for (std::size_t i = 2; i < mine.size(); ++i) EXPECT_FALSE(mine[i].IsClosed()) << i;
    for (const RawConnection& connection : others) EXPECT_FALSE(connection.IsClosed());

    // Past the bound of all waiting connections, the longest waiting goes, whoever's it is.
    const auto more = Connect(_port, 3, "127.0.0.4");
    EXPECT_TRUE(others[0].IsClosed(200));
    EXPECT_TRUE(others[1].IsClosed(200));
    EXPECT_FALSE(others[2].IsClosed());
    EXPECT_LT(TimeARequest(_port), 500ms);
}

using ServiceConnectionsTest = ServicesTest;

// Where a head with two lengths was answered from the first: a proxy before the services that took the other would
// read the rest of the body as a request of its own.
TEST_F(ServiceConnectionsTest, AHeadWhoseBodyLengthIsUnclearIsRefused) {
    const std::string body = R"([{"a": 1}])";
    const struct {
        const char* Lines;
        bool IsTaken;
    } cases[] = {
        {"Content-Length: 10\r\nContent-Length: 4\r\n", false},
        {"Content-Length: 4\r\ncontent-length: 10\r\n", false},
        {"Content-Length: 10, 10\r\n", false},
        {"Content-Length: 10,4\r\n", false},
        {"Content-Length: -1\r\n", false},
        {"Content-Length: 0x0a\r\n", false},
        {"Content-Length:\r\n", false},
        // The same length twice says one thing.
        {"Content-Length: 10\r\nContent-Length:  10 \r\n", true},
        {"Content-Length:10\r\n", true},
        // The header grammar lets a value have tabs about it as well as spaces.
        {"Content-Length:\t10\r\n", true},
        {"Content-Length: \t10\t \r\n", true},
        {"Content-Length: 1 0\r\n", false},
        {"Content-Length: 1\t0\r\n", false},
    };
    int taken = 0;
    for (const auto& each : cases) {
        RawConnection connection(_services->Port());
        connection.Send(std::string("POST /logs/collector HTTP/1.1\r\nHost: a\r\n") + each.Lines + "\r\n" + body);
        const std::string answer = connection.ReadUntil(each.IsTaken ? "done" : "}", 2000);
        EXPECT_TRUE(answer.starts_with(each.IsTaken ? "HTTP/1.1 200" : "HTTP/1.1 400")) << each.Lines << answer;
        taken += each.IsTaken ? 1 : 0;
        EXPECT_EQ(Integer(Rows("SELECT count(*) FROM logs")[0][0]), taken) << each.Lines;
    }
}

// Where four workers and a read timeout of 2 s let 60 idle connections hold a request for 12.8 s, and 500 stop all.
TEST_F(ServiceConnectionsTest, HundredsOfIdleConnectionsKeepNoRequestWaiting) {
    const int threads = ThreadsOfThisProcess();
    auto idle = Connect(_services->Port(), 60);
    EXPECT_LT(TimeARequest(_services->Port()), 1000ms);
    for (auto& connection : Connect(_services->Port(), 440)) idle.push_back(std::move(connection));
    EXPECT_LT(TimeARequest(_services->Port()), 1000ms);

    int open = 0;
    for (const RawConnection& connection : idle) open += connection.IsClosed() ? 0 : 1;
    EXPECT_LE(open, ConnectionLimits().PerPeer);
    EXPECT_LE(ThreadsOfThisProcess(), threads + 2);
}

// Where each of 8 uploads that sent its head and 70 KB, then a byte a second, held one of the 8 workers for 30 s.
TEST_F(ServiceConnectionsTest, SlowHeadsAndSlowBodiesKeepNoRequestWaiting) {
    const int port = _services->Port();
    std::vector<RawConnection> slow;
    for (int i = 0; i < 16; ++i) {
        slow.emplace_back(port, "127.0.0.2")
            .Send("POST /logs/collector HTTP/1.1\r\nHost: a\r\nContent-Length: 1000000\r\n\r\n" +
                  std::string(70'000, 'a'));
        slow.emplace_back(port, "127.0.0.3").Send("POST /logs/collector HTTP/1.1\r\nHo");
    }
    const auto start = SteadyClock::now();
    while (SteadyClock::now() - start < 3s) {
        EXPECT_LT(TimeARequest(port), 2000ms);
        for (const RawConnection& connection : slow) connection.Send("a");
        std::this_thread::sleep_for(250ms);
    }
}

// Where each of 8 peers that asked for a large bundle and read a byte a second held one of the 8 workers for as long.
TEST_F(ServiceConnectionsTest, SlowReadersOfALargeAnswerKeepNoRequestWaiting) {
    const int port = _services->Port();
    WriteFile("content/bundles/large.zip", std::string(8 << 20, 'z'));
    std::vector<RawConnection> slow;
    for (int i = 0; i < 16; ++i) {
        slow.emplace_back(port, "127.0.0.2", 4096)
            .Send("GET /offers/feature/offer/large/android-large?v=1 HTTP/1.1\r\nHost: a\r\n\r\n");
    }
    // Each has its head of the answer.
    for (const RawConnection& connection : slow)
        EXPECT_TRUE(connection.Take(16, 2000).value_or("").starts_with("HTTP/1.1 200 "));
    const auto start = SteadyClock::now();
    while (SteadyClock::now() - start < 4s) {
        EXPECT_LT(TimeARequest(port), 2000ms);
        for (const RawConnection& connection : slow) connection.Take(1, 0);
        std::this_thread::sleep_for(250ms);
    }
}

// The server's own queue of 5 connections not yet taken dropped the sixth of a burst, which came again a second later.
TEST_F(ServiceConnectionsTest, ABurstOfConnectionsIsTakenAtOnce) {
    for (const int port : {_services->Port(), _services->PushPort()}) {
        const auto start = SteadyClock::now();
        const auto burst = Connect(port, 40);
        EXPECT_LT(SteadyClock::now() - start, 500ms) << port;
    }
}

// Where the push channel made a thread for every connection, 400 of them 407 threads.
TEST_F(ServiceConnectionsTest, ThePushChannelKeepsTheNewestConnectionsOfAPeer) {
    const int threads = ThreadsOfThisProcess();
    auto connections = Connect(_services->PushPort(), 100);
    // A connection not yet taken looks open from here; a slow machine takes them a while.
    int open = 0;
    for (int look = 0; look < 50; ++look) {
        open = 0;
        for (const RawConnection& connection : connections) open += connection.IsClosed() ? 0 : 1;
        if (open <= ClanPushServer::MaxConnectionsPerPeer) break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(open, ClanPushServer::MaxConnectionsPerPeer);
    EXPECT_LE(ThreadsOfThisProcess(), threads + ClanPushServer::MaxConnectionsPerPeer + 1);
    EXPECT_FALSE(connections.back().IsClosed());

    // The newest is a client like any other: it opens and has its ping answered.
    connections.back().Send(
        std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                    "ana\x81",
                    14));
    EXPECT_EQ(connections.back().Read(1000), "\x82");
}

// Where 8 connections of each address counted every 127.x.y.z apart: 6,000 connections from 750 addresses were as many
// threads, and every answer waited 2.9 s.
TEST_F(ServiceConnectionsTest, ThePushChannelIsBoundedAsAWholeAndANewcomerGetsIn) {
    const int threads = ThreadsOfThisProcess();
    std::vector<RawConnection> connections;
    std::vector<std::string> addresses;
    for (int peer = 2; peer < 22; ++peer) addresses.push_back("127.0.1." + std::to_string(peer));
    for (const std::string& address : addresses)
        for (RawConnection& connection : Connect(_services->PushPort(), 8, address.c_str()))
            connections.push_back(std::move(connection));
    int open = 0;
    for (int look = 0; look < 50; ++look) {
        open = 0;
        for (const RawConnection& connection : connections) open += connection.IsClosed() ? 0 : 1;
        if (open <= ClanPushServer::MaxConnections) break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(open, ClanPushServer::MaxConnections);
    EXPECT_LE(ThreadsOfThisProcess(), threads + ClanPushServer::MaxConnections + 1);

    // One more address, past the bound, is served: an address that held the most gave up its oldest.
    RawConnection newcomer(_services->PushPort(), "127.0.2.1");
    newcomer.Send(
        std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                    "ana\x81",
                    14));
    EXPECT_EQ(newcomer.ReadUntil("\x82", 2000), "\x82");
    EXPECT_LT(TimeARequest(_services->Port()), 1000ms);
}

}  // namespace
}  // namespace Kavro::Services
