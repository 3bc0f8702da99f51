/*
 * Keeps a push connection inside the game's frames: a routine opens a socket, exchanges messages
 * at set moments of the game's clock and hands on what came in. Send only queues, and the next
 * look writes the queue with a ping and blocks the frame until the pong is read. What arrives is
 * therefore settled by the clock and not by the speed of the network. A failure anywhere in the
 * routine closes the socket and is told through Disconnected, while Dispose ends it without a
 * word.
 */
#include "playtest/SettledPush.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <optional>
#include <system_error>
#include <vector>

#include "clans/push/SocketConnection.h"
#include "core/utils/Parsing.h"
#include "platform/base/Clock.h"
#include "platform/scene/Routine.h"

namespace Kavro {
namespace {

using namespace std::chrono;

WallTime Now() {
    return Clock::Current().Now();
}

int NowSeconds() {
    return static_cast<int>(duration_cast<seconds>(Now().time_since_epoch()).count());
}

// A blocking socket whose every wait ends after the connection's time-out, as the game's own does.
class Socket final : public IByteStream {
public:
    Socket(const std::string& host, int port) : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (_socket < 0) throw std::system_error(errno, std::generic_category());
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        // inet_pton reads dotted numbers only and resolves no names, so "localhost" is refused
        // here.
        if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
            throw std::runtime_error("not an address: " + host);
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::system_error(errno, std::generic_category());
    }
    ~Socket() override { ::close(_socket); }
    // The object owns its descriptor; a copy would close it a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int ReadByte() override {
        std::uint8_t byte = 0;
        // -1 means that the other side closed the stream. Errors and time-outs throw instead.
        return Read(&byte, 1) == 1 ? byte : -1;
    }

    // May bring fewer bytes than asked for, and 0 once the other side has closed.
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
        Wait(POLLIN, "receive");
        const ssize_t got = ::recv(_socket, buffer, count, 0);
        if (got < 0) throw std::system_error(errno, std::generic_category());
        return static_cast<std::size_t>(got);
    }

    void Write(const std::uint8_t* bytes, std::size_t count) override {
        for (std::size_t written = 0; written < count;) {
            Wait(POLLOUT, "send");
            // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing
            // to a closed connection would raise SIGPIPE, which by default ends the process; with
            // it the call fails and throws.
            const ssize_t wrote = ::send(_socket, bytes + written, count - written, MSG_NOSIGNAL);
            if (wrote < 0) throw std::system_error(errno, std::generic_category());
            written += static_cast<std::size_t>(wrote);
        }
    }

private:
    void Wait(short events, const char* what) const {
        pollfd descriptor{_socket, events, 0};
        // poll also returns for a broken connection, whose error the recv or send that follows
        // then reports.
        const int ready = ::poll(&descriptor, 1, MobileSocketConnection::SocketTimeoutMs);
        if (ready < 0) throw std::system_error(errno, std::generic_category());
        if (ready == 0) throw std::runtime_error(fmt::format("{} timed out", what));
    }

    int _socket;
};

class SettledPushConnection final : public ISocketConnection {
public:
    // As often as the game's own connection looks, on the game's clock in place of the wall clock.
    static constexpr milliseconds LookEvery{MobileSocketConnection::PassIntervalMs};

    SettledPushConnection(const std::string& address, std::shared_ptr<IMessageEncoder> encoder,
                          std::shared_ptr<IMessageDecoder> decoder)
        : _address(address), _encoder(std::move(encoder)), _decoder(std::move(decoder)) {}

    bool IsConnected() const override { return _isConnected; }
    int SecondsSinceLastMessage() const override { return NowSeconds() - _lastMessage; }

    void Start() override {
        // A second call finds the flag set and returns, so there is one routine to a connection.
        if (std::exchange(_isStarted, true)) return;
        StartRoutine(this, Run());
    }

    // Works before the connection is open as well: the message waits for the first look.
    void Send(std::shared_ptr<IMessage> message) override { _outgoing.push_back(std::move(message)); }

