#include "match3/mechanics/marks/ChipMarks.h"
#include "match3/mechanics/marks/CollectedItems.h"

#include "core/random/Random.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/tuning/Match3Constants.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/marks/MarkViews.h"
#include "match3/support/ElementTest.h"
#include "platform/base/Clock.h"
#include "platform/draw/Label.h"

namespace Kavro::Match3 {
namespace {

using ChipMarksTest = ElementTest;

TEST_F(ChipMarksTest, AllButFourPlainChipsAreOfferedOneMark) {
    withViews = true;
    Play("key i = blue ice\nkey b = blue blast\nboard\nRRGR\nGYOP\nYOPE\nibKK\n");
    const int draws = Draws();

    Start<AddTicketsOnField_LogicProcess>(0.0f);
    Start<AddPropellersOnField_LogicProcess>(100.0f);
    Settle();
    EXPECT_EQ(CountChips(&ChipProperties::HasPropeller), 8);
    EXPECT_EQ(CountChips(&ChipProperties::HasTicket), 0);

    for (Chip* chip : Core().Grid->GetAllExistingChips()) Start<PlaceTicket_LogicProcess>(chip, false, 1.0f);
    Step(20);
    Screenshot("marks");
    EXPECT_EQ(CountChips(&ChipProperties::HasTicket), 4);
    EXPECT_EQ(Core().ResourceManager->BoardRoot().GetAllInChildren<ChipMarkController>().size(), 12u);
    EXPECT_EQ(Draws(), draws);

    Hit({0, 0});
    const GameElementStatistics& counts = Core().GameStatistics->GameElementStatistics;
    EXPECT_EQ(counts.GetDestroyedPropellersCount() + counts.TicketDestroyed(), 1);
}

// Where the marks of the start fall is drawn afresh from the moment on the device's clock, so it never hangs on the
// random numbers that the game has drawn before.
TEST_F(ChipMarksTest, TheMarksOfTheStartFallByTheMomentAlone) {
    const auto marked = [this](WallTime at, int drawnBefore) {
        ManualClock clock(at);
        Play("board\nRGYO\nGYOP\nYOPR\nOPRG\n");
        for (int i = 0; i < drawnBefore; ++i) GlobalRandom().NextDouble();
        Start<AddPropellersOnField_LogicProcess>(100.0f);
        Settle();
        std::vector<IPoint> cells;
        for (const Chip* chip : Core().Grid->GetAllExistingChips()) {
            if (chip->Properties.HasPropeller) cells.push_back(chip->Pos);
        }
        return cells;
    };

    const std::vector<IPoint> first = marked(ManualClock::DefaultStart, 0);
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(marked(ManualClock::DefaultStart, 7), first);
    EXPECT_NE(marked(ManualClock::DefaultStart + std::chrono::milliseconds(1), 0), first);
}

TEST_F(ChipMarksTest, ACollectedPropellerIsGoneAfterItsFlight) {
    withViews = true;
    Play("board\nRRGR\n");
    const Handle<Node> propeller = Core().ResourceManager->GetFxInstanceFromCache("TO/PREF_TO_PROPELLER").GetNode();

    propeller->Require<TOM3PropellerController>().InitializeOnCollect(3);
    Step(25);
    Screenshot("propeller");
    Step(20);
    EXPECT_TRUE(propeller);
    Step(3);
    EXPECT_FALSE(propeller);
}

// A tournament's propeller flies off with its count and goes; a train race's ticket is shown, not played, and goes back
// to its cache when its own flight ends. Both stand over the chips, at the depth of collected items.
TEST_F(ChipMarksTest, CollectedItemsShowTheirCountOverTheBoardAndGo) {
    withViews = true;
    Play("board\nRRGR\n");
    Node& board = Core().ResourceManager->BoardRoot();
    Start<CollectTOItem_LogicProcess>(IPoint{1, 0}, "PREF_TO_PROPELLER", 3);
    Start<CollectTROItem_LogicProcess>(IPoint{2, 0}, "PREF_TRO_TicketCollectFx", 2);
    Step(1);

    const Handle<Node> propeller = board.GetAllInChildren<TOM3PropellerController>().at(0)->GetNode();
    EXPECT_FLOAT_EQ(propeller->WorldPosition().z, Match3Constants::TOCollectedZ);
    EXPECT_EQ(propeller->GetInChildren<Label>()->Text(), "3");
    Node* ticket = nullptr;
    for (Label* label : board.GetAllInChildren<Label>())
        if (label->Text() == "2") ticket = label->GetNode().Parent()->Parent();
    ASSERT_NE(ticket, nullptr);
    EXPECT_TRUE(ticket->IsActiveInHierarchy());
    Screenshot("collected");

    Step(60);
    EXPECT_FALSE(propeller);
    EXPECT_FALSE(ticket->IsActiveInHierarchy());
}

}  // namespace
}  // namespace Kavro::Match3
