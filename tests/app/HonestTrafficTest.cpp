// Two weeks of honest play through the services: every request that the game makes of them is taken, however the
// formats that they hold what they keep to are drawn.
#include <gmock/gmock.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "platform/storage/Files.h"
#include "playtest/CampaignDays.h"
#include "playtest/ServicesHost.h"

namespace Kavro {
namespace {

// Stands between the game and its services, passes each request on as it came, and notes each one refused.
class RefusalRecorder {
public:
    RefusalRecorder() {
        const auto pass = [this](const httplib::Request& request, httplib::Response& response) {
            Pass(request, response);
        };
        _server.Get(".*", pass);
        _server.Post(".*", pass);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~RefusalRecorder() {
        _server.stop();
        _thread.join();
    }

    void PassTo(std::string origin) {
        const std::lock_guard lock(_guard);
        _origin = std::move(origin);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> Refused() const {
        const std::lock_guard lock(_guard);
        return _refused;
    }
    int Passed() const {
        const std::lock_guard lock(_guard);
        return _passed;
    }

private:
    void Pass(const httplib::Request& request, httplib::Response& response) {
        std::string origin;
        {
            const std::lock_guard lock(_guard);
            origin = _origin;
        }
        httplib::Client client(origin);
        client.set_url_encode(false);
        client.set_read_timeout(std::chrono::seconds(30));
        httplib::Headers headers;
        const std::string type = request.get_header_value("Content-Type");
        const auto reply = request.method == "GET" ? client.Get(request.target, headers)
                                                   : client.Post(request.target, headers, request.body, type);
        if (!reply) {
            response.status = 502;
            return;
        }
        response.status = reply->status;
        response.set_content(reply->body, reply->get_header_value("Content-Type"));
        const std::lock_guard lock(_guard);
        ++_passed;
        if (reply->status == 400 || reply->status == 413 || reply->status == 431)
            _refused.push_back(request.method + " " + request.path + ": " + reply->body.substr(0, 300));
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _guard;
    std::string _origin;
    std::vector<std::string> _refused;
    int _passed = 0;
};

TEST(HonestTraffic, TwoWeeksOfPlayAreAllTaken) {
    RefusalRecorder recorder;
    ServicesHost::PutInFront([&recorder](const std::string& origin) {
        recorder.PassTo(origin);
        return recorder.Url();
    });
    CampaignTotals totals;
    LiveTally tally;
    PlayDays(Files::DataFolder() / "player", 14, {.Seed = 3}, totals, tally);
    ServicesHost::PutInFront({});
    EXPECT_GT(totals.LevelsWon, 40);
    EXPECT_GT(recorder.Passed(), 500);
    EXPECT_THAT(recorder.Refused(), testing::IsEmpty());
}

}  // namespace
}  // namespace Kavro
