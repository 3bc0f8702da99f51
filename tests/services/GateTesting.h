// For the tests of the services' gate: raw loopback connections, which send what a peer sends byte for byte from an
// address of their choosing, and a gate of a test's own bounds.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <thread>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/Connections.h"
#include "support/Serving.h"

namespace Kavro::Services {

// A TCP connection from a loopback address of its own choosing; with `receiveBuffer`, one whose kernel holds little of
// what comes before it is read.
class RawConnection {
public:
    RawConnection(int port, const char* from = "127.0.0.1", int receiveBuffer = 0)
        : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) setsockopt(_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, from, &address.sin_addr);
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        EXPECT_EQ(connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    RawConnection(RawConnection&& other) noexcept : _socket(std::exchange(other._socket, -1)) {}
    ~RawConnection() {
        if (_socket >= 0) close(_socket);
    }

    void Send(const std::string& bytes) const { send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Sends what the other end takes within the time; whether all of it went.
    bool SendWithin(const std::string& bytes, int timeoutMs) const {
        const timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(_socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return false;
            sent += static_cast<std::size_t>(count);
        }
        return true;
    }
    // The first bytes that come within the time.
    std::string Read(int timeoutMs) const {
        pollfd wait{_socket, POLLIN, 0};
        char buffer[4096];
        if (poll(&wait, 1, timeoutMs) <= 0) return "";
        const ssize_t got = recv(_socket, buffer, sizeof buffer, 0);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
    }
    // What comes within the time, up to and with `ending`: an answer may come in more than one piece.
    std::string ReadUntil(std::string_view ending, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string got;
        while (!got.ends_with(ending) && std::chrono::steady_clock::now() < end) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            got += Read(static_cast<int>(std::max<std::int64_t>(left.count(), 1)));
        }
        return got;
    }
    // At most `most` bytes of what came within the time; none once the other end has closed.
    std::optional<std::string> Take(std::size_t most, int timeoutMs) const {
        pollfd wait{_socket, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) <= 0) return "";
        std::string got(most, '\0');
        const ssize_t count = recv(_socket, got.data(), most, MSG_DONTWAIT);
        if (count <= 0) return std::nullopt;
        got.resize(static_cast<std::size_t>(count));
        return got;
    }
    // Whether the other end closed within the time; what it sent before is read and dropped.
    bool IsClosed(int timeoutMs = 0) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            pollfd wait{_socket, POLLIN, 0};
            if (poll(&wait, 1, 10) > 0) {
                char buffer[4096];
                if (recv(_socket, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return true;
            }
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Whether the other end reset the connection within the time, with nothing read of what it sent.
    bool IsReset(int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            pollfd wait{_socket, 0, 0};
            if (poll(&wait, 1, 10) > 0 && (wait.revents & (POLLERR | POLLHUP))) return true;
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

private:
    int _socket;
};

inline std::vector<RawConnection> Connect(int port, int count, const char* from = "127.0.0.1") {
    std::vector<RawConnection> connections;
    for (int i = 0; i < count; ++i) connections.emplace_back(port, from);
    return connections;
}

// How long a plain request takes to be answered, and that it is.
inline std::chrono::milliseconds TimeARequest(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30);
    const auto start = std::chrono::steady_clock::now();
    const auto reply = client.Get("/");
    EXPECT_TRUE(reply && reply->status == 200 && reply->body == "done");
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// A gate of the test's bounds, which serves the routes that the test registers once it calls Serve(), on a free port.
class GateFixture : public ::testing::Test {
protected:
    explicit GateFixture(ConnectionLimits limits) : _server(limits) {}

    void Serve() {
        _port = _server.bind_to_any_port("127.0.0.1");
        ServeOnThread(_server, _thread);
    }
    void TearDown() override {
        _server.stop();
        if (_thread.joinable()) _thread.join();
        _server.StopGate();
    }

    GuardedServer _server;
    std::thread _thread;
    int _port = 0;
};

}  // namespace Kavro::Services
