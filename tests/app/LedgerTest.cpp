#include "playtest/Ledger.h"

#include "app/GameTest.h"
#include "progress/items/ItemChangeReason.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using LedgerTest = GameTest;

TEST_F(LedgerTest, ChangesWithAReasonAddUpAndACountMovedBehindTheirBackIsCaught) {
    game.Boot();
    Ledger ledger;
    ledger.Check(game);

    auto& items = Progress().Items;
    items.SetDelta("ruby", 40, ItemChangeReasonType::Purchase);
    // More than there is: the count stops at 0, and the books follow.
    items.SetDelta("ruby", -100000, ItemChangeReasonType::Purchase);
    items.SetDelta("blast", 3, ItemChangeReasonType::LevelReward);
    ledger.Check(game);
    EXPECT_EQ(ledger.ChangesByReason().at("Purchase"), 2);

    const ExpectedErrors caught{"The ledger can't explain blast: the changes add up to"};
    items.GetItemState("blast").Count += 5;
    ledger.Check(game);
    // Once told, the books take the count as it is.
    ledger.Check(game);
    EXPECT_EQ(caught.Lines().size(), 1u);
}

}  // namespace
}  // namespace Kavro
