/*
 * Runs an HTTP clan server and a raw TCP push server on the loopback address, and points a game
 * session at both. Both servers work on their own threads, so what they record and what the tests
 * set is shared under a lock. The fixture writes their ports into the server configuration before
 * the clans manager starts. Tests then drive the game by running frames until a condition holds,
 * since replies and pushes arrive in real time. On the way out the session ends first, while both
 * servers still run.
 */
#include "clans/ClanTestSupport.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "clans/push/SocketConnection.h"
#include "core/files/FileStorageUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "platform/network/Http.h"
#include "platform/scene/Stage.h"
#include "server/client/GameServer.h"
#include "support/LoopbackServer.h"
#include "support/Serving.h"
#include "support/WallClock.h"

namespace Kavro {

using namespace std::chrono_literals;

// The lock guards the answers, statuses and requests, which the test's thread and the server's
// threads both use. The port is set before the serving thread starts and does not change
// afterwards.
struct ClanServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex lock;
    std::map<std::string, ClanServer::Handler> answers;
    std::map<std::string, int> statuses;
    std::vector<Request> requests;
};

ClanServer::ClanServer() : _state(std::make_unique<State>()) {
    // Writing to a connection that the client has closed would otherwise raise SIGPIPE and end the
    // whole test process.
    std::signal(SIGPIPE, SIG_IGN);
    _state->server.Post(R"(/clans/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string method = request.matches[1];
        JsonValue body;
        // A body that does not parse is recorded as a default JsonValue, so the request still
        // counts.
        try {
            body = JsonValue::Parse(request.body);
        } catch (const std::exception&) {
        }
        // The handler is copied under the lock and called after it is released. It may therefore
        // call this server's own methods, which would deadlock if the lock were still held.
        ClanServer::Handler answer;
        {
            const std::lock_guard guard(_state->lock);
            // Recorded before the status is looked up, so requests that are made to fail appear in
            // Requests() as well.
            _state->requests.push_back({method, request.target, body});
            if (const auto found = _state->statuses.find(method); found != _state->statuses.end()) {
                response.status = found->second;
                return;
            }
            if (const auto found = _state->answers.find(method); found != _state->answers.end()) answer = found->second;
        }
        const std::string text =
            answer ? answer(body) : R"({"timestamp":)" + std::to_string(Timestamp()) + R"(,"response":{}})";
        response.set_content(text, "application/json");
    });
    // Each connection serves one request, so no idle connection holds a server thread when the
    // server is stopped.
    _state->server.set_keep_alive_max_count(1);
    // Binding here, before the thread serves, makes the port known to Url() as soon as the
    // constructor returns. A free port also lets several test processes run side by side.
    _state->port = _state->server.bind_to_any_port("127.0.0.1");
    ServeOnThread(_state->server, _state->thread);
}

ClanServer::~ClanServer() {
    // Stopping makes the serving thread return. It must be joined before the state goes, as
    // destroying a joinable thread ends the process.
    _state->server.stop();
    _state->thread.join();
}

std::string ClanServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(_state->port) + "/clans";
}

void ClanServer::Answer(const std::string& method, Handler answer) {
    const std::lock_guard guard(_state->lock);
    _state->answers[method] = std::move(answer);
}

void ClanServer::Reply(const std::string& method, const std::string& response) {
    // The timestamp is taken at each request, not when the reply is set, so it follows the test
    // clock. The response is inserted as it stands and must be valid JSON.
    Answer(method, [this, response](const JsonValue&) {
        return R"({"timestamp":)" + std::to_string(Timestamp()) + R"(,"response":)" + response + "}";
    });
}

void ClanServer::Status(const std::string& method, int status) {
    const std::lock_guard guard(_state->lock);
    // Zero lifts the failure, and an answer set earlier applies again.
    if (status == 0) {
        _state->statuses.erase(method);
    } else {
        _state->statuses[method] = status;
    }
}

std::int64_t ClanServer::Timestamp() {
    return Clock::Current().Now().time_since_epoch().count();
}

