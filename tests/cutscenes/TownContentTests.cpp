/*
 * Checks the shipped game data for gaps that would strand a player or silently drop a scene,
 * without running a session. One test walks the buildings in template order and gathers the
 * materials they produce; the other asks the script loader for each building's scenes.
 */
#include <gtest/gtest.h>

#include <set>

#include "cutscenes/script/CutscenesLoader.h"
#include "gamedata/ShippedGameData.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {
namespace {

TEST(TownContent, EveryMaterialHasAProducerBeforeItIsNeeded) {
    const GameData data = ShippedGameData();

    std::set<std::string> produced;
    for (const BuildingTemplate& building : data.Templates().GetAllBuildingsTemplates()) {
        for (const std::string& quest : building.QuestsToDisenchant) {
            for (const Price& needed : data.Templates().GetQuestTemplate(quest)->RequiredItems) {
                EXPECT_TRUE(produced.contains(needed.ItemId)) << quest << " needs " << needed.ItemId;
            }
        }
        // Added only after the building's own quests are checked, so a building cannot supply what
        // its own quests need.
        produced.insert(building.GeneratesMaterials.begin(), building.GeneratesMaterials.end());
    }
}

// A missing script is passed over in silence, so a renumbered quest would otherwise lose its scene unnoticed.
TEST(TownContent, EveryBuildingHasAnIntroAndAnOutro) {
    const GameData data = ShippedGameData();
    const ResourcesCutscenesLoader loader("saga");

    for (const BuildingTemplate& building : data.Templates().GetAllBuildingsTemplates()) {
        // A later town brings its scenes in its own bundle.
        if (building.QuestsToDisenchant.empty() || !building.Town.empty()) continue;

        // Compares addresses, so the loop must use references into the same `data` that the helper
        // searches. A building "3" with five quests otherwise expects "house_quest_outro_3_5".
        const std::string outro = &building == BuildingsHelper::GetLastBuildingOfTown(data, "")
                                      ? "town_1_outro"
                                      : fmt::format("house_quest_outro_{}_{}", building.Id, building.GetTotalQuests());
        for (const std::string& name : {"house_intro_" + building.Id, outro}) {
            EXPECT_TRUE(loader.LoadCutscene(name, "saga", "house_" + building.Id)) << name;
        }
    }
}

}  // namespace
}  // namespace Kavro
