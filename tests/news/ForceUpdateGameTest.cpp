// The message that asks for an update the game cannot go on without, in the whole game: its window stands over the
// town and holds the town's queue, and its button opens the store's page, which says that it installs nothing here.
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameTest.h"
#include "core/Constants.h"
#include "offers/news/NMManager.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "playtest/ServicesHost.h"
#include "ui/queues/ActionQueueManagers.h"

namespace Kavro {
namespace {

// The shipped message, sent to every client and at once.
std::filesystem::path HardUpdateCalendar() {
    std::ifstream shipped(Resources::ShippedFolder().parent_path() / "services/calendar/news.json");
    nlohmann::ordered_json calendar = nlohmann::ordered_json::parse(shipped);
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    for (auto& entry : calendar["entries"]) {
        if (entry.value("id", "") != "news_hardupdate") continue;
        entry.erase("for_versions_below");
        entry.erase("requires");
        kept.push_back(entry);
    }
    calendar["entries"] = kept;
    const auto file = std::filesystem::temp_directory_path() / fmt::format("hard-update-news-{}.json", ::getpid());
    std::ofstream(file) << calendar.dump(1);
    return file;
}

struct HardUpdateNews {
    HardUpdateNews() : calendar(HardUpdateCalendar()) { ServicesHost::UseCalendarFile(calendar); }
    ~HardUpdateNews() {
        ServicesHost::UseCalendarFile({});
        std::filesystem::remove(calendar);
    }
    std::filesystem::path calendar;
};

class ForceUpdateGameTest : private HardUpdateNews, public GameTest {
protected:
    // A client older than the version that the message asks for.
    static void BeOlder() { Constants::ClientVersion = Version(50, 23, 0); }

    static bool QueueIsHeld() {
        const auto* queue = TownActionQueueManager::TryGetInstance();
        return queue && dynamic_cast<const ForceUpdatePopupAction*>(queue->CurrentAction());
    }
};

TEST_F(ForceUpdateGameTest, TheWindowHoldsTheTownAndItsButtonOpensAStorePageThatSaysItInstallsNothing) {
    BeOlder();
    game.Boot();
    const auto& manager = game.Session().Managers.Get<NMManager>();
    game.WaitUntil([&] { return manager.GetModel("news_hardupdate") != nullptr; }, "the update message", 600);

    // At the next start the message is there when the town is entered.
    game.Quit();
    BeOlder();
    game.Launch();
    game.WaitForWindow("ForceUpdateUI");
    EXPECT_TRUE(QueueIsHeld());

    game.Tap("ForceUpdateUI/updateButton");
    const Node* note = Stage::Root().FindById("noUpdate");
    ASSERT_TRUE(note && note->IsActiveInHierarchy()) << game.DescribeScreen();
    game.Tap("cancelButton");

    // Nothing but an update takes it away.
    game.Wait(3);
    game.PressKey(Key::Back);
    game.Wait(1);
    EXPECT_TRUE(game.IsOpen("ForceUpdateUI"));
    EXPECT_TRUE(QueueIsHeld());
}

}  // namespace
}  // namespace Kavro