    // Only a flag: the routine sees it when it next resumes, closes the socket and drops the
    // messages not yet handed on.
    void Dispose() override { _isDisposed = true; }

private:
    Routine Run() {
        // A frame later, as the game's own connection opens on its thread.
        co_await WaitFrame{};
        Error error;
        try {
            Open();
            // Set before Connected, so that a handler which asks finds the connection open with a
            // fresh message time.
            _isConnected = true;
            _lastMessage = NowSeconds();
            Connected();
            while (!_isDisposed) {
                // Looking comes before handing on, so with an empty queue the first message of a
                // look is delivered in the same frame. If a look brings three, the other two
                // follow in the next two frames.
                if (Now() >= _nextLook) Look();
                // One a frame, as the game's own connection hands them on.
                if (!_incoming.empty()) {
                    const std::shared_ptr<IMessage> message = std::move(_incoming.front());
                    _incoming.pop_front();
                    MessageReceived(message);
                }
                co_await WaitFrame{};
            }
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        _socket.reset();
        // An Open that failed is reported as well, though Connected was never called for it.
        if (_isDisposed || (!_isConnected && !error)) co_return;
        _isConnected = false;
        Disconnected(error);
    }

    void Open() {
        const auto colon = _address.rfind(':');
        const auto port = colon == std::string::npos ? std::nullopt : Parsing::TryInt(_address.substr(colon + 1));
        if (!port) throw std::runtime_error("bad address " + _address);
        _socket = std::make_unique<Socket>(_address.substr(0, colon), *port);
        // Due at once, so the first look falls in the frame that opened the connection.
        _nextLook = Now();
    }

    // Writes what the game queued and a ping, and reads up to the pong: all that the services had for this moment.
    void Look() {
        MemoryStream written;
        const bool hasSent = !_outgoing.empty();
        // The exchange empties the queue as it is taken, so each message is written once. The ping
        // goes last, which puts it behind everything the game had to say.
        for (const auto& message : std::exchange(_outgoing, {})) _encoder->Encode(written, message.get());
        _encoder->Encode(written, Message::Ping().get());
        _socket->Write(written.Bytes().data(), written.Bytes().size());

        bool hasReceived = false;
        // Leaves only at the pong or by an exception: a wait that times out throws through here
        // into Run, which ends the connection.
        for (;;) {
            std::shared_ptr<IMessage> received = _decoder->Decode(*_socket);
            const auto* typed = dynamic_cast<const Message*>(received.get());
            // The game itself never pings, so every pong answers the ping of a look.
            if (typed && typed->Type == MessageType::Pong) break;
            _incoming.push_back(std::move(received));
            hasReceived = true;
        }
        // The ping and its pong don't count, so an idle connection shows a growing silence
        // although it is looked at all the while.
        if (hasSent || hasReceived) _lastMessage = NowSeconds();
        // Stepping from the planned moment keeps the rhythm when a frame comes late. Were the
        // interval 100 ms, a look planned for 1000 and made at 1016 would put the next at 1100.
        // After the clock skips to 5000 the next is due at 5000, which spares a burst of looks to
        // catch up.
        _nextLook = std::max(_nextLook + LookEvery, Now());
    }

    std::string _address;
    std::shared_ptr<IMessageEncoder> _encoder;
    std::shared_ptr<IMessageDecoder> _decoder;
    std::unique_ptr<Socket> _socket;
    std::vector<std::shared_ptr<IMessage>> _outgoing;
    std::deque<std::shared_ptr<IMessage>> _incoming;
    WallTime _nextLook{};
    int _lastMessage = 0;
    bool _isStarted = false, _isConnected = false, _isDisposed = false;
};

}  // namespace

std::unique_ptr<ISocketConnection> MakeSettledPushConnection(const std::string& address,
                                                             std::shared_ptr<IMessageEncoder> encoder,
                                                             std::shared_ptr<IMessageDecoder> decoder) {
    // Nothing is opened until the caller calls Start.
    return std::make_unique<SettledPushConnection>(address, std::move(encoder), std::move(decoder));
}

}  // namespace Kavro
