/*
 * Builds small level XML texts in code and checks what the game data loader makes of them. Single
 * levels go straight into the structure parser, which reads parameters, grids and goals or throws.
 * Whole sets go through the loader, which reads the entries first and builds a level's structure
 * when it is asked for, so one bad level leaves its neighbours playable. The later tests cover the
 * choice between a stored and a shipped main set and the text form of level ids. The stored file
 * and the board check outlive a single call, so the tests that use them set them up and clear
 * them.
 */
#include <gmock/gmock.h>

#include "core/Constants.h"
#include "core/files/FileStorageUtils.h"
#include "core/utils/Strings.h"
#include "gamedata/GameDataLoading.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/LevelRefused.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

std::string Param(std::string_view name, std::string_view value) {
    return fmt::format(R"(<param name="{}" value="{}"/>)", name, value);
}

// A grid that begins with these cells.
std::string GridParam(std::string_view name, std::string cells, std::string_view rest = "0") {
    // The given cells come on top of 81 fillers, so the list is longer than the 9 by 9 field and
    // the parser has to ignore the surplus. Too few cells are refused, as the jamPattern case
    // below shows.
    for (int i = 0; i < 81; ++i) cells += fmt::format(",\n {}", rest);
    return Param(name, cells);
}

// `first` goes in front of the required parameters, and so overrides them.
std::string Level(std::string first = "", std::string_view goal = R"(<completeEvent type="pieceRemoved"/>)", int id = 1,
                  bool magicBall = true) {
    // Appended after the caller's parameters: the first parameter of a name wins, so a caller's
    // own magicBallChances, even an empty one, hides this default.
    if (magicBall) first += Param("magicBallChances", "0.1,0.2");
    for (const char* name :
         {"colors", "turns", "unbreakable", "arrowMin", "arrowMax", "iceMin", "iceMax", "cogwheelMin", "cogwheelMax"}) {
        first += Param(name, "3");
    }
    for (const char* name : {"obliqueFalling", "createWithEmpty", "blockingHoles"}) first += Param(name, "True");
    return fmt::format(R"(<task id="{}" description="messages://hello"><parameters>{}</parameters>{}</task>)", id,
                       first, goal);
}

TEST(LevelStructure, ABareLevelIsAFullPlainField) {
    const Match3LevelStructureXML level(Level());

    EXPECT_EQ(level.GetDescription(), "hello");
    EXPECT_EQ(level.GetAvailableCellsCount(), 81);
    EXPECT_EQ(level.GetChipType(8, 8), -1);
    EXPECT_EQ(level.GetCoverColor(0, 0), ChipColor::NONE);
    EXPECT_FALSE(level.IsSetInConfig(0, 0));
    EXPECT_EQ(level.GetCannonPropability(), 0.5f);
    // Chances are matched by position: Stone1 takes the second of "0.1,0.2", and a type past the
    // end of the list, such as Petard, gets 0.
    EXPECT_EQ(level.GetMagicBallChances().at(MagicBallGenerateType::Stone1), 0.2f);
    EXPECT_EQ(level.GetMagicBallChances().at(MagicBallGenerateType::Petard), 0);
    EXPECT_FALSE(level.GetChargingCatData());
    // What a magic ball leaves is drawn from its chances: a level that gives none can't be played.
    EXPECT_THAT([] { Match3LevelStructureXML(Level("", R"(<completeEvent type="pieceRemoved"/>)", 1, false)); },
                ThrowsMessage<LevelRefused>(HasSubstr("magicBallChances")));
    EXPECT_THAT([] { Match3LevelStructureXML(Level(Param("magicBallChances", ""))); },
                ThrowsMessage<LevelRefused>(HasSubstr("magicBallChances")));
}