std::vector<ClanServer::Request> ClanServer::Requests() const {
    const std::lock_guard guard(_state->lock);
    return _state->requests;
}

std::vector<ClanServer::Request> ClanServer::Requests(const std::string& method) const {
    std::vector<Request> matching;
    // The other overload returns a copy made under the lock, so its elements can be moved from
    // without touching the record.
    for (Request& request : Requests())
        if (request.method == method) matching.push_back(std::move(request));
    return matching;
}

void ClanServer::ClearRequests() {
    const std::lock_guard guard(_state->lock);
    _state->requests.clear();
}

// A connection has the same index in the sockets and in the received bytes. Entries are never
// removed, so indices stay valid and closed connections still count. The two flags are atomic
// because the accepting thread reads them without the lock.
struct PushServer::State {
    int listener = -1;
    int port = 0;
    std::thread acceptor;
    std::atomic<bool> stopping = false;
    std::atomic<bool> refuse = false;
    mutable std::mutex lock;
    std::vector<int> sockets;
    std::vector<std::vector<std::uint8_t>> received;
    std::vector<std::thread> readers;
};

PushServer::PushServer() : _state(std::make_unique<State>()) {
    State& state = *_state;
    state.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system choose a free one. It is read back from the bound
    // socket below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(state.listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length);
    state.port = ntohs(address.sin_port);
    ::listen(state.listener, 8);

    state.acceptor = std::thread([&state] {
        while (!state.stopping) {
            const int socket = ::accept(state.listener, nullptr, nullptr);
            // A failed accept ends the thread, which is how the destructor gets it out of its
            // blocking call.
            if (socket < 0) return;
            // The client's connect may still succeed before the connection is closed. Such a
            // connection is not recorded, so Connections() leaves it out.
            if (state.refuse) {
                ::close(socket);
                continue;
            }
            const std::lock_guard guard(state.lock);
            const std::size_t index = state.sockets.size();
            state.sockets.push_back(socket);
            state.received.emplace_back();
            // The reader keeps an index, not a reference to its byte list, because the outer
            // vector may move its elements when another connection arrives.
            state.readers.emplace_back([&state, socket, index] {
                std::uint8_t buffer[256];
                for (;;) {
                    const ssize_t read = ::recv(socket, buffer, sizeof buffer, 0);
                    // Zero means that the stream has ended, by the client or by a shutdown on this
                    // side. A negative value is an error.
                    if (read <= 0) return;
                    const std::lock_guard guard(state.lock);
                    state.received[index].insert(state.received[index].end(), buffer, buffer + read);
                }
            });
        }
    });
}

PushServer::~PushServer() {
    _state->stopping = true;
    ::shutdown(_state->listener, SHUT_RDWR);
    ::close(_state->listener);
    // Once the accepting thread is joined, no sockets or readers are added, so the loops below
    // need no lock. Shutting the sockets down wakes the readers from recv, and closing waits until
    // they are joined so that no descriptor is reused under them.
    _state->acceptor.join();
    for (int socket : _state->sockets) ::shutdown(socket, SHUT_RDWR);
    for (std::thread& reader : _state->readers) reader.join();
    for (int socket : _state->sockets) ::close(socket);
}

int PushServer::Port() const {
    return _state->port;
}

int PushServer::Connections() const {
    const std::lock_guard guard(_state->lock);
    return static_cast<int>(_state->sockets.size());
}

std::vector<std::uint8_t> PushServer::Received(int connection) const {
    const std::lock_guard guard(_state->lock);
    // Throws std::out_of_range for a connection that has not been accepted yet.
    return _state->received.at(connection);
}

// A client counts itself connected as soon as its connect returns, which may be before the accepting thread has taken
// the connection.
int PushServer::LatestSocket() const {
    int socket = -1;
    if (WaitOnWallClock([&] {
            const std::lock_guard guard(_state->lock);
            if (!_state->sockets.empty()) socket = _state->sockets.back();
            return socket >= 0;
        }))
        return socket;
    throw std::runtime_error("Nothing connected to the push server");
}

