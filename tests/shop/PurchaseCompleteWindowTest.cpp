// The plain purchase-complete window: a slot for each reward, its amount as the reward's description writes it.
#include "app/GameTest.h"
#include "shop/purchases/PurchaseCompleteUI.h"
#include "ui/texts/LocalizedText.h"
#include "ui/windows/UiManager.h"

namespace Kavro {
namespace {

class PurchaseCompleteWindow : public GameTest {
protected:
    // The amounts of the shown slots, in order.
    static std::vector<std::string> Amounts(const InappCompleteUI& window) {
        std::vector<std::string> amounts;
        const Node& row = window.GetNode().ById("rewards");
        for (int i = 0; i < row.ChildCount(); ++i) {
            const Node& slot = row.Child(i);
            if (slot.IsActiveSelf()) amounts.push_back(slot.ById("value").Get<LocalizedText>()->Text());
        }
        return amounts;
    }
};

TEST_F(PurchaseCompleteWindow, EachRewardHasASlotWithItsAmountAndASecondListReplacesTheFirst) {
    game.Boot();
    auto& window = UiManager::GetOrCreateUi<InappCompleteUI>(game.Session());
    window.Initialize(std::vector{Reward(RewardType::Item, "ruby", 250), Reward(RewardType::Item, "blast", 1)});
    game.Wait(0.5f);
    EXPECT_THAT(Amounts(window), testing::ElementsAre("250", "1"));

    window.Initialize(std::vector{Reward(RewardType::Item, "star", 3)});
    game.Wait(0.5f);
    EXPECT_THAT(Amounts(window), testing::ElementsAre("3"));

    window.Initialize({});
    game.Wait(0.5f);
    EXPECT_THAT(Amounts(window), testing::IsEmpty());
    EXPECT_TRUE(game.IsOpen("InappCompleteUI"));
}

}  // namespace
}  // namespace Kavro
