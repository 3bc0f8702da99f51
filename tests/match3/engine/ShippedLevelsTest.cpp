// What the board and the tutorials take for granted about the levels that ship.
#include <set>

#include "bot/LevelRun.h"
#include "gamedata/ShippedGameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {
namespace {

using namespace Common;
using Place = std::pair<int, int>;

// The first level that may carry a prize piece: the setting PrizePieceStartLevelEasy.
constexpr int FirstPrizeLevel = 22;

// The outer loop runs over x, so the places come back sorted by column and then by row.
// CheckCovers leans on that order when it takes the first and last place as corners.
template <class Predicate>
std::vector<Place> PlacesWhere(Predicate holds) {
    std::vector<Place> places;
    for (int x = 0; x < LevelSide; ++x) {
        for (int y = 0; y < LevelSide; ++y) {
            if (holds(x, y)) places.emplace_back(x, y);
        }
    }
    return places;
}

std::vector<Place> PlacesOf(const ILevelStructure& level, int chipType) {
    return PlacesWhere([&](int x, int y) { return level.GetChipType(x, y) == chipType; });
}

// The range test stands before the field lookup, so a neighbour outside the board, such as y + 1
// on the last row, counts as no cell and is not looked up.
bool IsCell(const ILevelStructure& level, int x, int y) {
    return x >= 0 && x < LevelSide && y >= 0 && y < LevelSide && IsCellField(level.GetFieldValue(x, y));
}

bool HasGoal(const ILevelStructure& level, LevelTaskType type) {
    return std::ranges::count(level.GetLevelTasksData(), type, &LevelTaskData::Type) > 0;
}

bool IsBigElement(int type) {
    return IsClockHost(type) || type == CLOCK_PART || IsChestRoot(type) || IsChestChild(type) ||
           IsBookShelfRoot(type) || IsBookShelfChild(type) || IsLamp(type);
}

void CheckCell(const ILevelStructure& level, int x, int y) {
    const int type = level.GetChipType(x, y);
    const int special = level.GetSpecials(x, y);
    const bool isCovered = level.GetCoverColor(x, y) != ChipColor::NONE;

    EXPECT_TRUE(!level.GetTunerFish(x, y) || (type >= FISH_BOX_1 && type <= FISH_BOX_3)) << "a fish needs a box";
    EXPECT_TRUE(!IsOwl(type) || (special >= SPECIAL_GLASS && special <= SPECIAL_GLASS_5)) << "an owl needs glass";
    EXPECT_FALSE(IsBigElement(type) && (special > 0 || isCovered || level.GetTunerWax(x, y) > 1))
        << "something lies on a big element";

    // The object covers Width by Height cells from (x, y) on. If that cell has a chest, the others
    // must carry the same chest number; otherwise all of them need a tile. A 2x1 object at (3, 4)
    // checks (3, 4) and (4, 4).
    if (const auto object = level.GetChestUndertileObjectData(x, y)) {
        const int chest = level.GetChest(x, y);
        for (int column = x; column < x + object->Width; ++column) {
            for (int row = y; row < y + object->Height; ++row) {
                EXPECT_TRUE(chest > 0 ? level.GetChest(column, row) == chest : level.GetTunerTile(column, row) > 0)
                    << "a buried object sticks out";
            }
        }
    }
}

void CheckColumns(const ILevelStructure& level) {
    const std::vector<Place> cells = PlacesWhere([&](int x, int y) { return IsCell(level, x, y); });
    // Rows grow downwards, so the greatest y is the lowest row. The maximum of an empty range is
    // undefined, so a level needs at least one cell.
    const int lowestRow = std::ranges::max(cells, {}, &Place::second).second;

    // Hourglasses and toads can be swapped into any column.
    for (const auto& [x, y] : cells) {
        if (HasGoal(level, LevelTaskType::REMOVE_HOURGLASS)) {
            EXPECT_TRUE(IsCell(level, x, lowestRow)) << "column " << x << " has no exit";
        }
        // Where a cell has none right below it, nothing further down the column may be a cell.
        // With cells on rows 3 and 5 and a hole on row 4, the check from row 3 looks at row 5 and
        // fails.
        if (HasGoal(level, LevelTaskType::REMOVE_TOAD) && !IsCell(level, x, y + 1)) {
            for (int row = y + 2; row < LevelSide; ++row) {
                EXPECT_FALSE(IsCell(level, x, row)) << "toads meet a hole in column " << x;
            }
        }
    }
}

void CheckCovers(const ILevelStructure& level) {
    for (int code = 0; IsColorChipType(code); ++code) {
        const auto color = static_cast<ChipColor>(code);
        const auto places = PlacesWhere([&](int x, int y) { return level.GetCoverColor(x, y) == color; });
        if (places.empty()) continue;

        // In a filled rectangle the first place is the top left corner and the last the bottom
        // right. A gap or a stray cell makes the lists differ: (2, 3), (2, 4), (3, 3) span just
        // row 3, so (2, 4) is left over.
        const auto [left, top] = places.front();
        const auto [right, bottom] = places.back();
        EXPECT_EQ(places, PlacesWhere([&, left = left, top = top, right = right, bottom = bottom](int x, int y) {
                      return x >= left && x <= right && y >= top && y <= bottom;
                  }));
        EXPECT_GT(level.GetCoverLevel(color), 0);
        // With 4 colours, codes 0 to 3 pass and code 4 fails.
        EXPECT_LT(code, level.Parameters().colors) << "no chip opens the cover";
    }
}

// Follows the road from the lizard and spends one road cell per step; the target must be reached
// just as the count runs out, so a loop or a second road fails. With road on (2, 4), (3, 4) and
// (4, 4), the third step lands on (5, 4), which must hold the target and no road of its own.
void CheckRoad(const ILevelStructure& level) {
    // Indexed by road direction: 1 goes up, 2 right, 3 down and 4 left. The 0 of a cell without
    // road is refused before the table is used.
    constexpr Place Steps[] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};

