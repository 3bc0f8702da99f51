#include "services/Connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Kavro::Services {
namespace {

using SteadyClock = std::chrono::steady_clock;

// What the gate takes of a request before a worker does: the head and a short body whole, a longer body's start.
constexpr std::size_t GateBytes = 64 << 10;
// A worker waits this long for a peer to take a part of the answer.
constexpr int WriteTimeoutMs = 5000;
constexpr std::size_t ReadChunk = 16 << 10;
// The answer to a head that does not end within what the gate takes: the server would read on without a bound.
constexpr char HeadTooLong[] =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\nContent-Length: 16\r\n"
    "Connection: close\r\n\r\nhead is too long";

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

std::string PeerOf(int socket, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    return AddressText(address, port);
}

void Close(int socket) {
    shutdown(socket, SHUT_RDWR);
    close(socket);
}

// Closes after an answer. A socket closed with bytes of the request unread (a body that a refusal left) is reset, and
// the reset may reach the peer before it has read the answer; so the answer's end is sent first, and what the peer
// still sends is read for a short while.
void CloseAnswered(int socket) {
    shutdown(socket, SHUT_WR);
    const auto until = SteadyClock::now() + std::chrono::milliseconds(200);
    char sink[16 << 10];
    for (std::size_t drained = 0; drained < (1 << 20) && SteadyClock::now() < until;) {
        pollfd wait{socket, POLLIN, 0};
        if (poll(&wait, 1, 50) <= 0) continue;
        const ssize_t got = recv(socket, sink, sizeof sink, 0);
        if (got <= 0) break;
        drained += static_cast<std::size_t>(got);
    }
    close(socket);
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Whether the bytes hold what a worker needs: the head, and the body when it is short. A peer that waits for
// "100 Continue" before its body gets a worker with its head.
bool IsReady(const std::string& bytes) {
    if (bytes.size() >= GateBytes) return true;
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    const std::string head = Lowered(std::string_view(bytes).substr(0, headEnd + 2));
    const std::size_t body = bytes.size() - headEnd - 4;
    if (head.find("\r\nexpect: 100-continue") != std::string::npos) return true;
    if (head.find("\r\ntransfer-encoding:") != std::string::npos) return bytes.ends_with("0\r\n\r\n");
    const std::size_t length = head.find("\r\ncontent-length:");
    if (length == std::string::npos) return true;
    return body >= std::strtoull(head.c_str() + length + 17, nullptr, 10);
}

// A connection's bytes for the server: what the gate took first, then the socket, each wait bounded and the whole
// body by a deadline.
class GatedStream final : public httplib::Stream {
public:
    GatedStream(int socket, std::string taken, SteadyClock::time_point deadline, int readTimeoutMs)
        : _socket(socket), _taken(std::move(taken)), _deadline(deadline), _readTimeoutMs(readTimeoutMs) {}

    bool is_readable() const override { return _at < _taken.size() || Wait(POLLIN, _readTimeoutMs); }
    bool is_writable() const override { return Wait(POLLOUT, WriteTimeoutMs, false); }

    // The server reads a head a byte at a time, so the socket is read in chunks.
    ssize_t read(char* into, size_t size) override {
        if (_at == _taken.size()) {
            if (!Wait(POLLIN, _readTimeoutMs)) return -1;
            _taken.resize(ReadChunk);
            _at = 0;
            const ssize_t got = recv(_socket, _taken.data(), _taken.size(), 0);
            _taken.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
            if (got <= 0) return got;
        }
        const std::size_t count = std::min(size, _taken.size() - _at);
        std::memcpy(into, _taken.data() + _at, count);
        _at += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* from, size_t size) override {
        if (!is_writable()) return -1;
        return send(_socket, from, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = PeerOf(_socket, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    socket_t socket() const override { return _socket; }

private:
    bool Wait(short events, int timeoutMs, bool untilDeadline = true) const {
        if (untilDeadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - SteadyClock::now()).count();
            if (left <= 0) return false;
            timeoutMs = static_cast<int>(std::min<int64_t>(timeoutMs, left));
        }
        pollfd wait{_socket, events, 0};
        return poll(&wait, 1, timeoutMs) > 0 && (wait.revents & (events | POLLHUP | POLLERR));
    }

    int _socket;
    std::string _taken;
    std::size_t _at = 0;
    SteadyClock::time_point _deadline;
    int _readTimeoutMs;
};

// Hands each accepted connection to the gate at once, on the accepting thread.
class HandOver final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> work) override { work(); }
    void shutdown() override {}
};

}  // namespace

struct GuardedServer::Gate {
    struct Connection {
        int Socket;
        std::string Peer;
        SteadyClock::time_point Since;
        std::string Bytes;
        // When its last bytes came: of the connections to close, the one longest quiet goes first, so that one
        // sending its body is kept.
        SteadyClock::time_point Heard;
    };

