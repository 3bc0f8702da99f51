/*
 * Serves one settable reply on a local port and records the requests, and gives tests the means to
 * drive the game's frames until its own requests end. The handler runs on the server's threads, so
 * the reply and the records share a lock with the test's calls. The bodies of the faulty replies
 * are produced after the handler has returned, without that lock. The frame helpers run on the
 * calling thread: they step the stage while requests are pending, within a bound of wall-clock
 * time.
 */
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <atomic>
#include <csignal>
#include <thread>

#include "platform/base/HandOffs.h"
#include "platform/network/Http.h"
#include "platform/scene/Stage.h"
#include "support/Serving.h"
#include "support/WallClock.h"

namespace Kavro {

using namespace std::chrono_literals;

struct LoopbackServer::State {
    void Handle(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard guard(lock);
        requests.push_back({request.method,
                            request.target,
                            request.body,
                            {request.headers.begin(), request.headers.end()},
                            {request.params.begin(), request.params.end()}});

        response.status = reply.status;
        switch (reply.fault) {
            case Fault::None: response.set_content(reply.body, "text/plain"); break;
            case Fault::Truncated:
                response.set_content_provider(
                    100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) { return !sink.write("part", 4); });
                break;
            case Fault::Silent:
                response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink&) {
                    std::this_thread::sleep_for(5ms);
                    // True with nothing written keeps the response open, and the client waits for
                    // a body until the destructor sets the flag.
                    return !isStopping;
                });
                break;
            case Fault::Endless:
                response.set_chunked_content_provider(
                    "text/plain", [block = std::string(1 << 16, 'x')](size_t, httplib::DataSink& sink) {
                        // Goes on until a write fails, as when the client has hung up.
                        return sink.write(block.data(), block.size());
                    });
                break;
        }
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> isStopping = false;

    std::mutex lock;
    Reply reply;
    std::vector<Request> requests;
};

LoopbackServer::LoopbackServer() : _state(std::make_unique<State>()) {
    std::signal(SIGPIPE, SIG_IGN);

    const auto handle = std::bind_front(&State::Handle, _state.get());
    const httplib::Server::Handler handler = handle;
    httplib::Server& server = _state->server;
    // One request per connection, so no idle connection is kept open for a next one.
    server.Get(".*", handler).Post(".*", handler).Delete(".*", handler).set_keep_alive_max_count(1);

    _state->port = server.bind_to_any_port("127.0.0.1");
    ServeOnThread(server, _state->thread);
}

LoopbackServer::~LoopbackServer() {
    // Comes first: a silent reply ends only by this flag, and the join waits for the replies still
    // being served.
    _state->isStopping = true;
    _state->server.stop();
    _state->thread.join();
}

std::string LoopbackServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(_state->port);
}

void LoopbackServer::SetReply(Reply reply) {
    const std::lock_guard guard(_state->lock);
    _state->reply = std::move(reply);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::lock_guard guard(_state->lock);
    // Returns a copy, as the server may add to the list once the lock is released.
    return _state->requests;
}

void FinishRequests() {
    const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
    while (Http::HasPendingRequests()) {
        // A fatal failure leaves only this function; the caller runs on.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "A request never ended";
        // A step of no length lets finished requests be taken without moving the game's time on.
        Stage::Step(0);
        std::this_thread::sleep_for(100us);
    }
}

void RunWithRequests(float seconds) {
    // An eighth is exact in binary, so the sum doesn't drift: 1 second is 8 frames, and 0.3 is
    // rounded up to 3 frames, 0.375 seconds.
    constexpr float frame = 0.125f;
    // What a finished request sets going off the main thread (a bundle's unpacking) is taken in the frame after it
    // as well, however loaded the machine, as the game's own hosts on a clock of their own have it.
    struct Awaited {
        // Initialized before the constructor's body sets the flag, so the destructor restores what
        // the caller had.
        bool before = HandOffs::IsAwaited();
        Awaited() { HandOffs::SetAwaited(true); }
        ~Awaited() { HandOffs::SetAwaited(before); }
    } awaited;
    for (float passed = 0; passed < seconds; passed += frame) {
        FinishRequests();
        Stage::Step(frame);
    }
    // Ends the requests that the last frame began; with zero seconds this is all that runs.
    FinishRequests();
}

}  // namespace Kavro