TEST(LevelStructure, ReadsListsAndGrids) {
    const Match3LevelStructureXML level(
        Level(Param("seed", "-1") + Param("colorWeights", "2,,0.5") +
              Param("magicBallChances", "1,2,3,4,5,6,7,8,9,10,11,12") +
              GridParam("colorPattern", "15,,20,21,-1,-1,-1,-1,-1,-1,34", "-1") +
              GridParam("cannonPattern", "61,10,5") + GridParam("specialsPattern", "3") +
              GridParam("modifiersPattern", "4,15,20,21") + GridParam("tilesPattern", "2,1") +
              GridParam("undertilePattern", "1|2|3,,2|1|1", "") + GridParam("chestPattern", "1")));

    // The seed is unsigned, so -1 wraps to the largest 32-bit value.
    EXPECT_EQ(level.Seed(), 4294967295u);
    // An empty weight counts as 1 and keeps its place: "2,,0.5" gives 2, 1 and 0.5 to the three
    // colors.
    EXPECT_EQ(level.GetAvailableColorsByWeights(),
              (OrderedMap<ChipColor, float>{{ChipColor::RED, 2}, {ChipColor::GREEN, 1}, {ChipColor::BLUE, 0.5f}}));
    EXPECT_EQ(level.GetMagicBallChances().at(MagicBallGenerateType::Wax), 9);
    EXPECT_EQ(level.GetMagicBallChances().at(MagicBallGenerateType::Petard), 11);

    // Arguments are column, then row, so this is cell 0 + 9 * 1 = 9. In colorPattern the empty
    // entry is skipped, not counted as a cell: 15, 20, 21 and six -1 fill cells 0 to 8, and 34
    // lands on cell 9.
    EXPECT_EQ(level.GetChipType(0, 1), 34);
    // Column 9 is refused by itself; as a flat index it would silently read cell 9, the 34 above.
    EXPECT_THROW(level.GetChipType(9, 0), std::out_of_range);
    EXPECT_EQ(level.GetMetalSpiderWebCount(), 2);
    EXPECT_EQ(level.GetPredefinedCount(3), 2);
    EXPECT_EQ(level.GetDiceCount(), 2);
    EXPECT_EQ(level.GetFishCount(), 1);
    EXPECT_EQ(level.GetTunerTileCount(), 3);

    // One cannon code can stand for several generated types: 61 in the first cell gives two, 10 in
    // the second gives one, and 5 in the third marks a spawner.
    EXPECT_THAT(level.GetCanonGenerateTypes(0, 0),
                ElementsAre(CannonGenerateType::ARROW, CannonGenerateType::TIME_BOMB));
    EXPECT_THAT(level.GetCanonGenerateTypes(1, 0), ElementsAre(CannonGenerateType::TIME_BOMB));
    EXPECT_TRUE(level.IsCanonAsSpawner(2, 0));

    // The chest mark on the first cell moves its object "1|2|3" to the chest lookup, so the plain
    // lookup finds nothing there. Unlike in colorPattern, the empty entry here holds its place,
    // which leaves "2|1|1" on the third cell.
    EXPECT_FALSE(level.GetUndertileObjectData(0, 0));
    EXPECT_EQ(level.GetChestUndertileObjectData(0, 0)->Height, 3);
    EXPECT_EQ(level.GetUndertileObjectData(2, 0)->X, 2);
    EXPECT_EQ(level.GetGoldbarObjectsCount(), 1);
}

TEST(LevelStructure, ReadsSeveralGoalsInOrder) {
    const Match3LevelStructureXML level(Level("", R"(<completeEvent type="multiTask">
        <event type="plate"><parameters><param name="amount" value="9"/></parameters></event>
        <event type="owlRelease"/><event type="fish"/></completeEvent>)"));

    const auto& goals = level.GetLevelTasksData();
    ASSERT_EQ(goals.size(), 3u);
    // The type names in the XML differ from the enum's: "plate" reads as BOOK_SHELF.
    EXPECT_EQ(goals[0].Type, LevelTaskType::BOOK_SHELF);
    EXPECT_EQ(goals[0].Parameters.at("amount"), "9");
    EXPECT_EQ(goals[2].Type, LevelTaskType::FISH);
    EXPECT_TRUE(level.HasOwlLevelTask());
}

TEST(LevelStructure, AMalformedLevelSaysWhy) {
    // In order: a required parameter missing, a bool that isn't spelled as a word, a grid that is
    // too short, a goal type in the wrong case ("multiTask" is the known one), and no goal at all.
    const std::pair<std::string, const char*> cases[] = {
        {Strings::Replace(Level(), "turns", "moves"), "Can't find node: //parameters/param[@name='turns']"},
        {Level(Param("obliqueFalling", "1")), "Can't parse: 1 to bool!"},
        {Level(Param("jamPattern", "1,1")), "2 cells"},
        {Level("", R"(<completeEvent type="multitask"/>)"), "Uknown level task type: multitask"},
        {Level("", ""), "completeEvent"},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { Match3LevelStructureXML level(bad.first); },
                    ThrowsMessage<std::exception>(HasSubstr(bad.second)));
    }
}

