// Two runs of one build with one seed, from empty folders, play alike however loaded the machine: what the game waits
// for (the services' answers, downloads, unpacking, the clans' push channel) comes in frames that its clock fixes,
// never in the order that threads happen to finish.
#include <gmock/gmock.h>

#include "platform/base/TypeName.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "playtest/CampaignDays.h"
#include "playtest/GameDriver.h"
#include "playtest/Monkey.h"
#include "services/Database.h"
#include "services/Services.h"
#include "support/TestEnvironment.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

// The windows open after each frame that changed them, while a run records them.
std::vector<std::string>* stacks = nullptr;

const FrameSystem recorder(FramePhase::End, [] {
    if (!stacks) return;
    std::string stack;
    for (const UiBase* window : UiManager::OpenedUIs()) stack += TypeName(typeid(*window)) + " ";
    if (stacks->empty() || stacks->back() != stack) stacks->push_back(stack);
});

// What the services kept of a run: each analytics event with the time on the game's clock at which it came.
std::vector<std::string> Received(const std::filesystem::path& folder) {
    Services::Database db(folder / "services" / Services::LocalServices::DatabaseFileName);
    std::vector<std::string> events;
    for (const auto& row : db.Query("SELECT received_at, event FROM analytics ORDER BY row_id"))
        events.push_back(fmt::format("{} {}", Services::Integer(row[0]), Services::Text(row[1])));
    return events;
}

struct Played {
    std::string summary, clock;
    std::vector<std::string> received, windows;
};

// From the same moment, as a new process would.
std::filesystem::path Fresh(const std::string& name) {
    TestClock().Set(ManualClock::DefaultStart);
    return Files::DataFolder() / name;
}

Played PlayADay(const std::string& name) {
    const auto folder = Fresh(name);
    CampaignTotals totals;
    LiveTally tally;
    Played run;
    stacks = &run.windows;
    PlayDays(folder, 1, {.Seed = 7}, totals, tally);
    stacks = nullptr;
    run.summary = fmt::format("{} won, {} finished, {} buildings, {} purchases; {}", totals.LevelsWon,
                              totals.LevelsFinished, totals.BuildingsRestored, totals.Purchases, tally.ToJson());
    run.clock = Files::Read(folder / "playtest-clock", 64 << 20).value_or("");
    run.received = Received(folder);
    return run;
}

Played PlayMonkey(const std::string& name) {
    const auto folder = Fresh(name);
    Played run;
    {
        GameDriver game(folder);
        stacks = &run.windows;
        const MonkeyTotals totals = RunMonkey(game, 5, 2);
        stacks = nullptr;
        run.summary = fmt::format("{} started, {} won, {} windows, {} purchases", totals.LevelsStarted,
                                  totals.LevelsWon, totals.WindowsOpened, totals.Purchases);
        run.clock = std::to_string(game.GameClock().Now().time_since_epoch().count());
    }
    run.received = Received(folder);
    return run;
}

void ExpectAlike(const Played& first, const Played& second) {
    EXPECT_EQ(first.summary, second.summary);
    EXPECT_EQ(first.clock, second.clock);
    EXPECT_EQ(first.windows, second.windows);
    EXPECT_EQ(first.received, second.received) << "the services heard the game at other moments";
    EXPECT_GT(first.received.size(), 20u);
    EXPECT_GT(first.windows.size(), 20u);
}

TEST(RepeatedRuns, ADayOfTheCampaignPlaysAlikeTwice) {
    const Played first = PlayADay("first");
    ExpectAlike(first, PlayADay("second"));
}

TEST(RepeatedRuns, TheMonkeyOpensTheSameWindowsInTheSameOrderTwice) {
    const Played first = PlayMonkey("first");
    ExpectAlike(first, PlayMonkey("second"));
}

}  // namespace
}  // namespace Kavro
