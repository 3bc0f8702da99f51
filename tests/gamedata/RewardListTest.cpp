// What a player is shown of a list of rewards: the same reward listed twice is one entry with both counts.
#include <gmock/gmock.h>

#include <limits>

#include "gamedata/Reward.h"

namespace Kavro {
namespace {

using testing::ElementsAre;

Reward Item(const char* id, int count) {
    return {RewardType::Item, id, count};
}

TEST(RewardList, TheSameRewardIsSummedInThePlaceOfItsFirstAndOthersKeepTheirOrder) {
    const std::vector<Reward> found{Item("material_paper", 1), Item("material_slate", 1), Item("material_paper", 1),
                                    Reward(RewardType::InfiniteLives, "0", 1800),
                                    Reward(RewardType::InfiniteLives, "0", 1800)};
    EXPECT_THAT(Reward::Summed(found), ElementsAre(Item("material_paper", 2), Item("material_slate", 1),
                                                   Reward(RewardType::InfiniteLives, "0", 3600)));

    // One id of two types is two rewards: a bomb and an hour of free bombs.
    const std::vector<Reward> kinds{Item("bomb", 2), Reward(RewardType::InfiniteItem, "bomb", 3600)};
    EXPECT_EQ(Reward::Summed(kinds), kinds);
    EXPECT_THAT(Reward::Summed({}), testing::IsEmpty());
}

TEST(RewardList, ASumPastTheLargestCountStaysAtIt) {
    const int most = std::numeric_limits<int>::max();
    EXPECT_THAT(Reward::Summed(std::vector{Item("ruby", most), Item("ruby", 5)}), ElementsAre(Item("ruby", most)));
}

}  // namespace
}  // namespace Kavro
