#include <mutex>

#include "app/GameTest.h"
#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "services/Database.h"

namespace Kavro {
namespace {

using HostedServices = GameTest;

TEST_F(HostedServices, TheGameReportsToServicesOfItsOwnThatRunOnItsClock) {
    Services::Database db(Files::DataFolder() / "services/services.sqlite");
    const auto rows = [&] { return db.Query("SELECT received_at, event FROM analytics ORDER BY row_id"); };

    game.Boot();
    game.WaitUntil([&] { return !rows().empty(); }, "the first analytics batch", 60);
    const auto first = std::chrono::milliseconds(Services::Integer(rows().front()[0]));
    EXPECT_GE(first, ManualClock::DefaultStart.time_since_epoch());
    EXPECT_LE(first, game.GameClock().Now().time_since_epoch());
    EXPECT_EQ(Services::Text(rows().front()[1]), "startSession");
}

// Until a developer publishes more, the services give this version's design data, levels and texts as it shipped them:
// the game entering the town finds nothing new, where each of the three failed for want of a digest.
TEST_F(HostedServices, NothingPublishedIsNothingNewAndNoFailure) {
    std::mutex guard;
    std::vector<std::string> results;
    const Log::Listener listener([&](LogLevel, std::string_view line) {
        const std::string_view mark = "data downloaded with result: ";
        if (const auto at = line.find(mark); at != std::string_view::npos) {
            const std::lock_guard lock(guard);
            results.emplace_back(line.substr(at + mark.size()));
        }
    });
    const auto heard = [&] {
        const std::lock_guard lock(guard);
        return results;
    };

    game.Boot();
    game.WaitUntil([&] { return heard().size() >= 3; }, "the three config downloads", 60);
    EXPECT_THAT(heard(), testing::ElementsAre("Ok", "Ok", "Ok"));
}

}  // namespace
}  // namespace Kavro
