/*
 * Follows the boosters a player takes into a level, from owning and choosing them to finding them
 * on the board. The board tests call Bring and then Play, in that order, because Bring builds the
 * context that the next loaded level starts from. The other tests load no level: they change the
 * player's progress or a selection by hand and ask the helpers what follows.
 */
#include "match3/mechanics/boosters/BoostersManager.h"
#include "match3/screens/board/PlayerBoardTest.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/RewardHelper.h"

namespace Kavro::Match3 {
namespace {

using enum BoosterId;
using BoostersTest = PlayerBoardTest;

TEST_F(BoostersTest, StartBoostersReplacePlainChipsWithoutCountingThem) {
    withViews = true;
    Bring({BLAST, STAR, LIGHTNING});
    Play("goal pieces 50");

    for (const BonusType type : {BonusType::BLAST, BonusType::STAR, BonusType::LIGHTNING})
        EXPECT_EQ(CountBonuses(type), 1);
    // All 50 pieces are still wanted, so putting three boosters on the board must not pass for
    // collecting the chips they replace.
    EXPECT_EQ(GoalLeft(), 50);
}

TEST_F(BoostersTest, ABoosterThatFindsNoChipWaitsForALaterMove) {
    Bring({STAR, BLAST});
    // The G at (2, 0) is the one plain chip among arrows, so there is room for a single booster.
    // STAR, first in the list, takes it and BLAST stays pending.
    Play("key r = red arrow\nkey b = blue arrow\nboard\nrrGr\nbbrb\n");
    EXPECT_EQ(CountBonuses(BonusType::STAR), 1);
    EXPECT_TRUE(Core().BoostersManager->CheckNeedAddBooster());

    Hit({3, 0});
    EXPECT_FALSE(Core().BoostersManager->CheckNeedAddBooster());
    EXPECT_EQ(CountBonuses(BonusType::BLAST), 1);
}

TEST_F(BoostersTest, BoostersUnlockByBuildingsGiftsOrLevel) {
    const auto isUnlocked = [this](BoosterId id) { return BoosterHelper::IsBoosterUnlocked(Progress(), Data(), id); };
    // One building short of what BLAST needs, and one level short of the 37 that opens LIGHTNING
    // below.
    RestoreBuildings(Data().Templates().GetBoosterTemplate(BLAST)->RequiresBuilding - 1);
    Progress().Match3Levels.NextLevelId = 36;
    EXPECT_FALSE(isUnlocked(BLAST));

    // RestoreBuildings adds to the buildings already there, so this call supplies exactly the
    // missing one.
    RestoreBuildings(1);
    EXPECT_TRUE(isUnlocked(BLAST));
    EXPECT_TRUE(BoosterHelper::IsBoosterTutorialNeeded(Progress(), Data()));

    Progress().BonusesState.ForceUnlock("star");
    EXPECT_TRUE(isUnlocked(STAR));
    EXPECT_FALSE(isUnlocked(LIGHTNING));
    Progress().Match3Levels.NextLevelId = 37;
    EXPECT_TRUE(isUnlocked(LIGHTNING));
}

// Unlimited time of a booster or a trick, as a reward gives it, unlocks it however early the player is, whatever the
// reason; a plain one unlocks it too, unless the game's own logic gave it.
TEST_F(BoostersTest, AnUnlimitedTimeRewardUnlocksItsBoosterOrTrick) {
    Progress().Match3Levels.NextLevelId = 1;
    struct Case {
        RewardType Type;
        int Count;
        ItemChangeReasonType Reason;
        bool Unlocks;
    };
    const Case cases[] = {{RewardType::InfiniteItem, 3600, ItemChangeReasonType::Admin, true},
                          {RewardType::InfiniteItem, 3600, ItemChangeReasonType::InternalLogic, true},
                          {RewardType::Item, 1, ItemChangeReasonType::Admin, true},
                          {RewardType::Item, 1, ItemChangeReasonType::InternalLogic, false}};
    for (const Case& c : cases) {
        const auto give = [&](const std::string& itemId) {
            // Wiped before each reward, or an unlock from an earlier case would survive into the
            // last one, which expects everything locked.
            Progress().BonusesState = {};
            const Reward reward(c.Type, itemId, c.Count);
            RewardHelper::ApplyRewards(Progress(), Data(), {&reward, 1}, c.Reason);
        };
        const std::string name = EnumName(c.Type) + " " + EnumName(c.Reason) + " ";
        for (const BoosterId id : EnumValues<BoosterId>()) {
            give(BoosterHelper::GetBoosterItemId(id));
            EXPECT_EQ(BoosterHelper::IsBoosterUnlocked(Progress(), Data(), id), c.Unlocks) << name << EnumName(id);
        }
        for (const TrickId id : EnumValues<TrickId>()) {
            give(TrickHelper::GetTrickItemId(id));
            EXPECT_EQ(TrickHelper::IsSagaTrickUnlocked(Progress(), Data(), 1, id), c.Unlocks) << name << EnumName(id);
            EXPECT_EQ(TrickHelper::IsSeTrickUnlocked(Progress(), id), c.Unlocks) << name << EnumName(id);
        }
    }
}

TEST_F(BoostersTest, ASpareBoosterIsSuggestedAfterThreeLosses) {
    const auto hint = [this] { return BoosterHelper::GetBoosterUseHint(Progress(), Data(), false); };
    Progress().TutorialsState.UnlockBlastTutorialCompleted = true;
    SetItems("blast", 5);
    Progress().Match3Levels.LoseInRowCount = 2;
    EXPECT_FALSE(hint());

    // The best stock is that of a locked booster, which must not leave the choice empty.
    SetItems("star", 50);
    Progress().Match3Levels.LoseInRowCount = 3;
    // Asked twenty times, so that a choice which varies between calls cannot pass by luck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(hint(), BLAST);

    // STAR is now unlocked but its tutorial is still to come, and that silences the hint
    // altogether, even for BLAST.
    Progress().BonusesState.ForceUnlock("star");
    EXPECT_FALSE(hint());

    Progress().TutorialsState.UnlockStarTutorialCompleted = true;
    // STAR has the larger stock, 50 against 5, but with unlimited time running it needs no
    // suggestion, so BLAST is named again.
    Progress().Items.AddInfinite("star", 60);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(hint(), BLAST);
}

TEST_F(BoostersTest, ChoosingTwiceChangesNothing) {
    EventLog<BoosterSelectedEvent> selections;
    EventLog<BoosterDeselectedEvent> deselections;
    SelectedBoosters chosen;
    // The second STAR is a duplicate: it raises no event and does not change the order, hence two
    // selections from three calls.
    for (const BoosterId id : {STAR, BLAST, STAR}) chosen.SelectBooster(id);
    chosen.DeselectBooster(LIGHTNING);

    EXPECT_EQ(chosen.ToString(), "STAR, BLAST");
    EXPECT_EQ(selections.Events.size(), 2u);
    EXPECT_TRUE(deselections.Events.empty());
}

}  // namespace
}  // namespace Kavro::Match3
