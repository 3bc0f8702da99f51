#include "playtest/Campaign.h"

#include <gmock/gmock.h>

#include <csignal>

#include "core/Constants.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "platform/store/LocalStore.h"
#include "playtest/CampaignBot.h"
#include "playtest/TownDriver.h"
#include "progress/town/BuildingsHelper.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

int framesToLive = 0;

// A process of its own cannot report its failures, so it dies differently when it has any.
const FrameSystem reaper(FramePhase::End, [] {
    if (framesToLive > 0 && --framesToLive == 0) std::raise(testing::Test::HasFailure() ? SIGABRT : SIGKILL);
});

CampaignTotals Play(int levels, std::uint32_t seed = 1) {
    CampaignTotals totals;
    PlayCampaign(Files::DataFolder() / "player", {.Levels = levels, .Seed = seed}, totals);
    return totals;
}

TEST(Campaign, ANewPlayerRestoresTheFirstHousesByPointerAlone) {
    const CampaignTotals totals = Play(8);

    EXPECT_EQ(totals.LevelsWon, 8);
    EXPECT_GE(totals.BuildingsRestored, 4);
}

TEST(CampaignDeathTest, APlayerWhoseGameIsKilledAgainAndAgainLosesNothing) {
    for (const int frames : {20, 700, 1100, 1500, 1900, 2300, 2700, 3100}) {
        const auto playUntilKilled = [frames] {
            framesToLive = frames;
            Play(100, frames);
        };
        ASSERT_EXIT(playUntilKilled(), testing::KilledBySignal(SIGKILL), "") << frames;
    }

    const int winsKept = Play(0).LevelsWon;
    EXPECT_GE(winsKept, 3);
    EXPECT_GT(Play(1).LevelsWon, winsKept);
}

TEST(Campaign, NoticesASaveThatWentBack) {
    const auto save =
        Files::DataFolder() / "player" / std::filesystem::path(Constants::GetPlayerProgressPath()).filename();
    Play(1);
    const std::string earlier = Files::Read(save).value();
    Play(1);
    Files::WriteAtomic(save, earlier);

    const ExpectedErrors losses{"The restart lost"};
    Play(0);
    EXPECT_THAT(losses.Lines(), testing::Contains(testing::HasSubstr("lost wins")));
}

// A purchase that the store charged and the game had not finished when it died is granted by the next sitting, once;
// one that never arrives is reported.
TEST(Campaign, NoticesAChargedPurchaseThatWasNotGranted) {
    const auto ledger = Files::DataFolder() / "player" / LocalStore::LedgerFileName;
    const int purchases = Play(1).Purchases;
    Files::WriteAtomic(ledger, "local-00000000000000a1 rubies_pouch\n");
    EXPECT_EQ(Play(0).Purchases, purchases + 1);
    EXPECT_EQ(Files::Read(ledger).value_or(""), "");

    Files::WriteAtomic(ledger, "local-00000000000000a2 no_such_product\n");
    const ExpectedErrors errors{"unknown product", "The store charged"};
    Play(0);
    EXPECT_THAT(
        errors.Lines(),
        testing::Contains(testing::HasSubstr("The store charged local-00000000000000a2 and it was not granted")));
}

// Past the first town the ferry takes the player on, and the campaign ends once the second town is restored too.
TEST(Campaign, TheRestoredTownStaysPlayable) {
    const auto folder = Files::DataFolder() / "player";
    GameDriver(folder).Boot(RestoredUpTo(""));

    CampaignTotals totals;
    PlayCampaign(folder, {}, totals);

    EXPECT_GE(totals.LevelsWon, 20);
    GameDriver game(folder);
    game.Boot();
    EXPECT_THAT(BuildingsHelper::GetBuildingsOfState(game.Session().PlayerProgress(), BuildingsEnchantState::Enchanted),
                testing::IsEmpty());
}

}  // namespace
}  // namespace Kavro
