// A test's own server, bound to its port, serves on a thread of its own.
#pragma once

#include <chrono>
#include <stdexcept>
#include <thread>
#include "support/WallClock.h"

namespace Kavro {

// Starts the bound server on `thread` and waits for it to listen. A server that does not within the wall clock's bound
// is stopped and the wait throws, so that the test fails rather than hangs.
template <class Server>
void ServeOnThread(Server& server, std::thread& thread) {
    thread = std::thread([&server] { server.listen_after_bind(); });
    if (!WaitOnWallClock([&server] { return server.is_running(); })) {
        server.stop();
        thread.join();
        throw std::runtime_error("The test's server did not listen");
    }
}

}  // namespace Kavro
