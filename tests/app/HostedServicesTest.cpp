#include "app/GameTest.h"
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

}  // namespace
}  // namespace Kavro
