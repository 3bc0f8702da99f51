// What one peer sends costs the gate in proportion to its bytes, and takes no more of what the gate holds than its
// share: a request of another peer is read and answered at once, whatever many peers send.

#include <atomic>
#include <chrono>
#include <thread>

#include "GateTesting.h"

namespace Kavro::Services {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

class FairGateTest : public GateFixture {
protected:
    static constexpr std::size_t GateHolds = 8 << 20;
    static constexpr std::size_t HeldPerPeer = 4 << 20;

    FairGateTest()
        : GateFixture({.Workers = 2,
                       .PerPeer = 8,
                       .Waiting = 64,
                       .RequestSeconds = 5,
                       .BodySeconds = 10,
                       .LeastBytesPerSecond = 16 << 10,
                       .HeldBytes = GateHolds,
                       .HeldPerPeer = HeldPerPeer}) {}

    void SetUp() override {
        _server.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("done", "text/plain");
        });
        // The length of the body that came, so that an answer is short however long the request.
        _server.Post("/size", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("size " + std::to_string(request.body.size()), "text/plain");
        });
        Serve();
    }

    static std::string Head(std::size_t body) {
        return "POST /size HTTP/1.1\r\nHost: a\r\nContent-Length: " + std::to_string(body) + "\r\n\r\n";
    }
    // A request whose head and body come to `bytes`, sent whole.
    static std::string Request(std::size_t bytes) {
        std::size_t body = bytes - Head(bytes).size();
        return Head(body) + std::string(body, 'b');
    }
    // A connection whose request is `bytes` and one byte more: all that the gate holds of it, until it sends "x".
    RawConnection Held(const char* from, std::size_t bytes) const {
        RawConnection connection(_port, from);
        const std::string whole = Request(bytes + 1);
        connection.Send(whole.substr(0, bytes));
        return connection;
    }
    static std::string SizeOf(std::size_t requestBytes) {
        return "size " + std::to_string(requestBytes - Head(requestBytes).size());
    }
};

