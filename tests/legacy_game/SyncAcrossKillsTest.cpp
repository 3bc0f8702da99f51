#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "core/files/FileStorageUtils.h"
#include "gamedata/ShippedGameData.h"
#include "legacy/LegacySyncData.h"
#include "legacy/LegacySyncManager.h"
#include "platform/storage/Files.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "progress/town/BuildingsHelper.h"
#include "services/Database.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"

extern char** environ;

namespace Kavro {
namespace {

namespace fs = std::filesystem;
using Counts = std::map<std::string, int>;

const GameData& Data() {
    static const GameData data = ShippedGameData();
    return data;
}

// One device of the player: a data folder of its own, whose services' file is the one that both devices share.
struct Device {
    std::string Name;
    fs::path Folder;

    std::unique_ptr<PlayerProgress> Saved() const {
        const auto text = Files::Read(Folder / "PlayerProgress", 64 << 20);
        return text ? PlayerProgress::Deserialize(EncryptHelper::Decrypt(*text)) : nullptr;
    }

    // The saved count of every item that the sync carries.
    Counts Items() const {
        Counts counts;
        const auto progress = Saved();
        for (const ItemState& item : progress->Items.States) {
            if (LegacySyncHelper::IsSyncableCountItem(Data(), item.Id) && item.Count != 0) counts[item.Id] = item.Count;
        }
        return counts;
    }

    // Each building's state and the number of its quests done.
    std::map<std::string, std::pair<int, int>> Buildings() const {
        std::map<std::string, std::pair<int, int>> buildings;
        const auto progress = Saved();
        for (const BuildingState& building : progress->Buildings.States) {
            const int done = progress->Quests.GetCompletedHouseQuestsCount(
                BuildingsHelper::GetAllBuildingQuests(Data(), building.Id));
            buildings[building.Id] = {static_cast<int>(building.State), done};
        }
        return buildings;
    }
};

class SharedServices {
public:
    explicit SharedServices(fs::path folder) : _file(std::move(folder) / "services.sqlite") {}

    // The reports kept so far that changed some item.
    int ItemReports() const {
        if (!fs::exists(_file)) return 0;
        Services::Database db(_file);
        return static_cast<int>(Services::Integer(
            db.Query("SELECT COUNT(*) FROM older_client_reports WHERE data NOT LIKE '%\"materials\":{}%'")
                .at(0)
                .at(0)));
    }

    // The agreed count of each item, without those at 0.
    Counts Items() const {
        Services::Database db(_file);
        const auto rows = db.Query("SELECT record FROM older_client_records");
        EXPECT_EQ(rows.size(), 1u);
        Counts counts;
        const LegacySyncData record = LegacySyncData::Deserialize(Services::Text(rows.at(0).at(0)));
        for (const auto& [id, count] : record.materials.value_or(OrderedMap<std::string, int>())) {
            if (count != 0) counts[id] = count;
        }
        return counts;
    }

private:
    fs::path _file;
};

// Plays on at the device in a process of its own, which `killWhen` may end at any moment. Returns whether it was
// killed.
bool Play(const Device& device, int levels, unsigned seed, const std::function<bool()>& killWhen = nullptr) {
    const std::string folder = device.Folder.string(), levelText = std::to_string(levels),
                      seedText = std::to_string(seed), log = (device.Folder / "playtest.log").string();
    std::vector<const char*> argv = {KAVRO_PLAYTEST,    "campaign", "--data-dir",     folder.c_str(),    "--levels",
                                     levelText.c_str(), "--seed",   seedText.c_str(), "--other-devices", nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, KAVRO_PLAYTEST, &files, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) throw std::runtime_error("Can't start the game");

    bool killed = false;
    int status = 0;
    // A game that hangs is ended, and the test fails within its own time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (!killed && killWhen && killWhen()) {
            kill(pid, SIGKILL);
            killed = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << device.Name << " did not finish in five minutes; see " << log;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!killed) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << device.Name << " failed; see " << log << ":\n"
                                                                   << Files::Read(log, 64 << 20).value_or("");
    }
    return killed;
}

