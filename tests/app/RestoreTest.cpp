/*
 * Queues a saved progress with the local services for a player who already has one, then starts
 * the game on the same folder to see what comes of it. Each test uses two drivers in turn: the
 * first makes the save, queues the altered copy and quits in its own block, and the second boots
 * on what is left on disk. A copy of the same client is taken over after a tap; one marked with a
 * newer version opens the store page.
 */
#include "app/GameTest.h"
#include "core/Constants.h"
#include "platform/device/Device.h"
#include "platform/storage/Files.h"
#include "progress/items/ItemChangeReason.h"
#include "services/Services.h"

namespace Kavro {
namespace {

TEST(Restore, TheSaveServicesCopyReplacesTheProgressAndTheGameStartsAgainWithIt) {
    const auto folder = Files::DataFolder() / "player";
    {
        GameDriver game(folder);
        game.Boot();
        // The rubies are changed on a copy read back from text, so the session's own progress
        // keeps its amount and the check before the tap can tell the two apart.
        auto kept = PlayerProgress::Deserialize(game.Session().PlayerProgress().Serialize());
        kept->Items.SetAmount("ruby", 4321, ItemChangeReason(ItemChangeReasonType::Admin));
        Services::QueueRestore(folder / "services", kept->UserID, kept->Serialize());
        game.Quit();
    }

    GameDriver game(folder);
    game.Boot();
    game.WaitForWindow("ProgressSyncMessageUI");
    EXPECT_NE(game.Session().PlayerProgress().Items.GetItemCount("ruby"), 4321);
    game.Tap("ProgressSyncMessageUI/mainButton");
    game.WaitUntil(
        [&] {
            return game.StateName() == "TownState" && game.Session().HasPlayerProgress() &&
                   game.Session().PlayerProgress().Items.GetItemCount("ruby") == 4321;
        },
        "the game to start again with the restored progress", 60);
    game.Quit();

    // It is the player's save from now on, and is not answered again.
    game.Boot();
    game.Wait(3);
    EXPECT_FALSE(game.IsOpen("ProgressSyncMessageUI"));
    EXPECT_EQ(game.Session().PlayerProgress().Items.GetItemCount("ruby"), 4321);
}

TEST(Restore, ACopyOfANewerClientAsksForAnUpdateAtTheGamesStorePage) {
    const auto folder = Files::DataFolder() / "player";
    {
        GameDriver game(folder);
        game.Boot();
        std::string text = game.Session().PlayerProgress().Serialize();
        const std::string current = Constants::ClientVersion.ToString();
        // If the save did not hold the version, `find` would give npos and `replace` would throw,
        // so an unmarked copy is never queued.
        text.replace(text.find(current), current.size(), "999.0.0");
        Services::QueueRestore(folder / "services", game.Session().PlayerProgress().UserID, text);
        game.Quit();
    }

    GameDriver game(folder);
    game.Boot();
    game.WaitForWindow("ProgressSyncMessageUI");
    std::vector<std::string> opened;
    Device::SetStorePage([&](const std::string& link) { opened.push_back(link); });
    game.Tap("ProgressSyncMessageUI/mainButton");
    game.Wait(1);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.tervalion.qlvu"});
    // The callback refers to the local `opened`, so it is taken out before that goes.
    Device::SetStorePage({});
    game.Quit();
}

}  // namespace
}  // namespace Kavro
