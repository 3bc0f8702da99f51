#include "services/Connections.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "services/Admission.h"

namespace Kavro::Services {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The longest head that the gate takes.
constexpr std::size_t HeadBytes = 64 << 10;
// While the services stop, a worker waits this long for a peer to take a part of the answer.
constexpr int WriteTimeoutMs = 5000;
constexpr std::size_t ReadChunk = 64 << 10;
// What the gate does after an answer has gone: what the peer still sends is read for this long, or this much.
constexpr auto DrainTime = std::chrono::milliseconds(200);
constexpr std::size_t DrainBytes = 1 << 20;
// How long a request still coming whose last read found all that was asked counts as one whose peer sends it on.
constexpr auto FlowTime = std::chrono::seconds(1);
// How long after its last bytes came it counts so, whatever that read found.
constexpr auto QuietTime = std::chrono::milliseconds(100);
// The answer to a head that does not end within what the gate takes: the server would read on without a bound.
constexpr char HeadTooLong[] =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain\r\nContent-Length: 16\r\n"
    "Connection: close\r\n\r\nhead is too long";
// An answer that the gate gives itself, before the server sees the request, and closes after.
std::string GateAnswer(std::string_view status, std::string_view reason, std::string_view lines = "") {
    const std::string body = R"({"_status": "error", "_error": ")" + std::string(reason) + R"("})";
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(lines) + "Connection: close\r\n\r\n" + body;
}
// The answer to a head whose length is not one number: two that differ, a list, or what is not a length. The server
// would take the first, and a proxy before it may take another, reading the rest as a second request.
const std::string& BodyLengthBad() {
    static const std::string answer = GateAnswer("400 Bad Request", "the body's length is unclear");
    return answer;
}
// The answer to a head whose lines end in a bare line feed: the server would wait for an end that never comes.
const std::string& FramingBad() {
    static const std::string answer = GateAnswer("400 Bad Request", "the request's framing is malformed");
    return answer;
}
// What the gate answers a head that asks for what the services leave unused (AdmitHead), before its body is read.
const std::string& MethodRefused() {
    static const std::string answer =
        GateAnswer("405 Method Not Allowed", "the services take GET and POST alone", "Allow: GET, POST\r\n");
    return answer;
}
const std::string& CodingRefused() {
    static const std::string answer =
        GateAnswer("415 Unsupported Media Type", "the services take no body in a coding (Content-Encoding)");
    return answer;
}
const std::string& ExpectationRefused() {
    static const std::string answer =
        GateAnswer("417 Expectation Failed", "the services meet no expectation: send the body with the head");
    return answer;
}
// A body in a transfer coding (Transfer-Encoding), chunks or another: the game's clients send every body with its
// length, and a body in chunks would be read without knowing how much is to come.
const std::string& LengthRequired() {
    static const std::string answer =
        GateAnswer("411 Length Required", "the services take a body only with its length (Content-Length)");
    return answer;
}

// The answer to a request whose address holds more of what is still coming than its share.
const std::string& PeerHoldsTooMuch() {
    static const std::string answer =
        GateAnswer("429 Too Many Requests", "this address sends more at once than the services hold for one",
                   "Retry-After: 5\r\n");
    return answer;
}
// The answer to a request that gave up its room to another address's, when the gate held all that it may.
const std::string& GateIsFull() {
    static const std::string answer =
        GateAnswer("503 Service Unavailable", "the services hold too much that is still coming; send it again later",
                   "Retry-After: 1\r\n");
    return answer;
}

// Whether the bytes from `from` on hold a line feed without a carriage return before it.
bool HasBareLineFeed(std::string_view bytes, std::size_t from) {
    for (std::size_t at = bytes.find('\n', from); at != std::string_view::npos; at = bytes.find('\n', at + 1))
        if (at == 0 || bytes[at - 1] != '\r') return true;
    return false;
}

// The body's length that a head gives in its Content-Length lines (`head` in lower case): 0 without one, nothing when
// the lines do not give one number.
std::optional<uint64_t> BodyLengthOf(std::string_view head) {
    constexpr std::string_view Name = "\r\ncontent-length:";
    std::optional<uint64_t> length;
    for (std::size_t at = head.find(Name); at != std::string_view::npos; at = head.find(Name, at + Name.size())) {
        const std::size_t start = at + Name.size();
        std::string_view value = head.substr(start, head.find("\r\n", start) - start);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        if (value.empty() || value.size() > 19 || value.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        uint64_t number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        if (length && *length != number) return std::nullopt;
        length = number;
    }
    return length.value_or(0);
}

std::string AddressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

std::string PeerOf(int socket, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    return AddressText(address, port);
}

void Close(int socket) {
    shutdown(socket, SHUT_RDWR);
    close(socket);
}

// Closes after an answer. A socket closed with bytes of the request unread (a body that a refusal left) is reset, and
// the reset may reach the peer before it has read the answer; so the answer's end is sent first, and what the peer
// still sends is read for a short while.
void CloseAnswered(int socket) {
    shutdown(socket, SHUT_WR);
    const auto until = SteadyClock::now() + std::chrono::milliseconds(200);
    char sink[16 << 10];
    for (std::size_t drained = 0; drained < (1 << 20) && SteadyClock::now() < until;) {
        pollfd wait{socket, POLLIN, 0};
        if (poll(&wait, 1, 50) <= 0) continue;
        const ssize_t got = recv(socket, sink, sizeof sink, 0);
        if (got <= 0) break;
        drained += static_cast<std::size_t>(got);
    }
    close(socket);
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// A connection's bytes for the server: all of them came through the gate, and its answer is written into memory, so a
// worker never waits for a peer to send or to read. The bytes of a file that answers share (AnswerShared) are not
// copied: the answer ends with them.
class GatedStream final : public httplib::Stream {
public:
    GatedStream(int socket, std::string taken) : _socket(socket), _taken(std::move(taken)) { Current = this; }
    ~GatedStream() override { Current = nullptr; }
    GatedStream(const GatedStream&) = delete;
    GatedStream& operator=(const GatedStream&) = delete;

    // The stream that the server writes an answer into on this thread, if any.
    static thread_local GatedStream* Current;

    bool is_readable() const override { return _at < _taken.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* into, size_t size) override {
        if (_at == _taken.size()) return -1;
        const std::size_t count = std::min(size, _taken.size() - _at);
        std::memcpy(into, _taken.data() + _at, count);
        _at += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* from, size_t size) override {
        if (_offered && !_shared && from == _offered->data() && size == _offered->size()) {
            _shared = std::move(_offered);
            return static_cast<ssize_t>(size);
        }
        // Bytes after the shared ones, which the server does not write, would need them before.
        if (_shared) _written += *std::exchange(_shared, nullptr);
        _written.append(from, size);
        return static_cast<ssize_t>(size);
    }

    // The bytes that the server is about to write whole as the body: the answer then shares them.
    void Offer(std::shared_ptr<const std::string> bytes) { _offered = std::move(bytes); }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = PeerOf(_socket, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, port);
    }
    socket_t socket() const override { return _socket; }

    std::string TakeWritten() { return std::move(_written); }
    std::shared_ptr<const std::string> TakeShared() { return std::move(_shared); }

private:
    int _socket;
    std::string _taken;
    std::size_t _at = 0;
    std::string _written;
    std::shared_ptr<const std::string> _offered, _shared;
};

thread_local GatedStream* GatedStream::Current = nullptr;

std::size_t SizeOf(const std::shared_ptr<const std::string>& shared) {
    return shared ? shared->size() : 0;
}

// Sends what the socket takes now of an answer's own bytes and the shared ones after them; false when the peer is
// gone.
bool SendWhatGoes(int socket, std::string_view own, const std::string* shared, std::size_t& sent) {
    const std::string_view after = shared ? std::string_view(*shared) : std::string_view();
    while (sent < own.size() + after.size()) {
        iovec parts[2];
        std::size_t count = 0;
        if (sent < own.size()) parts[count++] = {const_cast<char*>(own.data() + sent), own.size() - sent};
        const std::size_t from = sent > own.size() ? sent - own.size() : 0;
        if (from < after.size()) parts[count++] = {const_cast<char*>(after.data() + from), after.size() - from};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        const ssize_t got = sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        sent += static_cast<std::size_t>(got);
    }
    return true;
}

// The bytes sent that the peer has not yet taken, as far as this end can tell: those that its kernel still holds.
std::size_t Untaken(int socket) {
    int queued = 0;
    return ioctl(socket, SIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<std::size_t>(queued) : 0;
}

// The bytes that the peer has sent and this end has not read: those that its kernel holds for it.
std::size_t Unread(int socket) {
    int queued = 0;
    return ioctl(socket, FIONREAD, &queued) == 0 && queued > 0 ? static_cast<std::size_t>(queued) : 0;
}

// Hands each accepted connection to the gate at once, on the accepting thread.
class HandOver final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> work) override { work(); }
    void shutdown() override {}
};

}  // namespace

