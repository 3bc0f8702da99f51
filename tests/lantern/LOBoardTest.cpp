// The lantern's boost on the board: its boosters and moves, alike with views and without.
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
        Core().ProcessManager->StartLogicProcess(New<AddLOBoostersOnField_LogicProcess>(std::move(data)));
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

TEST_F(LanternBoard, TheBoostPlaysAlikeWithViewsAndWithout) {
    const LOData data{.Boosters = {BoosterId::BLAST, BoosterId::LIGHTNING, BoosterId::STAR}, .ExtraMoves = 5};
    const Outcome bare = Boost(data, false);
    EXPECT_EQ(Boost(data, false), bare);
    EXPECT_EQ(Boost(data, true), bare);
}

}  // namespace
}  // namespace Kavro::Match3
