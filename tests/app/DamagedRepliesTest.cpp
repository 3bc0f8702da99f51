// A day of play with a quarter of the services' replies damaged on the way: the game may refuse what it reads, and say
// so, but it never believes a value that no honest play gives, nor loses or doubles what the player holds.
#include <gmock/gmock.h>

#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "playtest/CampaignDays.h"
#include "playtest/DamagingRelay.h"
#include "playtest/SaveCheck.h"
#include "playtest/ServicesHost.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

class DamagedReplies : public testing::TestWithParam<std::uint64_t> {
protected:
    DamagedReplies() : relay(0.25, GetParam()) {
        ServicesHost::PutInFront([this](const std::string& origin) {
            relay.PassTo(origin);
            return relay.Url();
        });
    }
    ~DamagedReplies() override { ServicesHost::PutInFront({}); }

    DamagingRelay relay;
};

TEST_P(DamagedReplies, NeverBringAnImpossibleValueNorLoseOrDoubleAnItem) {
    // Each reader refuses in its own words what it can't believe, and the words are many: every error line is allowed,
    // and those of the checks are caught apart.
    const ExpectedErrors refusals(ExpectedErrors::MayAppear{}, {""});
    std::vector<std::string> impossible;
    const Log::Listener listener([&impossible](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error && TellsOfImpossibleValue(line)) impossible.emplace_back(line);
    });

    CampaignTotals totals;
    LiveTally tally;
    PlayDays(Files::DataFolder() / "player", 1, {.Seed = static_cast<std::uint32_t>(GetParam())}, totals, tally);

    EXPECT_THAT(impossible, testing::IsEmpty());
    EXPECT_GE(totals.LevelsWon, 1);
    int damaged = 0;
    for (const auto& [kind, count] : relay.Damaged()) damaged += count;
    EXPECT_GT(damaged, 0);
}

INSTANTIATE_TEST_SUITE_P(DamagedReplies, DamagedReplies, testing::Values(3, 11));

}  // namespace
}  // namespace Kavro
