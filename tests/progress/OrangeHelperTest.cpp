/*
 * Checks how the dollar price of an item is worked out from what the player paid, spent or was
 * given. Purchases for money set prices in the progress, purchases for rubies hand on the price of
 * the rubies, and gifts lower the price of what is already owned.
 */
#include "progress/payments/OrangeHelper.h"

#include <gtest/gtest.h>

#include "gamedata/ShippedGameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"

namespace Kavro {
namespace {

class ItemValues : public testing::Test {
protected:
    static std::vector<Reward> Rewards(const char* cell) {
        return GameDataDeserializeHelper::DeserializeToListReward(cell);
    }
    float Usd(const char* id) const { return progress.OrangesState.GetUsdPrice(id); }
    float Rubies(const char* id) const { return OrangeHelper::GetItemPriceInRubies(data, id); }

    const GameData data = ShippedGameData();
    PlayerProgress progress{"player"};
};

TEST_F(ItemValues, APurchaseIsSpreadOverItsRewardsByTheirWorthInRubies) {
    OrangeHelper::ItemsPurchased(data, progress, 5.0f,
                                 Rewards("Item=bomb=10\nLife=0=5\nItem=cat=3\nInfiniteItem=star=60"));

    // The whole 5 dollars falls on the bombs and the lives. The cat and the timed star get no
    // price, so only two are stored.
    EXPECT_FLOAT_EQ(10 * Usd("bomb") + 5 * Usd("payLive"), 5);
    EXPECT_FLOAT_EQ(Usd("bomb") / Usd("payLive"), Rubies("bomb") / Rubies("payLive"));
    EXPECT_EQ(progress.OrangesState.ItemPrices.size(), 2u);
}

TEST_F(ItemValues, RubiesPassTheirDollarValueOnAndGiftsThinItOut) {
    OrangeHelper::ItemsPurchased(data, progress, 1.0f, Rewards("Item=ruby=100"));
    OrangeHelper::ItemsPurchased(data, progress, "ruby", 150, Rewards("Item=blast=3"));
    // 100 rubies for 1 dollar are worth 0.01 each, so 150 of them put 1.5 dollars into 3 blasts.
    EXPECT_FLOAT_EQ(Usd("blast"), 0.5f);

    progress.Items.GetItemState("blast").Count = 4;
    OrangeHelper::ItemReceivedForFree(data, progress, Reward(RewardType::Item, "blast", 1));
    // Four blasts at 0.5 are worth 2 dollars, and with the free one that is spread over five.
    EXPECT_FLOAT_EQ(Usd("blast"), 0.4f);
}

TEST_F(ItemValues, ARewardOfNothingLeavesANumber) {
    OrangeHelper::ItemsPurchased(data, progress, 1.0f, Rewards("Item=ruby=100\nItem=star=0"));
    // Dividing by the count of zero could give NaN, which is equal to nothing and would fail here.
    EXPECT_EQ(Usd("star"), 0);
}

}  // namespace
}  // namespace Kavro
