/*
 * Checks how the text inside single cells becomes rewards, lists, time stamps and requirements.
 * List cells are split at line breaks first, and each line is then read by itself. Rewards, time
 * stamps and requirements throw on bad input, while the lenient lists use a default or drop the
 * entry, so a caller must know which sort it is reading.
 */
#include "gamedata/TextCells.h"

#include <gmock/gmock.h>

namespace Kavro {
namespace {

using namespace GameDataDeserializeHelper;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(TextCells, RewardsIgnoreBlanksCaseAndExtraPieces) {
    // Blanks, letter case, empty lines and a fourth piece make no difference. A kind may also be a
    // number: 2=0=3 is three of Life.
    EXPECT_THAT(DeserializeToListReward("item = ruby = 50 = x\n\n2=0=3\n"),
                ElementsAre(Reward(RewardType::Item, "ruby", 50), Reward(RewardType::Life, "0", 3)));
    EXPECT_EQ(Reward(RewardType::InfiniteLives, "", 60).Serialize(), "InfiniteLives=0=60");

    // Empty pieces drop out, so Life==3 is left with two pieces where three are needed.
    for (const char* bad : {"Life==3", "Gold=0=1", "Item=ruby=many", "Item=ruby=NaN"})
        EXPECT_ANY_THROW(DeserializeReward(bad)) << bad;
}

// A kind given by number must be one the game has: a gap in the numbering or one past the end is as wrong as a
// misspelt name, and fails where the cell is read rather than as a reward that no code pays.
TEST(TextCells, ARewardKindByNumberMustNameOne) {
    EXPECT_EQ(DeserializeReward("7=0=2").Type, RewardType::RandomRequiredBuildingMaterial);
    // The number 6 is a gap between valid kinds, and 10 lies past the end. The message quotes the
    // kind as written, the same for a number as for a misspelt name.
    for (const char* kind : {"Gold", "0", "6", "10", "-1", "2147483647"}) {
        EXPECT_THAT([&] { DeserializeReward(std::string(kind) + "=ruby=1"); },
                    ThrowsMessage<std::invalid_argument>(
                        HasSubstr("Requested value '" + std::string(kind) + "' was not found")))
            << kind;
    }
}

TEST(TextCells, RewardsNameTheirItemAndSlot) {
    // Infinite kinds put a u before the id, as in ucat, and an avatar joins its word and number.
    // The first two rows are both of kind Item, so their slot comes from the id and not from the
    // kind.
    const struct {
        const char *Text, *IdString, *ItemId;
        RewardSlotType Slot;
    } cases[] = {
        {"Item=material_wood=1", "material_wood", "material_wood", RewardSlotType::Material},
        {"Item=element_1=1", "element_1", "element_1", RewardSlotType::CollectionItem},
        {"InfiniteLives=0=1", "ulive", "live", RewardSlotType::Common},
        {"InfiniteItem=cat=1", "ucat", "cat", RewardSlotType::Common},
        {"PuzzlePiece=0=1", "puzzlePiece", "puzzlePiece", RewardSlotType::PuzzlePiece},
        {"PremiumAvatar=7=1", "avatar_7", "avatar", RewardSlotType::PremiumAvatar},
        {"UnlockCollection=set_1=1", "set_1", "collection", RewardSlotType::Common},
    };
    for (const auto& expected : cases) {
        const Reward reward = DeserializeReward(expected.Text);
        EXPECT_EQ(reward.GetIdString(), expected.IdString);
        EXPECT_EQ(reward.GetItemId(), expected.ItemId);
        EXPECT_EQ(reward.GetSlotType(), expected.Slot) << expected.Text;
    }
    // Counts are added across kinds, 5 rubies and the 60 of the infinite one making 65; the star
    // is left out.
    EXPECT_EQ(Reward::GetTotalAmountOfItemsInList(
                  DeserializeToListReward("Item=ruby=5\nInfiniteItem=ruby=60\nItem=star=1"), "ruby"),
              65);
}

TEST(TextCells, LenientCellsFallBack) {
    // Case matters here, unlike in rewards: star is not STAR and turns into BLAST, the default.
    // Unknown bonuses become NONE, yet the integer list below drops x altogether.
    EXPECT_THAT(DeserializeToListBoosterId("STAR\nstar"), ElementsAre(BoosterId::STAR, BoosterId::BLAST));
    EXPECT_THAT(DeserializeToListBonus("PETARD\nROCKET"), ElementsAre(BonusType::PETARD, BonusType::NONE));
    EXPECT_THAT(DeserializeToListIntLineSeparator("1\nx\n\n3"), ElementsAre(1, 3));
    EXPECT_FALSE(DeserializeVersion("soon"));
    EXPECT_FLOAT_EQ(DeserializeToListCohort("A=25\nB=75").at(1).Percent, 0.75f);
}

TEST(TextCells, TimeStampsAreUtcAndMustBePossible) {
    EXPECT_EQ(DeserializeToEpochTotalSeconds("1.3.2020 12:00:00"), 1583064000);
    EXPECT_EQ(DeserializeToEpochTotalSeconds("01.03.2020 12:00:00"), 1583064000);
    // Date and time are each split like any cell: empty pieces drop out.
    EXPECT_EQ(DeserializeToEpochTotalSeconds("1..3.2020 12:00::00"), 1583064000);

    // Date and time must be parted by exactly one blank. The day comes first, so 30.2 names no
    // real day. A day of 257 must be refused before it is narrowed, since in eight bits it would
    // pass as 1.
    for (const char* bad :
         {"1.3.2020  12:00:00", "1.3.2020", "30.2.2020 0:0:0", "1.3.2020 24:00:00", "257.1.2020 0:0:0"}) {
        EXPECT_ANY_THROW(DeserializeToEpochTotalSeconds(bad)) << bad;
    }
}

TEST(Requirements, ReadTheirParametersAndWriteThemBackInOrder) {
    const auto list = DeserializeToListRequirements(
        "MaxPaymentInRangeRequirement:lt=20;gte=5.5\nnotactiveduringdaysrequirement:min=7\nFirstTimeRequirement\n"
        "AveragePaymentRequirement:usd=10;op=about");
    ASSERT_EQ(list.size(), 4u);

    EXPECT_EQ(list[0].ToString(), "MaxPaymentInRangeRequirement:lt=20;gte=5.5");
    EXPECT_EQ(std::get<MaxPaymentInRangeRequirement>(list[0].Kind).Range.at(CompareOperatorType::GreaterOrEqual), 5.5f);
    // Days are kept as seconds, 7 becoming 604800, and a max that is left out counts as 9999 days.
    // std::get throws if the requirement was read as another kind.
    EXPECT_EQ(std::get<NotActiveDuringDaysRequirement>(list[1].Kind).MinSeconds, 7 * 86400);
    EXPECT_EQ(std::get<NotActiveDuringDaysRequirement>(list[1].Kind).MaxSeconds, 9999 * 86400LL);
    EXPECT_EQ(list[2].ToString(), "FirstTimeRequirement");
    // An operator that is not known, here about, falls back to Equal, whereas an unknown range key
    // such as near fails the cell.
    EXPECT_EQ(std::get<AveragePaymentRequirement>(list[3].Kind).Operation, CompareOperatorType::Equal);
}

TEST(Requirements, BadParametersFailWhileTheCellIsRead) {
    // A kind given by number gets past the name lookup and is refused afterwards, hence the
    // different message for 12 and Bogus. A repeated parameter fails too, and the message names
    // the second one.
    const std::pair<const char*, const char*> cases[] = {
        {"Bogus:value=1", "Requested value 'Bogus' was not found"},
        {"12", "Uknown requirement type: 12"},
        {"0:value=1", "Uknown requirement type: 0"},
        {"MinLifetimeDaysRequirement", "MinLifetimeDays requirement must have 'value' parameter"},
        {"NoRubiesAddedDuringDaysRequirement:days=-1", "parameters 'days' must be positive integer"},
        {"NotActiveDuringDaysRequirement:max=x", "parameter 'max' must be not negative integer"},
        {"MaxPaymentInRangeRequirement:near=5",
         "invalid parameters. Error:'near' is not a valid string for compare operator"},
        {"LastPaymentRealTimeRequirement:value=x", "Can't parse: x to long!"},
        {"MaxPaymentRequirement:usd=5;usd=6", "usd=6"},
        {"CompletedLevelsCountRequirement", ""},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { DeserializeRequirement(bad.first); }, ThrowsMessage<std::exception>(HasSubstr(bad.second)))
            << bad.first;
    }
}

}  // namespace
}  // namespace Kavro
