// The services fail in each way a real server can, while the player plays on; when they are well again, the game
// catches up with them.
#include <gmock/gmock.h>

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

TEST_F(ServicesAtFault, ThePlayerPlaysOnThroughEachFaultAndTheGameCatchesUpWhenTheServicesReturn) {
    Play(2, 1);

    const struct {
        const char* name;
        std::vector<Fault> faults;
    } cases[] = {
        {"500 everywhere", {Fault::ServerError}},
        {"garbage everywhere", {Fault::Garbage}},
        {"truncated everywhere", {Fault::Truncated}},
        {"cut mid-answer", {Fault::Cut}},
        {"now and then", {Fault::None, Fault::ServerError, Fault::Garbage, Fault::None, Fault::Truncated, Fault::Cut}},
    };
    std::uint32_t seed = 2;
    for (const auto& [name, faults] : cases) {
        SCOPED_TRACE(name);
        // Each client logs what went wrong with its request, in its own words.
        const ExpectedErrors reported(
            ExpectedErrors::AnyOf{},
            {"server error", "server load error", "not JSON", "not XML", "server exception", "deserialize exception",
             "validation failed", "not valid for client", "Error GetLeaderboard", "is not a tournament",
             "Couldn't connect",
             // The tournaments log the transport's own words for a cut or short answer.
             "Transferred a partial file", "Server returned nothing", "Failure when receiving data"});
        gate.Fail(faults);
        const int failedBefore = gate.Failed();
        Play(2, seed++);
        EXPECT_GT(gate.Failed(), failedBefore);
    }

    {
        // Nothing answers, and nothing says so: the player plays on all the same.
        SCOPED_TRACE("slower than any wait");
        // On a slow machine the play can outlast a client's own time-out, which it then reports.
        const ExpectedErrors timedOut(ExpectedErrors::MayAppear{}, {"Timeout was reached"});
        gate.Fail({Fault::Stalled});
        const int stalledBefore = gate.Failed();
        Play(2, seed++);
        EXPECT_GT(gate.Failed(), stalledBefore);
    }

    gate.Fail({});
    {
        SCOPED_TRACE("services down");
        const ExpectedErrors reported(ExpectedErrors::AnyOf{}, {"server error", "server load error", "server exception",
                                                                "Couldn't connect", "Error GetLeaderboard"});
        gate.GoDown();
        Play(2, seed++);
        gate.ComeBack();
    }

    const std::int64_t rowsBefore = AnalyticsRows(), savedBefore = LastSaved();
    std::size_t manifestEntries = 0;
    Play(2, seed, [&](GameDriver& game) {
        if (const auto* manifest = game.Session().Managers.TryGet<ManifestManager>())
            manifestEntries = std::max(manifestEntries, manifest->Entries().size());
    });
    EXPECT_GT(AnalyticsRows(), rowsBefore);
    EXPECT_GT(LastSaved(), savedBefore);
    EXPECT_GT(manifestEntries, 0u);
}

}  // namespace
}  // namespace Kavro
