// The HTTP server of the services, with a gate in front of its workers: a connection waits in one polling thread,
// holding no worker, until its request has come whole (or its first 64 KB, for a longer body), and only then takes a
// worker. An idle or slow peer therefore never keeps a request of another waiting. Included only by the services'
// own .cpp files: it brings the HTTP server's header.
#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

namespace Kavro::Services {

struct ConnectionLimits {
    // Threads that answer requests whose bytes have come.
    int Workers = 8;
    // Connections that one address may hold open at once; past it the waiting one of that address whose bytes came
    // longest ago is closed.
    int PerPeer = 64;
    // Connections of all peers waiting for their request; past it the one whose bytes came longest ago is closed.
    int Waiting = 512;
    // How long a connection may take to send its request (or its first 64 KB), and then the rest of its body.
    int RequestSeconds = 10;
    int BodySeconds = 30;
};

class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits = {});
    ~GuardedServer() override;

    // After a bind: lets the kernel hold as many connections as it may until they are accepted. The server's own
    // queue of 5 drops a connection that comes in a burst (as a game's do), which its peer then sends again a second
    // later.
    void WidenBacklog();
    // Closes what waits and joins the gate and the workers, after the server's own stop.
    void StopGate();

private:
    bool process_and_close_socket(socket_t sock) override;
    // Reads one request, from `taken` and then the socket, and answers it.
    void Answer(int socket, std::string taken, std::chrono::steady_clock::time_point deadline);

    struct Gate;
    std::unique_ptr<Gate> _gate;
};

}  // namespace Kavro::Services
