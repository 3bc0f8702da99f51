// What keeps the clans manager told of new history entries while a clan window is open: a push-channel socket, the
// polling of the history every 5 seconds, and the observer that starts with the socket, retries after failures and
// falls back to polling after the third failure in a row. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clans/push/SocketConnection.h"
#include "platform/base/Callback.h"

namespace Kavro {

class ClansManager;

class IConnectionObserver : public Owner {
public:
    using Error = std::optional<std::string>;

    virtual ~IConnectionObserver() = default;

    Signal<> OnConnected;
    Signal<const Error&> OnDisconnected;
    Signal<const std::shared_ptr<Message>&> OnPayload;

    virtual bool Connected() const = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
};

class SocketObserver final : public IConnectionObserver {
public:
    static constexpr int SilenceSeconds = 31;

    SocketObserver(ClansManager& clansManager, std::string address)
        : _clansManager(clansManager), _address(std::move(address)) {}
    ~SocketObserver();

    bool Connected() const override { return _socketConnection && _socketConnection->IsConnected(); }
    void Connect() override;
    void Disconnect() override;

private:
    void OnConnectionConnected();
    void OnConnectionDisconnected(const Error& error);
    void OnMessageReceived(const std::shared_ptr<IMessage>& message);
    void CheckSilence();

    ClansManager& _clansManager;
    std::string _address;
    std::unique_ptr<ISocketConnection> _socketConnection;
};

class HttpFallbackObserver final : public IConnectionObserver {
public:
    static constexpr float Interval = 5;

    explicit HttpFallbackObserver(ClansManager& clansManager) : _clansManager(clansManager) {}
    ~HttpFallbackObserver();

    bool Connected() const override { return _connected; }
    void Connect() override;
    void Disconnect() override;

private:
    ClansManager& _clansManager;
    bool _connected = false;
};

class AutoSelectObserver final : public IConnectionObserver {
public:
    static constexpr int MaxErrors = 3;
    static constexpr int SocketType = 0;
    static constexpr int HttpType = 1;
    static constexpr float ReconnectDelay = 3;

    AutoSelectObserver(ClansManager& clansManager, std::string host, int port)
        : _clansManager(clansManager), _host(std::move(host)), _port(port) {}
    ~AutoSelectObserver();

    bool Connected() const override { return _selectedObserver && _selectedObserver->Connected(); }
    void Connect() override;
    void Disconnect() override;

    /// For tests: the kind in use, or -1 with none.
    int SelectedType() const { return _selectedObserver ? _type : -1; }

private:
    void CreateSelectedObserver();
    void ConnectSelectedObserver();
    void DisconnectSelectedObserver();
    void Reconnect();
    void OnSelectedDisconnected(const Error& error);

    ClansManager& _clansManager;
    std::string _host;
    int _port;
    int _type = SocketType;
    int _errors = 0;
    bool _waitForReconnect = false;
    std::unique_ptr<IConnectionObserver> _selectedObserver;
    // Observers let go of inside their own handlers, freed a frame later.
    std::vector<std::unique_ptr<IConnectionObserver>> _retired;
};

}  // namespace Kavro