void PushServer::Send(const std::vector<std::uint8_t>& bytes) {
    ::send(LatestSocket(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void PushServer::Cut() {
    ::shutdown(LatestSocket(), SHUT_RDWR);
}

void PushServer::RefuseAll(bool refuse) {
    // Affects new connections only. Those already accepted stay open.
    _state->refuse = refuse;
}

std::vector<std::uint8_t> PayloadFrame(const std::string& json) {
    // The length follows the first byte as two bytes, the low one first: a payload of 300 bytes
    // gives 0x2C, 0x01.
    std::vector<std::uint8_t> frame{0x83, static_cast<std::uint8_t>(json.size()),
                                    static_cast<std::uint8_t>(json.size() >> 8)};
    frame.insert(frame.end(), json.begin(), json.end());
    return frame;
}

ClanTest::ClanTest() {
    // Both servers are members and so already listen when this body runs, which makes their ports
    // available here. The file is saved before GameServer is initialized.
    const std::string config = R"({"prod":{"community":")" + server.Url() +
                               R"(","communityObserverSocket":"127.0.0.1:)" + std::to_string(push.Port()) + R"("}})";
    FileStorageUtils::SaveFileToPersistent("", "servers-config.json", config);
    GameServer::Instance().Initialize(ServerDataType::Production);
    MonoGameHelper::Initialize();

    auto manager = std::make_unique<ClansManager>(session);
    // The session takes ownership just below, so this pointer is valid only as long as the session
    // keeps the manager.
    _manager = manager.get();
    session.Managers.Add(std::move(manager));
    _manager->Initialize();
}

ClanTest::~ClanTest() {
    session.Dispose();
    // The threads of the connections read the clock, which the test is about to take away.
    RunUntil([] { return MobileSocketConnection::RunningThreads() == 0; });
}

void ClanTest::RunFrames(float seconds) {
    RunWithRequests(seconds);
}

bool ClanTest::RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
    // The condition is checked before the deadline, so one that already holds returns without
    // running a frame, and one that comes true in the last frame still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        FinishRequests();
        Stage::Step(1.0f / 60);
        // Real time has to pass for the server and socket threads to do their part between frames.
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string ClanTest::ClanJson(const std::string& id, const std::vector<std::string>& members,
                               const std::string& more) {
    std::string json = R"({"id":")" + id + R"(","owner":"u7","name":"Clan )" + id + R"(","logo":3,"level":1)";
    // Without members the key is left out altogether, not sent as an empty list.
    if (!members.empty()) {
        json += R"(,"members":[)";
        for (std::size_t i = 0; i < members.size(); ++i)
            json += (i ? "," : "") + std::string(R"({"id":")") + members[i] + R"(","level":1,"lives":0})";
        json += "]";
    }
    // The extra text goes in before the closing brace as it is, so it must begin with a comma, as
    // in ,"lives":2.
    return json + more + "}";
}

void ClanTest::ReceiveProfile(const std::string& clanJson) {
    // An empty clan leaves out "community", which describes a player without a clan.
    const std::string profile = R"({"id":"u7","name":"Tess","level":36)" +
                                (clanJson.empty() ? std::string() : R"(,"community":)" + clanJson) + "}";
    server.Reply("profile/edit", profile);
    Manager().LoadUserProfileFromRemote();
    FinishRequests();
    RunUntil([this] { return Manager().IsProfileReceived(); });
}

void ClanTest::CompleteLevels(int count) {
    auto& events = Progress().OffersState.SEsProgressData;
    if (events.empty()) events.push_back({"se", 0});
    // Sets the total and does not add to it: a call with 5 and then one with 3 leaves 3.
    events[0].Progress = count;
    GlobalEventManager::Publish(PlayerProgressChangedEvent{});
}

void ClanTest::JoinClan(const std::string& clanId, std::vector<std::string> members) {
    // A list that is given is used unchanged, so it should include "u7" if the player is to be
    // among the members.
    if (members.empty()) members = {"u7"};
    ReceiveProfile(ClanJson(clanId, members));
    ASSERT_TRUE(State().IsInClan());
}

}  // namespace Kavro