    size_t cellsLeft = PlacesWhere([&](int x, int y) { return level.GetTunerRoad(x, y) != 0; }).size();
    if (cellsLeft == 0) return;

    ASSERT_EQ(PlacesOf(level, LIZARD).size(), 1u);
    for (Place place = PlacesOf(level, LIZARD).front();; --cellsLeft) {
        auto& [x, y] = place;
        ASSERT_TRUE(IsCell(level, x, y)) << "the road leaves the board";
        if (cellsLeft == 0) {
            EXPECT_EQ(PlacesOf(level, LIZARD_TARGET), std::vector{place});
            return;
        }

        const int direction = level.GetTunerRoad(x, y);
        ASSERT_NE(direction, 0) << "the road is broken";
        x += Steps[direction].first;
        y += Steps[direction].second;
    }
}

class ShippedLevels : public BoardTest {
protected:
    // An ASSERT that fails inside check leaves just that call, so the remaining levels are still
    // tested, and the trace names the level in the message.
    template <class Check>
    void ForEachLevel(Check check) const {
        for (const Match3LevelsData* chain : {&data.Match3Levels(), &data.Match3EasyLevels()}) {
            for (const auto& [id, level] : chain->Levels) {
                SCOPED_TRACE(fmt::format("{} level {}", chain == &data.Match3Levels() ? "main" : "easy", id));
                check(level.GetLevelStructure());
            }
        }
    }

    const ILevelStructure& MainLevel(int id) const { return *data.Match3Levels().GetLevelStructure(id); }

    const GameData data = ShippedGameData();
};

TEST_F(ShippedLevels, ElementsStandWhereTheirRulesExpectThem) {
    ForEachLevel([](const ILevelStructure& level) {
        for (const auto& [x, y] : PlacesWhere([&](int x, int y) { return IsCell(level, x, y); })) {
            SCOPED_TRACE(fmt::format("cell {},{}", x, y));
            CheckCell(level, x, y);
        }
        CheckColumns(level);
        CheckCovers(level);
        CheckRoad(level);

        const auto has = [&](int chipType) { return !PlacesOf(level, chipType).empty(); };
        EXPECT_TRUE(!has(RAVEN_ACTIVE) || has(RAVEN)) << "no raven is left to wake";
        // Equality works both ways: an owl without its goal fails, and so does the goal without an
        // owl.
        EXPECT_EQ(has(OWL), level.HasOwlLevelTask());
        EXPECT_FALSE(has(CHEST_ROOT) && HasGoal(level, LevelTaskType::REMOVE_TILE));
        EXPECT_FALSE(has(MECHANICAL_CLOCK) && HasGoal(level, LevelTaskType::SPREAD_JAM));
        EXPECT_GE(level.Parameters().colors, 4) << "each pet is charged by one of the first four colours";
    });
}