TEST(LevelSet, ABadLevelIsRefusedAloneAndAGoodOneIsBuiltOnce) {
    // The root's name doesn't matter and the note element is skipped. Level 2 has no parameters,
    // yet the set still parses, because the fault shows up when its structure is built.
    const auto set = GameDataLoading::ParseLevels("<any>" + Level() + R"(<task id="2" version="7"/><note/></any>)");

    EXPECT_EQ(set->Levels.at(2).Version, 7);
    // With true as the second argument a refused or unknown level comes back empty; without it the
    // same request throws.
    EXPECT_FALSE(set->GetLevelStructure(2, true));
    EXPECT_THAT([&] { set->GetLevelStructure(2); }, ThrowsMessage<LevelRefused>(HasSubstr("Level 2 is refused")));
    EXPECT_TRUE(set->Levels.at(2).IsRefused());
    EXPECT_EQ(set->GetLevelStructure(1), set->GetLevelStructure(1));
    EXPECT_FALSE(set->GetLevelStructure(3, true));
    EXPECT_THAT([&] { set->GetLevelStructure(3); },
                ThrowsMessage<std::exception>("There Is no level structure with id: 3"));
}

TEST(LevelSet, ALevelThatTheBoardRefusesReadsAsMissingFromThenOn) {
    std::vector<int> checked;
    bool canTell = false;
    // The check has three outcomes: true accepts the level for good, false means ask again at the
    // next request, and a thrown LevelRefused refuses it for good.
    Match3LevelData::BoardCheck() = [&](const ILevelStructure& level) {
        checked.push_back(level.LevelId());
        if (canTell && level.LevelId() == 2) throw LevelRefused("code 999 names no element");
        return canTell;
    };
    const auto set = GameDataLoading::ParseLevels("<l>" + Level() +
                                                  Level("", R"(<completeEvent type="pieceRemoved"/>)", 2) + "</l>");

    // While the board is busy with another level, the check waits for the next request.
    EXPECT_TRUE(set->GetLevelStructure(2, true));
    canTell = true;
    EXPECT_FALSE(set->GetLevelStructure(2, true));
    EXPECT_FALSE(set->GetLevelStructure(2, true));
    EXPECT_TRUE(set->GetLevelStructure(1, true));
    EXPECT_TRUE(set->GetLevelStructure(1, true));
    // Level 2 is checked while the board is busy and again when it can tell, and its third request
    // doesn't reach the check. Level 1 is accepted at once, so its second request doesn't either.
    EXPECT_THAT(checked, ElementsAre(2, 2, 1));
    // The check is shared by all level sets and captures this test's locals by reference, so it
    // must not stay installed after the test returns.
    Match3LevelData::BoardCheck() = nullptr;
}

TEST(LevelSet, TheReaderKeepsAnIdUsedTwiceAndBuildingTheSetRefusesIt) {
    // Parsing hands back a plain list, where both entries survive in file order; uniqueness is
    // enforced when the set is constructed from it.
    const auto levels = Match3LevelDataHelper::ParseLevelsXML(R"(<l><task id="4"/><task id="4" version="2"/></l>)");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ(levels->at(1).Version, 2);
    EXPECT_THAT([&] { Match3LevelsData set(*levels); }, ThrowsMessage<std::exception>("Two levels have the id 4"));
}

// Bare levels from `first` on, each of version 9.
std::string SetOf(int first, int count) {
    std::string levels = "<levels>";
    for (int id = first; id < first + count; ++id) levels += fmt::format(R"(<task id="{}" version="9"/>)", id);
    return levels + "</levels>";
}

