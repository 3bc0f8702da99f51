#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "gamedata/ShippedGameData.h"

namespace Kavro {
namespace {

// What a pack holds, counted by kind: rubies, seconds of endless lives, and every other item together.
struct Contents {
    int Rubies = 0, LifeSeconds = 0, Others = 0;
};

Contents CountOf(const InAppProductTemplate& product) {
    Contents contents;
    for (const Reward& reward : product.Rewards) {
        if (reward.Id == "ruby")
            contents.Rubies += reward.Count;
        else if (reward.Type == RewardType::InfiniteLives)
            contents.LifeSeconds += reward.Count;
        else
            contents.Others += reward.Count;
    }
    return contents;
}

// Every pack the bank can show: its rows, and the offer packs that stand at their head while they run.
struct Slot {
    std::string Name, Icon;
    const InAppProductTemplate* Product;
    BankOfferType Ribbon;
};

std::vector<Slot> BankSlots(const TemplatesData& templates) {
    std::vector<Slot> slots;
    for (const BankTemplate& row : templates.GetAllBankTemplates()) {
        slots.push_back({row.Name, row.Icon, &templates.GetInAppProductTemplate(row.InAppProductId), row.OfferType});
    }
    for (const OfferPackTemplate& pack : templates.GetAllOfferPackTemplates()) {
        slots.push_back(
            {pack.Name, pack.Icon, &templates.GetInAppProductTemplate(pack.InAppProductId), BankOfferType::Default});
    }
    return slots;
}

TEST(ShippedBank, HasOneRibbonOfEachKindAndAPictureOfItsOwnForEveryPack) {
    const std::vector<Slot> slots = BankSlots(ShippedGameData().Templates());
    std::map<BankOfferType, int> ribbons;
    std::set<std::string> pictures;
    for (const Slot& slot : slots) {
        ++ribbons[slot.Ribbon];
        EXPECT_TRUE(pictures.insert(slot.Icon).second) << slot.Name << " shares the picture " << slot.Icon;
        // A pack of several things is shown by its picture; a single one by the icon of what it holds.
        if (slot.Product->Rewards.size() > 1) {
            EXPECT_TRUE(Resources::Exists("Prefabs/UI/Bank/" + slot.Icon)) << slot.Name;
        }
    }
    EXPECT_EQ(ribbons[BankOfferType::MostPopular], 1);
    EXPECT_EQ(ribbons[BankOfferType::BestPrice], 1);
}

// A dearer pack never holds fewer rubies than a cheaper one, and a dearer bundle no less of anything.
TEST(ShippedBank, PricesRiseWithWhatThePacksHold) {
    std::vector<Slot> slots = BankSlots(ShippedGameData().Templates());
    std::ranges::stable_sort(slots, {}, [](const Slot& slot) { return slot.Product->USDPriceForStat; });
    for (size_t i = 0; i < slots.size(); ++i) {
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const Slot &cheaper = slots[i], &dearer = slots[j];
            SCOPED_TRACE(cheaper.Name + " against " + dearer.Name);
            const Contents less = CountOf(*cheaper.Product), more = CountOf(*dearer.Product);
            EXPECT_LT(cheaper.Product->USDPriceForStat, dearer.Product->USDPriceForStat);
            EXPECT_LE(less.Rubies, more.Rubies);
            if (cheaper.Product->Rewards.size() > 1 && dearer.Product->Rewards.size() > 1) {
                EXPECT_LE(less.LifeSeconds, more.LifeSeconds);
                EXPECT_LE(less.Others, more.Others);
            }
        }
    }
}

}  // namespace
}  // namespace Kavro
