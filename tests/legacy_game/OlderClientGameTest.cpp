#include <gmock/gmock.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "platform/base/Log.h"
#include "platform/storage/Files.h"
#include "playtest/Campaign.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "services/Services.h"
#include "session/GameSession.h"
#include "support/ExpectedErrors.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<PlayerProgress> LoadSave(const fs::path& path) {
    return PlayerProgress::Deserialize(Files::Read(path, 64 << 20).value_or(""));
}

// The older client left its save in the game's data folder; the first start converts it and the player plays on. Each
// save is a test of its own, so that they run side by side.
class OlderSave : public testing::TestWithParam<const char*> {};

TEST_P(OlderSave, IsConvertedOnTheFirstStartAndPlayedOn) {
    const std::string name = GetParam();
    const fs::path folder = Files::DataFolder() / name;
    fs::create_directories(folder);
    fs::copy_file(fs::path(KAVRO_FIXTURES) / (name + ".mxml"), folder / "state.mxml");
    const auto source = LoadSave(fs::path(KAVRO_FIXTURES) / (name + ".json"));
    ASSERT_TRUE(source);

    CampaignTotals totals;
    PlayCampaign(folder, {.Levels = 1}, totals);
    const auto played = LoadSave(folder / "PlayerProgress");
    ASSERT_TRUE(played);
    // The bot counts from the progress it finds, the converted one included.
    EXPECT_GT(totals.LevelsWon, 0);
    EXPECT_GT(played->Match3Levels.FinishLevelsCount, 0);
    EXPECT_GE(played->Match3Levels.NextLevelId, source->Match3Levels.NextLevelId);
    EXPECT_GE(BuildingsHelper::GetDisenchantedBuildingsCount(*played),
              BuildingsHelper::GetDisenchantedBuildingsCount(*source));
    // The old file stays where it was.
    EXPECT_TRUE(fs::exists(folder / "state.mxml"));
}

