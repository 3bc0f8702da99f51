// Whatever has happened to a file in the data folder, the player gets to the town and no save is written over unread;
// so it is with an old save that the older client left. HARROWMIRE_MUTATIONS=200 tries that many mutations of each
// file, and of the old saves, instead of a few.
#include <cstdlib>
#include <map>

#include "app/GameTest.h"
#include "core/files/FileStorageUtils.h"
#include "core/random/Random.h"
#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "support/ExpectedErrors.h"
#include "support/Recordings.h"

namespace Kavro {
namespace {

constexpr char SaveFile[] = "PlayerProgress";
constexpr int MarkOfThePlayer = 4711;

// What is done to a file: one of these two, or the seed of a mutation.
constexpr int Emptied = -2, Truncated = -1;

int MutationCount() {
    const char* wanted = std::getenv("HARROWMIRE_MUTATIONS");
    return Parsing::TryInt(wanted ? wanted : "").value_or(3);
}

class Mutator {
public:
    Mutator(std::string text, int seed) : _text(std::move(text)), _random(seed + 1) {}

    // Noise mostly ends at the parser. The other two leave a well-formed file that says absurd things.
    std::string Mutate(int seed) {
        switch (seed % 3) {
            case 0: Replace(Pick(_text.size()), 1, std::string(1, static_cast<char>(Pick(256)))); break;
            case 1: ReplaceWords("0123456789", {"0", "1", "7", "99", "65536", "16777216"}, 12); break;
            case 2: ReplaceWords("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_", {"x"}, 2); break;
        }
        return _text;
    }

    std::string Changes;

private:
    std::size_t Pick(std::size_t count) { return _random.NextRange(0, static_cast<int>(count)) % count; }

    void ReplaceWords(const char* letters, const std::vector<std::string>& substitutes, int count) {
        for (int word = 0; word < count; ++word) {
            const std::size_t inside = _text.find_first_of(letters, Pick(_text.size()));
            if (inside == std::string::npos) continue;

            const std::size_t start = _text.find_last_not_of(letters, inside) + 1;
            const std::size_t length = _text.find_first_not_of(letters, inside) - start;
            Replace(start, length, substitutes[Pick(substitutes.size())]);
        }
    }

    void Replace(std::size_t start, std::size_t length, const std::string& substitute) {
        const std::size_t lead = std::min<std::size_t>(start, 40);
        Changes +=
            fmt::format("{}[{} -> {}]\n", _text.substr(start - lead, lead), _text.substr(start, length), substitute);
        _text.replace(start, length, substitute);
    }

    std::string _text;
    SplitmixRandom _random;
};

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
        // For a run of many: how many began anew.
        RecordProperty("new_player", isNewPlayer);
        game.Quit();
        EXPECT_TRUE(damagedFile == SaveFile || !isNewPlayer) << damage;
        // A save that reads but holds what the game never writes (an item listed twice) is copied aside and played
        // on; one that is refused is moved aside. Either way the file aside is the save as it was.
        const std::optional<std::string> aside = Read(std::string(SaveFile) + ".refused-1");
        if (isNewPlayer) {
            EXPECT_EQ(aside, save) << damage;
        } else if (aside) {
            EXPECT_EQ(*aside, save) << damage;
        }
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

// An old save, damaged, converts to what it can or gives way to a new player; either way the game plays on and the old
// file stays as it was. Even seeds take one of the older client's saves, odd ones the other.
class DamagedOldSave : public GameTest, public testing::WithParamInterface<int> {
protected:
    static std::optional<std::string> Read(const std::string& name) { return Files::Read(Files::DataFolder() / name); }
};

TEST_P(DamagedOldSave, LeavesAGameThatReachesTheTownAndPlaysOn) {
    const int damage = GetParam();
    const char* fixture = damage % 2 ? "late-town.mxml" : "mid-town.mxml";
    const std::string text = Files::Read(RecordingPath("..") / "fixtures" / "legacy" / fixture).value();
    Mutator mutator(text, damage);
    const std::string damaged = damage == Emptied     ? ""
                                : damage == Truncated ? text.substr(0, text.size() / 2)
                                                      : mutator.Mutate(damage);
    Files::WriteAtomic(Files::DataFolder() / "state.mxml", damaged);

    const ExpectedErrors anyErrors{""};
    Log::Error(fmt::format("Damaged {}:\n{}", fixture, mutator.Changes));
    // The second start reads the save that the first one wrote from what it converted.
    for (int start = 0; start < 2; ++start) {
        const bool hasStarted = Guarded([&] {
            game.Boot({.SkipFirstRun = false});
            game.WaitUntil([&] { return game.FindControl("bankButton") || game.Windows().size() > 2; }, "input", 10);
            game.Wait(0.5f);
        });
        ASSERT_TRUE(hasStarted) << start << testing::PrintToString(anyErrors.Lines());
        // For a run of many: how many kept the old town, and how many began anew.
        if (start == 0) RecordProperty("converted", Progress().Buildings.States.size() > 2);
        game.Quit();
    }
    EXPECT_EQ(Files::Read(Files::DataFolder() / "state.mxml"), damaged);
    EXPECT_FALSE(Read(std::string(SaveFile) + ".refused-1")) << mutator.Changes;
}

INSTANTIATE_TEST_SUITE_P(OlderClient, DamagedOldSave, testing::Range(Emptied, MutationCount()), [](const auto& info) {
    return info.param == Emptied     ? std::string("Emptied")
           : info.param == Truncated ? std::string("Truncated")
                                     : std::to_string(info.param);
});

}  // namespace
}  // namespace Kavro