TEST_F(ShippedLevels, EveryKindOfGoalAppears) {
    std::set<LevelTaskType> seen;
    ForEachLevel([&](const ILevelStructure& level) {
        for (const LevelTaskData& goal : level.GetLevelTasksData()) seen.insert(goal.Type);
    });
    // This takes the goal kinds to be numbered from 0 to FISH without gaps, so a kind added after
    // FISH needs a new last name here.
    EXPECT_EQ(seen.size(), static_cast<size_t>(LevelTaskType::FISH) + 1);
}

TEST_F(ShippedLevels, TheTutorialsFindTheChipsThatTheyPointAt) {
    const ILevelStructure& first = MainLevel(0);
    // Swapping (4, 4) with (4, 5) lines the colour up with (5, 5) and (6, 5). The chips checked
    // below must differ, so that the line is not there beforehand and does not stretch to (3, 5)
    // or (7, 5).
    const int color = first.GetChipType(4, 4);
    EXPECT_TRUE(IsColorChipType(color));
    EXPECT_EQ(first.GetChipType(5, 5), color);
    EXPECT_EQ(first.GetChipType(6, 5), color);
    for (const auto& [x, y] : {Place{4, 5}, {3, 5}, {7, 5}, {4, 6}}) {
        EXPECT_THAT(first.GetChipType(x, y), testing::AllOf(testing::Ge(0), testing::Ne(color))) << x << "," << y;
    }

    const ILevelStructure& prizeLevel = MainLevel(FirstPrizeLevel);
    EXPECT_FALSE(prizeLevel.IsSetInConfig(4, 4));
    for (const auto& [x, y] : {Place{4, 4}, {0, 4}, {8, 4}, {4, 0}, {4, 8}}) EXPECT_TRUE(IsCell(prizeLevel, x, y));
}

TEST_F(ShippedLevels, TheFirstSwapLeavesTheTutorialAGoalToExplain) {
    const ILevelStructure& level = MainLevel(0);
    Match3Constants::Match3WithVisual = false;
    context = std::make_shared<SandboxM3Context>(LevelInfo(), std::vector<BoosterId>{}, nullptr, level.Seed(), 1.0f);
    M3Core::Create(nullptr, level, context).ShowUiOnStart();
    // The goal is read before and after settling, so a board that collects something before the
    // first swap is caught.
    const int goal = GoalLeft();
    Settle();
    ASSERT_EQ(GoalLeft(), goal);

    Swap({4, 4}, {4, 5});
    // With a goal of 20, from 11 to 17 must be left: the swap collects at least three, but less
    // than half.
    EXPECT_THAT(GoalLeft(), testing::AllOf(testing::Le(goal - 3), testing::Gt(goal / 2)));
    Core().Dispose();
}

TEST_F(ShippedLevels, TheBotWinsEveryOne) {
    constexpr std::uint32_t Tries = 40;

    ForEachLevel([](const ILevelStructure& level) {
        // Starting as lost lets the first try run. The loop ends at the first result other than
        // lost, so a refused level is not tried again with another seed and fails with its fault
        // text.
        RunOutcome outcome{.Result = RunResult::lost};
        for (std::uint32_t seed = 1; seed <= Tries && outcome.Result == RunResult::lost; ++seed) {
            outcome = PlayLevel(level, {.Seed = seed}).Outcome;
        }
        EXPECT_EQ(outcome.Result, RunResult::won) << outcome.Fault;
    });
}

}  // namespace
}  // namespace Kavro::Match3
