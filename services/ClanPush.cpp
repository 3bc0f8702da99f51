// Frames: one type byte (the type plus 128), then a length of 1 byte (authentication) or 2 bytes, low byte first
// (payload), and the bytes; a ping and a pong are the type byte alone, the client's handshake the byte 0xFF and 7
// bytes. A client's frame of any other type, or one that stops short, closes its connection.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "services/Clans.h"

namespace Kavro::Services {
namespace {

constexpr uint8_t AuthByte = 0x80, PingByte = 0x81, PongByte = 0x82, PayloadByte = 0x83, HandshakeByte = 0xFF;
constexpr int HandshakeLength = 7;
constexpr int64_t PingEveryMs = 15'000;

// Waits up to `timeoutMs` for a byte; false when none comes or the peer is gone.
bool ReadExactly(int socket, uint8_t* into, size_t count, int timeoutMs) {
    while (count > 0) {
        pollfd wait{socket, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) <= 0) return false;
        const ssize_t got = recv(socket, into, count, 0);
        if (got <= 0) return false;
        into += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int socket, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t wrote = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        sent += static_cast<size_t>(wrote);
    }
    return true;
}

std::string PayloadFrame(const std::string& entry) {
    std::string frame{static_cast<char>(PayloadByte), static_cast<char>(entry.size() & 0xFF),
                      static_cast<char>((entry.size() >> 8) & 0xFF)};
    return frame + entry;
}

}  // namespace

ClanPushServer::~ClanPushServer() {
    Stop();
}

void ClanPushServer::Start(const std::string& host, int port) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(_listener, SOMAXCONN) != 0) {
        close(_listener);
        _listener = -1;
        throw std::runtime_error("Can't listen for the push channel on " + host + ":" + std::to_string(port));
    }
    socklen_t length = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _acceptor = std::thread([this] { Accept(); });
}

void ClanPushServer::Stop() {
    if (_listener < 0) return;
    _stopping = true;
    if (_acceptor.joinable()) _acceptor.join();
    close(_listener);
    _listener = -1;
    std::lock_guard lock(_mutex);
    // A connection still opening would wait for its bytes.
    for (Connection& connection : _connections) shutdown(connection.Socket, SHUT_RDWR);
    for (Connection& connection : _connections) {
        if (connection.Thread.joinable()) connection.Thread.join();
        close(connection.Socket);
    }
    _connections.clear();
}

void ClanPushServer::Accept() {
    while (!_stopping) {
        pollfd wait{_listener, POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int client = accept(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        if (client < 0) continue;
        // A new entry and the pong that follows it are two small writes: without this the second waits for the
        // game's acknowledgement of the first, which the game's system may hold back for some 40 ms.
        const int noDelay = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        char peer[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &address.sin_addr, peer, sizeof peer);

        std::lock_guard lock(_mutex);
        // The threads of connections that have ended are joined, so that a long run of reconnections holds none.
        // A socket is closed only here, once its thread is done, so that the number is never another's when the
        // acceptor shuts it.
        std::erase_if(_connections, [](Connection& connection) {
            if (!*connection.Ended) return false;
            connection.Thread.join();
            close(connection.Socket);
            return true;
        });
        // A game reconnects when its channel goes quiet, and the peer of a connection it gave up may never close it:
        // the newest connections of an address are the ones kept. Its thread sees the shut socket and ends.
        const auto isLive = [](const Connection& connection) { return !connection.IsShut && !*connection.Ended; };
        const auto isOf = [&isLive](const std::string& address) {
            return [&isLive, &address](const Connection& connection) {
                return connection.Peer == address && isLive(connection);
            };
        };
        const auto shutOldest = [this](const auto& isOne) {
            Connection& oldest = *std::ranges::find_if(_connections, isOne);
            shutdown(oldest.Socket, SHUT_RDWR);
            oldest.IsShut = true;
        };
        if (std::ranges::count_if(_connections, isOf(peer)) >= MaxConnectionsPerPeer) shutOldest(isOf(peer));
        // Every address of the loopback network is a peer of its own, so the channel is bounded as a whole as well:
        // past it, the address that holds the most gives up its oldest, and a newcomer always gets in.
        if (std::ranges::count_if(_connections, isLive) >= MaxConnections) {
            std::map<std::string, int> held;
            std::string most;
            for (const Connection& connection : _connections) {
                if (!isLive(connection)) continue;
                if (++held[connection.Peer] > held[most] || most.empty()) most = connection.Peer;
            }
            shutOldest(isOf(most));
        }
        auto ended = std::make_shared<std::atomic<bool>>(false);
        _connections.push_back({std::thread([this, client, ended] {
                                    try {
                                        Serve(client);
                                    } catch (const std::exception&) {
                                    }
                                    // The peer sees the end now; the number is given back when the thread is joined.
                                    shutdown(client, SHUT_RDWR);
                                    *ended = true;
                                }),
                                ended, client, peer, false});
    }
}

void ClanPushServer::Serve(int socket) {
    // The opening: a handshake, then the profile id.
    uint8_t type = 0;
    uint8_t handshake[HandshakeLength];
    if (!ReadExactly(socket, &type, 1, 5000) || type != HandshakeByte ||
        !ReadExactly(socket, handshake, HandshakeLength, 5000))
        return;
    uint8_t length = 0;
    if (!ReadExactly(socket, &type, 1, 5000) || type != AuthByte || !ReadExactly(socket, &length, 1, 5000) ||
        length == 0)
        return;
    std::string profile(length, '\0');
    if (!ReadExactly(socket, reinterpret_cast<uint8_t*>(profile.data()), length, 5000)) return;

    ClanPushCursor cursor{LastClanEntry(_db), _now()};
    int64_t lastPing = _now();
    while (!_stopping) {
        pollfd wait{socket, POLLIN, 0};
        const int ready = poll(&wait, 1, 100);
        if (ready < 0) return;
        bool isPinged = false;
        if (ready > 0) {
            if (!ReadExactly(socket, &type, 1, 5000)) return;
            isPinged = type == PingByte;
            if (!isPinged && type != PongByte) return;
        }
        if (_looksOnPing && !isPinged) continue;
        const int64_t now = _now();
        if (now - lastPing >= PingEveryMs) {
            if (!WriteAll(socket, std::string(1, static_cast<char>(PingByte)))) return;
            lastPing = now;
        }
        for (const std::string& entry : NewClanEntries(_db, profile, now, cursor))
            if (entry.size() <= 0xFFFF && !WriteAll(socket, PayloadFrame(entry))) return;
        // After what is new, so that a client that waits for the pong has heard all of it.
        if (isPinged && !WriteAll(socket, std::string(1, static_cast<char>(PongByte)))) return;
    }
}

}  // namespace Kavro::Services