    Gate(GuardedServer& server, ConnectionLimits limits) : Server(server), Limits(limits), Wake(eventfd(0, 0)) {
        Poller = std::thread([this] { Poll(); });
        for (int i = 0; i < Limits.Workers; ++i) Workers.emplace_back([this] { Work(); });
    }

    // From the accepting thread.
    void Add(int socket) {
        int port = 0;
        std::string peer = PeerOf(socket, port);
        {
            std::lock_guard lock(Mutex);
            if (Stopping) return Close(socket);
            Incoming.push_back({socket, std::move(peer), SteadyClock::now(), {}, SteadyClock::now()});
        }
        const uint64_t one = 1;
        (void)!::write(Wake, &one, sizeof one);
    }

    void Stop() {
        {
            std::lock_guard lock(Mutex);
            if (Stopping) return;
            Stopping = true;
        }
        const uint64_t one = 1;
        (void)!::write(Wake, &one, sizeof one);
        Ready.notify_all();
        if (Poller.joinable()) Poller.join();
        for (std::thread& worker : Workers) worker.join();
        close(Wake);
    }

    // Closes a connection that the gate or a worker holds, and counts it no more for its peer.
    void Drop(const Connection& connection, bool isAnswered = false) {
        if (isAnswered)
            CloseAnswered(connection.Socket);
        else
            Close(connection.Socket);
        std::lock_guard lock(Mutex);
        if (--Open[connection.Peer] == 0) Open.erase(connection.Peer);
    }

    // Of the waiting connections that `isOne`, the one whose bytes came longest ago; the first of equals.
    template <class Is>
    std::deque<Connection>::iterator Quietest(Is isOne) {
        auto quietest = Waiting.end();
        for (auto at = Waiting.begin(); at != Waiting.end(); ++at) {
            if (isOne(*at) && (quietest == Waiting.end() || at->Heard < quietest->Heard)) quietest = at;
        }
        return quietest;
    }

    void Admit(Connection connection) {
        bool isFull = false;
        {
            std::lock_guard lock(Mutex);
            isFull = Open[connection.Peer] >= Limits.PerPeer;
            if (!isFull) ++Open[connection.Peer];
        }
        if (isFull) {
            // The peer's quietest waiting connection makes room; one that holds only connections in hand is refused.
            const auto quietest = Quietest([&](const Connection& other) { return other.Peer == connection.Peer; });
            if (quietest == Waiting.end()) return Close(connection.Socket);
            Drop(*quietest);
            Waiting.erase(quietest);
            std::lock_guard lock(Mutex);
            ++Open[connection.Peer];
        }
        if (static_cast<int>(Waiting.size()) >= Limits.Waiting) {
            const auto quietest = Quietest([](const Connection&) { return true; });
            Drop(*quietest);
            Waiting.erase(quietest);
        }
        Waiting.push_back(std::move(connection));
    }

