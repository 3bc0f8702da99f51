// A data folder that can't be written, at the start or in the middle of a sitting, costs the player nothing: the game
// goes on, says so once, and writes everything once there is room again. And one folder serves one copy of the game.
#include "app/GameTest.h"
#include "core/Constants.h"
#include "platform/storage/Files.h"
#include "playtest/LevelDriver.h"
#include "playtest/TownDriver.h"
#include "support/ExpectedErrors.h"
#include "support/TestEnvironment.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;

class DataFolder : public GameTest {};

TEST_F(DataFolder, AReminderFileThatCantBeWrittenHoldsUpNoStart) {
    fs::create_directories(Files::DataFolder() / "notifications" / "plan.json");
    const ExpectedErrors errors{"A file beside the save can't be written"};
    game.Boot();
    game.Wait(5);
    EXPECT_EQ(errors.Lines().size(), 1u) << testing::PrintToString(errors.Lines());
}

TEST_F(DataFolder, ThePlayerIsToldOnceAndLosesNothingOnceThereIsRoom) {
    game.Boot(RestoredUpTo("10"));
    const std::string savePath = Constants::GetPlayerProgressPath();
    game.Wait(2);
    const std::string before = Files::Read(savePath, Files::TextFileMaxBytes).value();
    const int wonBefore = Progress().Match3Levels.NextLevelId;
    {
        const ExpectedErrors errors{"The player progress can't be saved"};
        const ExpectedErrors sideFiles{ExpectedErrors::MayAppear{}, {"A file beside the save can't be written"}};
        const Files::WriteFault full([](const fs::path&) { return true; });
        // The next change that is saved fails, and the player hears of it at once; a whole level more says nothing.
        GlobalEventManager::Publish(PlayerProgressChangedEvent{});
        game.WaitForWindow("CommonMessageUI");
        game.Tap("CommonMessageUI/mainButton");
        LevelDriver::StartLevel(game, Progress().Match3Levels.NextLevelId);
        LevelDriver::WinAtOnce(game);
        game.Wait(20);

        EXPECT_FALSE(game.IsOpen("CommonMessageUI")) << "told once";
        EXPECT_EQ(errors.Lines().size(), 1u) << "and the log, once";
        EXPECT_EQ(Files::Read(savePath, Files::TextFileMaxBytes), before) << "the save on disk stays whole";
    }
    ASSERT_GT(Progress().Match3Levels.NextLevelId, wonBefore);
    const int won = Progress().Match3Levels.NextLevelId;
    game.Wait(2);
    game.Quit();

    game.Boot();
    EXPECT_EQ(Progress().Match3Levels.NextLevelId, won);
}

TEST(DataFolderLock, ASecondCopyOfThePlaytestIsRefusedAsTheGameRefusesOne) {
    const Files::InstanceLock running(TestFolder() / "player");
    ASSERT_FALSE(running.IsHeldByAnother());
    const fs::path before = Files::DataFolder();
    EXPECT_THROW(GameDriver{TestFolder() / "player"}, std::runtime_error);
    EXPECT_EQ(Files::DataFolder(), before);
}

}  // namespace
}  // namespace Kavro
