/*
 * Runs one push connection across two threads. A detached background thread resolves the host,
 * connects, and then alternates between sending what is queued and decoding what has arrived,
 * while a routine on the main thread looks at the same shared block once a frame and raises the
 * events. The two sides meet in that block, through locked queues and atomic flags, and the thread
 * holds it by shared pointer so that the connection object may go first. A failure on the thread
 * stores its text and then raises the disconnect flag, which ends both loops.
 */
#include "clans/push/SocketConnection.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <asio.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "core/Constants.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/utils/Parsing.h"
#include "platform/base/Clock.h"
#include "platform/network/Http.h"

namespace Kavro {
namespace {

using namespace std::chrono_literals;

// A first-in, first-out queue. The lock is held just for the push or the pop, so neither thread
// waits for the other's network or handler work.
template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T value) {
        const std::lock_guard lock(_lock);
        _items.push_back(std::move(value));
    }
    // Returns at once when there is nothing to take. The optional tells an empty queue from a
    // queued null pointer.
    std::optional<T> TryDequeue() {
        const std::lock_guard lock(_lock);
        if (_items.empty()) return std::nullopt;
        T value = std::move(_items.front());
        _items.pop_front();
        return value;
    }

private:
    std::mutex _lock;
    std::deque<T> _items;
};

std::atomic<int> runningThreads = 0;

int NowSeconds() {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Current().Now().time_since_epoch()).count());
}

// The socket as a blocking stream whose every wait ends after the time-out.
class SocketStream final : public IByteStream {
public:
    // Keeps a reference, so the socket has to outlive the stream; BackgroundWork declares the
    // stream after the socket.
    explicit SocketStream(asio::ip::tcp::socket& socket) : _socket(socket) {}

    // Asks without waiting, so that the thread enters the blocking decoder only once part of a
    // frame is there and can otherwise go on sending.
    bool DataAvailable() {
        std::error_code error;
        const std::size_t available = _socket.available(error);
        if (error) throw std::system_error(error);
        return available > 0;
    }

    int ReadByte() override {
        std::uint8_t byte = 0;
        return Read(&byte, 1) == 1 ? byte : -1;
    }

    // The end of the stream becomes 0, as the interface demands, and ReadByte turns that into -1.
    // Other errors throw and so end the connection.
    std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
        Wait(POLLIN, "receive");
        std::error_code error;
        const std::size_t read = _socket.read_some(asio::buffer(buffer, count), error);
        if (error == asio::error::eof) return 0;
        if (error) throw std::system_error(error);
        return read;
    }

    // A socket may take part of the bytes: if it accepts 6 of 10, the next round starts at offset
    // 6 with 4 left. The time-out applies to each wait, not to the whole write.
    void Write(const std::uint8_t* bytes, std::size_t count) override {
        for (std::size_t written = 0; written < count;) {
            Wait(POLLOUT, "send");
            std::error_code error;
            written += _socket.write_some(asio::buffer(bytes + written, count - written), error);
            if (error) throw std::system_error(error);
        }
    }

private:
    // Poll also wakes for a hang-up or a socket error. The returned events are not inspected,
    // because the read or write that follows reports the failure itself.
    void Wait(short events, const char* what) {
        pollfd descriptor{_socket.native_handle(), events, 0};
        const int ready = ::poll(&descriptor, 1, MobileSocketConnection::SocketTimeoutMs);
        if (ready < 0) throw std::system_error(errno, std::generic_category());
        if (ready == 0) throw std::runtime_error(fmt::format("{} timed out", what));
    }

    asio::ip::tcp::socket& _socket;
};

}  // namespace

struct MobileSocketConnection::Shared {
    std::string host;
    int port = 0;
    std::shared_ptr<IMessageEncoder> encoder;
    std::shared_ptr<IMessageDecoder> decoder;

    ConcurrentQueue<std::shared_ptr<IMessage>> incomeMessages;
    ConcurrentQueue<std::shared_ptr<IMessage>> outcomeMessages;

