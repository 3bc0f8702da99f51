// Puzzles, collections and the story around a quest, played in the running town.
#include "app/GameTest.h"
#include "cutscenes/CutsceneEvents.h"
#include "progress/SessionTest.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/TownEvents.h"
#include "town/collections/CollectionCommands.h"
#include "town/collections/CollectionsManager.h"
#include "town/collections/CollectionsPanel.h"
#include "town/collections/ItemSources.h"
#include "town/quests/QuestCommands.h"
#include "town/settings/SettingsUI.h"
#include "ui/queues/ActionQueueManagers.h"
#include "ui/windows/UiManager.h"

namespace Kavro {

namespace {

using testing::ElementsAre;

// Boots a whole town with the puzzles unlocked and plays it through taps and waits. The checks
// read the saved progress as well as the nodes on the screen.
class PastimesTest : public GameTest {
protected:
    PastimesTest() {
        game.Boot({.Prepare = [](GameSession& session) { session.PlayerProgress().PuzzlesState.SetIsUnlocked(true); }});
    }

    void Give(const std::string& itemId, int count) {
        // The reward is lent to ApplyRewards as a span of one element over this local, which lives
        // until the call returns.
        const Reward reward(RewardType::Item, itemId, count);
        RewardHelper::ApplyRewards(Progress(), game.Session().GameData, {&reward, 1}, ItemChangeReasonType::Admin);
    }
    int Count(std::string_view itemId) { return Progress().Items.GetItemCount(itemId); }
    bool Run(const BaseCommand& command) { return game.Session().CommandProcessor().Execute(command); }

    static SettingsUI& SidePanel() { return *UiManager::GetUI<SettingsUI>(); }
    static const auto& Cards() { return SidePanel().FindContent<CollectionsPanel>()->Slots(); }
    // The tab is used without a null check, so it must exist by the time of the call. A mark
    // counts only while it is active in the hierarchy, not merely present in the tree.
    static bool HasMark(SettingsTabType tab, std::string_view id) {
        return SidePanel().FindTab(tab)->GetNode().ById(id).IsActiveInHierarchy();
    }

    /// Takes every chest and skips every scene until the condition holds.
    void PlayUntil(const std::function<bool()>& isDone) {
        // The condition is tested before each step, so one that already holds causes no tap. At
        // most 80 steps of half a second are waited, about 40 seconds of play, so a stuck scene
        // ends the loop instead of hanging the test.
        for (int step = 0; step < 80 && !isDone(); ++step) {
            // None of these controls needs to be up in a given step, so each is looked for just
            // before its tap. A step that finds none simply waits.
            for (const char* control : {"DisenchantRewardPopupUI/veil", "skipButton", "CutsceneUI/veil"}) {
                if (game.FindControl(control)) game.Tap(control);
            }
            game.Wait(0.5f);
        }
        // Asked once more after the loop, since the loop also ends when its steps run out. The
        // failure then describes the screen on which play got stuck.
        EXPECT_TRUE(isDone()) << game.DescribeScreen();
    }

    // Static, so that its name alone can be handed to PlayUntil as the condition.
    static bool IsQueueIdle() { return TownActionQueueManager::Instance().IsIdle(); }