// Where the gate, once it held all that it may, read no body at all: 17 bodies of 16,000,000 bytes held one byte short
// from 17 addresses closed an honest upload unanswered. Past what it holds in all, of the requests whose peers have
// stopped sending, the address that holds the most gives up its largest, answered 503, so that an upload is read at
// once.
TEST_F(FairGateTest, ManyAddressesThatFillTheGateLeaveRoomForAnother) {
    const std::string honest = Request(400'000);
    const struct {
        const char* Case;
        std::size_t Past;
    } cases[] = {
        {"at what the gate holds", 0},
        {"one byte past it", 1},
        {"the gate full before the upload came", honest.size()},
    };
    for (const auto& [what, past] : cases) {
        SCOPED_TRACE(what);
        const bool isPast = past > 0;
        // Three addresses hold 1.5 MB each, a fourth what is left of the gate's bound beside the honest request.
        constexpr std::size_t Each = 3 << 19;
        const std::size_t largest = GateHolds - honest.size() - 3 * Each + past;
        std::vector<RawConnection> held;
        const std::size_t sizes[] = {Each, Each, Each, largest};
        for (int i = 0; i < 4; ++i) held.push_back(Held(("127.0.0." + std::to_string(2 + i)).c_str(), sizes[i]));
        std::this_thread::sleep_for(300ms);

        RawConnection upload(_port);
        const auto start = SteadyClock::now();
        upload.Send(honest);
        EXPECT_TRUE(upload.ReadUntil(SizeOf(honest.size()), 1000).starts_with("HTTP/1.1 200 "));
        EXPECT_LT(SteadyClock::now() - start, 500ms);

        // One holder gives way past the bound, with a status that says when to come again; the others are read whole.
        int refused = 0;
        for (std::size_t i = 0; i < held.size(); ++i) {
            held[i].Send("x");
            const std::string answer = held[i].ReadUntil(SizeOf(sizes[i] + 1), 1000);
            if (answer.starts_with("HTTP/1.1 503 ")) {
                ++refused;
                EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer;
            } else {
                EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << i << answer;
            }
        }
        EXPECT_EQ(refused, isPast ? 1 : 0);
    }
}

// An address holds no more than its share of what is still coming: a request read past it is answered 429, and a
// request of another address is read at once meanwhile. Where the gate closed a refused request a moment after its
// answer, one refused with megabytes of its body still to send found its connection reset under the send, and never
// read the answer: the rest of its body is read and dropped first.
TEST_F(FairGateTest, AnAddressPastItsShareIsRefused) {
    const struct {
        const char* Case;
        std::size_t Past;
    } cases[] = {
        {"at the address's share", 0},
        {"one byte past it", 1},
        {"megabytes past it, still being sent when refused", 6 << 20},
    };
    for (const auto& [what, past] : cases) {
        SCOPED_TRACE(what);
        const bool isPast = past > 0;
        constexpr std::size_t First = 2 << 20;
        RawConnection first = Held("127.0.0.6", First);
        std::this_thread::sleep_for(200ms);
        const std::string second = Request(HeldPerPeer - First + past);
        RawConnection secondConnection(_port, "127.0.0.6");
        std::thread sending([&] { EXPECT_TRUE(secondConnection.SendWithin(second, 5000)); });
        EXPECT_LT(TimeARequest(_port), 500ms);

        // As an HTTP client does, the whole request is sent before its answer is read.
        sending.join();
        const std::string answer = secondConnection.ReadUntil(isPast ? "}" : SizeOf(second.size()), 1000);
        EXPECT_TRUE(answer.starts_with(isPast ? "HTTP/1.1 429 " : "HTTP/1.1 200 ")) << answer;
        if (isPast) {
            EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer;
        }
        // What the refused request held is the address's again.
        first.Send("x");
        EXPECT_TRUE(first.ReadUntil(SizeOf(First + 1), 1000).starts_with("HTTP/1.1 200 "));
    }
}

// Where the address that held the most gave up its request to any address that held less: 90 addresses that each
// held 3 MB of a body they never ended, and sent it again when refused, made an honest save of 4 MiB 503 on almost
// every try, as it came to hold the most. A request whose peer has stopped sending gives up its room to one whose peer
// sends it on, which is read at once, whatever its size within its address's share.
TEST_F(FairGateTest, AnHonestUploadIsReadBesideAddressesThatEachHoldLessAndComeAgain) {
    constexpr int Holders = 12;
    std::atomic<int> refused = 0;
    for (const std::size_t past : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(past ? "the holders one byte past what the gate holds" : "the holders at what the gate holds");
        // Each holds its part of the gate's bound of a body 1 MB longer, and sends it again whenever it is closed.
        std::atomic<bool> isOver = false;
        std::atomic<int> sent = 0;
        std::vector<std::thread> holders;
        for (int i = 0; i < Holders; ++i) {
            holders.emplace_back([&, i] {
                const std::string from = "127.0.0." + std::to_string(10 + i);
                const std::size_t bytes = GateHolds / Holders + (i == 0 ? past + GateHolds % Holders : 0);
                for (int opened = 0; !isOver && opened < 200; ++opened) {
                    RawConnection connection(_port, from.c_str());
                    connection.Send(Request(bytes + (1 << 20)).substr(0, bytes));
                    if (opened == 0) ++sent;
                    while (!isOver && !connection.IsClosed(50)) {
                    }
                    if (!isOver) ++refused;
                }
            });
        }
        // Until every holder has sent its part and stopped: one still sending when the uploads begin came before them,
        // and rightly keeps its room (on a loaded machine that takes longer than a moment).
        for (const auto until = SteadyClock::now() + 10s; sent < Holders && SteadyClock::now() < until;)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(500ms);
        // Uploads of a megabyte and of nearly all that the address may hold, answered at once. The gate tells a peer
        // that has stopped from one that sends by moments, which a machine busy with other work can blur now and then:
        // a few of the eight may be told to come again, with the time to wait, but most are read (a gate that gives
        // the room to whoever holds less refused all eight).
        int answered = 0, unanswered = 0;
        for (const std::size_t bytes : {std::size_t{1} << 20, HeldPerPeer - (4 << 10)}) {
            for (int tries = 0; tries < 4; ++tries) {
                httplib::Client client("127.0.0.1", _port);
                client.set_write_timeout(5);
                client.set_read_timeout(5);
                const std::string body(bytes, 'b');
                const auto start = SteadyClock::now();
                const auto reply = client.Post("/size", body, "text/plain");
                // The holders' threads are joined below, whatever the answer.
                if (!reply) {
                    // Counted as not answered below; the holders' threads are joined whatever the answer.
                    ++unanswered;
                } else if (reply->status == 200) {
                    ++answered;
                } else {
                    EXPECT_EQ(reply->status, 503) << bytes << ": " << reply->body;
                    EXPECT_TRUE(reply->has_header("Retry-After")) << bytes;
                }
                EXPECT_LT(SteadyClock::now() - start, 1s) << bytes;
            }
        }
        // The sanitizers' checks slow the gate's every step several times over, and its moments with them.
#ifdef __SANITIZE_ADDRESS__
        constexpr int LeastAnswered = 4;
#else
        constexpr int LeastAnswered = 5;
#endif
        EXPECT_GE(answered, LeastAnswered)
            << "of the eight honest uploads were answered (" << unanswered << " closed with no answer)";
        isOver = true;
        for (std::thread& holder : holders) holder.join();
        std::this_thread::sleep_for(300ms);
    }
    // The holders filled the gate, and gave up their room as they held it.
    EXPECT_GT(refused, 0);
}

// Uploads that are all being sent, and that come to more than the gate holds: those that came first are read first,
// taking room from those that came last, so that every one is answered at once, and none is left waiting for room that
// nobody gives up.
TEST_F(FairGateTest, UploadsBeingSentPastWhatTheGateHoldsAreEachAnswered) {
    constexpr int Uploads = 12;
    const std::string request = Request(GateHolds / 8);
    std::vector<std::string> answers(Uploads);
    std::vector<std::thread> uploads;
    const auto start = SteadyClock::now();
    for (int i = 0; i < Uploads; ++i) {
        uploads.emplace_back([&, i] {
            RawConnection connection(_port, ("127.0.0." + std::to_string(30 + i)).c_str());
            if (connection.SendWithin(request, 8000)) answers[i] = connection.Read(8000);
        });
    }
    for (std::thread& upload : uploads) upload.join();
    EXPECT_LT(SteadyClock::now() - start, 3s);
    int read = 0;
    for (const std::string& answer : answers) {
        read += answer.starts_with("HTTP/1.1 200 ");
        if (!answer.starts_with("HTTP/1.1 200 ")) {
            EXPECT_TRUE(answer.starts_with("HTTP/1.1 503 ")) << answer.substr(0, 200);
            EXPECT_NE(answer.find("Retry-After: "), std::string::npos) << answer.substr(0, 200);
        }
    }
    // At least as many as the gate holds at once.
    EXPECT_GE(read, 7);
}

}  // namespace
}  // namespace Kavro::Services
