// What the HTTP server would do on its own that the game never asks for, switched off at the services' gate: ranges
// get the whole answer once, a body in a coding is refused before it is read, and so are methods and expectations
// that the game does not use; an answer of a file is shared by all that read it at once, however slowly.

#include <chrono>
#include <fstream>
#include <thread>

#include "GateTesting.h"
#include "ServicesFixture.h"
#include "services/Connections.h"

namespace Kavro::Services {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The process's resident high-water mark since it was last set back, in bytes; the services run in it.
std::size_t HighWater() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) << 10;
    return 0;
}
void SetBackHighWater() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// An answer read until its connection closes, within 30 s: its status, its head, and its body's bytes, of which the
// first MB is kept.
struct Answer {
    int Status = -1;
    std::string Head, Body;
    std::size_t BodyBytes = 0;
};
Answer Exchange(int port, const std::string& request, const char* from = "127.0.0.1") {
    const RawConnection connection(port, from);
    connection.Send(request);
    std::string got;
    std::size_t bytes = 0;
    for (const auto end = SteadyClock::now() + 30s; SteadyClock::now() < end;) {
        const std::optional<std::string> more = connection.Take(1 << 16, 100);
        if (!more) break;
        bytes += more->size();
        if (got.size() < (1 << 20)) got += *more;
    }
    Answer answer;
    const std::size_t headEnd = got.find("\r\n\r\n");
    if (!got.starts_with("HTTP/1.1 ") || headEnd == std::string::npos) return answer;
    answer.Status = std::stoi(got.substr(9, 3));
    answer.Head = got.substr(0, headEnd + 2);
    answer.Body = got.substr(headEnd + 4);
    answer.BodyBytes = bytes - headEnd - 4;
    return answer;
}

// The request sent `count` times at once, each from an address of its own, and the answers.
std::vector<Answer> AtOnce(int port, std::size_t count, const std::string& request) {
    std::vector<std::thread> senders;
    std::vector<Answer> answers(count);
    for (std::size_t i = 0; i < count; ++i) {
        senders.emplace_back([&, i] {
            const std::string from = "127.0.0." + std::to_string(10 + i);
            answers[i] = Exchange(port, request, from.c_str());
        });
    }
    for (std::thread& sender : senders) sender.join();
    return answers;
}

std::string Ranges(int count) {
    std::string ranges = "bytes=0-";
    for (int i = 1; i < count; ++i) ranges += ",0-";
    return ranges;
}

// A gzip stream of `size` blanks, of some thousandth of that.
std::string GzipOfBlanks(std::size_t size) {
    httplib::detail::gzip_compressor compressor;
    const std::string block(1 << 20, ' ');
    std::string out;
    for (std::size_t done = 0; done < size; done += block.size()) {
        compressor.compress(block.data(), block.size(), done + block.size() >= size, [&](const char* data, size_t n) {
            out.append(data, n);
            return true;
        });
    }
    return out;
}

// A post that holds its body, in `coding`; `body` may be left out, to be sent never.
std::string EncodedPost(const std::string& coding, std::size_t length, const std::string& body = "") {
    return "POST /logs/collector HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\nContent-Encoding: " + coding +
           "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + body;
}

class UnaskedWorkTest : public ServicesTest {
protected:
    // The design data as the game downloads it, of the size of the shipped one.
    std::string PublishDesignData() const {
        std::string data = R"({"x":")" + std::string(84 << 10, 'a') + R"("})";
        WriteFile("content/gamedata/50.24.0_gd", data);
        return data;
    }
};

constexpr char DesignDataRequest[] = "GET /content/gamedata/50.24.0_gd HTTP/1.1\r\nHost: a\r\n";