    void Poll() {
        std::vector<pollfd> waits;
        for (;;) {
            waits.assign(1, pollfd{Wake, POLLIN, 0});
            for (const Connection& connection : Waiting) waits.push_back({connection.Socket, POLLIN, 0});
            poll(waits.data(), waits.size(), 200);

            std::deque<Connection> incoming;
            {
                std::lock_guard lock(Mutex);
                if (Stopping) break;
                incoming.swap(Incoming);
            }
            if (waits[0].revents) {
                uint64_t count = 0;
                (void)!::read(Wake, &count, sizeof count);
            }

            // Read what came, hand over what is ready, and close what ended or took too long.
            const auto expired = SteadyClock::now() - std::chrono::seconds(Limits.RequestSeconds);
            std::deque<Connection> still;
            for (std::size_t i = 0; i < Waiting.size(); ++i) {
                Connection& connection = Waiting[i];
                if (waits[i + 1].revents) {
                    char chunk[8192];
                    const ssize_t got =
                        recv(connection.Socket, chunk, std::min(sizeof chunk, GateBytes - connection.Bytes.size()), 0);
                    if (got <= 0) {
                        Drop(connection);
                        continue;
                    }
                    connection.Bytes.append(chunk, static_cast<std::size_t>(got));
                    connection.Heard = SteadyClock::now();
                    if (connection.Bytes.size() >= GateBytes &&
                        connection.Bytes.find("\r\n\r\n") == std::string::npos) {
                        send(connection.Socket, HeadTooLong, sizeof HeadTooLong - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                        Drop(connection);
                        continue;
                    }
                    if (IsReady(connection.Bytes)) {
                        {
                            std::lock_guard lock(Mutex);
                            InHand.push_back(std::move(connection));
                        }
                        Ready.notify_one();
                        continue;
                    }
                }
                if (connection.Since < expired) {
                    Drop(connection);
                    continue;
                }
                still.push_back(std::move(connection));
            }
            Waiting.swap(still);
            for (Connection& connection : incoming) Admit(std::move(connection));
        }

        for (const Connection& connection : Waiting) Close(connection.Socket);
        std::lock_guard lock(Mutex);
        for (const Connection& connection : Incoming) Close(connection.Socket);
    }

    void Work() {
        for (;;) {
            Connection connection;
            {
                std::unique_lock lock(Mutex);
                Ready.wait(lock, [this] { return Stopping || !InHand.empty(); });
                // What came whole before a stop is still answered.
                if (InHand.empty()) return;
                connection = std::move(InHand.front());
                InHand.pop_front();
            }
            Server.Answer(connection.Socket, std::move(connection.Bytes),
                          SteadyClock::now() + std::chrono::seconds(Limits.BodySeconds));
            Drop(connection, true);
        }
    }

    GuardedServer& Server;
    const ConnectionLimits Limits;
    const int Wake;
    std::thread Poller;
    std::vector<std::thread> Workers;

    // The poller's own.
    std::deque<Connection> Waiting;

    std::mutex Mutex;
    std::condition_variable Ready;
    bool Stopping = false;
    std::deque<Connection> Incoming;
    std::deque<Connection> InHand;
    // Connections of each peer that the gate or a worker holds.
    std::map<std::string, int> Open;
};

GuardedServer::GuardedServer(ConnectionLimits limits) : _gate(std::make_unique<Gate>(*this, limits)) {
    new_task_queue = [] { return new HandOver; };
}

GuardedServer::~GuardedServer() {
    StopGate();
}

void GuardedServer::WidenBacklog() {
    ::listen(svr_sock_, SOMAXCONN);
}

void GuardedServer::StopGate() {
    _gate->Stop();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    _gate->Add(sock);
    return true;
}

void GuardedServer::Answer(int socket, std::string taken, std::chrono::steady_clock::time_point deadline) {
    const int readTimeoutMs = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
    GatedStream stream(socket, std::move(taken), deadline, readTimeoutMs);
    bool closed = false;
    process_request(stream, true, closed, nullptr);
}

}  // namespace Kavro::Services