    // Set before the thread starts, which reads it.
    bool isOffline = false;
    std::atomic<bool> hostUnavailable = false;
    std::atomic<bool> pendingConnected = false;
    // Ends both loops and is never lowered again, so a connection cannot be restarted.
    std::atomic<bool> pendingDisconnected = false;
    // Set by Dispose; the thread then leaves the log alone, since its owner has gone.
    std::atomic<bool> disposed = false;
    // The clock second of the last pass that sent or received something, not a span.
    // SecondsSinceLastMessage subtracts it from the present: 1000 stored and 1012 now give 12. It
    // is 0 until such a pass.
    std::atomic<int> secondsSinceLastMessage = 0;

    std::mutex connectionErrorLock;
    std::optional<std::string> connectionError;

    // The text has to be stored before the flag is raised: the routine leaves its loop on the flag
    // and reads the text right after.
    void Fail(const std::string& message) {
        if (!disposed) GameLogger::LogWarning(fmt::format("background exception: {}", message), LogTag::Sockets);
        {
            const std::lock_guard lock(connectionErrorLock);
            connectionError = message;
        }
        pendingDisconnected = true;
    }
};

MobileSocketConnection::MobileSocketConnection(const std::string& address, std::shared_ptr<IMessageEncoder> encoder,
                                               std::shared_ptr<IMessageDecoder> decoder)
    : _shared(std::make_shared<Shared>()) {
    _shared->encoder = std::move(encoder);
    _shared->decoder = std::move(decoder);

    const auto colon = address.find(':');
    const bool twoParts = colon != std::string::npos && address.find(':', colon + 1) == std::string::npos;
    std::optional<int> port;
    if (twoParts) port = Parsing::TryInt(std::string_view(address).substr(colon + 1));
    // Exactly one colon is accepted, with something before it and a number after it: "host:80"
    // gives "host" and 80, while ":80" and "a:b:80" are refused. A refused address leaves the host
    // empty, so a later Start fails on the thread and reports through Disconnected like other
    // failures.
    if (!twoParts || colon == 0 || !port) {
        _shared->hostUnavailable = true;
        GameLogger::LogWarning("bad address " + address, LogTag::Sockets);
        return;
    }
    _shared->host = address.substr(0, colon);
    _shared->port = *port;
}

MobileSocketConnection::~MobileSocketConnection() {
    Dispose();
}

int MobileSocketConnection::SecondsSinceLastMessage() const {
    return NowSeconds() - _shared->secondsSinceLastMessage;
}

void MobileSocketConnection::Start() {
    if (_started) return;
    _started = true;
    // A desktop's network is switched off by a setting: its host then fails to resolve, as on a device without one.
    _shared->isOffline = !Http::IsNetworkReachable();

    // The thread holds the shared part only, so that the connection may go while a connect or a read still waits.
    ++runningThreads;
    // The thread is counted before it is launched, so RunningThreads includes it by the time Start
    // returns. Nobody joins it; it ends by itself after seeing the disconnect flag.
    std::thread(BackgroundWork, _shared).detach();
    MonoGameHelper::StartSafeCoroutine(this, MainThreadRoutine(),
                                       [this](std::exception_ptr error) { OnRoutineError(error); });
}

void MobileSocketConnection::Send(std::shared_ptr<IMessage> message) {
    _shared->outcomeMessages.Enqueue(std::move(message));
}

void MobileSocketConnection::Dispose() {
    _shared->disposed = true;
    _shared->pendingDisconnected = true;
}

int MobileSocketConnection::RunningThreads() {
    return runningThreads;
}

