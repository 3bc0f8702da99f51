// Two weeks of honest play through the services: every request that the game makes of them is taken, however the
// formats that they hold what they keep to are drawn. The fortnight is played in spans side by side, each from the data
// folder that the days before it left, kept in tests/recordings/honest-traffic/; HARROWMIRE_RECORD=1 plays the whole
// fortnight in one and writes those folders anew.
#include <gmock/gmock.h>
#include <httplib.h>

#include <fmt/format.h>

#include <mutex>
#include <thread>

#include "platform/storage/Files.h"
#include "platform/storage/Zip.h"
#include "playtest/CampaignDays.h"
#include "playtest/ServicesHost.h"
#include "support/Recordings.h"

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

// Days counted from the player's first.
struct Span {
    int FirstDay, Days;
};

constexpr int Fortnight = 14;
constexpr Span Spans[] = {{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 2}};

std::string FolderBefore(int day) {
    return fmt::format("honest-traffic/before-day-{}.zip", day + 1);
}

std::string Packed(const std::filesystem::path& folder) {
    std::vector<Zip::Entry> entries;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (!file.is_regular_file()) continue;
        std::optional<std::string> bytes = Files::Read(file.path(), 64 << 20);
        if (!bytes) throw std::runtime_error("Can't read " + file.path().string());
        entries.push_back({relative(file.path(), folder).generic_string(), std::move(*bytes)});
    }
    std::ranges::sort(entries, {}, &Zip::Entry::name);
    return Zip::Pack(entries);
}

void Unpack(std::string_view archive, const std::filesystem::path& folder) {
    for (const Zip::Entry& entry : Zip::Unpack(archive)) {
        create_directories((folder / entry.name).parent_path());
        Files::WriteAtomic(folder / entry.name, entry.bytes);
    }
}

struct Traffic {
    CampaignTotals Totals;
    int Passed = 0;
    std::vector<std::string> Refused;
};

// Plays the days through the recorder, from what the folder holds.
Traffic PlayThroughRecorder(const std::filesystem::path& folder, Span span, LiveTally& tally,
                            const std::function<void(int day)>& beforeDay = {}) {
    RefusalRecorder recorder;
    ServicesHost::PutInFront([&recorder](const std::string& origin) {
        recorder.PassTo(origin);
        return recorder.Url();
    });
    Traffic traffic;
    for (int day = span.FirstDay; day < span.FirstDay + span.Days; ++day) {
        if (beforeDay) beforeDay(day);
        PlayDays(folder, 1, {.Seed = 3}, traffic.Totals, tally, day);
    }
    ServicesHost::PutInFront({});
    traffic.Passed = recorder.Passed();
    traffic.Refused = recorder.Refused();
    return traffic;
}

class HonestTraffic : public testing::TestWithParam<Span> {};

TEST_P(HonestTraffic, EveryRequestOfTheDaysIsTaken) {
    const Span span = GetParam();
    const std::filesystem::path folder = Files::DataFolder() / "player";
    LiveTally tally;
    Traffic traffic;
    if (IsRecording()) {
        // The whole fortnight in one, the folder kept as each later span finds it.
        if (span.FirstDay != 0) GTEST_SKIP() << "The first span records them all";
        traffic = PlayThroughRecorder(folder, {0, Fortnight}, tally, [&folder](int day) {
            if (std::ranges::any_of(Spans, [day](Span later) { return later.FirstDay == day && day != 0; }))
                Files::WriteAtomic(RecordingPath(FolderBefore(day)), Packed(folder));
        });
        EXPECT_GT(traffic.Totals.LevelsWon, 40);
        EXPECT_GT(traffic.Passed, 500);
    } else {
        if (span.FirstDay != 0) Unpack(ReadRecording(FolderBefore(span.FirstDay)), folder);
        traffic = PlayThroughRecorder(folder, span, tally);
        // As many as the fortnight's bounds give for these days: more than 40 wins and 500 requests in 14 days.
        EXPECT_GT(traffic.Totals.LevelsWon, 40 * span.Days / Fortnight);
        EXPECT_GT(traffic.Passed, 500 * span.Days / Fortnight);
    }
    EXPECT_THAT(traffic.Refused, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(TwoWeeks, HonestTraffic, testing::ValuesIn(Spans), [](const auto& info) {
    return fmt::format("Days{}To{}", info.param.FirstDay + 1, info.param.FirstDay + info.param.Days);
});

}  // namespace
}  // namespace Kavro