TEST(LevelSet, AnUnusableStoredSetIsDeletedAndTheShippedOneLoads) {
    const std::string path = Constants::LocalMatch3LevelsPath();
    const std::string shipped = R"(<levels><task id="0"/></levels>)";

    // Ids 0 to 20 are the smallest set from 0 that is accepted. Version 9 marks the stored set,
    // while the shipped level has no version and reads as 0, so the version tells which one was
    // loaded.
    FileStorageUtils::SaveTextFile(path, SetOf(0, 21));
    EXPECT_EQ(GameDataLoading::LoadMainLevels(shipped)->Levels.at(0).Version, 9);

    // Both the parse failure and the duplicate id are reported as errors on the way to the shipped
    // set, so they are announced here.
    ExpectedErrors errors{"Invalid levels data: error", "Can't build the level set: Two levels have the id 5"};
    for (const std::string& unusable :
         {std::string(), std::string("<levels>"), std::string(R"(<l><task id="5a"/></l>)"),
          std::string(R"(<l><task id="5"/><task id="5"/></l>)"), SetOf(0, 1), SetOf(0, 20), SetOf(1, 40)}) {
        // Written anew in each round, since loading deletes the file. The last three sets parse
        // well but fall short of what the towns need: too few levels twice, then no level 0.
        FileStorageUtils::SaveTextFile(path, unusable);
        EXPECT_EQ(GameDataLoading::LoadMainLevels(shipped)->Levels.at(0).Version, 0) << unusable;
        EXPECT_FALSE(FileStorageUtils::FileExists(path));
    }
}

TEST(LevelSet, AMainSetServesTheTownsWithTheFirstLevelAndALoopAfterTheChain) {
    const auto shortfall = [](const std::string& text) {
        return GameDataLoading::FindTownsShortfall(*GameDataLoading::ParseLevels(text));
    };
    // An empty text means the set will do. The first 20 levels are left out of the loop, so 20
    // levels leave nothing to repeat and 21 leave one.
    EXPECT_EQ(shortfall(SetOf(0, 21)), "");
    EXPECT_THAT(shortfall(SetOf(0, 1)), HasSubstr("leaves out the first 20 levels, and it has no more (1)"));
    EXPECT_THAT(shortfall(SetOf(0, 20)), HasSubstr("(20)"));
    EXPECT_THAT(shortfall(SetOf(1, 100)), HasSubstr("no level 0"));
}

TEST(LevelInfo, FullIdsReadBackExceptThoseTheOlderServerCannotName) {
    using namespace Match3LevelsHelper;

    // The 3 in the first level and the 5 in the third don't appear in the text, so the comparison
    // after reading back has to hold without them.
    const std::pair<LevelInfo, const char*> levels[] = {{LevelInfo(12, "saga", 3), "saga:12"},
                                                        {LevelInfo(4, "easy", 0), "easy:4"},
                                                        {LevelInfo(12, 2, "saga", 0, 5), "saga_loop2:12"},
                                                        {LevelInfo(40, 1, "saga_payer", 0, 0), "saga_payer_loop1:40"}};
    for (const auto& [level, text] : levels) {
        EXPECT_EQ(ConvertLevelInfoToFullID(level), text);
        EXPECT_TRUE(ConvertFullIDToLevelInfo(text).value().HasEqualDataWith(level)) << text;
    }

    // A loop number that can't be read doesn't reject the id; the cycle falls back to 0.
    EXPECT_EQ(ConvertFullIDToLevelInfo("saga_loopx:15")->Cycle, 0);
    // Refused are an empty text, a level number that is 0, missing or not a number, and saga_payer
    // without a loop, though saga_payer_loop1 above is accepted.
    for (const char* text : {"", "saga:0", "easy:0", "saga:x", "saga_payer:15", "saga_loop2", "saga_loop2:0"}) {
        EXPECT_FALSE(ConvertFullIDToLevelInfo(text)) << text;
    }
}

}  // namespace
}  // namespace Kavro