struct GuardedServer::Gate {
    struct Connection {
        int Socket;
        std::string Peer;
        SteadyClock::time_point Since;
        std::string Bytes;
        // When its last bytes came: of the connections to close, the one longest quiet goes first, so that one
        // sending its body is kept.
        SteadyClock::time_point Heard;
        // Past the head's blank line, once it has come; 0 before.
        std::size_t HeadEnd = 0;
        // The bytes of the whole request, when its head gives its length.
        std::size_t Whole = 0;
        // The bytes of a file that the answer ends with, shared with other answers of it.
        std::shared_ptr<const std::string> Shared;
        // Its request comes, its answer goes (in Bytes and Shared, from Since, which is when it was handed back), or,
        // with the answer gone, what the peer still sends is read before it closes.
        enum class Stage { Request, Answer, Drain } Stage = Stage::Request;
        std::size_t Sent = 0;
        // What its peer has sent of the request that the gate has not read, counted while the gate is near what it
        // may hold; whether its last read found all that the gate would read at once.
        std::size_t Unread = 0;
        bool IsFlowing = false;
        // Of a request that the gate answered before its body had come, the bytes still to come, which are read and
        // dropped once the answer has gone: a peer that sends its whole request before it reads (as HTTP clients
        // do) would otherwise find its connection reset under the send, and never read the answer.
        std::size_t Left = 0;
    };

