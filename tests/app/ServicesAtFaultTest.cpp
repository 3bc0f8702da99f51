// The services fail in each way a real server can, while the player plays on; when they are well again, the game
// catches up with them.
#include <gmock/gmock.h>

#include <optional>

#include "platform/storage/Files.h"
#include "playtest/Campaign.h"
#include "playtest/GameDriver.h"
#include "playtest/ServicesHost.h"
#include "server/manifest/ManifestManager.h"
#include "services/Database.h"
#include "services/Services.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"
#include "support/FaultyGate.h"

namespace Kavro {
namespace {

using Fault = FaultyGate::Fault;

class ServicesAtFault : public testing::Test {
protected:
    ServicesAtFault() {
        ServicesHost::PutInFront([this](const std::string& origin) {
            gate.PassTo(origin);
            return gate.Url();
        });
    }
    ~ServicesAtFault() override { ServicesHost::PutInFront({}); }

    void Play(int levels, std::uint32_t seed, std::function<void(GameDriver&)> watch = nullptr) {
        const int before = totals.LevelsWon;
        PlayCampaign(folder, {.Levels = levels, .Seed = seed, .Watch = std::move(watch)}, totals);
        EXPECT_EQ(totals.LevelsWon, before + levels);
    }

    std::int64_t Count(std::string_view sql) const {
        Services::Database db(folder / "services" / Services::LocalServices::DatabaseFileName);
        return Services::Integer(db.Query(sql).front()[0]);
    }
    std::int64_t AnalyticsRows() const { return Count("SELECT COUNT(*) FROM analytics"); }
    std::int64_t LastSaved() const { return Count("SELECT COALESCE(MAX(saved_at), 0) FROM saves"); }

    FaultyGate gate;
    std::filesystem::path folder = Files::DataFolder() / "player";
    CampaignTotals totals;
};

// One way of failing; each is played in a test of its own, so that they run side by side.
struct Failing {
    const char* name;
    std::vector<Fault> faults;
    enum class Errors { Reported, MaybeTimedOut, Down } errors = Errors::Reported;
};

void PrintTo(const Failing& failing, std::ostream* out) {
    *out << failing.name;
}

class EachFault : public ServicesAtFault, public testing::WithParamInterface<Failing> {};

TEST_P(EachFault, ThePlayerPlaysOnThroughItAndTheGameCatchesUpWhenTheServicesReturn) {
    const Failing& failing = GetParam();
    Play(2, 1);

    {
        std::optional<ExpectedErrors> expected;
        switch (failing.errors) {
            // Each client logs what went wrong with its request, in its own words.
            case Failing::Errors::Reported:
                expected.emplace(
                    ExpectedErrors::AnyOf{},
                    std::initializer_list<std::string>{
                        "server error", "server load error", "not JSON", "not XML", "server exception",
                        "deserialize exception", "validation failed", "not valid for client", "Error GetLeaderboard",
                        "is not a tournament", "Couldn't connect",
                        // The tournaments log the transport's own words for a cut or short answer.
                        "Transferred a partial file", "Server returned nothing", "Failure when receiving data"});
                break;
            // Nothing answers, and nothing says so: the player plays on all the same. On a slow machine the play can
            // outlast a client's own time-out, which it then reports.
            case Failing::Errors::MaybeTimedOut:
                expected.emplace(ExpectedErrors::MayAppear{},
                                 std::initializer_list<std::string>{"Timeout was reached"});
                break;
            case Failing::Errors::Down:
                expected.emplace(ExpectedErrors::AnyOf{}, std::initializer_list<std::string>{
                                                              "server error", "server load error", "server exception",
                                                              "Couldn't connect", "Error GetLeaderboard"});
                break;
        }
        const int failedBefore = gate.Failed();
        if (failing.errors == Failing::Errors::Down)
            gate.GoDown();
        else
            gate.Fail(failing.faults);
        Play(2, 2);
        if (failing.errors == Failing::Errors::Down)
            gate.ComeBack();
        else
            EXPECT_GT(gate.Failed(), failedBefore);
        gate.Fail({});
    }

    const std::int64_t rowsBefore = AnalyticsRows(), savedBefore = LastSaved();
    std::size_t manifestEntries = 0;
    Play(2, 3, [&](GameDriver& game) {
        if (const auto* manifest = game.Session().Managers.TryGet<ManifestManager>())
            manifestEntries = std::max(manifestEntries, manifest->Entries().size());
    });
    EXPECT_GT(AnalyticsRows(), rowsBefore);
    EXPECT_GT(LastSaved(), savedBefore);
    EXPECT_GT(manifestEntries, 0u);
}

INSTANTIATE_TEST_SUITE_P(ServicesAtFault, EachFault,
                         testing::Values(Failing{"ServerErrorEverywhere", {Fault::ServerError}},
                                         Failing{"GarbageEverywhere", {Fault::Garbage}},
                                         Failing{"TruncatedEverywhere", {Fault::Truncated}},
                                         Failing{"CutMidAnswer", {Fault::Cut}},
                                         Failing{"NowAndThen",
                                                 {Fault::None, Fault::ServerError, Fault::Garbage, Fault::None,
                                                  Fault::Truncated, Fault::Cut}},
                                         Failing{"SlowerThanAnyWait", {Fault::Stalled}, Failing::Errors::MaybeTimedOut},
                                         Failing{"Down", {}, Failing::Errors::Down}),
                         [](const testing::TestParamInfo<Failing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kavro
