/*
 * Launches the real game over an unreadable save, then checks the new player's file and the old
 * bytes kept beside it.
 */
#include "app/GameTest.h"
#include "core/Constants.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Files.h"
#include "progress/save/LocalSave.h"
#include "support/ExpectedErrors.h"

namespace Kavro {

namespace {

using FirstSave = GameTest;

TEST_F(FirstSave, ANewPlayerIsOnDiskAFrameLaterAndADamagedSaveIsKeptBesideIt) {
    const std::string path = Constants::GetPlayerProgressPath();
    Files::WriteAtomic(path, "precious");

    ExpectedErrors errors{"Invalid situation - pp version > client version"};
    game.Launch();
    game.Tap("okButton");
    game.WaitUntil([&] { return game.Session().HasPlayerProgress(); }, "the progress");
    // The save gets this one frame; a write that came later would fail the checks below.
    Stage::Step();

    // Read back from the file, so the checks see what reached the disk.
    const auto saved = LocalSave::TakeProgress(game.Session().GameData);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->UserID, Progress().UserID);
    EXPECT_EQ(saved->Buildings.GetEnchantState("2"), BuildingsEnchantState::Enchanted);
    EXPECT_EQ(Files::Read(path + ".refused-1", 64 << 20), "precious");
}

}  // namespace

}  // namespace Kavro
