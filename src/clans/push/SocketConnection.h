// One TCP connection that carries framed messages to "host:port". A background thread connects, writes what was
// queued and reads what arrives; a routine on the main thread raises the events, so that every handler runs there.
// A connection is used once: after it has ended its owner disposes it and makes a new one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "clans/push/Message.h"
#include "platform/base/Callback.h"
#include "platform/scene/Routine.h"

namespace Kavro {

class ISocketConnection : public Owner {
public:
    using Error = std::optional<std::string>;

    virtual ~ISocketConnection() = default;

    Signal<> Connected;
    /// The error that ended the connection; none after a clean end.
    Signal<const Error&> Disconnected;
    Signal<const std::shared_ptr<IMessage>&> MessageReceived;

    virtual bool IsConnected() const = 0;
    virtual int SecondsSinceLastMessage() const = 0;
    virtual void Start() = 0;
    /// From any thread; never blocks.
    virtual void Send(std::shared_ptr<IMessage> message) = 0;
    virtual void Dispose() = 0;
};

class MobileSocketConnection final : public ISocketConnection {
public:
    static constexpr int SocketTimeoutMs = 5000;
    static constexpr int PassIntervalMs = 100;

    MobileSocketConnection(const std::string& address, std::shared_ptr<IMessageEncoder> encoder,
                           std::shared_ptr<IMessageDecoder> decoder);
    ~MobileSocketConnection();

    bool IsConnected() const override { return _isConnected; }
    int SecondsSinceLastMessage() const override;
    void Start() override;
    void Send(std::shared_ptr<IMessage> message) override;
    void Dispose() override;

    /// Background threads of all connections that have not ended yet; one outlives its connection by up to a pass.
    static int RunningThreads();

private:
    struct Shared;

    static void BackgroundWork(std::shared_ptr<Shared> shared);
    Routine MainThreadRoutine();
    void OnRoutineError(std::exception_ptr error);

    std::shared_ptr<Shared> _shared;
    bool _started = false;
    bool _isConnected = false;
};

/// The web build's connection, which has no transport and only reports that.
class WebSocketConnection final : public ISocketConnection {
public:
    WebSocketConnection(const std::string& /*address*/, std::shared_ptr<IMessageEncoder> /*encoder*/,
                        std::shared_ptr<IMessageDecoder> /*decoder*/) {}

    bool IsConnected() const override { return false; }
    int SecondsSinceLastMessage() const override { return 0; }
    void Start() override { Disconnected(Error("not implemented")); }
    void Send(std::shared_ptr<IMessage> /*message*/) override {}
    void Dispose() override {}
};

/// The connection that suits the platform. Tests may replace it.
using SocketConnectionFactory = std::function<std::unique_ptr<ISocketConnection>(
    const std::string& address, std::shared_ptr<IMessageEncoder>, std::shared_ptr<IMessageDecoder>)>;
SocketConnectionFactory& CreateSocketConnection();

}  // namespace Kavro
