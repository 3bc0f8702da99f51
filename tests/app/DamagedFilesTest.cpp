// Whatever has happened to a file in the data folder, the player gets to the town and no save is written over unread;
// so it is with an old save that the older client left. HARROWMIRE_MUTATIONS=200 tries that many mutations of each
// file, and of the old saves, instead of a few.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

#include "app/GameTest.h"
#include "core/device/DeviceHelper.h"
#include "core/files/FileStorageUtils.h"
#include "core/utils/Strings.h"
#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "support/ExpectedErrors.h"
#include "support/Mutator.h"
#include "support/Recordings.h"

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
            if (file.is_regular_file()) files[file.path().filename()] = Files::Read(file.path(), 64 << 20).value();
        }
    }

    static std::optional<std::string> Read(const std::string& name) {
        return Files::Read(Files::DataFolder() / name, 64 << 20);
    }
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

// What the game never writes, and its reader must hold at a bound, take for another value or fill in to read at all:
// the save is played on with what was read, and the file as it was lies beside it. A save that names no player is given
// the id that a new player of this device gets.
TEST_F(DamagedFiles, ASaveReadOnlyByChangingAValueIsPlayedOnAndKeptAsItWas) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max(), least = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* key;
        const char* written;
        std::function<bool(const PlayerProgress&)> isRead;
    };
    const Case cases[] = {
        {"NextDailyBonusDay", "99999999999999999999",
         [](const PlayerProgress& read) { return read.DailyBonusState.NextDailyBonusDay == most; }},
        {"RegDate", "-99999999999999999999", [](const PlayerProgress& read) { return read.RegDate == least; }},
        {"InfiniteTimeEnd", "1.5e308",
         [](const PlayerProgress& read) {
             return std::ranges::any_of(read.Items.States,
                                        [](const ItemState& item) { return item.InfiniteTimeEnd == most; });
         }},
        {"HasFreeLifeGift", "2", [](const PlayerProgress& read) { return read.HasFreeLifeGift; }},
        {"UserID", "\"\"", [](const PlayerProgress& read) { return read.UserID == DeviceHelper::GetDeviceId(); }},
    };
    const std::string played = Read(SaveFile).value();
    const std::string aside = std::string(SaveFile) + ".refused-1";

    for (const Case& test : cases) {
        const std::string key = fmt::format("\"{}\": ", test.key);
        const std::size_t at = played.find(key);
        ASSERT_NE(at, std::string::npos) << test.key;
        const std::size_t from = at + key.size(), to = played.find_first_of(",\n", from);
        const std::string damaged = played.substr(0, from) + test.written + played.substr(to);
        Write(SaveFile, damaged);
        std::filesystem::remove(Files::DataFolder() / aside);

        ASSERT_TRUE(Guarded([&] {
            game.Boot({.SkipFirstRun = false});
            game.WaitUntil([&] { return game.FindControl("bankButton") || game.Windows().size() > 2; }, "input", 10);
            game.Wait(0.5f);
        })) << test.key;
        EXPECT_EQ(Progress().League, MarkOfThePlayer) << test.key << " cost the player the save";
        EXPECT_TRUE(test.isRead(Progress())) << test.key << " was read otherwise";
        game.Quit();

        const std::optional<std::string> kept = Read(aside);
        EXPECT_TRUE(kept == damaged) << test.key
                                     << (kept ? ": what is kept is not the file as it was" : ": nothing kept");
        EXPECT_TRUE(Read(SaveFile) != damaged) << test.key << ": the save is written on from what was read";
        Write(SaveFile, played);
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
    static std::optional<std::string> Read(const std::string& name) {
        return Files::Read(Files::DataFolder() / name, 64 << 20);
    }
};

TEST_P(DamagedOldSave, LeavesAGameThatReachesTheTownAndPlaysOn) {
    const int damage = GetParam();
    const char* fixture = damage % 2 ? "late-town.mxml" : "mid-town.mxml";
    const std::string text = Files::Read(RecordingPath("..") / "fixtures" / "legacy" / fixture, 64 << 20).value();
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
    EXPECT_EQ(Files::Read(Files::DataFolder() / "state.mxml", 64 << 20), damaged);
    EXPECT_FALSE(Read(std::string(SaveFile) + ".refused-1")) << mutator.Changes;
}

INSTANTIATE_TEST_SUITE_P(OlderClient, DamagedOldSave, testing::Range(Emptied, MutationCount()), [](const auto& info) {
    return info.param == Emptied     ? std::string("Emptied")
           : info.param == Truncated ? std::string("Truncated")
                                     : std::to_string(info.param);
});

}  // namespace
}  // namespace Kavro
