// A save that the game wrote mid-way through the town (30 wins, 9 buildings) must come back out of it unchanged: every
// key, every "$type", the order of the keys and the layout. A change that moves a field breaks this on purpose.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FileStorageUtils.h"
#include "platform/storage/Files.h"
#include "progress/PlayerProgress.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

const fs::path MidGameSave = fs::path(__FILE__).parent_path() / "saves" / "MidGame.json";

TEST(GoldenSaveTest, AMidGameSaveIsWrittenBackByteForByte) {
    const std::optional<std::string> original = Files::Read(MidGameSave);
    ASSERT_TRUE(original) << MidGameSave;

    const std::optional<std::string> text = FileStorageUtils::LoadTextFile(MidGameSave.string());
    ASSERT_TRUE(text);
    const std::unique_ptr<PlayerProgress> progress = PlayerProgress::Deserialize(*text);
    ASSERT_TRUE(progress);

    const fs::path written = fs::path(testing::TempDir()) / "GoldenSaveTest.PlayerProgress";
    ASSERT_TRUE(FileStorageUtils::SaveTextFile(written.string(), EncryptHelper::Encrypt(progress->Serialize())));
    EXPECT_EQ(Files::Read(written), original);
    fs::remove(written);
}

// What was read is the game's state, not left-over defaults: a few values that only a played game has.
TEST(GoldenSaveTest, TheMidGameSaveIsReadIntoItsSubStates) {
    const std::unique_ptr<PlayerProgress> progress =
        PlayerProgress::Deserialize(*FileStorageUtils::LoadTextFile(MidGameSave.string()));
    ASSERT_TRUE(progress);

    EXPECT_EQ(progress->UserID, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(progress->CurrentClientVersion.ToString(), "50.24.0");
    EXPECT_TRUE(progress->TutorialsState.IntroTutorialLevelCompleted);
    EXPECT_EQ(progress->Match3Levels.NextLevelId, 30);
    EXPECT_EQ(progress->Match3Levels.StartedLevelsCount, 34);
}

}  // namespace
}  // namespace Kavro
