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

// What the thank-you window lists under "countable", in order: "icon" for an icon, and each amount's text.
std::vector<std::string> CountableGroup(const PurchaseCompleteUI& window) {
    std::vector<std::string> shown;
    const Node& group = window.GetNode().ById("countable");
    for (int i = 0; i < group.ChildCount(); ++i) {
        const Node& child = group.Child(i);
        if (!child.IsActiveSelf()) continue;
        const auto* text = child.Get<LocalizedText>();
        shown.push_back(text ? text->Text() : "icon");
    }
    return shown;
}

// A bundle that gives the same of each shows one amount after all the icons; one whose counts differ shows each count
// after the icons it counts, never the first count for them all.
TEST_F(PurchaseCompleteWindow, EachCountStandsAfterTheIconsItCounts) {
    game.Boot();
    auto& window = UiManager::GetOrCreateUi<PurchaseCompleteUI>(game.Session());
    const auto item = [](const char* id, int count) { return Reward(RewardType::Item, id, count); };

    window.Initialize("up_pack_small", std::vector{item("ruby", 250), Reward(RewardType::InfiniteLives, "0", 3600),
                                                   item("blast", 2), item("star", 2), item("hummer", 1)});
    game.Wait(0.5f);
    EXPECT_THAT(CountableGroup(window), testing::ElementsAre("icon", "icon", "x2", "icon", "x1"));

    window.Initialize("bundle_lamplighter", std::vector{item("blast", 2), item("star", 2), item("lightning", 2)});
    game.Wait(0.5f);
    EXPECT_THAT(CountableGroup(window), testing::ElementsAre("icon", "icon", "icon", "x2"));
}

}  // namespace
}  // namespace Kavro
