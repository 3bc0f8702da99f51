/*
 * Checks how a town progresses: what a won level pays, how finished quests open buildings and
 * towns, how puzzles cycle, and how collection elements drop. A case usually rewrites design
 * tables through the base fixture, drives the player's progress with commands or direct helper
 * calls, and reads the saved state back. The tables are edited before the templates are looked up,
 * because an edit builds the templates anew. Progress carries over from step to step within a
 * case, so most expected numbers depend on the lines above them.
 */
#include "core/random/RandomUtils.h"
#include "core/utils/CommonUtils.h"
#include "progress/SessionTest.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/puzzles/PuzzleCommands.h"
#include "progress/puzzles/PuzzleHelper.h"
#include "progress/town/BuildingCommands.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"

namespace Kavro {

namespace {

using enum BuildingsEnchantState;
using testing::ElementsAre;
using testing::Pair;

class TownRulesTest : public SessionTest {
protected:
    // Completes the quests directly through the helper, with no command and so no check of the
    // items a quest needs. The id has to exist in the design data, since the template is
    // dereferenced unchecked.
    void CompleteQuestsOf(const std::string& buildingId) {
        const BuildingTemplate& building = *data.Templates().GetBuildingTemplate(buildingId);
        for (const std::string& quest : building.QuestsToDisenchant) {
            QuestsHelper::UpdateProgressOnQuestComplete(data, Progress(), building, quest,
                                                        QuestStateChangeReason::UserAction);
        }
    }

    // Row 0 has to be building "1", which MaterialsOfAWin asks about. Materials are split by line
    // breaks, and an empty string leaves the building with none.
    void SetMaterialsOfFirstBuilding(const char* lines) {
        EditTable("BuildingTemplates", [&](JsonValue::Array& rows) { rows[0].Set("GeneratesMaterials", lines); });
    }

    std::vector<std::string> MaterialsOfAWin() {
        std::vector<std::string> ids;
        for (const Reward& reward : BuildingsHelper::GetCurrentRewardInBuilding(data, Progress(), "1"))
            ids.push_back(reward.Id);
        return ids;
    }

    // A puzzle takes 35 pieces: with 33 already held, 68 become 33 again. The last command's
    // result is left unchecked, because after the weekly limit there is no next puzzle to
    // activate.
    void FinishActivePuzzle() {
        Give("puzzlePiece", 35);
        EXPECT_TRUE(Run(AssemblePiecesToActivePuzzleCommand()));
        EXPECT_TRUE(Run(CompleteActivePuzzleCommand()));
        Run(ActivateNextPuzzleCommand());
    }

    BuildingsEnchantState StateOf(std::string_view id) { return Progress().Buildings.GetEnchantState(id); }