INSTANTIATE_TEST_SUITE_P(OlderClient, OlderSave, testing::Values("new", "mid-town", "late-town"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// The first start reports each step of looking for the old save and converting it, in order, whatever the outcome.
TEST(OlderClient, TheFirstStartLogsTheStepsOfTheConversionInOrder) {
    const std::string prefix = "[ThreadedLoadResourcesState] air progress ";
    const std::vector<std::string> searched = {"loading started", "file searching started", "file searching completed"};
    const auto steps = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = searched;
        all.insert(all.end(), tail.begin(), tail.end());
        all.push_back("loading completed");
        return all;
    };
    struct Case {
        // The fixture left as the old save; none for a device without one.
        const char* Fixture;
        std::vector<std::string> Steps;
        // The error line that the conversion logs, if any.
        const char* Error;
    };
    const std::vector<Case> cases = {
        {"mid-town",
         steps({"migrate save AIR->Velqor started", "migrate save AIR->Velqor completed",
                "migrate deserialization started", "migrate deserialization completed"}),
         nullptr},
        {"no-houses",
         steps({"migrate save AIR->Velqor started", "migrate save AIR->Velqor completed", "migrate data is null"}),
         "important field: houses"},
        {"truncated", steps({"migrate save AIR->Velqor started", "loading exception: "}),
         "loading exception: Invalid XML"},
        {nullptr, steps({"file not found"}), nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Fixture ? test.Fixture : "no old save");
        const fs::path folder = Files::DataFolder() / fmt::format("steps-{}", test.Fixture ? test.Fixture : "none");
        fs::create_directories(folder);
        if (test.Fixture)
            fs::copy_file(fs::path(KAVRO_FIXTURES) / (std::string(test.Fixture) + ".mxml"), folder / "state.mxml");

        std::mutex mutex;
        std::vector<std::string> seen;
        const Log::Listener listener([&](LogLevel, std::string_view line) {
            const std::size_t at = line.find(prefix);
            if (at == std::string_view::npos) return;
            const std::lock_guard lock(mutex);
            std::string step(line.substr(at + prefix.size()));
            // An exception's own words follow its step.
            if (step.starts_with("loading exception: ")) step.resize(std::string_view("loading exception: ").size());
            seen.push_back(std::move(step));
        });
        std::optional<ExpectedErrors> errors;
        if (test.Error) errors.emplace(std::initializer_list<std::string>{test.Error});

        GameDriver game(folder);
        Constants::LogsEnabled = true;
        game.Boot();
        const std::lock_guard lock(mutex);
        EXPECT_EQ(seen, test.Steps);
        // Only a save that converts brings the old town; the others start anew.
        const int restored = BuildingsHelper::GetDisenchantedBuildingsCount(game.Session().PlayerProgress());
        if (test.Steps.size() == 8) {
            const auto source = LoadSave(fs::path(KAVRO_FIXTURES) / (std::string(test.Fixture) + ".json"));
            ASSERT_TRUE(source);
            EXPECT_EQ(restored, BuildingsHelper::GetDisenchantedBuildingsCount(*source));
        } else {
            EXPECT_LE(restored, 1);
        }
    }
}

// A damaged old save costs its bad records only; one that can't be converted at all leaves the player to start anew,
// with the old file kept where it was.
TEST(OlderClient, ADamagedSavePlaysOn) {
    struct Case {
        const char* Name;
        // The error line of a save that can't be converted; none for one that converts.
        const char* Error;
    };
    for (const Case& damaged : {Case{"bad-records", nullptr}, Case{"wrong-types", nullptr},
                                Case{"truncated", "Invalid XML"}, Case{"dtd", "declares a document type"},
                                Case{"entity", "refers to an entity"}, Case{"no-houses", "important field: houses"}}) {
        SCOPED_TRACE(damaged.Name);
        const fs::path folder = Files::DataFolder() / damaged.Name;
        fs::create_directories(folder);
        fs::copy_file(fs::path(KAVRO_FIXTURES) / (std::string(damaged.Name) + ".mxml"), folder / "state.mxml");

        CampaignTotals totals;
        {
            std::optional<ExpectedErrors> errors;
            if (damaged.Error) errors.emplace(std::initializer_list<std::string>{damaged.Error});
            PlayCampaign(folder, {.Levels = 1}, totals);
        }
        const auto played = LoadSave(folder / "PlayerProgress");
        ASSERT_TRUE(played);
        EXPECT_GT(totals.LevelsWon, 0);
        // A converted save brings its town; a new player has only begun.
        if (damaged.Error) {
            EXPECT_LE(BuildingsHelper::GetDisenchantedBuildingsCount(*played), 2);
        } else {
            EXPECT_GE(BuildingsHelper::GetDisenchantedBuildingsCount(*played), 3);
        }
        EXPECT_TRUE(fs::exists(folder / "state.mxml"));
    }
}

// The save service hands back a save that the older client made: the game converts it, restarts from it and plays on.
TEST(OlderClient, ASaveRestoredFromTheServiceIsConverted) {
    const fs::path folder = Files::DataFolder() / "restored";
    fs::create_directories(folder);
    fs::copy_file(fs::path(KAVRO_FIXTURES) / "new.json", folder / "PlayerProgress");
    CampaignTotals totals;
    PlayCampaign(folder, {.Levels = 1}, totals);

    const auto source = LoadSave(fs::path(KAVRO_FIXTURES) / "late-town.json");
    ASSERT_TRUE(source);
    Services::QueueRestore(folder / "services", LoadSave(folder / "PlayerProgress")->UserID,
                           Files::Read(fs::path(KAVRO_FIXTURES) / "late-town.mxml", 64 << 20).value_or(""));
    PlayCampaign(folder, {.Levels = 1}, totals);
    const auto played = LoadSave(folder / "PlayerProgress");
    ASSERT_TRUE(played);
    EXPECT_EQ(played->UserID, source->UserID);
    EXPECT_GE(played->Match3Levels.NextLevelId, source->Match3Levels.NextLevelId);
    EXPECT_GE(BuildingsHelper::GetDisenchantedBuildingsCount(*played),
              BuildingsHelper::GetDisenchantedBuildingsCount(*source));
}

}  // namespace
}  // namespace Kavro
