// The clan server's push channel: a TCP listener that, after a client's handshake and authentication, sends each new
// history entry of the client's clan as a payload frame, and pings it now and then.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/Clock.h"
#include "services/Database.h"

namespace Kavro::Services {

// Where a push connection has got to: the last entry it has sent, and the time of its last look.
struct ClanPushCursor {
    int64_t LastEntry = 0;
    int64_t LastLook = 0;
    // The entries sent that changed at the very moment of the last look: a change made later in that same moment is
    // still to come, and these are not to be sent again.
    std::vector<int64_t> SentAtLastLook;
};
// The entries of the profile's clan that are new or changed since the cursor (a life given, a join request answered),
// as JSON texts; moves the cursor on. Lets the clan's bots act.
std::vector<std::string> NewClanEntries(Database& db, const std::string& profile, int64_t now, ClanPushCursor& cursor);
int64_t LastClanEntry(Database& db);

class ClanPushServer {
public:
    // With `looksOnPing`, a connection looks for what is new only when its client pings.
    ClanPushServer(Database& db, WallClock now, bool looksOnPing = false)
        : _db(db), _now(std::move(now)), _looksOnPing(looksOnPing) {}
    ~ClanPushServer();
    // 0 takes a free port. Throws when the port can't be had.
    void Start(const std::string& host, int port);
    void Stop();
    int Port() const { return _port; }

    // Connections that one address may hold, each a thread; a new one past it closes the oldest of that address.
    static constexpr int MaxConnectionsPerPeer = 8;
    // Connections of all addresses; a new one past it closes the oldest of the address that holds the most.
    static constexpr int MaxConnections = 64;

private:
    void Accept();
    void Serve(int socket);

    Database& _db;
    WallClock _now;
    bool _looksOnPing;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    std::mutex _mutex;
    // A connection's thread, its socket and peer address, and whether it has ended and may be joined.
    struct Connection {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Ended;
        int Socket = -1;
        std::string Peer;
        bool IsShut = false;
    };
    std::vector<Connection> _connections;
};

}  // namespace Kavro::Services