    // As a member it is constructed before the constructor's body boots the game, and it gathers
    // scenes for the whole test. Counts taken from it are therefore totals since the start.
    Heard<StartCutsceneEvent> cutscenes;
};

TEST_F(PastimesTest, APuzzleFillsAndPaysOnceHoweverOftenItsButtonIsTapped) {
    Give("puzzlePiece", 40);
    EXPECT_TRUE(HasMark(SettingsTabType::Puzzles, "gift"));

    // Pieces that are in flight when the panel folds are not spent.
    game.Tap("puzzlesTab/foldedState");
    game.Wait(1);
    game.PressKey(Key::Back);
    game.Wait(3);
    // Read three seconds after the Back key, so that pieces spent late would show here too.
    EXPECT_EQ(Count("puzzlePiece"), 40);

    // Taken before the puzzle pays, so the check below compares the gain with the template's
    // reward and does not depend on the starting balance.
    const int rubies = Count("ruby");
    game.Tap("puzzlesTab/foldedState");
    game.Wait(6);
    // Both clicks go to the same component through this reference, 0.15 seconds apart, without a
    // new search for the control. The button must therefore still exist at the second click, which
    // must pay nothing.
    auto& button = game.FindControl("takeRewardButton")->Require<UniversalButton>();
    button.HandleClick();
    game.Wait(0.15f);
    button.HandleClick();

    game.WaitForWindow("DisenchantRewardPopupUI");
    PlayUntil(IsQueueIdle);
    // A second payout would add the puzzle's rubies twice and overshoot this sum.
    EXPECT_EQ(Count("ruby"),
              rubies + Reward::GetTotalAmountOfItemsInList(
                           game.Session().GameData.Templates().GetPuzzleTemplate("puzzle_1")->Rewards, "ruby"));
    // The puzzle takes 35 of the 40 pieces, which leaves 5.
    EXPECT_EQ(Count("puzzlePiece"), 5);
    EXPECT_EQ(Progress().PuzzlesState.ActivePuzzleId, "puzzle_2");
    EXPECT_EQ(cutscenes.size(), 1u);
    // The 5 pieces left over are enough to light this mark, now that puzzle_2 is the active one.
    EXPECT_TRUE(HasMark(SettingsTabType::Puzzles, "pieces"));
}

// Every held piece sets off from the tab with the first, and waits there, small and turned, until its turn to fly; each
// that lands bursts into a sparkle of its own, at full strength while the outline fades in and out.
TEST_F(PastimesTest, HeldPiecesWaitAtTheTabForTheirTurnAndEachLandsWithAFullSparkle) {
    // Ten pieces are fewer than the 35 that the first puzzle takes, so it stays unfinished here.
    Give("puzzlePiece", 10);
    game.Tap("puzzlesTab/foldedState");
    const Node& flying = SidePanel().GetNode().ById("flyingPieces");
    game.WaitUntil([&] { return !flying.Children().empty(); }, "the pieces to set off");

    // A copy of the child list, taken at the moment of setting off. Its pointers are used only
    // until the next wait, because pieces may go once the game runs on.
    const std::vector<Node*> pieces = flying.Children();
    ASSERT_EQ(pieces.size(), 10u);
    for (const Node* piece : pieces) EXPECT_TRUE(piece->IsActiveSelf()) << piece->Path();
    // The last piece flies last, so it must still lie at the tab's origin at half its size.
    EXPECT_EQ(pieces.back()->Position(), Vec2(0));
    EXPECT_EQ(pieces.back()->Scale(), Vec2(0.5f));

    // Walks the tree from the panel down and leaves out inactive branches whole. It searches anew
    // at each call, since sparkles come and go as the game runs.
    const auto sparkles = [] {
        std::vector<const Node*> found;
        // A std::function rather than auto, because the lambda calls itself by this name.
        const std::function<void(const Node&)> visit = [&](const Node& node) {
            if (!node.IsActiveInHierarchy()) return;
            if (node.Id() == "glow") found.push_back(&node);
            for (const Node* child : node.Children()) visit(*child);
        };
        visit(SidePanel().GetNode());
        return found;
    };
    game.WaitUntil([&] { return !sparkles().empty(); }, "the first piece to land");
    for (const Node* sparkle : sparkles()) {
        float alpha = 1;
        // Alpha multiplies along the way up to the root, so the product is what the player sees. A
        // single ancestor at 0.5 would bring a sparkle of alpha 1 down to 0.5.
        for (const Node* node = sparkle; node; node = node->Parent()) alpha *= node->Alpha();
        EXPECT_FLOAT_EQ(alpha, 1) << sparkle->Path();
    }
}

// While the pieces fly, the tab's rays shine towards the puzzle and both the tab and its rays are told how many fly.
// The gift beside the take-reward button keeps still until half a second after the bar has filled.
TEST_F(PastimesTest, TheTabShinesTowardsThePuzzleAndAFullPuzzlesGiftStirsOnceItsBarHasFilled) {
    Give("puzzlePiece", 40);
    const Node& tab = SidePanel().FindTab(SettingsTabType::Puzzles)->GetNode();
    const Node& rays = tab.ById("rays");
    EXPECT_FALSE(rays.IsActiveSelf());

    game.Tap("puzzlesTab/foldedState");
    const Node& flying = SidePanel().GetNode().ById("flyingPieces");
    game.WaitUntil([&] { return !flying.Children().empty(); }, "the pieces to set off");
    game.Wait(0.2f);
    EXPECT_TRUE(rays.IsActiveSelf());
    // Both animators are told 35, the number that the puzzle takes, and not the 40 held.
    for (const Node* animated : {&tab, &rays}) EXPECT_EQ(animated->Get<Animator>()->GetInteger("NumPieces"), 35);
    EXPECT_EQ(rays.Get<Animator>()->CurrentClip(), "long");
    EXPECT_EQ(tab.Get<Animator>()->CurrentClip(), "assembling");
    EXPECT_GT(rays.Alpha(), 0.9f);

    // The wait ends as soon as the button appears, which leaves time to see the gift at rest
    // before its half second is over.
    game.WaitUntil([&] { return game.FindControl("takeRewardButton") != nullptr; }, "the take-reward button", 10);
    // The gift stands beside the button and not inside it, so the search starts from the button's
    // parent.
    const Animator& gift = *game.FindControl("takeRewardButton")->Parent()->ById("rewardGift").Get<Animator>();
    EXPECT_FALSE(gift.GetBool("isFull"));
    EXPECT_EQ(gift.CurrentClip(), "still");
    // This passes the half-second delay with 0.2 seconds to spare.
    game.Wait(0.7f);
    EXPECT_TRUE(gift.GetBool("isFull"));
    EXPECT_EQ(gift.CurrentClip(), "full");
    EXPECT_FALSE(rays.IsActiveSelf()) << "the held pieces are spent";
}

TEST_F(PastimesTest, AnAssembledCollectionShowsItsChestAndTheFirstTimeItsStory) {
    // The second round repeats the first with the story already told, and folds the panel in
    // between so that the tab can be tapped again.
    for (int times = 1; times <= 2; ++times) {
        Run(AddCollectionRequiredElementsCommand("collection_3"));
        // The gift shows that all the elements are there, so the assemble button can be used next.
        EXPECT_TRUE(HasMark(SettingsTabType::Collections, "gift"));

        game.Tap("collectionsTab/foldedState");
        game.Tap("assembleButton");
        EXPECT_EQ(Progress().CollectionsState.GetCollectionState("collection_3").CollectedTimes, times);

        // Rebuilding the list in the middle must not leave the input blocked.
        if (times == 2) SidePanel().FindContent<CollectionsPanel>()->UpdateList();
        game.WaitForWindow("DisenchantRewardPopupUI");
        game.Wait(1);
        // The round ends when the side panel stands open again after the chest and any scene, as
        // the close button below needs it open.
        PlayUntil([&] { return !SidePanel().IsFolded(); });
        // The count covers both rounds: the first assembly adds the one scene, and the second must
        // leave it at 1.
        EXPECT_EQ(cutscenes.size(), 1u);

        game.Tap("SettingsUI/closeButton");
        game.Wait(1);
    }
}

TEST_F(PastimesTest, OnlyCardsThatCameIntoViewAreSeenAndAnElementLeadsToItsBuilding) {
    Give("item_hat_1", 1);
    Give("item_mushroom_1", 1);
    game.Tap("collectionsTab/foldedState");
    game.Wait(1);
    EXPECT_EQ(Cards().front()->Collection().Id, "collection_2");
    EXPECT_TRUE(Progress().CollectionsState.GetCollectionState("collection_2").CollectionSeen);
    // The list is open, yet its last card has not come into view, so it must still count as
    // unseen.
    EXPECT_FALSE(Progress().CollectionsState.GetCollectionState(Cards().back()->Collection().Id).CollectionSeen);
    EXPECT_TRUE(HasMark(SettingsTabType::Collections, "alert"));

    Heard<ShowBuildingArrowEvent> arrows;
    game.Tap("item_mushroom_1");
    game.Tap("tooltipButton");
    game.Wait(1);
    EXPECT_TRUE(SidePanel().IsFolded());
    EXPECT_EQ(arrows.at(0).BuildingId, "2");

    // Asked both before and after the source is added, so the new answer can come only from that
    // source. Its predicate is enough for this, as the second member is left empty.
    EXPECT_FALSE(ItemSources::HasDrop(game.Session(), "item_mushroom_2"));
    ItemSources::Add({[](GameSession&, const std::string& id) { return id == "item_mushroom_2"; }, {}});
    EXPECT_TRUE(ItemSources::HasDrop(game.Session(), "item_mushroom_2"));
}

TEST_F(PastimesTest, ASeasonsCardComesFirstAndBeforeTheTutorialThereIsOnlyOneCard) {
    GameSession& session = game.Session();
    // Registered before the tab is first opened, so the list already has the seasonal card when it
    // is built. The setup function holds the session by reference, and the session must outlive
    // it.
    session.Managers.Get<CollectionsManager>().AddSeasonalCollection(
        "set_2", Template::Load("Prefabs/UI/Collections/PREF_CollectionSlot"),
        {&session, [&](CollectionSlot& card) {
             card.Initialize(session, *session.GameData.Templates().GetCollectionTemplate("set_2"));
         }});
    game.Tap("collectionsTab/foldedState");
    game.Wait(1);
    EXPECT_EQ(Cards().front()->Collection().Id, "set_2");
    // The order of the slots and the order of the nodes on the screen are kept separately, so both
    // are checked.
    EXPECT_EQ(Cards().front()->GetNode().SiblingIndex(), 0);

    Progress().TutorialsState.CollectionsNewTutorialCompleted = false;
    // The list was built while the tutorial counted as completed, so it is rebuilt after the flag
    // changes. Even the seasonal card must then give way to collection_1.
    SidePanel().FindContent<CollectionsPanel>()->UpdateList();
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Cards().front()->Collection().Id, "collection_1");
}

TEST_F(PastimesTest, AQuestTellsItsStoryAsItsMaterialsComeIn) {
    Progress().Buildings.SetEnchantState("2", "", BuildingsEnchantState::Disenchanted);
    Progress().Buildings.SetEnchantState("4", "", BuildingsEnchantState::Enchanted);
    // The introduction has to come first, because a material gathered before it tells no story, as
    // the next test checks.
    EXPECT_TRUE(Run(ShowIntroCutsceneForBuildingCommand("4")));
    // The queue is drained after each step, so the scenes are heard in the order of the steps that
    // caused them.
    PlayUntil(IsQueueIdle);

    const std::vector<Price>& materials =
        game.Session().GameData.Templates().GetQuestTemplate("quest4_1")->RequiredItems;
    ASSERT_EQ(materials.size(), 2u);
    const SentAnalytics analytics;
    Give(materials[0].ItemId, materials[0].Count);
    PlayUntil(IsQueueIdle);
    // More of a material that the quest already has in full gathers nothing new, and tells no story again.
    Give(materials[0].ItemId, 2);
    PlayUntil(IsQueueIdle);
    Give(materials[1].ItemId, materials[1].Count);
    PlayUntil(IsQueueIdle);
    EXPECT_TRUE(Run(CompleteCurrentBuildingQuestCommand("4")));
    PlayUntil(IsQueueIdle);

    std::vector<std::string> names;
    for (const StartCutsceneEvent& cutscene : cutscenes) names.push_back(cutscene.CutsceneName);
    // Three gifts give only one material scene: neither the repeated gift nor the second material
    // adds one.
    EXPECT_THAT(names, ElementsAre("house_intro_4", "house_quest_mat_4_1_1", "house_quest_outro_4_1"));
    // Each material that the quest asks for is told to the analytics as it comes, with the count held and asked.
    const std::string held = std::to_string(materials[0].Count);
    EXPECT_THAT(analytics.Values("houseMaterials", "material"),
                ElementsAre(materials[0].ItemId, materials[0].ItemId, materials[1].ItemId));
    // The gathered count is not capped at the need. If the first material were asked for 5 times,
    // the repeated gift would report 7 gathered against 5 required.
    EXPECT_THAT(analytics.Values("houseMaterials", "gathered"),
                ElementsAre(held, std::to_string(materials[0].Count + 2), std::to_string(materials[1].Count)));
    EXPECT_THAT(analytics.Values("houseMaterials", "required"),
                ElementsAre(held, held, std::to_string(materials[1].Count)));
    EXPECT_THAT(analytics.Values("houseMaterials", "house"), ElementsAre("4", "4", "4"));
}

// Before the building's own introduction has been seen, its materials tell no story.
TEST_F(PastimesTest, AMaterialGatheredBeforeTheBuildingsIntroductionTellsNoStory) {
    Progress().Buildings.SetEnchantState("2", "", BuildingsEnchantState::Disenchanted);
    Progress().Buildings.SetEnchantState("4", "", BuildingsEnchantState::Enchanted);
    const Price& first = game.Session().GameData.Templates().GetQuestTemplate("quest4_1")->RequiredItems.at(0);
    Give(first.ItemId, first.Count);
    PlayUntil(IsQueueIdle);
    // Other scenes may play without failing the test; only this one must be absent. If no scene
    // played at all, the loop passes too.
    for (const StartCutsceneEvent& cutscene : cutscenes) EXPECT_NE(cutscene.CutsceneName, "house_quest_mat_4_1_1");
}

}  // namespace

}  // namespace Kavro