// A start that plays nothing: the device reports what it has and takes the server's record on the next way into the
// town, as coming back from a level does, until nothing waits to be sent or applied.
void Settle(const Device& device) {
    GameDriver game(device.Folder);
    game.Boot();
    auto& sync = game.Session().Managers.Get<LegacySyncManager>();
    using State = LegacySyncManager::LegacySyncState;
    for (int round = 0; round < 4; ++round) {
        game.WaitUntil([&] { return sync.State() != State::SendingRequest; }, "the server's reply");
        if (sync.State() == State::WaitingForApply) {
            game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
            game.WaitForState("TownState");
        }
        // A sync asked for too soon after another goes at the next tick of its timer.
        game.Wait(LegacySyncManager::MinSyncDelaySeconds + 1);
        if (sync.State() == State::WaitingForTrigger) break;
    }
    EXPECT_EQ(sync.State(), State::WaitingForTrigger) << device.Name;
    game.Quit();
}

// The same player on two devices, each killed now and then in the middle of its play, one of the kills right after the
// server has kept a report: once both have started again, they hold the same items and buildings as the server, and
// none of the items that a device had saved is counted twice or lost.
TEST(OlderClientSync, TwoDevicesStayInStepThroughTheServerAcrossKills) {
    const fs::path root = Files::DataFolder() / "two-devices";
    fs::remove_all(root);
    const fs::path shared = root / "services";
    fs::create_directories(shared);
    std::vector<Device> devices;
    for (const char* name : {"first", "second"}) {
        Device device{name, root / name};
        fs::create_directories(device.Folder);
        fs::create_directory_symlink(shared, device.Folder / "services");
        devices.push_back(device);
    }
    // The player began on the first device, which has spoken with the server; the second started from its save.
    // One player, so one social account on both devices from the start: a login while the test runs (the campaign's
    // player logs in now and then) would otherwise move the progress to a new identity on the server half way.
    std::string save = *Files::Read(fs::path(KAVRO_FIXTURES) / "mid-town.json", 64 << 20);
    const std::string userId = "\"UserID\": ";
    save.insert(save.find(userId), "\"FacebookID\": \"local-player\",\n ");
    Files::WriteAtomic(devices[0].Folder / "PlayerProgress", save);
    Play(devices[0], 1, 1);
    Settle(devices[0]);
    fs::copy_file(devices[0].Folder / "PlayerProgress", devices[1].Folder / "PlayerProgress");
    SharedServices services(shared);
    std::mt19937 random(20261229);

    int kills = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Device& device : devices) {
            SCOPED_TRACE(device.Name + " in round " + std::to_string(round));
            // It takes up what the other device did, and the server has all of this one's.
            Settle(device);
            EXPECT_EQ(device.Items(), services.Items());

            const int reports = services.ItemReports();
            const auto start = std::chrono::steady_clock::now();
            const auto life = std::chrono::milliseconds(std::uniform_int_distribution(100, 1500)(random));
            // In the middle round the kill comes as soon as the server has kept a change of items, before the game
            // can have saved its reply.
            const bool onReport = round == 1;
            const bool killed = Play(device, onReport ? 4 : 2, random(), [&] {
                return onReport ? services.ItemReports() > reports : std::chrono::steady_clock::now() - start > life;
            });
            if (onReport) {
                EXPECT_TRUE(killed) << "no report changed an item";
            }
            kills += killed;
            const Counts saved = device.Items();
            const std::size_t paid = device.Saved()->PaymentsState.GetCompletedPayLogs().size();

            Settle(device);
            // A purchase that the store had charged when the game was killed is finished at the next start, with its
            // rewards: the saved items may then only have grown. Otherwise they are the same.
            if (device.Saved()->PaymentsState.GetCompletedPayLogs().size() == paid) {
                EXPECT_EQ(device.Items(), saved) << "the items the device had saved changed when it started again";
            } else {
                const Counts now = device.Items();
                for (const auto& [id, count] : saved) {
                    EXPECT_GE(now.contains(id) ? now.at(id) : 0, count) << id << " was lost as a purchase finished";
                }
            }
            EXPECT_EQ(device.Items(), services.Items());
        }
    }
    for (const Device& device : devices) Settle(device);
    EXPECT_GT(kills, 0);
    EXPECT_EQ(devices[0].Items(), devices[1].Items());
    EXPECT_EQ(devices[0].Items(), services.Items());
    EXPECT_EQ(devices[0].Buildings(), devices[1].Buildings());
}

}  // namespace
}  // namespace Kavro