    // What the gate holds of the requests still coming, in all and of each address.
    struct Holding {
        std::size_t All = 0;
        std::map<std::string, std::size_t> OfPeer;

        void Add(const Connection& connection) {
            if (connection.Stage == Connection::Stage::Request) Grow(connection.Peer, connection.Bytes.size());
        }
        void Grow(const std::string& peer, std::size_t bytes) {
            All += bytes;
            OfPeer[peer] += bytes;
        }
        // Before the connection's bytes go, or stop being a request's.
        void Remove(const Connection& connection) {
            if (connection.Stage != Connection::Stage::Request) return;
            All -= connection.Bytes.size();
            OfPeer[connection.Peer] -= connection.Bytes.size();
        }
        std::size_t Of(const std::string& peer) const {
            const auto found = OfPeer.find(peer);
            return found == OfPeer.end() ? 0 : found->second;
        }
    };

    Gate(GuardedServer& server, ConnectionLimits limits) : Server(server), Limits(limits), Wake(eventfd(0, 0)) {
        Poller = std::thread([this] { Poll(); });
        for (int i = 0; i < Limits.Workers; ++i) Workers.emplace_back([this] { Work(); });
    }

    // From the accepting thread.
    void Add(int socket) {
        int port = 0;
        std::string peer = PeerOf(socket, port);
        {
            std::lock_guard lock(Mutex);
            if (Stopping) return Close(socket);
            Incoming.push_back({socket, std::move(peer), SteadyClock::now(), {}, SteadyClock::now()});
        }
        const uint64_t one = 1;
        (void)!::write(Wake, &one, sizeof one);
    }

    void Stop() {
        {
            std::lock_guard lock(Mutex);
            if (Stopping) return;
            Stopping = true;
        }
        const uint64_t one = 1;
        (void)!::write(Wake, &one, sizeof one);
        Ready.notify_all();
        if (Poller.joinable()) Poller.join();
        for (std::thread& worker : Workers) worker.join();
        close(Wake);
    }

