// Where the train race's board puts its list to bring a row into view.
#include <gtest/gtest.h>

#include "tournaments/train/TROLeaderboard.h"

namespace Kavro {
namespace {

// Ten rows 100 high in a view 450 high: a row in the middle stands two rows below the top edge, one near the top
// leaves the list at its start, and one near the end shows the end of the list.
TEST(TrainBoardScroll, BringsARowTwoRowsBelowTheTopWhereTheListAllows) {
    struct Case {
        int index, count;
        float view, offset;
    };
    for (const Case& c : {Case{0, 10, 450, 0}, Case{2, 10, 450, 0}, Case{3, 10, 450, 100}, Case{7, 10, 450, 500},
                          Case{8, 10, 450, 550}, Case{9, 10, 450, 550}, Case{9, 10, 1200, 0}, Case{0, 0, 450, 0}}) {
        EXPECT_FLOAT_EQ(TROLeaderboardTab::ScrollOffsetForRow(c.index, c.count, 100, c.view), c.offset)
            << c.index << " of " << c.count << " in " << c.view;
    }
}

}  // namespace
}  // namespace Kavro