    // A reference into the session's progress, so it shows what later commands change. The base
    // constructor has already created that progress when this is bound.
    PuzzlesState& puzzles = Progress().PuzzlesState;
};

TEST_F(TownRulesTest, AWinPaysByWhatTheCurrentQuestNeeds) {
    EditTable("QuestTemplates", [](JsonValue::Array& rows) { rows[0].Set("RequiredItems", "material_rope=1"); });
    SetMaterialsOfFirstBuilding("material_wood\nmaterial_rope");
    Run(AssignMatch3LevelForBuildingCommand("1"));

    // With the count at 2, building "1" pays only the rope that its quest lacks. With the count at
    // 1 it pays two materials.
    SetSetting(GameSettingId::TutorialBuildingsCount, "2");
    EXPECT_THAT(MaterialsOfAWin(), ElementsAre("material_rope"));
    EXPECT_EQ(BuildingsHelper::GetFirstBuildingWithRequiredMaterial(data, Progress()), "1");

    SetSetting(GameSettingId::TutorialBuildingsCount, "1");
    EXPECT_EQ(MaterialsOfAWin().size(), 2u);
    const std::vector<std::string> wood{"material_wood"};
    EXPECT_EQ(BuildingsHelper::GetPrizePieceMaterial(data, Progress(), "1", wood), "material_rope");

    Give("material_rope", 1);
    // Repeats the expected draw: one number for each of three materials, 0 for wood and 1 for
    // rope. The seed text begins with the fixture's player id "u7", so another id, or an extra
    // draw in the helper, changes the result.
    DotNetRandom random(CommonUtils::GetTextHash("u710"));
    std::vector<std::string> drawn;
    while (drawn.size() < 3) drawn.push_back(random.NextRange(0, 2) == 0 ? "material_wood" : "material_rope");
    EXPECT_EQ(MaterialsOfAWin(), drawn);

    SetMaterialsOfFirstBuilding("");
    EXPECT_THAT(MaterialsOfAWin(), ElementsAre());
    EXPECT_FALSE(BuildingsHelper::GetPrizePieceMaterial(data, Progress(), "1", {}));
}

TEST_F(TownRulesTest, OnlyTheLastBuildingOfATownOpensTheNextTown) {
    EditTable("BuildingTemplates", [](JsonValue::Array& rows) {
        // Indexes start at 0, so buildings "1" to "3" stay in the first town and "4" is the first
        // of the second.
        for (std::size_t i = 3; i < rows.size(); ++i) rows[i].Set("Town", "second");
    });

    CompleteQuestsOf("2");
    EXPECT_EQ(StateOf("3"), Enchanted);
    // Building "3" is open, yet its quest has no saved state: finishing the previous building does
    // not start it.
    EXPECT_FALSE(Progress().Quests.FindQuestState("quest3_1"));

    CompleteQuestsOf("3");
    // "4" goes straight to Disenchanted, so the first quest to become active in the new town
    // belongs to "5".
    EXPECT_EQ(StateOf("4"), Disenchanted);
    EXPECT_EQ(Progress().Quests.GetState("quest5_1"), QuestCompleteState::Active);
    EXPECT_FALSE(BuildingsHelper::GetCurrentBuildingToDisenchant(data, Progress()));

    // The player still stands in the finished first town.
    CompleteQuestsOf("5");
    EXPECT_EQ(StateOf("6"), Enchanted);
    EXPECT_EQ(StateOf("7"), Unavailable);

    Progress().TownsState.ActiveTown = "third";
    EXPECT_FALSE(BuildingsHelper::GetLastPlayableBuildingInActiveTown(data, Progress()));
}

TEST_F(TownRulesTest, ALongerChainOpensOneNewBuilding) {
    // Set directly, so no finished quest opens "3" and the command has to. Its second run finds
    // "3" still Enchanted and must not go on to "4".
    Progress().Buildings.SetEnchantState("2", "", Disenchanted);
    Run(ActualizeBuildingsStatesCommand());
    Run(ActualizeBuildingsStatesCommand());

    EXPECT_EQ(StateOf("3"), Enchanted);
    EXPECT_EQ(StateOf("4"), Unavailable);
    EXPECT_EQ(Progress().Quests.GetState("quest3_1"), QuestCompleteState::Active);
}

TEST(QuestsStateTest, AHousesCompletedQuestsAreTheSavedOnesItLists) {
    QuestsState quests;
    quests.SetCompleteState("a", QuestCompleteState::Complete, QuestStateChangeReason::UserAction);
    quests.SetCompleteState("b", QuestCompleteState::Complete, QuestStateChangeReason::UserAction);
    quests.SetCompleteState("c", QuestCompleteState::Active, QuestStateChangeReason::UserAction);

    // Only listed ids saved as Complete count, each once: in the first row "c" is active and "x"
    // was never saved, which leaves 2, and "a" given twice makes 1.
    for (const auto& [house, done] : {std::pair<std::vector<std::string>, int>{{"a", "b", "c", "x"}, 2},
                                      {{"a", "a", "c"}, 1},
                                      {{"x"}, 0},
                                      {{}, 0}}) {
        SCOPED_TRACE(testing::PrintToString(house));
        EXPECT_EQ(quests.GetCompletedHouseQuestsCount(house), done);
    }
}

TEST_F(TownRulesTest, PuzzlesComeInOrderThenCycleWithinTheWeeklyLimit) {
    EditTable("PuzzleTemplates", [](JsonValue::Array& rows) {
        // The rows stand in reverse, so "a" can come first only through its Order.
        rows = JsonValue::Parse(R"([{"Id": "b", "Order": 2}, {"Id": "a", "Order": 1, "Rewards": "Item=ruby=7"}])")
                   .AsArray();
    });
    SetSetting(GameSettingId::MaxPuzzlesCyclingActivatedInWeek, "2");
    SetSetting(GameSettingId::HardLevelRewardPuzzles, "PuzzlePiece=0=3");
    SetSetting(GameSettingId::HardLevelRewardPuzzlesLockdown, "Item=ruby=1");
    const auto hardReward = [&] { return PuzzleHelper::GetRewardForHardLevel(data, Progress()).Serialize(); };
    EXPECT_EQ(hardReward(), "PuzzlePiece=0=3");

    Run(UnlockPuzzlesCommand());
    Run(ActivateNextPuzzleCommand());
    // 33 of 35 pieces leave room for 2, so the reward of 3 is cut to 2.
    Give("puzzlePiece", 33);
    EXPECT_EQ(hardReward(), "PuzzlePiece=0=2");
    EXPECT_FALSE(Run(CompleteActivePuzzleCommand()));

    const int rubies = Count("ruby");
    FinishActivePuzzle();
    EXPECT_EQ(Count("ruby"), rubies + 7);
    EXPECT_EQ(Count("puzzlePiece"), 33);
    EXPECT_EQ(puzzles.ActivePuzzleId, "b");

    // This second finished puzzle reaches the weekly limit of 2, and hard levels switch to the
    // lockdown reward.
    FinishActivePuzzle();
    EXPECT_TRUE(PuzzleHelper::ArePuzzlesInLockdown(data, Progress()));
    EXPECT_EQ(hardReward(), "Item=ruby=1");

    Skip(7 * TimeHelper::DAY_IN_S);
    Run(ActivateNextPuzzleCommand());
    EXPECT_EQ(puzzles.ActivePuzzleId, "a");
    // The cycle restarted with "a" at index 0, so "b" at index 1 is next.
    EXPECT_EQ(puzzles.NextCycledPuzzleIndex, 1);
}

TEST_F(TownRulesTest, TheWindowListsTheLatestPuzzlesAndCopesWithOneOrNone) {
    using enum PuzzleVisibleState;
    const auto visible = [&] {
        const auto states = PuzzleHelper::GetPuzzlesInWindowVisibleStates(data, Progress(), 3);
        return std::vector(states.begin(), states.end());
    };
    EditTable("PuzzleTemplates", [](JsonValue::Array& rows) { rows.clear(); });
    EXPECT_THAT(visible(), ElementsAre());

    EditTable("PuzzleTemplates", [](JsonValue::Array& rows) { rows = {JsonValue::Parse(R"({"Id": "d"})")}; });
    // Only "d" still has a template, yet activated puzzles stay listed without one. "b" is
    // activated twice but shown once, and "a", whose last activation is the oldest, falls outside
    // the three.
    for (const char* id : {"b", "a", "c", "b", "d"}) {
        Skip(30 * TimeHelper::DAY_IN_S);
        puzzles.ActivatePuzzle(id);
    }
    EXPECT_THAT(visible(), ElementsAre(Pair("d", Active), Pair("c", OldGreyed), Pair("b", Old)));
}

TEST_F(TownRulesTest, AnElementDropsLessOftenTheMoreOfItIsHeld) {
    const Price element = data.Templates().GetCollectionTemplate("collection_1")->RequiredItems[0];
    const std::string building = CollectionHelper::GetBuildingWithCollectionItemReward(data, element.ItemId)->Id;
    const auto chance = [&] {
        return CollectionHelper::GetBuildingCollectionItemRewardProbability(data, Progress(), building);
    };
    EXPECT_EQ(chance(), 0);

    Progress().TutorialsState.CollectionsNewTutorialCompleted = true;
    EXPECT_EQ(chance(), 1);
    Give(element.ItemId, 1);
    // One element held out of n lowers the chance by 1/n²: for n = 5 it would be 0.96. With all n
    // held the chance stops at 0.1 instead of reaching 0.
    EXPECT_FLOAT_EQ(chance(), 1 - 1.0f / static_cast<float>(element.Count * element.Count));
    Give(element.ItemId, element.Count - 1);
    EXPECT_FLOAT_EQ(chance(), 0.1f);
}

TEST_F(TownRulesTest, OffersGiveElementsOfTheLeastAdvancedOrTheSeasonalCollections) {
    using enum CollectionItemType;
    EXPECT_FALSE(CollectionHelper::GenerateOfferCollectionReward(data, Progress(), 1, item_house));
    EXPECT_FALSE(CollectionHelper::GenerateOfferSeasonalCollectionReward({}, data, Progress(), 1));
    // Calls that yield no reward must not advance the player's saved random generator, or later
    // draws would shift.
    EXPECT_EQ(Progress().Random->GetCycle(), 0u);

    EditTable("CollectionTemplates", [](JsonValue::Array& rows) { rows[1].Set("Seasonal", true); });
    const auto& collections = data.Templates().GetAllCollections();
    const auto element = [&](int collection, int kind) { return collections[collection].RequiredItems[kind].ItemId; };
    Give(element(0, 0), 1);
    // Leaves kind 2 as the only element the seasonal collection is short of, so each seasonal
    // offer below has to give it.
    for (const int kind : {0, 1, 3}) Give(element(1, kind), 99);

    std::map<std::string, int> given;
    for (int i = 0; i < 600; ++i) {
        ++given[CollectionHelper::GenerateOfferCollectionReward(data, Progress(), 1, item_active_2)->Id];
        EXPECT_EQ(CollectionHelper::GenerateOfferSeasonalCollectionReward({}, data, Progress(), 1)->Id, element(1, 2));
    }
    EXPECT_EQ(given.size(), 9u);
    // Kind 2 of the three collections takes about 80% of 600 draws, and the six other ids share
    // the rest. For independent draws the standard deviation is near 10, so 40 is a wide margin.
    EXPECT_NEAR(given[element(2, 2)] + given[element(3, 2)] + given[element(4, 2)], 480, 40);
}

}  // namespace

}  // namespace Kavro