// Where a Range of 1,000 parts "0-" of the 84 KB design data was answered 206 with 84 MB built whole in memory (2,700
// parts 227 MB; four at once took the services to 1.7 GB resident, sixteen past 3 GB, where they ended), and a POST
// took a Range too. Every request gets its whole answer, once.
TEST_F(UnaskedWorkTest, ARangeGetsTheWholeAnswerOnce) {
    const std::string data = PublishDesignData();
    const int port = _services->Port();
    for (const std::string& ranges :
         std::vector<std::string>{"bytes=0-9", "bytes=-1", "bytes=9-2", "lines=1-2", Ranges(1'000), Ranges(2'700)}) {
        const Answer answer = Exchange(port, std::string(DesignDataRequest) + "Range: " + ranges + "\r\n\r\n");
        EXPECT_EQ(answer.Status, 200) << ranges.substr(0, 20);
        EXPECT_TRUE(answer.Body == data) << ranges.substr(0, 20) << ": " << answer.BodyBytes << " bytes";
        EXPECT_EQ(answer.Head.find("Content-Range"), std::string::npos) << answer.Head;
    }
    const std::string form = "userId=p&data=%7B%7D&from=d&mobileClientVersion=50.24.0&appName=harrowmire&r=1";
    const Answer sync = Exchange(port, "POST /sync HTTP/1.1\r\nHost: a\r\nRange: " + Ranges(2'700) +
                                           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                           std::to_string(form.size()) + "\r\n\r\n" + form);
    EXPECT_EQ(sync.Status, 200);
    EXPECT_LT(sync.BodyBytes, 1'000u);

    // Four at once, from addresses of their own, hold no more than their answers.
    SetBackHighWater();
    const std::size_t before = HighWater();
    for (const Answer& answer :
         AtOnce(port, 4, std::string(DesignDataRequest) + "Range: " + Ranges(2'700) + "\r\n\r\n"))
        EXPECT_EQ(answer.BodyBytes, data.size());
    EXPECT_LT(HighWater() - before, 32u << 20);
}

// Where a body of 194 KB in gzip was inflated whole into the 200 MB of blanks it holds, before any bound looked at
// it (which counted the 194 KB): each took the services some 250 MB more resident, and three of 1 MB that inflate to
// 1 GB ended in "internal error" under a memory ceiling. A body in any coding is refused before it is read.
TEST_F(UnaskedWorkTest, ABodyInACodingIsRefusedBeforeItIsRead) {
    const int port = _services->Port();
    // Refused on its head: the body need not come.
    for (const char* coding : {"gzip", "deflate", "br", "GZIP", "identity", "x-unknown", ""}) {
        const RawConnection connection(port);
        connection.Send(EncodedPost(coding, 200'000));
        EXPECT_TRUE(connection.ReadUntil("}", 2000).starts_with("HTTP/1.1 415 ")) << coding;
        EXPECT_TRUE(connection.IsClosed(1000)) << coding;
    }

    // Three at once, sent whole, from addresses of their own.
    const std::string body = GzipOfBlanks(200 << 20);
    SetBackHighWater();
    const std::size_t before = HighWater();
    for (const Answer& answer : AtOnce(port, 3, EncodedPost("gzip", body.size(), body))) EXPECT_EQ(answer.Status, 415);
    EXPECT_LT(HighWater() - before, 32u << 20);
    EXPECT_TRUE(Rows("SELECT * FROM logs").empty());
    // The plain body is taken.
    EXPECT_EQ(Exchange(port,
                       "POST /logs/collector HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\n"
                       "Content-Length: 9\r\n\r\n[{\"a\":1}]")
                  .Status,
              200);
}

// The server took every method that it knows (a PUT or a DELETE read its body, a HEAD made the whole answer), met an
// expectation, read a body in chunks (and fields after it), and compressed its answer for whoever asked: none of which
// the game does. Each is refused before its body is read, or, where a request can go without it, left out.
TEST_F(UnaskedWorkTest, WhatTheGameDoesNotUseIsRefusedAtTheGate) {
    const int port = _services->Port();
    const std::string tail = " HTTP/1.1\r\nHost: a\r\nContent-Length: 200000\r\n\r\n";
    const struct {
        std::string Request;
        int Status;
        const char* Says;
    } cases[] = {
        {"PUT /sync" + tail, 405, "Allow: GET, POST\r\n"},
        {"DELETE /" + tail, 405, "Allow: GET, POST\r\n"},
        {"PATCH /sync" + tail, 405, "Allow: GET, POST\r\n"},
        {"HEAD / HTTP/1.1\r\nHost: a\r\n\r\n", 405, "Allow: GET, POST\r\n"},
        {"OPTIONS * HTTP/1.1\r\nHost: a\r\n\r\n", 405, "Allow: GET, POST\r\n"},
        {"CONNECT 127.0.0.1:1 HTTP/1.1\r\nHost: a\r\n\r\n", 405, "Allow: GET, POST\r\n"},
        {"TRACE / HTTP/1.1\r\nHost: a\r\n\r\n", 405, "Allow: GET, POST\r\n"},
        {"get / HTTP/1.1\r\nHost: a\r\n\r\n", 405, "Allow: GET, POST\r\n"},
        {"POST /logs/collector HTTP/1.1\r\nHost: a\r\nExpect: 100-continue\r\nContent-Length: 200000\r\n\r\n", 417,
         "expectation"},
        {"POST /logs/collector HTTP/1.1\r\nHost: a\r\nExpect: 200-ok\r\nContent-Length: 200000\r\n\r\n", 417,
         "expectation"},
        {"POST /logs/collector HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n", 411, "Content-Length"},
        {"POST /logs/collector HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]\r\n0\r\nX: y\r\n\r\n",
         411, "Content-Length"},
        // A name that the server might read otherwise than the gate.
        {"GET / HTTP/1.1\r\nHost: a\r\nRange : bytes=0-1\r\n\r\n", 400, "malformed"},
        {"GET / HTTP/1.1\r\nHost: a\r\nX: y\r\n Range: bytes=0-1\r\n\r\n", 400, "malformed"},
        {"GET / HTTP/1.1\r\nHost: a\r\nno colon\r\n\r\n", 400, "malformed"},
    };
    for (const auto& each : cases) {
        const RawConnection connection(port);
        connection.Send(each.Request);
        const std::string answer = connection.ReadUntil("}", 2000);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + std::to_string(each.Status) + " "))
            << testing::PrintToString(each.Request) << answer;
        EXPECT_NE(answer.find(each.Says), std::string::npos) << answer;
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << answer;
        EXPECT_TRUE(connection.IsClosed(1000)) << testing::PrintToString(each.Request);
    }

    // An answer goes as it is to whoever asks for it compressed.
    const Answer plain =
        Exchange(port, "GET / HTTP/1.1\r\nHost: a\r\nAccept-Encoding: gzip, deflate, br\r\nTE: trailers, gzip\r\n\r\n");
    EXPECT_EQ(plain.Head.find("Content-Encoding"), std::string::npos) << plain.Head;
    EXPECT_EQ(plain.Body, "done");
}

// Where each of 200 peers that asked for an 8 MB bundle and read a byte a second held a copy of it: the services
// took 700 MB resident. The answers share the bundle's bytes, read once; a bundle that changes is read anew, and the
// answers still on their way keep what they began with.
TEST_F(UnaskedWorkTest, SlowReadersOfABundleHoldItOnce) {
    const int port = _services->Port();
    const std::string bundle(8 << 20, 'z');
    WriteFile("content/bundles/large.zip", bundle);
    const std::string request = "GET /offers/feature/offer/large/android-large?v=1 HTTP/1.1\r\nHost: a\r\n\r\n";
    SetBackHighWater();
    const std::size_t before = HighWater();
    std::vector<RawConnection> slow;
    // 50 from each of 4 addresses, within the 64 connections of one.
    for (int i = 0; i < 200; ++i) {
        const std::string from = "127.0.0." + std::to_string(10 + i / 50);
        slow.emplace_back(port, from.c_str(), 4096).Send(request);
    }
    for (const RawConnection& connection : slow)
        EXPECT_TRUE(connection.Take(16, 5000).value_or("").starts_with("HTTP/1.1 200 "));
    EXPECT_LT(TimeARequest(port), 2000ms);
    EXPECT_LT(HighWater() - before, 64u << 20);

    // A new bundle under the name: the next answer has it, and one on its way goes on with the old one.
    const std::string changed(8 << 20, 'y');
    WriteFile("content/bundles/large.zip", changed);
    EXPECT_TRUE(Exchange(port, request).Body.substr(0, 1 << 19) == changed.substr(0, 1 << 19));
    std::string rest;
    for (const auto end = SteadyClock::now() + 30s; SteadyClock::now() < end;) {
        const std::optional<std::string> more = slow.front().Take(1 << 16, 100);
        if (!more) break;
        rest += *more;
    }
    EXPECT_TRUE(rest.substr(rest.find("\r\n\r\n") + 4) == bundle) << rest.size() << " bytes";
}

}  // namespace
}  // namespace Kavro::Services