void MobileSocketConnection::BackgroundWork(std::shared_ptr<Shared> shared) {
    // Declared outside the try block, so the count drops on every way out, after the socket has
    // been destroyed.
    struct Running {
        ~Running() { --runningThreads; }
    } running;
    bool connected = false;
    try {
        if (shared->host.empty()) throw std::runtime_error("no host to resolve");
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        if (shared->isOffline) throw std::runtime_error("the network is unreachable");
        const auto endpoint = resolver.resolve(shared->host, std::to_string(shared->port)).begin()->endpoint();

        asio::ip::tcp::socket socket(io);
        socket.open(endpoint.protocol());
        // The time-outs must be set before the connect, which obeys the send one. 5000 ms become 5
        // whole seconds.
        const timeval timeout{SocketTimeoutMs / 1000, 0};
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

        // Blocking. Here a blocking connect gives up after the send time-out, as the connection's other waits do.
        if (::connect(socket.native_handle(), endpoint.data(), static_cast<socklen_t>(endpoint.size())) != 0) {
            // Copied at once, since later calls may overwrite errno.
            const int error = errno;
            if (error == EINPROGRESS || error == EAGAIN) throw std::runtime_error("connect timed out");
            throw std::system_error(error, std::generic_category(), "connect");
        }

        connected = true;
        shared->pendingConnected = true;
        SocketStream stream(socket);

        while (!shared->pendingDisconnected) {
            bool active = false;
            // One message leaves per pass, while arriving frames are drained below. Three queued
            // messages therefore need three passes, with at least 200 ms between the first and the
            // last.
            if (auto message = shared->outcomeMessages.TryDequeue()) {
                // The frame is built in memory first, so a message the encoder rejects throws
                // before any of its bytes reach the socket.
                MemoryStream buffer;
                shared->encoder->Encode(buffer, message->get());
                stream.Write(buffer.Bytes().data(), buffer.Bytes().size());
                active = true;
            }
            while (!shared->pendingDisconnected && stream.DataAvailable()) {
                if (auto received = shared->decoder->Decode(stream))
                    shared->incomeMessages.Enqueue(std::move(received));
                active = true;
            }
            if (active) shared->secondsSinceLastMessage = NowSeconds();
            std::this_thread::sleep_for(std::chrono::milliseconds(PassIntervalMs));
        }
        // Leaving the loop without an exception stores no error, so Disconnected can report a
        // clean end. Errors while closing no longer matter.
        std::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    } catch (const std::exception& error) {
        if (!connected) shared->hostUnavailable = true;
        shared->Fail(error.what());
    }
}

Routine MobileSocketConnection::MainThreadRoutine() {
    while (!_shared->pendingDisconnected) {
        if (auto message = _shared->incomeMessages.TryDequeue()) MessageReceived(*message);
        if (_shared->pendingConnected) {
            _isConnected = true;
            // Lowered so that Connected is raised once rather than on each frame.
            _shared->pendingConnected = false;
            Connected();
        }
        co_await WaitFrame{};
    }

    Error error;
    {
        const std::lock_guard lock(_shared->connectionErrorLock);
        error = _shared->connectionError;
    }
    // Disposed before it ever connected and without a failure: there is nothing to tell the
    // handlers.
    if (!_isConnected && !error) co_return;
    // Cleared before the event, so that a handler that throws does not make OnRoutineError raise
    // Disconnected a second time.
    _isConnected = false;
    Disconnected(error);
}

void MobileSocketConnection::OnRoutineError(std::exception_ptr error) {
    // Rethrowing an empty pointer would be undefined behaviour.
    if (!error) return;
    std::string message = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
    }
    GameLogger::LogWarning(fmt::format("foreground exception: {}", message), LogTag::Sockets);
    if (!_isConnected) return;

    _shared->pendingDisconnected = true;
    {
        const std::lock_guard lock(_shared->connectionErrorLock);
        _shared->connectionError = message;
    }
    _isConnected = false;
    Disconnected(Error(message));
}

// Returns a reference to one function object made on the first call, so assigning to it changes
// what later callers get. The platform is looked up each time a connection is made.
SocketConnectionFactory& CreateSocketConnection() {
    static SocketConnectionFactory factory =
        [](const std::string& address, std::shared_ptr<IMessageEncoder> encoder,
           std::shared_ptr<IMessageDecoder> decoder) -> std::unique_ptr<ISocketConnection> {
        if (Constants::GetCurrentPlatformType() == "fb")
            return std::make_unique<WebSocketConnection>(address, std::move(encoder), std::move(decoder));
        return std::make_unique<MobileSocketConnection>(address, std::move(encoder), std::move(decoder));
    };
    return factory;
}

}  // namespace Kavro
