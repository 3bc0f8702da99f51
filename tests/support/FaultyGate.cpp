/*
 * Runs an HTTP server on a thread of its own and answers a request with the fault drawn for it or
 * with the origin's reply. The test changes the origin and the faults under the same lock that
 * Handle reads them under. Stalled requests sleep on a condition variable until Fail raises the
 * generation or Stop sets its flag. Going down destroys the server but keeps the port, faults and
 * counts, so that coming back carries on with them.
 */
#include "support/FaultyGate.h"
#include "support/Serving.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "playtest/HttpPassing.h"

namespace Kavro {

struct FaultyGate::State {
    void Handle(const httplib::Request& request, httplib::Response& response) {
        Fault fault = Fault::None;
        std::string upstream;
        {
            // Held only to draw the fault and copy the origin: a slow or stalled request must not
            // hold up the others.
            const std::lock_guard guard(lock);
            // With {ServerError, None}, requests 0 and 2 get a 500 and request 1 passes. The check
            // for empty also keeps the modulo from dividing by zero.
            if (!faults.empty()) fault = faults[count++ % faults.size()];
            upstream = origin;
        }
        (fault == Fault::None ? passed : failed)++;

        switch (fault) {
            case Fault::None: Pass(upstream, request, response); return;
            case Fault::ServerError:
                response.status = 500;
                response.set_content("<html><body>Internal Server Error</body></html>", "text/html");
                return;
            case Fault::Garbage:
                // The length is given because the bytes include a zero, where a plain C string
                // would end.
                response.set_content(std::string("\x89\x01{<\"\0garbage]]>", 16), "application/json");
                return;
            case Fault::Truncated:
                response.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                    // Sends 18 of the 4096 bytes announced, then turns the successful write into
                    // false, which makes the server give up on the body.
                    return !sink.write("{\"status\":\"ok\",\"da", 18);
                });
                return;
            case Fault::Cut:
                // The library closes the connection when the body can't be had.
                response.set_content_provider(1, "text/plain",
                                              [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case Fault::Stalled: {
                std::unique_lock guard(lock);
                const std::size_t stalledIn = generation;
                released.wait(guard, [&] { return generation != stalledIn || stopping; });
                // Read again, since PassTo may have changed the origin during the wait.
                upstream = origin;
                guard.unlock();
                Pass(upstream, request, response);
                return;
            }
        }
    }

    // Lets the stalled requests go on.
    void Release() {
        {
            const std::lock_guard guard(lock);
            ++generation;
        }
        released.notify_all();
    }

    static void Pass(const std::string& upstream, const httplib::Request& request, httplib::Response& response) {
        const auto result = HttpPassing::PassOn(upstream, request);
        if (!result) {
            // An origin that can't be reached still counts as passed, for no fault was drawn.
            response.status = 502;
            return;
        }
        response.status = result->status;
        response.set_content(result->body, result->get_header_value("Content-Type"));
    }

    // Listens on `at` (0: any free port) until Stop.
    void Start(int at) {
        server = std::make_unique<httplib::Server>();
        HttpPassing::HandleAll(*server, std::bind_front(&State::Handle, this));
        if (at == 0) {
            port = server->bind_to_any_port("127.0.0.1");
        } else if (!server->bind_to_port("127.0.0.1", at)) {
            throw std::runtime_error("The gate can't have its port again");
        }
        ServeOnThread(*server, thread);
    }

    void Stop() {
        if (!server) return;
        {
            const std::lock_guard guard(lock);
            // Set before the join, which would otherwise wait forever for a stalled request, and
            // under the lock, so that a request about to wait can't miss it.
            stopping = true;
        }
        released.notify_all();
        server->stop();
        thread.join();
        server.reset();
    }

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    std::mutex lock;
    std::string origin;
    std::vector<Fault> faults;
    std::size_t count = 0, generation = 0;
    std::condition_variable released;
    bool stopping = false;
    std::atomic<int> passed = 0, failed = 0;
};

FaultyGate::FaultyGate() : _state(std::make_unique<State>()) {
    // Writing to a connection that the client has closed raises SIGPIPE, which by default ends the
    // whole process.
    std::signal(SIGPIPE, SIG_IGN);
    _state->Start(0);
}

FaultyGate::~FaultyGate() {
    _state->Stop();
}

void FaultyGate::GoDown() {
    _state->Stop();
}

void FaultyGate::ComeBack() {
    if (_state->server) return;
    // Left true, it would let stalled requests through at once. No lock is needed: Stop has joined
    // the server's thread.
    _state->stopping = false;
    _state->Start(_state->port);
}

void FaultyGate::PassTo(std::string origin) {
    const std::lock_guard guard(_state->lock);
    _state->origin = std::move(origin);
}

std::string FaultyGate::Url() const {
    return "http://127.0.0.1:" + std::to_string(_state->port);
}

void FaultyGate::Fail(std::vector<Fault> faults) {
    {
        const std::lock_guard guard(_state->lock);
        _state->faults = std::move(faults);
        _state->count = 0;
    }
    _state->Release();
}

int FaultyGate::Passed() const {
    return _state->passed;
}

int FaultyGate::Failed() const {
    return _state->failed;
}

}  // namespace Kavro
