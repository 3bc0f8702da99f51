/*
 * Plays whole levels with the bot, checks how they end, and tests the bot's own judgement on small
 * boards. CompileLevels turns source text into level data, and PlayLevel runs one level structure
 * and returns an outcome whose result, fault and board the tests compare; an empty fault means
 * that nothing went wrong. The tests built on BoardTest start a live board with Play instead and
 * question BoardProbe, the hint manager or LevelBot about it. The shipped levels are just created
 * and disposed of here, without a move.
 */
#include <set>

#include "bot/LevelBot.h"
#include "bot/LevelRun.h"
#include "bot/LevelSource.h"
#include "bot/MixedLevel.h"
#include "gamedata/ShippedGameData.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/hints/HintManager.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {

// GoogleTest finds this by argument-dependent lookup, so it must stay outside the anonymous
// namespace. It makes a failed comparison of two whole outcomes readable.
void PrintTo(const RunOutcome& outcome, std::ostream* out) {
    *out << fmt::format("{} after {} moves, {} frames and {} draws, on board {:x} {}", outcome.Result, outcome.Moves,
                        outcome.Frames, outcome.Draws, outcome.Board, outcome.Fault);
}

namespace {

TEST(WholeLevel, MixedLevelsEndCleanlyUnderRecklessPlay) {
    const Match3LevelsData levels = CompileLevels(MixedLevelsSource(40));

    for (const auto& [id, level] : levels.Levels) {
        const RunOutcome outcome = PlayLevel(level.GetLevelStructure(), {.IsReckless = true}).Outcome;
        // Just the fault is checked, because reckless play may well lose a level without anything
        // being wrong.
        EXPECT_EQ(outcome.Fault, "") << "level " << id;
    }
}

TEST(WholeLevel, ALevelThatAsksForAnImpossibleBoardIsRefusedForItsReason) {
    // Gold two cells wide at column 8 would reach column 9. The second level has the same goal
    // without the gold, which shows that the gold is what gets the first one refused.
    const Match3LevelsData levels =
        CompileLevels("level 1\n goal pieces 9\n at 8,0 = gold:2x1\n\nlevel 2\n goal pieces 9\n");

    const RunOutcome refused = PlayLevel(levels.Levels.at(1).GetLevelStructure(), {}).Outcome;
    EXPECT_EQ(refused.Result, RunResult::refused);
    EXPECT_THAT(refused.Fault, testing::HasSubstr("past the board"));
    EXPECT_EQ(PlayLevel(levels.Levels.at(2).GetLevelStructure(), {}).Outcome.Fault, "");
}

TEST_F(BoardTest, TheBotNoticesABoardThatRestsAgainstTheRules) {
    Play("goal webs\nat 0,8 = web\nat 3,0 = red\nat 4,0 = red\nat 5,0 = blue");
    ASSERT_EQ(BoardProbe::FindContradictions(), "");

    // The damage adds up from here on, as no step is undone; that is why each check looks for its
    // own phrase within the whole report. This first step reports a web that is not on the board.
    Core().LevelTasksProgress->OnSpiderWebCreated();
    EXPECT_THAT(BoardProbe::FindContradictions(), testing::HasSubstr("webs are miscounted"));

    // (3, 0) and (4, 0) are red already, so this makes three in a row without a move.
    ChipAt({5, 0})->Properties.Color = static_cast<int>(ChipColor::RED);
    EXPECT_THAT(BoardProbe::FindContradictions(), testing::HasSubstr("a line is left standing"));

    // Emptying one cell in the middle leaves the chips above it without support.
    Core().Grid->GetCell({4, 4})->Chip = nullptr;
    EXPECT_THAT(BoardProbe::FindContradictions(), testing::HasSubstr("hangs in the air"));
}

TEST_F(BoardTest, TheBotCanFollowTheHintOrPlayAnyMove) {
    Play("colors 6");
    const std::vector<Move> moves = Core().HintManager->GetAllPossibleMoves(false);
    ASSERT_GT(moves.size(), 2u);
    const Hint* hint = Core().HintManager->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(LevelBot(1, BotStyle::hint).ChooseMove(), hint->Move);

    std::set<std::pair<int, int>> picked;
    // The moves were listed before the loop, so the picks can be looked up in that list as long as
    // the board stays as it was.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const std::optional<Move> move = LevelBot(seed, BotStyle::random).ChooseMove();
        ASSERT_TRUE(move);
        EXPECT_NE(std::ranges::find(moves, *move), moves.end());
        // Packs column and row into one number, so (3, 7) becomes 307, and the set can order and
        // compare the moves.
        picked.insert({move->Pos1.X * 100 + move->Pos1.Y, move->Pos2.X * 100 + move->Pos2.Y});
    }
    EXPECT_GT(picked.size(), 2u);
}

