/*
 * Drives the whole game through its screens, from the town to the briefing and on to the board.
 * Tests set up the player's progress first, open the briefing, tap its controls by name, and then
 * read the slots and panels or, once the board is there, the level's context. What was chosen in
 * the briefing must arrive in that context, so several tests go on until WaitForBoard before they
 * check it. The factor for repeated levels is tested on its own, with no game running.
 */
#include <cmath>

#include "gamedata/GameData.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "match3/engine/level/BaseM3Context.h"
#include "match3/mechanics/pets/MateData.h"
#include "match3/screens/ScreensTest.h"
#include "match3/screens/briefing/BriefBoosters.h"
#include "match3/screens/briefing/BriefPanels.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/briefing/MateWindows.h"
#include "match3/screens/level/Match3State.h"
#include "session/GameSession.h"
#include "town/screen/TownScreenEvents.h"
#include "ui/texts/TextId.h"

namespace Kavro {
namespace {

using Look = BriefBoosterSlotRoot::Look;
using Match3::Core;

// The booster's value serves as the index of its slot, so the slots must stand in the order of the
// enum. The briefing has to be open.
Look LookOf(BoosterId booster) {
    return UiManager::GetUI<BriefingUI>()->BoosterSlots().at(static_cast<size_t>(booster))->GetLook();
}

MateId ShownMate() {
    return UiManager::GetUI<BriefingUI>()->MateLocator().Require<BriefingMatePanel>().SelectedMate()->Id;
}

TEST(Briefing, RepeatedLevelsHaveFewerMoves) {
    // No cycle and a negative one both keep all 100 moves. Cycles 0, 1 and 2 give 90, 80 and 72,
    // and cycle 7 shows that the number stops falling there.
    const std::pair<std::optional<int>, int> movesOf100[] = {
        {std::nullopt, 100}, {-3, 100}, {0, 90}, {1, 80}, {2, 72}, {7, 72}};
    for (const auto& [cycle, moves] : movesOf100) EXPECT_EQ(std::floor(100 * BriefingUI::MovesFactor(cycle)), moves);
}

TEST_F(ScreensTest, TheFirstBuildingOpensItsBriefingWithoutMovingTheMap) {
    Boot();
    game.Tap("building_1");
    game.WaitForWindow("BriefingUI");
}

// The briefing tells every count, a single one too, and no count for a collection item.
TEST_F(ScreensTest, TheBriefingsRewardsShowTheirCountsEvenOfOne) {
    Boot();
    LevelDriver::OpenBriefing(game, "1");
    Node& panel = UiManager::GetUI<BriefingUI>()->GetNode().ById("rewards");
    // The butterfly comes with a count of 2, so its hidden label can't be put down to a count of
    // one.
    const std::vector<Reward> rewards{{RewardType::Item, "material_net", 1},
                                      {RewardType::Item, "material_net", 7},
                                      {RewardType::Item, "item_butterfly_1", 2}};
    panel.Require<BriefRewardPanel>().Initialize(game.Session(), rewards);
    Node& slots = panel.ById("slots");
    ASSERT_EQ(slots.ChildCount(), 3);
    for (const auto& [index, text] : {std::pair{0, "x1"}, {1, "x7"}}) {
        const Node& count = slots.Child(index).ById("count");
        EXPECT_TRUE(count.IsActiveSelf()) << text;
        EXPECT_EQ(count.Require<Label>().Text(), text);
    }
    EXPECT_FALSE(slots.Child(2).ById("count").IsActiveSelf());
}

TEST_F(ScreensTest, ALevelThatHasLeftTheSetIsReplacedAndKeepsNobodyOutOfTheTown) {
    constexpr int Gone = 99'999;
    Boot();
    building = LevelDriver::AssignLevel(game, Endless);
    // The missing level is written straight into the building's progress, as a save from an
    // earlier set of levels would hold it. Both ways in are then tried: returning to the town, and
    // opening the briefing to play.
    Progress().Buildings.GetMatch3Level(building)->LevelId = Gone;
    ReturnToBuilding(game.Session(), building);
    game.WaitForState("TownState");

    LevelDriver::OpenBriefing(game, building);
    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
    EXPECT_NE(Core().Context->LevelInfo.LevelId, Gone);
}

TEST_F(ScreensTest, ABoardThatNeverComesToRestIsLeftAndItsBuildingGetsAnotherLevel) {
    Boot();
    Start(Restless);
    LevelDriver::MakeMove(game);
    // The wait has a long limit, since the game must first find that the board does not come to
    // rest. The level is then marked as refused, and the building's next level must be a different
    // one.
    game.WaitUntil([&] { return game.StateName() == "TownState"; }, "the way back to the town", 120);
    EXPECT_TRUE(game.Session().GameData.Match3Levels().Levels.at(Restless).IsRefused());

    LevelDriver::OpenBriefing(game, building);
    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
    EXPECT_NE(Core().Context->LevelInfo.LevelId, Restless);
}

TEST_F(ScreensTest, OnlyBoostersThatLookChosenGoIntoTheLevel) {
    Boot();
    // The endless lightning lasts 20 seconds and shows as Infinite without a tap. The wait of 21
    // seconds below outlasts it.
    Progress().Items.AddInfinite("lightning", 20);
    Brief(Endless);
    EXPECT_EQ(LookOf(BoosterId::LIGHTNING), Look::Infinite);

    game.Tap("booster_blast/button");
    // Two taps choose the star and put it back, so it must stay out of the level.
    game.Tap("booster_star/button");
    game.Tap("booster_star/button");
    // The count changes after the booster was chosen, and the choice must survive that. Starting
    // the level then uses one: 7 - 1 = 6.
    SetCount("blast", 7);
    game.Wait(21);
    EXPECT_EQ(LookOf(BoosterId::BLAST), Look::Selected);
    EXPECT_EQ(LookOf(BoosterId::STAR), Look::Deselected);
    EXPECT_EQ(LookOf(BoosterId::LIGHTNING), Look::Deselected);

    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
    EXPECT_EQ(Core().Context->SelectedBoosters, std::vector{BoosterId::BLAST});
    EXPECT_EQ(Count("blast"), 6);
}

TEST_F(ScreensTest, AnEmptyBoosterSlotSellsAPackAndTheBriefingComesBack) {
    Boot();
    SetCount("star", 0);
    SetCount("ruby", 500);
    // The pack's size and price are read from the offer, so the checks below hold when the shop's
    // numbers change.
    const ShopOfferTemplate& offer = game.Session().GameData.Templates().GetShopOfferTemplate("buy_star");
    Brief(Endless);

    game.Tap("booster_star/button");
    game.Tap("BuyTrickUI/buyButton");
    EXPECT_EQ(Count("star"), offer.Rewards[0].Count);
    EXPECT_EQ(Count("ruby"), 500 - offer.Price.Count);

    // The purchase fills the slot but does not choose the booster. This tap does; had the star
    // been chosen already, the tap would have put it back.
    game.Tap("booster_star/button");
    EXPECT_EQ(LookOf(BoosterId::STAR), Look::Selected);
    EXPECT_EQ(UiManager::GetUI<BriefingUI>()->GetNode().Alpha(), 1);
}

TEST_F(ScreensTest, TheBoosterRowInvitesAChoiceOnlyWhenThereIsOneToMake) {
    Boot();
    TutorialsState& tutorials = Progress().TutorialsState;
    BonusesState& bonuses = Progress().BonusesState;
    // Both the finished tutorials and the unlocked bonuses are cleared, so that neither leaves a
    // booster open.
    tutorials.UnlockBlastTutorialCompleted = tutorials.UnlockStarTutorialCompleted = false;
    tutorials.UnlockLightningTutorialCompleted = false;
    bonuses.BoosterBlastUnlocked = bonuses.BoosterStarUnlocked = bonuses.BoosterLightningUnlocked = false;
    // Far enough on, every booster is unlocked.
    const auto brief = [this] {
        building = LevelDriver::AssignLevel(game, Endless);
        // Set after the level is assigned and before the briefing opens, so that the briefing sees
        // a player near the start.
        Progress().Match3Levels.NextLevelId = 2;
        LevelDriver::OpenBriefing(game, building);
    };

    brief();
    for (const BoosterId booster : EnumValues<BoosterId>()) ASSERT_EQ(LookOf(booster), Look::Locked);
    EXPECT_TRUE(Part<BriefingUI>("chooseBooster").IsActiveSelf());
    EXPECT_EQ(TextOf(Part<BriefingUI>("chooseBooster")), Localization::GetText(TextId::PopupBriefBoosterLocked));

    game.Tap("BriefingUI/closeButton");
    // One unlocked booster is enough to change the text. The briefing is closed and opened again
    // to show it.
    bonuses.BoosterStarUnlocked = true;
    brief();
    EXPECT_EQ(TextOf(Part<BriefingUI>("chooseBooster")), Localization::GetText(TextId::PopupBriefBoosterChoose));
}

TEST_P(TurnedScreensTest, WithoutALifePlayOpensTheLivesWindowAndBuyingStartsTheLevel) {
    SetLives(0);
    Brief(Endless);

    game.Tap("playButton");
    // Closing the lives window must leave the briefing usable, so Play is tapped a second time.
    // Buying then starts the level with no further tap on Play, and the count of 1 shows that the
    // attempts without a life were not counted as starts.
    game.Tap("LivesUI/closeButton");
    game.Tap("playButton");
    game.Tap("LivesUI/buyButton");
    LevelDriver::WaitForBoard(game);
    EXPECT_EQ(Progress().Match3Levels.StartedLevelsCount, 1);
}

TEST_F(ScreensTest, ANewMateIsShownFirstAndThenTheLastChoice) {
    Boot();
    for (const char* mate : {"cat", "dog", "parrot"}) Progress().Items.AddInfinite(mate, 3600);
    // The parrot is left out of the seen mates, so it is the new one and comes first.
    Progress().MatesState.Seen = {MateId::Cat, MateId::Dog};

    Brief(Endless);
    EXPECT_EQ(ShownMate(), MateId::Parrot);
    // The mates go round in the order cat, dog, parrot. Next from the parrot wraps to the cat, and
    // two steps back go through the parrot to the dog.
    game.Tap("nextMate");
    EXPECT_EQ(ShownMate(), MateId::Cat);
    game.Tap("previousMate");
    game.Tap("previousMate");
    game.Tap("BriefingUI/closeButton");

    // The parrot has been seen by now, so the dog, shown when the briefing closed, comes first.
    // Looking at its details must not change the choice that goes into the level.
    Brief(Endless);
    EXPECT_EQ(ShownMate(), MateId::Dog);
    game.Tap("mateInfoButton");
    game.Tap("MateInfoUI/closeButton");
    game.Tap("playButton");
    LevelDriver::WaitForBoard(game);
    EXPECT_EQ(Core().Context->Mate->Id, MateId::Dog);
}

}  // namespace
}  // namespace Kavro
