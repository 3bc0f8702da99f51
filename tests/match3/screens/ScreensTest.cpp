/*
 * The fixture boots a whole game on the shipped data with a few changes: its own small levels, a
 * cheaper first continue and no prize piece. Brief assigns a level to a building and remembers
 * that building, and Start goes on from there to a board ready for play. Boot has to come first,
 * since the other helpers work on the running session.
 */
#include "match3/screens/ScreensTest.h"

#include "bot/LevelSource.h"
#include "core/time/TimeHelper.h"
#include "gamedata/ShippedGameData.h"
#include "progress/items/ItemChangeReason.h"

namespace Kavro {
namespace {

constexpr char Levels[] = R"(
level 40
moves 30
colors 4
seed 3
goal red 12

level 41
moves 30
colors 5
seed 3
goal red 900

level 42
hard
moves 30
colors 5
seed 3
goal red 900

level 43
moves 30
colors 5
seed 3
goal red 900
ticks 1
at 0,8 = bomb glass:5

level 44
moves 30
weights 1 1 0.0001
seed 3
goal red 900

level 45
moves 30
colors 5
seed 3
goal red 900
goal tiles
goal jam
goal line 4 50
at 0,8 = tile:1
at 8,8 = jam

level 46
moves 30
colors 5
seed 3
goal red 900
board
.......
.......
.......
.......
.......
.......
.......
.......
.......
)";

// The shipped set, with the levels above in place of those of the same ids.
std::shared_ptr<const Match3LevelsData> TestLevels() {
    // Built once and shared by all tests. The test levels go in first because insert keeps an
    // entry whose id is already present.
    static const auto levels = [] {
        auto all = std::make_shared<Match3LevelsData>(Match3::CompileLevels(Levels));
        all->Levels.insert(ShippedGameData().Match3Levels().Levels.begin(),
                           ShippedGameData().Match3Levels().Levels.end());
        return all;
    }();
    return levels;
}

}  // namespace

void ScreensTest::Boot() {
    game.Boot({.Prepare = [](GameSession& session) {
        // The game data is replaced as a whole here, so the levels must be set after it or they
        // would be lost.
        session.GameData = ShippedGameDataWith(R"("ExtraTurnsInMatch3Price","Value":"ruby=30")",
                                               R"("ExtraTurnsInMatch3Price","Value":"ruby=10")");
        session.GameData.SetMatch3Levels(TestLevels());
        session.PlayerProgress().PrizePieceState.LastDropTime = TimeHelper::NowTotalSeconds() + TimeHelper::DAY_IN_S;
    }});
}

void ScreensTest::Brief(Level level) {
    building = LevelDriver::AssignLevel(game, level);
    LevelDriver::OpenBriefing(game, building);
}

void ScreensTest::Start(Level level) {
    Brief(level);
    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
}

void ScreensTest::SetCount(std::string_view itemId, int count) {
    Progress().Items.SetAmount(itemId, count, ItemChangeReasonType::InternalLogic);
}

void ScreensTest::SetLives(int count) {
    // Lives are only ever taken away: from five, SetLives(2) removes three, while asking for more
    // than there are changes nothing.
    for (int extra = Lives() - count; extra > 0; --extra) Progress().LivesState.RemoveOneLife();
}

void TurnedScreensTest::SetUp() {
    Boot();
    // The parameter picks landscape. Without it the window keeps the size it was booted with.
    if (GetParam()) game.Resize(960, 640);
}

INSTANTIATE_TEST_SUITE_P(, TurnedScreensTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

}  // namespace Kavro