TEST(WholeLevel, OneSeedPlaysAlikeTwiceAndWithViews) {
    const Match3LevelsData levels = CompileLevels(MixedLevelsSource(4));

    for (const auto& [id, level] : levels.Levels) {
        const auto play = [&](std::uint32_t seed, bool withViews) {
            return PlayLevel(level.GetLevelStructure(), {.Seed = seed, .WithViews = withViews, .IsReckless = true})
                .Outcome;
        };

        const RunOutcome first = play(5, false);
        // Another seed has to end on another board, or the equalities below would prove nothing
        // about the seed.
        EXPECT_NE(play(6, false).Board, first.Board) << "level " << id;
        EXPECT_EQ(play(5, false), first) << "level " << id;
        // The whole outcome is compared, so turning views on must not shift the course of the
        // game.
        EXPECT_EQ(play(5, true), first) << "level " << id;
    }
}

TEST(WholeLevel, BotSeeksEveryKindOfGoal) {
    // clang-format off
    const char* const sources[] = {
        "goal pieces 60",
        "goal blue 25",
        "goal line 4 3",
        "goal blast 1",
        "goal ice 4\n top\n .\n .\n .\n ..i.i.i\n ....i",
        "goal arrows 3\n at 4,5 = clockwork",
        "goal tiles\n floor\n .\n .\n .\n ...121\n ...111",
        "goal gold\n at 3,4 = gold:2x1\n floor\n .\n .\n .\n ...111\n ...111",
        "goal hourglasses 1\n at 4,4 = hourglass",
        "goal webs\n at 3,4 = web\n at 5,4 = metalweb",
        "goal wax\n floor\n .\n .\n .\n ...www",
        "goal jam\n board\n ......\n ......\n ......\n ......\n ......\n\n floor\n jjjjjj\n jjjjjj\n jj..jj\n jjjjjj\n jjjjjj",
        "goal owls\n at 4,4 = owl glass:2",
        "goal blackstones\n at 4,4 = blackstone",
        "goal lizard\n tokens 4 6\n at 2,4 = lizard\n at 5,4 = target\n floor\n .\n .\n .\n .\n ..>>>",
        "goal toads 2\n toads 3\n floor\n .\n .\n .\n .\n .\n .\n .\n .\n ..t.t.t",
        "goal books\n key X = shelf\n board\n ........\n ........\n ........\n ...XX...\n ...XX...\n ........\n ........",
        "goal dice\n at 4,4 = dice:2",
        "goal flowers\n at 4,4 = flower",
        "goal fish\n at 4,4 = fishbox fish\n at 4,5 = fishbox",
    };
    // clang-format on

    std::string source;
    // The level id is the index into sources, so a failure below can print the text of the level
    // that was not won.
    for (size_t id = 0; id < std::size(sources); ++id) {
        source += fmt::format("level {}\n moves 20\n colors 4\n {}\n\n", id, sources[id]);
    }

    const Match3LevelsData levels = CompileLevels(source);
    for (const auto& [id, level] : levels.Levels) {
        const RunOutcome outcome = PlayLevel(level.GetLevelStructure(), {}).Outcome;
        EXPECT_EQ(outcome.Result, RunResult::won) << sources[id] << "\n" << outcome.Fault;
    }
}

TEST(WholeLevel, EveryShippedLevelLoads) {
    const GameData gameData = ShippedGameData();
    Match3Constants::Match3WithVisual = false;

    for (const Match3LevelsData* levels : {&gameData.Match3Levels(), &gameData.Match3EasyLevels()}) {
        for (const auto& [id, level] : levels->Levels) {
            const auto context =
                std::make_shared<SandboxM3Context>(LevelInfo(), std::vector<BoosterId>{}, nullptr, 1, 1.0f);
            // No expectation follows: a level fails this test by throwing or crashing while it is
            // built or torn down.
            M3Core::Create(nullptr, level.GetLevelStructure(), context).Dispose();
            M3Core::FreeDisposed();
        }
    }
}

}  // namespace
}  // namespace Kavro::Match3
