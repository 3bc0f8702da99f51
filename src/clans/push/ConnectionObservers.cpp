/*
 * Keeps a source of clan history news running and replaces it when it fails. AutoSelectObserver
 * owns one inner observer at a time, passes its signals on and decides from the error text whether
 * to stop, retry or switch kind. The socket and the inner observer are torn down in the same
 * order: the pointer is moved out, the handlers are removed, the object is stopped, and its
 * deletion waits for a later frame.
 */
#include "clans/push/ConnectionObservers.h"

#include <fmt/format.h>

#include "clans/manager/ClansManager.h"
#include "core/log/GameLogger.h"
#include "core/scheduling/MonoGameHelper.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

constexpr char SocketObserverTimer[] = "SocketObserver";
constexpr char HttpFallbackObserverTimer[] = "HttpFallbackObserver";

}  // namespace

SocketObserver::~SocketObserver() {
    Disconnect();
}

void SocketObserver::Connect() {
    if (_socketConnection) return;

    auto transcoder = std::make_shared<MessageTranscoder>();
    _socketConnection = CreateSocketConnection()(_address, transcoder, transcoder);
    // Handlers go in before Start, which can raise events before it returns. This pointer stays
    // valid even if Disconnect empties the member meanwhile, since deletion is put off.
    ISocketConnection* connection = _socketConnection.get();
    connection->Connected.Add(this, [this] { OnConnectionConnected(); });
    connection->Disconnected.Add(this, [this](const Error& error) { OnConnectionDisconnected(error); });
    connection->MessageReceived.Add(this,
                                    [this](const std::shared_ptr<IMessage>& message) { OnMessageReceived(message); });
    connection->Start();

    // A connection that failed inside Start has had this observer disconnected already.
    if (_socketConnection)
        MonoGameHelper::AddTimer(
            this, 1, [this] { CheckSilence(); }, SocketObserverTimer);
}

void SocketObserver::Disconnect() {
    if (!_socketConnection) return;

    MonoGameHelper::StopTimer(SocketObserverTimer);
    // Emptying the member first makes a nested Disconnect return at once, and removing the
    // handlers before Dispose keeps its events from coming back here.
    std::unique_ptr<ISocketConnection> connection = std::move(_socketConnection);
    connection->Connected.Remove(this);
    connection->Disconnected.Remove(this);
    connection->MessageReceived.Remove(this);
    connection->Dispose();
    // The connection may be the one raising the event that brought us here; it ends a frame later.
    ISocketConnection* retired = connection.release();
    // The callback names no owner, so the deletion does not depend on this observer, which may be
    // in its own destructor.
    MonoGameHelper::AddCallbackToMainThread([retired] { delete retired; });
}

void SocketObserver::OnConnectionConnected() {
    // The narrowing keeps the low 32 bits of the time, of which the handshake uses only bits 3 to
    // 18.
    _socketConnection->Send(Message::Handshake(static_cast<std::int32_t>(_clansManager.CurrentServerTimestamp())));
    _socketConnection->Send(Message::Auth(_clansManager.ProfileId()));
    _socketConnection->Send(Message::Pong());
    OnConnected();
}

void SocketObserver::OnConnectionDisconnected(const Error& error) {
    if (error && !error->empty())
        GameLogger::LogWarning("SocketObserver connection error: " + *error, LogTag::ClansNetwork);
    OnDisconnected(error);
}

void SocketObserver::OnMessageReceived(const std::shared_ptr<IMessage>& message) {
    const auto typed = std::dynamic_pointer_cast<Message>(message);
    if (!typed) return;

    switch (typed->Type) {
        case MessageType::Payload: OnPayload(typed); break;
        case MessageType::Ping:
            if (_socketConnection) _socketConnection->Send(Message::Pong());
            break;
        default: break;
    }
}

// Runs on the one-second timer, so during a long silence it logs and sends again at each tick
// until a message arrives.
void SocketObserver::CheckSilence() {
    if (!_socketConnection || !_socketConnection->IsConnected() ||
        _socketConnection->SecondsSinceLastMessage() <= SilenceSeconds)
        return;

    GameLogger::LogWarning(fmt::format("{} no messages for a {} sec, try to ping", "SocketObserver", SilenceSeconds),
                           LogTag::ClansNetwork);
    _socketConnection->Send(Message::Pong());
}

HttpFallbackObserver::~HttpFallbackObserver() {
    Disconnect();
}

