// A session with a clans manager that talks to a clan server and a push server on this machine.
#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clans/ClansHelper.h"
#include "clans/manager/ClansManager.h"
#include "core/json/JsonValue.h"
#include "progress/SessionTest.h"
#include "support/LoopbackServer.h"

namespace Kavro {

/// The clan server's methods as the tests want them. A method without an answer replies with an empty success.
class ClanServer {
public:
    struct Request {
        std::string method;
        std::string query;
        JsonValue body;
    };
    using Handler = std::function<std::string(const JsonValue& body)>;

    ClanServer();
    ~ClanServer();

    std::string Url() const;
    void Answer(const std::string& method, Handler answer);
    /// {"timestamp": now, "response": response}
    void Reply(const std::string& method, const std::string& response);
    /// Fails the method with an HTTP status.
    void Status(const std::string& method, int status);
    std::vector<Request> Requests() const;
    std::vector<Request> Requests(const std::string& method) const;
    void ClearRequests();

    /// The server's clock in the replies: the test clock's Unix milliseconds.
    static std::int64_t Timestamp();

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// The push endpoint: it accepts connections, keeps what each sends and writes raw bytes to the latest.
class PushServer {
public:
    PushServer();
    ~PushServer();

    int Port() const;
    int Connections() const;
    /// All bytes received on connection n (from 0).
    std::vector<std::uint8_t> Received(int connection) const;
    void Send(const std::vector<std::uint8_t>& bytes);
    /// Closes the latest connection.
    void Cut();
    /// From now on every connection is closed as soon as it is made.
    void RefuseAll(bool refuse);

private:
    int LatestSocket() const;

    struct State;
    std::unique_ptr<State> _state;
};

/// Frames of one payload entry.
std::vector<std::uint8_t> PayloadFrame(const std::string& json);

class ClanTest : public SessionTest {
protected:
    ClanTest();
    ~ClanTest() override;

    ClansManager& Manager() { return *_manager; }
    ClansState& State() { return Progress().ClansState; }
    /// Runs frames of game time, letting requests finish.
    static void RunFrames(float seconds);
    /// Runs frames until the condition holds, or fails after the wall clock's bound.
    static bool RunUntil(const std::function<bool()>& condition);
    /// Counts that many levels as completed and announces the change.
    void CompleteLevels(int count);
    /// Makes a clan profile and puts the player into a clan of the given members.
    void JoinClan(const std::string& clanId, std::vector<std::string> members = {});
    /// Answers "profile/edit" with a profile of that clan, and loads it.
    void ReceiveProfile(const std::string& clanJson = "");
    /// A clan record as JSON.
    static std::string ClanJson(const std::string& id, const std::vector<std::string>& members = {},
                                const std::string& more = "");

    ClanServer server;
    PushServer push;

private:
    ClansManager* _manager = nullptr;
};

}  // namespace Kavro
