// Whatever has happened to a file in the data folder, the player gets to the town and no save is written over unread.
// HARROWMIRE_MUTATIONS=200 tries that many mutations of each file instead of a few.
#include <map>

#include "app/GameTest.h"
#include "core/files/FileStorageUtils.h"
#include "core/utils/Strings.h"
#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "support/ExpectedErrors.h"
#include "support/Mutator.h"

namespace Kavro {
namespace {

constexpr char SaveFile[] = "PlayerProgress";
constexpr int MarkOfThePlayer = 4711;

// What is done to a file: one of these two, or the seed of a mutation.
constexpr int Emptied = -2, Truncated = -1;

class DamagedFiles : public GameTest {
protected:
    // The data folder of a player who is well into the story. It is played for once and then copied.
    void SetUp() override {
        static std::map<std::string, std::string> files;
        for (const auto& [name, content] : files) Write(name, content);
        if (!files.empty()) return;

        game.Boot(RestoredUpTo("10"));
        LevelDriver::AssignLevel(game, 30);
        Progress().League = MarkOfThePlayer;
        Progress().SavePlayerProgress();
        game.Quit();
        for (const auto& file : std::filesystem::directory_iterator(Files::DataFolder())) {
            if (file.is_regular_file()) files[file.path().filename()] = Files::Read(file.path()).value();
        }
    }

    static std::optional<std::string> Read(const std::string& name) { return Files::Read(Files::DataFolder() / name); }
    static void Write(const std::string& name, std::string_view text) {
        Files::WriteAtomic(Files::DataFolder() / name, text);
    }

    void ExpectToReachTheTown(const std::string& damagedFile, const std::string& damage) {
        const std::string save = Read(SaveFile).value();

        // Damage may be reported in any words.
        const ExpectedErrors anyErrors{""};
        Log::Error(fmt::format("Damaged {}:\n{}", damagedFile, damage));
        const bool hasStarted = Guarded([&] {
            game.Boot({.SkipFirstRun = false});
            game.WaitUntil([&] { return game.FindControl("bankButton") || game.Windows().size() > 2; }, "input", 10);
            game.Wait(0.5f);
        });
        ASSERT_TRUE(hasStarted) << testing::PrintToString(anyErrors.Lines());

        const bool isNewPlayer = Progress().League != MarkOfThePlayer && Progress().Buildings.States.size() <= 2;
        game.Quit();
        EXPECT_TRUE(damagedFile == SaveFile || !isNewPlayer) << damage;
        EXPECT_EQ(Read(std::string(SaveFile) + ".refused-1"), isNewPlayer ? std::optional(save) : std::nullopt)
            << damage;
    }
};

// Chance seldom hits the few places that the start-up reads.
TEST_F(DamagedFiles, AWellFormedCopyThatLacksWhatTheGameNeedsGivesWayToTheShippedOne) {
    const std::pair<std::string, const char*> losses[] = {
        {"EmbeddedGameData.json", R"("GameSettingId":"GameDataVersion",)"},
        {"EmbeddedGameData.json", R"("Value":"1800")"},
        {"EmbeddedGameData.json", R"("Type":"Lives")"},
        {"EmbeddedGameData.json", R"("TrickTemplates")"},
        {"locales.json", R"("en":)"},
    };

    for (const auto& [file, text] : losses) {
        // The key gets another name, so that its value is passed over.
        Write(file, Strings::Replace(Resources::Read(file).value(), text, std::string(text).insert(1, "x")));

        ExpectToReachTheTown(file, text);
        // The town's config downloads may have copied the shipped one over again.
        EXPECT_EQ(FileStorageUtils::LoadTextFile(Files::DataFolder() / file).value_or(*Resources::Read(file)),
                  *Resources::Read(file))
            << text;
    }
}

class AnyDamage : public DamagedFiles, public testing::WithParamInterface<std::tuple<std::string, int>> {};

TEST_P(AnyDamage, LeavesAGameThatReachesTheTownAndKeepsTheSave) {
    const auto& [file, damage] = GetParam();
    const std::string text = Read(file).value();

    Mutator mutator(text, damage);
    Write(file, damage == Emptied     ? ""
                : damage == Truncated ? text.substr(0, text.size() / 2)
                                      : mutator.Mutate(damage));

    ExpectToReachTheTown(file, mutator.Changes);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, AnyDamage,
                         testing::Combine(testing::Values(SaveFile, "settings.json", "EmbeddedGameData.json",
                                                          "levels.xml", "locales.json"),
                                          testing::Range(Emptied, MutationCount())),
                         [](const auto& info) {
                             const std::string& file = std::get<0>(info.param);
                             const int damage = std::get<1>(info.param);
                             return file.substr(0, file.find('.')) + "_" +
                                    (damage == Emptied     ? "Emptied"
                                     : damage == Truncated ? "Truncated"
                                                           : std::to_string(damage));
                         });

}  // namespace
}  // namespace Kavro
