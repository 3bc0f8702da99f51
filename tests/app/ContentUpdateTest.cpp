/*
 * Publishes level sets to the local services and checks when, and whether, the game plays them. A
 * test edits or writes the level XML, packs it under the application's version, boots the game and
 * waits for the download to show its effect. It then quits and boots again with the same player
 * folder, because a downloaded set takes effect at a launch and not in the running game. One set
 * is good but for a single level, the other is too small to be used at all.
 */
#include "app/GameTest.h"
#include "core/Constants.h"
#include "gamedata/GameData.h"
#include "gamedata/levels/ILevelStructure.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "playtest/ServicesHost.h"
#include "services/Services.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

// Changes the first value of the named parameter of a level, or adds it.
std::string WithParam(std::string levels, int id, const std::string& name, const std::string& value) {
    // The closing quote is part of the search, so level 1 is not taken for level 12.
    const std::size_t task = levels.find(fmt::format(R"(<task id="{}")", id));
    const std::size_t end = levels.find("</task>", task);
    const std::string key = fmt::format(R"(<param name="{}" value=")", name);
    // The bound keeps the search inside this level: a match in a later one lies past the end, and
    // so does npos, the largest value. Both lead to the insertion below.
    if (const std::size_t at = levels.find(key, task); at < end) {
        const std::size_t from = at + key.size();
        // Replaces what stands between the quotes: for value="20", two characters from the 2 on
        // give way to 97.
        return levels.replace(from, levels.find('"', from) - from, value);
    }
    const std::size_t parameters = levels.find("<parameters>", task) + std::string_view("<parameters>").size();
    return levels.insert(parameters, key + value + "\"/>");
}

// Points the services at a content folder of the test's own before a game starts, and back at the
// default afterwards.
class ContentUpdate : public testing::Test {
protected:
    ContentUpdate() {
        // The live content goes on as it does on the real services; only the level set is published here.
        std::filesystem::create_directories(_content);
        std::filesystem::copy(Resources::ShippedFolder().parent_path() / "services/content/bundles",
                              _content / "bundles", std::filesystem::copy_options::recursive);
        ServicesHost::UseContentFolder(_content);
    }
    ~ContentUpdate() override { ServicesHost::UseContentFolder({}); }

    // Packs the XML as levels.zip in the folder named after the running application's version. The
    // loose file is written outside the content folder, so only the archive is published.
    void PublishLevels(const std::string& levels) const {
        const auto folder = Files::DataFolder() / "publishing";
        std::filesystem::create_directories(folder);
        Files::WriteAtomic(folder / "levels.xml", levels);
        const auto zip = _content / "levels" / Constants::ApplicationVersion / "levels.zip";
        std::filesystem::create_directories(zip.parent_path());
        Services::PackBundle(folder, zip);
    }

    const std::filesystem::path _content = Files::DataFolder() / "content";
};

TEST_F(ContentUpdate, APublishedLevelSetIsPlayedFromTheNextLaunchAndItsUnbuildableLevelIsRefused) {
    std::string levels = Files::Read(Resources::ShippedFolder() / "levels.xml", 64 << 20).value();
    levels = WithParam(levels, 2, "turns", "97");
    // Every cell holds a part of a chest, and there is no chest for them to belong to.
    std::string codes = "45";
    // One code for each cell of the board, LevelSide squared in all; the first stands without a
    // comma.
    for (int cell = 1; cell < LevelSide * LevelSide; ++cell) codes += ",45";
    levels = WithParam(levels, 1, "colorPattern", codes);
    PublishLevels(levels);

    GameDriver game(Files::DataFolder() / "player");
    game.Boot();
    // Asks the current session on every call, as the second boot loads the level data anew.
    const auto moves = [&](int id) {
        return game.Session().GameData.Match3Levels().GetLevelStructure(id)->GetMovesCount();
    };
    EXPECT_EQ(moves(2), 20);
    game.WaitUntil(
        [] {
            // The new turn count in the local file shows that the download was stored, while the
            // next check finds the running game still at 20.
            return Files::Read(Constants::LevelsResource().LocalPath, 64 << 20).value_or("").find(R"(value="97")") !=
                   std::string::npos;
        },
        "the published levels");
    EXPECT_EQ(moves(2), 20) << "in use before the next launch";
    game.Quit();

    game.Boot();
    EXPECT_EQ(moves(2), 97);
    const Match3LevelsData& set = game.Session().GameData.Match3Levels();
    EXPECT_FALSE(set.GetLevelStructure(1, true));
    // The refused level keeps its place in the set, and levels 2 and 3 of the same set can be
    // played: one bad level does not cost the others.
    EXPECT_TRUE(set.Levels.at(1).IsRefused());
    EXPECT_TRUE(set.GetLevelStructure(3, true));
}

TEST_F(ContentUpdate, APublishedSetTooSmallForTheTownsIsNeverPlayed) {
    PublishLevels(R"(<levels><task id="0" version="5"/></levels>)");

    GameDriver game(Files::DataFolder() / "player");
    // Listens from before the boot, so that a refusal logged early is caught too.
    const ExpectedErrors errors{"Downloaded levels can't serve the towns"};
    game.Boot();
    game.WaitUntil([&] { return !errors.Lines().empty(); }, "the published levels");
    game.Quit();

    // A missing file reads as empty and passes: nothing was kept.
    EXPECT_EQ(Files::Read(Constants::LevelsResource().LocalPath, 64 << 20).value_or("").find(R"(version="5")"),
              std::string::npos)
        << "kept for the next launch";
    game.Boot();
    const Match3LevelsData& set = game.Session().GameData.Match3Levels();
    // The published set has one level, so more than 20 can only come from another set; level 0's
    // version confirms it.
    EXPECT_GT(set.Levels.size(), 20u);
    EXPECT_NE(set.Levels.at(0).Version, 5);
}

}  // namespace
}  // namespace Kavro
