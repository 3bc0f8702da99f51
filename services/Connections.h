// The HTTP server of the services, with a gate in front of its workers: a connection waits in one polling thread,
// holding no worker, until its request has come whole, and only then takes a worker, which finds every byte of it in
// hand; what a peer does not take at once of its answer goes back to that thread to be sent. An idle or slow peer,
// whether it sends or reads, therefore never keeps a request of another waiting. Included only by the services' own
// .cpp files: it brings the HTTP server's header.
#pragma once

#include <httplib.h>

#include <cstddef>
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
    // How long a connection may take to send its head, or a request that is short; a longer body may take
    // `BodySeconds` more, as long as its bytes have come at `LeastBytesPerSecond` on the whole since it connected.
    // An answer must be taken within `RequestSeconds` too, or past that at `LeastBytesPerSecond` on the whole.
    int RequestSeconds = 10;
    int BodySeconds = 30;
    int LeastBytesPerSecond = 16 << 10;
    // What the gate holds of the requests that are still coming, in all: past it, a body is read only if its address
    // holds less than another, which then gives up its largest request still coming, answered 503. It holds no more
    // of the answers that their peers have not taken: past it, the answer whose peer took a part longest ago is
    // closed.
    std::size_t HeldBytes = 256 << 20;
    // What it holds of the requests still coming of one address: a request read past it is answered 429. Twice the
    // longest body that the services take.
    std::size_t HeldPerPeer = 32 << 20;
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
    // Answers one request, whose bytes the gate has taken: the bytes of the answer, for the gate to send, which end
    // with `shared` when the answer shares a file's.
    std::string Answer(int socket, std::string taken, std::shared_ptr<const std::string>& shared);

    struct Gate;
    std::unique_ptr<Gate> _gate;
};

// Answers with `bytes` (a file's, say), which every answer of them on its way shares: through the gate, many peers
// that read one file slowly hold it once.
void AnswerShared(httplib::Response& response, std::shared_ptr<const std::string> bytes,
                  const std::string& contentType);

}  // namespace Kavro::Services
