// A save that the game wrote mid-way through the town (30 wins, 9 buildings) must come back out of it unchanged: every
// key, every "$type", the order of the keys and the layout. A change that moves a field breaks this on purpose.

#include <gmock/gmock.h>

#include <filesystem>

#include "core/files/FileStorageUtils.h"
#include "core/json/JsonFields.h"
#include "platform/base/Reset.h"
#include "platform/storage/Files.h"
#include "progress/PlayerProgress.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

const fs::path MidGameSave = fs::path(KAVRO_SAVES) / "MidGame.json";

TEST(GoldenSaveTest, AMidGameSaveIsWrittenBackByteForByte) {
    const std::optional<std::string> original = Files::Read(MidGameSave, 64 << 20);
    ASSERT_TRUE(original) << MidGameSave;

    const std::optional<std::string> text = FileStorageUtils::LoadTextFile(MidGameSave.string());
    ASSERT_TRUE(text);
    const std::unique_ptr<PlayerProgress> progress = PlayerProgress::Deserialize(*text);
    ASSERT_TRUE(progress);

    const fs::path written = TestFolder() / "GoldenSaveTest.PlayerProgress";
    ASSERT_TRUE(FileStorageUtils::SaveTextFile(written.string(), EncryptHelper::Encrypt(progress->Serialize())));
    EXPECT_EQ(Files::Read(written, 64 << 20), original);
    fs::remove(written);
}

// What was read is the game's state, not left-over defaults: a few values that only a played game has.
TEST(GoldenSaveTest, TheMidGameSaveIsReadIntoItsSubStates) {
    const std::unique_ptr<PlayerProgress> progress =
        PlayerProgress::Deserialize(FileStorageUtils::LoadTextFile(MidGameSave.string()).value());
    ASSERT_TRUE(progress);

    EXPECT_EQ(progress->UserID, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(progress->CurrentClientVersion.ToString(), "50.24.0");
    EXPECT_TRUE(progress->TutorialsState.IntroTutorialLevelCompleted);
    EXPECT_EQ(progress->Match3Levels.NextLevelId, 30);
    EXPECT_EQ(progress->Match3Levels.StartedLevelsCount, 34);
}

struct ProbeState : SavedSubState {
    int Count = 0;
    void Describe(JsonFields& fields) override { fields.Add("Count", Count); }
};

// The keys of the object, in order.
std::vector<std::string> KeysOf(const std::string& json) {
    const JsonValue parsed = JsonValue::Parse(json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.AsObject()) keys.push_back(key);
    return keys;
}

// A feature's state sits where its key stood, so a field can move out of the progress without the save changing.
TEST(GoldenSaveTest, ARegisteredSubStateIsWrittenAfterTheKeyItFollows) {
    const std::string before = FileStorageUtils::LoadTextFile(MidGameSave.string()).value();
    const auto make = [] { return std::make_unique<ProbeState>(); };
    PlayerProgress::RegisterSubState(
        {.Key = "ProbeState", .After = "ClansState", .TypeName = "ProbeState", .Make = make});
    PlayerProgress::RegisterSubState({.Key = "LaterProbe", .After = "ProbeState", .Make = make});
    EXPECT_THROW(PlayerProgress::RegisterSubState({.Key = "ProbeState", .Make = make}), std::invalid_argument);
    EXPECT_THROW(PlayerProgress::RegisterSubState({.Key = "ClansState", .Make = make}), std::invalid_argument);

    const std::unique_ptr<PlayerProgress> progress = PlayerProgress::Deserialize(before);
    ASSERT_TRUE(progress);
    progress->SubState<ProbeState>("ProbeState").Count = 7;
    const std::string written = progress->Serialize();

    const std::vector<std::string> keys = KeysOf(written);
    const auto clans = std::ranges::find(keys, "ClansState");
    ASSERT_NE(clans, keys.end());
    EXPECT_EQ(*(clans + 1), "ProbeState");
    EXPECT_EQ(*(clans + 2), "LaterProbe");
    EXPECT_EQ(*(clans + 3), "AvatarsState");
    EXPECT_THAT(written, testing::HasSubstr(R"("ProbeState": {
    "$type": "ProbeState",
    "Count": 7
  },
  "LaterProbe": {
    "Count": 0
  })"));

    // Read back and written again, nothing changes; and the keys that were there keep their order.
    const std::unique_ptr<PlayerProgress> again = PlayerProgress::Deserialize(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SubState<ProbeState>("ProbeState").Count, 7);
    EXPECT_EQ(again->Serialize(), written);
    std::vector<std::string> without = keys;
    std::erase(without, "ProbeState");
    std::erase(without, "LaterProbe");
    EXPECT_EQ(without, KeysOf(before));
    EXPECT_THROW(again->SubState<ProbeState>("Missing"), std::out_of_range);

    // A reset forgets them: a new game writes the save as before.
    ResetGame();
    EXPECT_EQ(PlayerProgress::Deserialize(before)->Serialize(), before);
}

}  // namespace
}  // namespace Kavro
