#include "match3/mechanics/marks/ChipMarks.h"

#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/view/ResourceManager.h"
#include "match3/mechanics/marks/MarkViews.h"
#include "match3/support/ElementTest.h"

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

}  // namespace
}  // namespace Kavro::Match3
