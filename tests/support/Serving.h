// A test's own server, bound to its port, serves on a thread of its own.
#pragma once

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Kavro {

// Starts the bound server on `thread` and waits for it to listen. A server that does not within a few seconds (its
// port could not be had) is stopped and the wait throws, so that the test fails rather than hangs.
template <class Server>
void ServeOnThread(Server& server, std::thread& thread) {
    thread = std::thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            server.stop();
            thread.join();
            throw std::runtime_error("The test's server did not listen");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace Kavro