    // Closes a connection that the gate or a worker holds, and counts it no more for its peer.
    void Drop(const Connection& connection, bool isAnswered = false) {
        if (connection.Stage == Connection::Stage::Answer) {
            // What its kernel still holds of the answer is dropped with it, rather than sent on at the peer's pace.
            const linger abort{1, 0};
            setsockopt(connection.Socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            close(connection.Socket);
        } else if (isAnswered) {
            CloseAnswered(connection.Socket);
        } else {
            Close(connection.Socket);
        }
        std::lock_guard lock(Mutex);
        if (--Open[connection.Peer] == 0) Open.erase(connection.Peer);
    }

    // Of the waiting connections that `isOne`, the one whose bytes came longest ago; the first of equals.
    template <class Is>
    std::deque<Connection>::iterator Quietest(Is isOne) {
        auto quietest = Waiting.end();
        for (auto at = Waiting.begin(); at != Waiting.end(); ++at) {
            if (isOne(*at) && (quietest == Waiting.end() || at->Heard < quietest->Heard)) quietest = at;
        }
        return quietest;
    }

    void Admit(Connection connection) {
        bool isFull = false;
        {
            std::lock_guard lock(Mutex);
            isFull = Open[connection.Peer] >= Limits.PerPeer;
            if (!isFull) ++Open[connection.Peer];
        }
        if (isFull) {
            // The peer's quietest waiting connection makes room; one that holds only connections in hand is refused.
            const auto quietest = Quietest([&](const Connection& other) { return other.Peer == connection.Peer; });
            if (quietest == Waiting.end()) return Close(connection.Socket);
            Drop(*quietest);
            Waiting.erase(quietest);
            std::lock_guard lock(Mutex);
            ++Open[connection.Peer];
        }
        if (static_cast<int>(Waiting.size()) >= Limits.Waiting) {
            const auto quietest = Quietest([](const Connection&) { return true; });
            Drop(*quietest);
            Waiting.erase(quietest);
        }
        Waiting.push_back(std::move(connection));
    }

    // Once the head has come: how much more makes the request whole, once the head has lost what the services leave
    // unused (AdmitHead). The answer that refuses a head that asks for more, or whose body's length is unclear;
    // nothing for one that is admitted.
    const std::string* ReadHead(Connection& connection) {
        switch (AdmitHead(connection.Bytes, connection.HeadEnd)) {
            case HeadRuling::Admitted: break;
            case HeadRuling::Malformed: return &FramingBad();
            case HeadRuling::Method: return &MethodRefused();
            case HeadRuling::Coding: return &CodingRefused();
            case HeadRuling::Expectation: return &ExpectationRefused();
        }
        const std::string head = Lowered(std::string_view(connection.Bytes).substr(0, connection.HeadEnd - 2));
        const std::size_t payloadMax = Server.payload_max_length_;
        if (head.find("\r\ntransfer-encoding:") != std::string::npos) return &LengthRequired();
        const std::optional<uint64_t> bodyBytes = BodyLengthOf(head);
        if (!bodyBytes) return &BodyLengthBad();
        // One too long for the server is handed over with its head, and refused unread.
        connection.Whole = connection.HeadEnd + static_cast<std::size_t>(*bodyBytes > payloadMax ? 0 : *bodyBytes);
        // Room for the whole request at once, so that the bytes held are what it takes: grown by doubling, a body
        // would leave behind it the shorter copies of itself, and many bodies held at once a good part again of
        // what the gate counts.
        connection.Bytes.reserve(connection.Whole);
        return nullptr;
    }

    bool IsWhole(const Connection& connection) const {
        return connection.HeadEnd > 0 && connection.Bytes.size() >= connection.Whole;
    }

    // How many bytes may still be read for the request without reading into what follows it.
    std::size_t Wanted(const Connection& connection) const {
        if (connection.HeadEnd == 0) return HeadBytes - connection.Bytes.size();
        return connection.Whole - connection.Bytes.size();
    }

    // A head must come within its time; a body within the time of both, at the least rate on the whole. An answer is
    // taken by its peer within the time of a head, or at the least rate on the whole since it was handed back.
    bool IsLate(const Connection& connection, SteadyClock::time_point now) const {
        const double age = std::chrono::duration<double>(now - connection.Since).count();
        if (connection.Stage == Connection::Stage::Drain) {
            if (connection.Left == 0) return now - connection.Since > DrainTime;
            // The rest of a refused body is read while its peer sends it on, as a body must come; a peer that has
            // stopped sending it is closed a moment after.
            if (now - connection.Heard > FlowTime) return true;
            return age > Limits.RequestSeconds &&
                   (age > Limits.RequestSeconds + Limits.BodySeconds ||
                    static_cast<double>(connection.Sent) < age * Limits.LeastBytesPerSecond);
        }
        if (age <= Limits.RequestSeconds) return false;
        if (connection.Stage == Connection::Stage::Answer) {
            const std::size_t taken = connection.Sent - std::min(connection.Sent, Untaken(connection.Socket));
            return static_cast<double>(taken) < age * Limits.LeastBytesPerSecond;
        }
        if (connection.HeadEnd == 0 || age > Limits.RequestSeconds + Limits.BodySeconds) return true;
        return static_cast<double>(connection.Bytes.size()) < age * Limits.LeastBytesPerSecond;
    }

    void Poll() {
        std::vector<pollfd> waits;
        std::vector<char> chunk(ReadChunk);
        for (;;) {
            // Answers are held to the gate's bound: past it, the one whose peer took a part longest ago goes.
            while (HeldAnswers() > Limits.HeldBytes) {
                const auto quietest =
                    Quietest([](const Connection& other) { return other.Stage == Connection::Stage::Answer; });
                Drop(*quietest);
                Waiting.erase(quietest);
            }
            Holding holding;
            for (const Connection& connection : Waiting) holding.Add(connection);
            CountUnread(holding);
            // Heads are always read, and a body while there is room for it. Past what the gate may hold, a body is
            // read only if room can be made for it (a request still coming would give way to it), or to learn that
            // its peer sends, and past its address's share, to be refused. One that can get no room waits at the gate
            // with what it sent unread.
            waits.assign(1, pollfd{Wake, POLLIN, 0});
            for (const Connection& connection : Waiting) {
                const std::size_t mine = holding.Of(connection.Peer);
                const bool isRead = connection.HeadEnd == 0 || mine >= Limits.HeldPerPeer ||
                                    holding.All < Limits.HeldBytes || connection.Unread == 0 ||
                                    GivesWayTo(connection, holding, SteadyClock::now());
                const short events = connection.Stage == Connection::Stage::Answer            ? POLLOUT
                                     : connection.Stage == Connection::Stage::Drain || isRead ? POLLIN
                                                                                              : 0;
                waits.push_back({connection.Socket, events, 0});
            }
            poll(waits.data(), waits.size(), 200);

            std::deque<Connection> incoming;
            std::deque<Connection> answered;
            {
                std::lock_guard lock(Mutex);
                if (Stopping) break;
                incoming.swap(Incoming);
                answered.swap(Answered);
            }
            if (waits[0].revents) {
                uint64_t count = 0;
                (void)!::read(Wake, &count, sizeof count);
            }

            // Read what came, hand over what is whole, and close what ended or took too long.
            const auto now = SteadyClock::now();
            CountUnread(holding);
            MakeRoom(holding, waits, now);
            std::deque<Connection> still;
            for (std::size_t i = 0; i < Waiting.size(); ++i) {
                Connection& connection = Waiting[i];
                if (connection.Stage != Connection::Stage::Request) {
                    if (waits[i + 1].revents && !Write(connection, chunk)) {
                        Drop(connection);
                        continue;
                    }
                } else if (waits[i + 1].revents && IsPastShare(connection, holding)) {
                    Refuse(connection, PeerHoldsTooMuch(), now, still, holding);
                    continue;
                } else if (const std::size_t room = Room(connection, holding);
                           room > 0 && waits[i + 1].events && waits[i + 1].revents) {
                    // A read that finds all of a chunk, or the request's end, finds a peer that sends at once; one
                    // cut short by the gate's room tells nothing of it, and leaves what the reads before it told.
                    // (Taken for one that has stopped, an upload that the gate then holds back, with less in its kernel
                    // than tells that its peer sends, would wait for room that nobody gives up.)
                    const std::size_t wanted = Wanted(connection);
                    const std::size_t asked = std::min(room, wanted);
                    const ssize_t got = recv(connection.Socket, chunk.data(), asked, 0);
                    if (got <= 0) {
                        holding.Remove(connection);
                        Drop(connection);
                        continue;
                    }
                    const std::size_t whole = std::min(ReadChunk, wanted);
                    if (static_cast<std::size_t>(got) < asked || asked == whole)
                        connection.IsFlowing = static_cast<std::size_t>(got) == whole;
                    const std::size_t before = connection.Bytes.size();
                    connection.Bytes.append(chunk.data(), static_cast<std::size_t>(got));
                    holding.Grow(connection.Peer, static_cast<std::size_t>(got));
                    connection.Heard = now;
                    if (connection.HeadEnd == 0) {
                        const std::size_t end = connection.Bytes.find("\r\n\r\n", before < 3 ? 0 : before - 3);
                        const std::string_view head =
                            std::string_view(connection.Bytes).substr(0, end == std::string::npos ? end : end + 4);
                        if (HasBareLineFeed(head, before)) {
                            Refuse(connection, FramingBad(), now, still, holding);
                            continue;
                        }
                        if (end != std::string::npos) {
                            connection.HeadEnd = end + 4;
                            if (const std::string* refusal = ReadHead(connection)) {
                                Refuse(connection, *refusal, now, still, holding);
                                continue;
                            }
                        } else if (connection.Bytes.size() >= HeadBytes) {
                            Refuse(connection, HeadTooLong, now, still, holding);
                            continue;
                        }
                    }
                    if (IsWhole(connection)) {
                        holding.Remove(connection);
                        {
                            std::lock_guard lock(Mutex);
                            InHand.push_back(std::move(connection));
                        }
                        Ready.notify_one();
                        continue;
                    }
                }
                if (IsLate(connection, now)) {
                    // One that the gate kept waiting for room is told to come again; a peer that was slow is closed.
                    if (IsHeldBack(connection)) {
                        Refuse(connection, GateIsFull(), now, still, holding);
                        continue;
                    }
                    holding.Remove(connection);
                    Drop(connection);
                    continue;
                }
                still.push_back(std::move(connection));
            }
            Waiting.swap(still);
            // Counted for their peers already; they wait with the others and go as the others do.
            for (Connection& connection : answered) Waiting.push_back(std::move(connection));
            for (Connection& connection : incoming) Admit(std::move(connection));
        }

        for (const Connection& connection : Waiting) Close(connection.Socket);
        std::lock_guard lock(Mutex);
        for (const Connection& connection : Incoming) Close(connection.Socket);
        for (const Connection& connection : Answered) Close(connection.Socket);
    }

    // Answers a request that the gate refuses itself, before the server reads it: the answer goes as a worker's
    // does, and what the peer still sends is read for a while after, so that its close does not take the answer back.
    void Refuse(Connection& connection, std::string_view answer, SteadyClock::time_point now,
                std::deque<Connection>& still, Holding& holding) {
        holding.Remove(connection);
        Answering(connection, answer, now);
        still.push_back(std::move(connection));
    }
    // The rest of the body is read after the answer only while its peer sends it: one that has stopped is closed as
    // any answered connection is.
    void Answering(Connection& connection, std::string_view answer, SteadyClock::time_point now) const {
        connection.Left = connection.Stage == Connection::Stage::Request && connection.HeadEnd > 0 &&
                                  connection.Whole > connection.Bytes.size() && IsComing(connection, now)
                              ? connection.Whole - connection.Bytes.size()
                              : 0;
        connection.Bytes.assign(answer);
        connection.Stage = Connection::Stage::Answer;
        connection.Since = connection.Heard = now;
        connection.Sent = 0;
    }

    // Whether the request's address holds its share of what is still coming, or more: it is refused, rather than
    // kept waiting, as its requests might never all come whole within it.
    bool IsPastShare(const Connection& connection, const Holding& holding) const {
        return connection.HeadEnd > 0 && holding.Of(connection.Peer) >= Limits.HeldPerPeer;
    }

    // How many bytes of the request the gate has room for now: a head's at any time (it is short), a body's within
    // what its address and all may hold.
    std::size_t Room(const Connection& connection, const Holding& holding) const {
        if (connection.HeadEnd == 0) return ReadChunk;
        const std::size_t mine = holding.Of(connection.Peer);
        if (mine >= Limits.HeldPerPeer || holding.All >= Limits.HeldBytes) return 0;
        return std::min({ReadChunk, Limits.HeldPerPeer - mine, Limits.HeldBytes - holding.All});
    }

    // What each body still coming has sent that the gate has not read, once the gate is within a read of all that
    // it may hold: only then does it matter whose peer holds its request back.
    void CountUnread(const Holding& holding) {
        const bool isNearFull = holding.All + ReadChunk > Limits.HeldBytes;
        for (Connection& connection : Waiting)
            connection.Unread = isNearFull && connection.Stage == Connection::Stage::Request && connection.HeadEnd > 0
                                    ? Unread(connection.Socket)
                                    : 0;
    }

    // Whether the gate, not the peer, keeps the request from coming on: its peer has sent a part of it that the gate
    // has not read, as much as a peer sends at once (what is left of the request, or a quarter of a read: a kernel
    // that holds what a peer sends before it is read may hold little more than a read).
    bool IsHeldBack(const Connection& connection) const {
        return connection.Stage == Connection::Stage::Request && connection.HeadEnd > 0 && connection.Unread > 0 &&
               connection.Unread >= std::min(ReadChunk / 4, Wanted(connection));
    }
    // Whether its peer sends it on: the gate holds it back, its last read a moment ago found all that was asked, or
    // its last bytes came just now. (Between two reads, what the kernel holds of a peer that sends at once may fall
    // short of one read.)
    bool IsComing(const Connection& connection, SteadyClock::time_point now) const {
        return IsHeldBack(connection) || (connection.IsFlowing && now - connection.Heard < FlowTime) ||
               now - connection.Heard < QuietTime;
    }

    // The request still coming that gives up its room to `reader` when the gate holds all that it may. First, of those
    // whose peers have stopped sending (they hold their bytes; the gate does not hold them back), the largest of the
    // address that holds the most: a reader whose peer sends it on takes room from any of them, one whose peer sends a
    // little at a time only from an address that holds more than its own, as no room is taken from an equal. When
    // every peer sends, the request that came first and that the gate holds back takes room from the one that came
    // last, so that the gate's room goes to the requests that came first, and some request always comes whole.
    Connection* GivesWayTo(const Connection& reader, const Holding& holding, SteadyClock::time_point now) {
        const std::size_t mine = holding.Of(reader.Peer);
        const bool isSending = IsComing(reader, now);
        Connection* stopped = nullptr;
        Connection* last = nullptr;
        bool isFirst = IsHeldBack(reader);
        for (Connection& other : Waiting) {
            if (&other == &reader || other.Stage != Connection::Stage::Request || other.HeadEnd == 0) continue;
            isFirst = isFirst && !(other.Unread > 0 && other.Since < reader.Since);
            // Of those that came after it, the one of the address that holds the most, the last of them among equals:
            // an upload that came just after a request that keeps coming back gives way to the latter's next copy.
            if (other.Since > reader.Since &&
                (!last || holding.Of(other.Peer) > holding.Of(last->Peer) ||
                 (holding.Of(other.Peer) == holding.Of(last->Peer) && other.Since > last->Since)))
                last = &other;
            if (IsComing(other, now) || (!isSending && holding.Of(other.Peer) <= mine)) continue;
            const std::size_t theirs = holding.Of(other.Peer);
            if (!stopped || theirs > holding.Of(stopped->Peer) ||
                (theirs == holding.Of(stopped->Peer) && other.Bytes.size() > stopped->Bytes.size()))
                stopped = &other;
        }
        if (stopped) return stopped;
        return isFirst ? last : nullptr;
    }

    // When all that the gate may hold is held and a body has come, requests whose peers hold them back give up their
    // room (GivesWayTo), answered that the services are busy, until there is room for what came. So a request whose
    // peer sends it at once is read at once, however many others fill the gate with bodies they do not end.
    void MakeRoom(Holding& holding, const std::vector<pollfd>& waits, SteadyClock::time_point now) {
        for (std::size_t i = 0; i < Waiting.size(); ++i) {
            const Connection& reader = Waiting[i];
            if (reader.Stage != Connection::Stage::Request || reader.HeadEnd == 0 || !waits[i + 1].events ||
                !waits[i + 1].revents)
                continue;
            const std::size_t mine = holding.Of(reader.Peer);
            if (mine >= Limits.HeldPerPeer) continue;
            const std::size_t want = std::min({ReadChunk, Wanted(reader), Limits.HeldPerPeer - mine});
            while (holding.All + want > Limits.HeldBytes) {
                Connection* way = GivesWayTo(reader, holding, now);
                if (!way) break;
                holding.Remove(*way);
                Answering(*way, GateIsFull(), now);
            }
        }
    }

    // What the gate holds of the answers that their peers have not taken: the own bytes of each, and each file that
    // answers share once.
    std::size_t HeldAnswers() const {
        std::size_t bytes = 0;
        std::set<const std::string*> files;
        for (const Connection& connection : Waiting) {
            if (connection.Stage != Connection::Stage::Answer) continue;
            bytes += connection.Bytes.size();
            if (connection.Shared && files.insert(connection.Shared.get()).second) bytes += connection.Shared->size();
        }
        return bytes;
    }

    // Sends what the peer takes of an answer, and once it has all gone reads what the peer still sends, until it
    // closes. False when the connection is done with.
    bool Write(Connection& connection, std::vector<char>& chunk) {
        if (connection.Stage == Connection::Stage::Drain) {
            const ssize_t got = recv(connection.Socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
            const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
            connection.Sent += count;
            if (connection.Left == 0) return connection.Sent < DrainBytes;
            if (count > 0) connection.Heard = SteadyClock::now();
            // Closed once the body has all come: the peer then reads its answer.
            connection.Left -= std::min(count, connection.Left);
            return connection.Left > 0;
        }
        const std::size_t before = connection.Sent;
        if (!SendWhatGoes(connection.Socket, connection.Bytes, connection.Shared.get(), connection.Sent)) return false;
        if (connection.Sent > before) connection.Heard = SteadyClock::now();
        if (connection.Sent == connection.Bytes.size() + SizeOf(connection.Shared)) StartDrain(connection);
        return true;
    }

    static void StartDrain(Connection& connection) {
        shutdown(connection.Socket, SHUT_WR);
        connection.Stage = Connection::Stage::Drain;
        connection.Since = connection.Heard = SteadyClock::now();
        connection.Sent = 0;
        std::string().swap(connection.Bytes);
        connection.Shared.reset();
    }

    void Work() {
        for (;;) {
            Connection connection;
            {
                std::unique_lock lock(Mutex);
                Ready.wait(lock, [this] { return Stopping || !InHand.empty(); });
                // What came whole before a stop is still answered.
                if (InHand.empty()) return;
                connection = std::move(InHand.front());
                InHand.pop_front();
            }
            std::shared_ptr<const std::string> shared;
            std::string answer = Server.Answer(connection.Socket, std::move(connection.Bytes), shared);
            std::size_t sent = 0;
            if (!SendWhatGoes(connection.Socket, answer, shared.get(), sent)) {
                Drop(connection, true);
                continue;
            }
            if (sent == answer.size() + SizeOf(shared)) {
                // What the peer still sends after its answer is read by the polling thread too: read here, a peer
                // that keeps its connection open would hold the worker for the drain's whole time.
                StartDrain(connection);
            } else {
                // What the peer does not take at once goes from the polling thread, so that a peer that reads slowly
                // holds no worker. What has gone of its own bytes is let go; of the shared ones, it is counted.
                const std::size_t gone = std::min(sent, answer.size());
                answer.erase(0, gone);
                connection.Bytes = std::move(answer);
                connection.Shared = std::move(shared);
                connection.Stage = Connection::Stage::Answer;
                connection.Since = connection.Heard = SteadyClock::now();
                connection.Sent = sent - gone;
            }
            {
                std::unique_lock lock(Mutex);
                if (!Stopping) {
                    Answered.push_back(std::move(connection));
                    lock.unlock();
                    const uint64_t one = 1;
                    (void)!::write(Wake, &one, sizeof one);
                    continue;
                }
            }
            // The polling thread has gone: what came before the stop is still answered, a part at a time.
            for (sent = connection.Sent; connection.Stage == Connection::Stage::Answer &&
                                         sent < connection.Bytes.size() + SizeOf(connection.Shared);) {
                pollfd wait{connection.Socket, POLLOUT, 0};
                if (poll(&wait, 1, WriteTimeoutMs) <= 0 ||
                    !SendWhatGoes(connection.Socket, connection.Bytes, connection.Shared.get(), sent))
                    break;
            }
            Drop(connection, true);
        }
    }

    GuardedServer& Server;
    const ConnectionLimits Limits;
    const int Wake;
    std::thread Poller;
    std::vector<std::thread> Workers;

    // The poller's own.
    std::deque<Connection> Waiting;

    std::mutex Mutex;
    std::condition_variable Ready;
    bool Stopping = false;
    std::deque<Connection> Incoming;
    std::deque<Connection> InHand;
    // Answers that their peers have not taken whole, for the polling thread.
    std::deque<Connection> Answered;
    // Connections of each peer that the gate or a worker holds.
    std::map<std::string, int> Open;
};

GuardedServer::GuardedServer(ConnectionLimits limits) : _gate(std::make_unique<Gate>(*this, limits)) {
    new_task_queue = [] { return new HandOver; };
}

GuardedServer::~GuardedServer() {
    StopGate();
}

void GuardedServer::WidenBacklog() {
    ::listen(svr_sock_, SOMAXCONN);
}

void GuardedServer::StopGate() {
    _gate->Stop();
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    _gate->Add(sock);
    return true;
}

std::string GuardedServer::Answer(int socket, std::string taken, std::shared_ptr<const std::string>& shared) {
    GatedStream stream(socket, std::move(taken));
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    shared = stream.TakeShared();
    return stream.TakeWritten();
}

void AnswerShared(httplib::Response& response, std::shared_ptr<const std::string> bytes,
                  const std::string& contentType) {
    if (bytes->empty()) return response.set_content("", contentType);
    const std::size_t size = bytes->size();
    response.set_content_provider(
        size, contentType, [bytes = std::move(bytes)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset == 0 && length == bytes->size() && GatedStream::Current) GatedStream::Current->Offer(bytes);
            return sink.write(bytes->data() + offset, length);
        });
}

}  // namespace Kavro::Services
