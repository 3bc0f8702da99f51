// The lantern's boost on the board: its boosters and moves, alike with views and without.
#include <array>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/processes/Match3ProcessManager.h"
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/support/BoardTest.h"
#include "offers/lantern/LOLevelBoost.h"

namespace Kavro::Match3 {
namespace {

struct Outcome {
    std::string Board;
    int Frames = 0, Draws = 0, Moves = 0, Boosters = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.Frames << " frames, " << outcome.Draws << " draws, " << outcome.Moves << " moves, "
         << outcome.Boosters << " boosters\n"
         << outcome.Board;
}

class LanternBoard : public BoardTest {
protected:
    Outcome Boost(LOData data, bool views) {
        withViews = views;
        Play("moves 10\ncolors 5\ngoal red 999");
        const int moves = MovesLeft();
        Core().BoostersManager->SetBoosters({BoosterId::LIGHTNING});
        Core().BoostersManager->Enabled = true;
        Core().ProcessManager->StartLogicProcess(New<AddLOBoostersOnField_LogicProcess>(nullptr, std::move(data)));
        Outcome outcome{.Frames = Settle()};
        outcome.Board = Picture();
        outcome.Draws = Draws();
        outcome.Moves = MovesLeft() - moves;
        for (const Chip* chip : Core().Grid->GetAllExistingChips())
            outcome.Boosters += chip->Properties.BonusType != BonusType::NONE ? 1 : 0;
        return outcome;
    }
};

TEST_F(LanternBoard, TheBoostPlacesItsBoostersAndAddsItsMovesAtTheEnd) {
    const Outcome gold = Boost({.Boosters = {BoosterId::BLAST, BoosterId::STAR}, .ExtraMoves = 3}, false);
    EXPECT_EQ(gold.Boosters, 2) << gold.Board;
    EXPECT_EQ(gold.Moves, 3);
    // The moves count only once their 1.36 s, 46 frames, have passed.
    EXPECT_GE(gold.Frames, 46);

    // The boosters that the player chose for the start wait for their own step.
    EXPECT_TRUE(Core().BoostersManager->CheckNeedAddBooster());

    const Outcome bronze = Boost({.Boosters = {BoosterId::BLAST}, .ExtraMoves = 0}, false);
    EXPECT_EQ(bronze.Boosters, 1);
    EXPECT_EQ(bronze.Moves, 0);
}

// Each of the lantern's boosters is a bonus from the start, but stays held until its icon has flown out of the lantern
// onto it, 1.36 s, and is counted for the level's report by its kind.
TEST_F(LanternBoard, EachBoosterIsHeldWhileItsIconFliesAndCountedByItsKind) {
    using namespace AnalyticsVar;
    const auto counts = [] {
        return std::array{Analytics().GetVarInt(LOBlast), Analytics().GetVarInt(LOStar),
                          Analytics().GetVarInt(LOLightning)};
    };
    const auto before = counts();

    Play("moves 10\ncolors 5\ngoal red 999");
    const LOData data{.Boosters = {BoosterId::BLAST, BoosterId::STAR, BoosterId::BLAST, BoosterId::LIGHTNING}};
    Core().ProcessManager->StartLogicProcess(New<AddLOBoostersOnField_LogicProcess>(nullptr, data));

    const auto heldBonuses = [] {
        int held = 0;
        for (const Chip* chip : Core().Grid->GetAllExistingChips())
            held += chip->Properties.BonusType != BonusType::NONE && chip->States.Freezed.Exists() ? 1 : 0;
        return held;
    };
    Step(2);
    EXPECT_EQ(heldBonuses(), 4);
    // Past the half second of a start booster, short of the lantern's 46 frames.
    Step(40);
    EXPECT_EQ(heldBonuses(), 4);
    Settle();
    EXPECT_EQ(heldBonuses(), 0);

    const auto after = counts();
    EXPECT_EQ(after[0] - before[0], 2);
    EXPECT_EQ(after[1] - before[1], 1);
    EXPECT_EQ(after[2] - before[2], 1);
}

TEST_F(LanternBoard, TheBoostPlaysAlikeWithViewsAndWithout) {
    const LOData data{.Boosters = {BoosterId::BLAST, BoosterId::LIGHTNING, BoosterId::STAR}, .ExtraMoves = 5};
    const Outcome bare = Boost(data, false);
    EXPECT_EQ(Boost(data, false), bare);
    EXPECT_EQ(Boost(data, true), bare);
}

}  // namespace
}  // namespace Kavro::Match3
