#include <gmock/gmock.h>

#include <filesystem>

#include "platform/storage/Files.h"
#include "playtest/Campaign.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<PlayerProgress> LoadSave(const fs::path& path) {
    return PlayerProgress::Deserialize(Files::Read(path).value_or(""));
}

// The older client left its save in the game's data folder; the first start converts it and the player plays on.
TEST(OlderClient, ASaveIsConvertedOnTheFirstStartAndPlayedOn) {
    for (const char* name : {"new", "mid-town", "late-town"}) {
        SCOPED_TRACE(name);
        const fs::path folder = Files::DataFolder() / name;
        fs::create_directories(folder);
        fs::copy_file(fs::path(KAVRO_FIXTURES) / (std::string(name) + ".mxml"), folder / "state.mxml");
        const auto source = LoadSave(fs::path(KAVRO_FIXTURES) / (std::string(name) + ".json"));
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
}

}  // namespace
}  // namespace Kavro
