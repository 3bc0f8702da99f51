/*
 * Levels are won by play or at once, and the tests follow what comes after: the win window, the
 * rewards, the life given back and the way to the town or to the next briefing. Several tests
 * shape the progress first, because the rewards and the win button both depend on the buildings
 * and quests at that moment. The order of those changes matters: some must precede the start of
 * the level, others must fall between the win and its window.
 */
#include <algorithm>

#include "core/Constants.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/mechanics/prize/PrizePieceManager.h"
#include "match3/screens/ScreensTest.h"
#include "match3/screens/briefing/BriefingUI.h"
#include "match3/screens/defeat/DontGiveUpUI.h"
#include "match3/screens/hud/Match3MainUI.h"
#include "match3/screens/level/LevelActions.h"
#include "playtest/TownDriver.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {
namespace {

using Match3::Core;
using namespace LevelDriver;

TEST_P(TurnedScreensTest, AWonLevelLeadsBackToTheTownWithTheMaterialsAndTheLife) {
    building = AssignLevel(game, Short);
    const int lives = Lives(), blasts = Count("blast");
    // The reward is worked out from the current progress, so it is read before the win moves the
    // building on to its next level.
    const std::vector<Reward> materials =
        BuildingsHelper::GetCurrentRewardInBuilding(game.Session().GameData, Progress(), building);
    ASSERT_FALSE(materials.empty());

    TapBuilding(game, building);
    game.Tap("booster_blast/button");
    game.Tap("playButton");
    WaitForBoard(game);
    // Life and booster are both paid when the level starts. The life comes back with the win, as
    // checked at the end.
    EXPECT_EQ(Lives(), lives - 1);
    EXPECT_EQ(Count("blast"), blasts - 1);
    EXPECT_EQ(TextOf(Part<Match3MainUI>("singleGoal")), "12");

    const auto& goal = *Core().LevelTasksProgress->Tasks().front();
    // A move need not touch the goal colour, so moves are made until one does. The limit turns a
    // board that never gives a red piece into a failure instead of an endless loop.
    for (int moves = 0; goal.CurrentAmount == 12; ++moves) {
        ASSERT_LT(moves, 50) << "no move took a piece of the goal";
        MakeMove(game);
        // Either the goal drops or the board comes to rest without it. Stopping at the drop
        // matters, as the next check needs the collected pieces still in flight.
        game.WaitUntil([&] { return goal.CurrentAmount < 12 || IsBoardReady(game); }, "the move");
    }
    EXPECT_EQ(TextOf(Part<Match3MainUI>("singleGoal")), "12") << "the pieces are still in the air";
    // The goal itself has already changed, while the number on the screen follows only when a
    // piece arrives.
    game.WaitUntil([&] { return TextOf(Part<Match3MainUI>("singleGoal")) != "12"; }, "the first to land");

    ASSERT_TRUE(Autoplay(game));
    game.Tap("SagaWinUI/okButton");
    game.WaitForState("TownState");
    EXPECT_EQ(Lives(), lives);
    EXPECT_EQ(Progress().Buildings.FindBuildingState(building)->LevelNumber, 2);
    for (const Reward& material : materials) EXPECT_EQ(Count(material.Id), material.Count) << material.Id;
}

// Each won amount stands as the plain number, one included, and a material drawn twice stands in a slot for each draw.
TEST_F(ScreensTest, TheWinWindowShowsEachDrawnMaterialInASlotOfItsOwnWithItsAmount) {
    Boot();
    building = AssignLevel(game, Short);
    // With no building under restoration a win draws three times from the building's materials, repeats allowed.
    for (BuildingState& state : Progress().Buildings.States) {
        // Buildings already disenchanted stay as they are, and the rest become unavailable, which
        // leaves none to restore.
        if (state.State != BuildingsEnchantState::Disenchanted) state.State = BuildingsEnchantState::Unavailable;
    }
    std::vector<Reward> materials;
    const auto drawnTwice = [&] {
        return std::ranges::any_of(
            materials, [&](const Reward& reward) { return std::ranges::count(materials, reward.Id, &Reward::Id) > 1; });
    };
    // The draws follow the player's id: take the first id under which one material comes twice.
    for (int id = 0; id < 50 && !drawnTwice(); ++id) {
        // The id must be in place before the draw, and it stays set afterwards, so the win draws
        // the same materials as the ones kept here.
        Progress().UserID = "draws-" + std::to_string(id);
        materials = BuildingsHelper::GetCurrentRewardInBuilding(game.Session().GameData, Progress(), building);
    }
    // Without a repeat among the fifty ids tried, the slots below would prove nothing about
    // materials drawn twice.
    ASSERT_TRUE(drawnTwice());

    TapBuilding(game, building);
    game.Tap("playButton");
    WaitForBoard(game);
    WinAtOnce(game);
    game.WaitUntil([&] { return game.FindControl("SagaWinUI/okButton"); }, "the win");

    const Node& slots = Part<SagaWinUI>("rewards").ById("slots");
    // The window may hold more slots than there are draws, so only a lower bound is asked for. The
    // draws fill the first slots in their own order.
    ASSERT_GE(slots.ChildCount(), std::ssize(materials)) << "a slot for each draw";
    for (int i = 0; i < std::ssize(materials); ++i) {
        const Node& count = slots.Child(i).ById("count");
        EXPECT_TRUE(count.IsActiveInHierarchy()) << materials[i].Id;
        EXPECT_EQ(TextOf(count), std::to_string(materials[i].Count)) << materials[i].Id;
    }
}

TEST_P(TurnedScreensTest, AHardWinWithThePrizePieceShowsPrizeThenPuzzleThenWin) {
    // Boot put this time a day ahead to keep the prize piece away, and zero lets it come.
    Progress().PrizePieceState.LastDropTime = 0;
    // The level number is set before Start, which assigns the same level again and then opens its
    // briefing.
    Progress().Buildings.FindBuildingState(AssignLevel(game, Hard))->LevelNumber = 60;
    Start(Hard);
    // The rest of the test relies on a prize piece being on the board, so it stops here if none
    // came.
    ASSERT_TRUE(Core().PrizePieceManager->TargetChip());

    game.PressKey(Key::Back);
    game.Wait(1);
    EXPECT_EQ(Part<DontGiveUpUI>("losses").ById("slots").ChildCount(), 2) << "the goal and the prize piece";
    game.Tap("continueButton");
    WaitForBoard(game);

    // A trick takes two taps, one to choose it and one for the cell it is used on.
    game.Tap("trick_hummer/button");
    TapCell(game, {4, 4});
    game.Wait(3);
    WaitForBoard(game);
    WinAtOnce(game);

    game.WaitForWindow("PrizePieceRewardPopupUI");
    game.Wait(3);
    // Checked after a pause, so that a window opening too early behind the prize would be counted
    // as a third.
    EXPECT_EQ(game.Windows().size(), 2u) << game.DescribeScreen();
    game.Tap("PrizePieceRewardPopupUI/veil");
    // Only the prize waits for a tap. The puzzle window makes way for the win window by itself.
    game.WaitForWindow("PuzzleLevelWinPopupUI");
    EXPECT_FALSE(game.IsOpen("SagaWinUI"));
    game.WaitForWindow("SagaWinUI");
    EXPECT_FALSE(game.IsOpen("PuzzleLevelWinPopupUI"));
}

TEST_F(ScreensTest, OnlyTheWinButtonLeadsOnToTheNextBriefing) {
    Boot();
    // With no building under restoration there is never a quest to go and complete instead.
    Progress().Buildings.States.back().State = BuildingsEnchantState::Unavailable;

    // Closing comes first because the other case ends with a briefing open, which would be in the
    // way of another round.
    for (const bool goesOn : {false, true}) {
        Start(Endless);
        WinAtOnce(game);
        game.Tap(goesOn ? "SagaWinUI/okButton" : "SagaWinUI/closeButton");
        game.WaitForState("TownState");
        // A briefing could open some time after the town appears, so its absence means something
        // only after this wait.
        game.Wait(4);
        EXPECT_EQ(game.IsOpen("BriefingUI"), goesOn) << game.DescribeScreen();
    }
}

TEST_F(ScreensTest, TheWinButtonPromisesALevelOnlyWhileTheQuestLacksSomething) {
    Boot();
    for (const int lacking : {0, 1}) {
        Start(Endless);
        const GameData& gameData = game.Session().GameData;
        // Read before the win is reported, while the progress is still the one that the reward is
        // drawn from.
        const Reward won = BuildingsHelper::GetCurrentRewardInBuilding(gameData, Progress(), building).at(0);
        Core().GameFinishedPlayerWin();

        // What is lacking is what the window shows as won, so counting it twice would hide the gap.
        GrantQuestMaterials(game.Session());
        // All the quest needs has just been granted, so taking one away leaves a gap of exactly
        // one. With lacking = 1 the button reads Next level and a briefing follows, with 0 it
        // reads Collect and none does.
        SetCount(won.Id, Count(won.Id) - lacking);

        game.WaitUntil([&] { return game.FindControl("SagaWinUI/okButton"); }, "the win");
        EXPECT_EQ(TextOf(Part<SagaWinUI>("okButton")), lacking ? "Next level" : "Collect");
        game.Tap("SagaWinUI/okButton");
        game.WaitForState("TownState");
        game.Wait(4);
        EXPECT_EQ(game.IsOpen("BriefingUI"), lacking > 0) << game.DescribeScreen();
        // Nothing of this material may carry over into the next round, where it would fill the gap
        // on its own.
        SetCount(won.Id, 0);
    }
}

TEST_F(ScreensTest, AWinWithNoQuestLeftStillLeadsToTheTown) {
    Boot();
    Start(Endless);
    WinAtOnce(game);

    const GameData& gameData = game.Session().GameData;
    // The id is copied as a string before the quests change, since they decide which building is
    // the current one.
    const std::string restoring = BuildingsHelper::GetCurrentBuildingToDisenchant(gameData, Progress())->Id;
    game.WaitUntil([&] { return game.FindControl("SagaWinUI/okButton"); }, "the win");
    std::deque<QuestState>& quests = Progress().Quests.States;
    // All quests of the building are marked complete while the win window is already open, so the
    // way out has to cope with a quest list that changed under it.
    quests.clear();
    for (const std::string& id : BuildingsHelper::GetAllBuildingQuests(gameData, restoring))
        quests.push_back({id, QuestCompleteState::Complete});

    game.Tap("SagaWinUI/okButton");
    game.WaitForState("ToTownLoaderState");
}

TEST_F(ScreensTest, AnExitThatAWinOvertakesCountsAsTheWinAlone) {
    Boot();
    Start(Endless);
    // The exit is queued but not yet carried out when the win is reported. One finished level and
    // no loss show that only the win was counted.
    Match3FinishAction::Enqueue(game.Session(), Match3FinishEvent::FinishReason::Exit);
    Core().GameFinishedPlayerWin();

    game.Tap("SagaWinUI/closeButton");
    game.WaitForState("TownState");
    EXPECT_EQ(Progress().Match3Levels.FinishLevelsCount, 1);
    EXPECT_EQ(Progress().Match3Levels.LoseInRowCount, 0);
}

TEST_F(ScreensTest, AKeptHudStartsTheNextLevelAfresh) {
    Boot();
    // Set before the first level starts, so that its HUD is already one to be kept.
    Constants::IsMatch3MainUICachingEnabled = true;
    Start(Endless);
    const Handle<Match3MainUI> hud = UiManager::GetUI<Match3MainUI>();
    WinAtOnce(game);
    game.Tap("SagaWinUI/closeButton");
    game.WaitForState("TownState");

    Start(Short);
    // The handle still holds, so this is the very HUD of the first level and not a new one.
    ASSERT_TRUE(hud);
    // One slot showing 12 is the goal of Short alone. A leftover from Endless would add a slot or
    // show a number near 900.
    EXPECT_EQ(hud->GetTaskPanel().Slots().size(), 1u);
    EXPECT_EQ(TextOf(Part<Match3MainUI>("singleGoal")), "12");
    EXPECT_TRUE(Autoplay(game));
}

}  // namespace
}  // namespace Kavro