// Polling raises none of the signals and reports no failure, so once AutoSelectObserver has fallen
// back to it, it stays until Disconnect. The next Connect tries the socket again.
void HttpFallbackObserver::Connect() {
    _connected = true;
    MonoGameHelper::AddTimer(
        this, Interval, [this] { _clansManager.RefreshClanHistory(); }, HttpFallbackObserverTimer);
}

void HttpFallbackObserver::Disconnect() {
    if (!_connected) return;
    MonoGameHelper::StopTimer(HttpFallbackObserverTimer);
    _connected = false;
}

AutoSelectObserver::~AutoSelectObserver() {
    _waitForReconnect = false;
    DisconnectSelectedObserver();
}

void AutoSelectObserver::Connect() {
    if (_selectedObserver) return;

    _type = SocketType;
    _errors = 0;
    _waitForReconnect = false;
    CreateSelectedObserver();
    ConnectSelectedObserver();
}

// Listeners are told even when nothing was running. The inner observer's handlers are gone by
// then, so its own closing is not reported as well.
void AutoSelectObserver::Disconnect() {
    _waitForReconnect = false;
    DisconnectSelectedObserver();
    OnDisconnected(Error());
}

void AutoSelectObserver::CreateSelectedObserver() {
    // Asked anew for each observer, so a retry can go to another mirror; without one the host
    // itself is used.
    const std::optional<std::string> mirror = GameServer::Instance().GetNextMirrorForHost(_host);
    const std::string address = fmt::format("{}:{}", mirror.value_or(_host), _port);
    if (_type == SocketType) {
        _selectedObserver = std::make_unique<SocketObserver>(_clansManager, address);
    } else {
        _selectedObserver = std::make_unique<HttpFallbackObserver>(_clansManager);
    }
}

void AutoSelectObserver::ConnectSelectedObserver() {
    GameServer::Instance().FreezeMirrorsRotationForHost(_host);
    IConnectionObserver& observer = *_selectedObserver;
    observer.OnPayload.Add(this, [this](const std::shared_ptr<Message>& message) {
        // A payload clears the count but a mere connection does not: a socket that connects and
        // then fails three times without delivering anything still leads to polling.
        _errors = 0;
        OnPayload(message);
    });
    observer.OnConnected.Add(this, [this] {
        OnConnected();
        _clansManager.RefreshClanHistory();
    });
    observer.OnDisconnected.Add(this, [this](const Error& error) { OnSelectedDisconnected(error); });
    observer.Connect();
}

void AutoSelectObserver::DisconnectSelectedObserver() {
    if (!_selectedObserver) return;

    GameServer::Instance().UnfreezeMirrorsRotationForHost(_host);
    std::unique_ptr<IConnectionObserver> observer = std::move(_selectedObserver);
    observer->OnPayload.Remove(this);
    observer->OnConnected.Remove(this);
    observer->OnDisconnected.Remove(this);
    observer->Disconnect();
    _retired.push_back(std::move(observer));
    MonoGameHelper::ExecuteInNextFrame(this, [this] { _retired.clear(); });
}

void AutoSelectObserver::OnSelectedDisconnected(const Error& error) {
    DisconnectSelectedObserver();
    if (!error || error->empty()) {
        _errors = 0;
        OnDisconnected(error);
        return;
    }

    // With MaxErrors at 3, the first and second failures each wait 3 seconds and try the same kind
    // again; the third switches from the socket to polling at once. Listeners hear nothing of
    // these failures, as only a close without error text is passed on.
    ++_errors;
    if (_errors < MaxErrors) {
        _waitForReconnect = true;
        MonoGameHelper::ExecuteAfter(this, ReconnectDelay, [this] { Reconnect(); });
        return;
    }
    if (_type == SocketType) {
        _type = HttpType;
        GameLogger::LogWarning(fmt::format("{} failed more than {} times, switch to {}", "AutoSelectObserver",
                                           MaxErrors, "HttpFallbackObserver"),
                               LogTag::ClansNetwork);
    }
    _waitForReconnect = true;
    Reconnect();
}

// Connect and Disconnect clear the flag, so a delayed call that they overtake does nothing.
void AutoSelectObserver::Reconnect() {
    // A late reconnect that finds an observer already running leaves it be, so that two never run.
    if (!_waitForReconnect || _selectedObserver) return;
    _waitForReconnect = false;
    CreateSelectedObserver();
    ConnectSelectedObserver();
}

}  // namespace Kavro
