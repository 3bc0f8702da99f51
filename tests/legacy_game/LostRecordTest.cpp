// A player whose older client's server has lost the record (a new, reset or moved services folder) keeps every item:
// the game reports its whole counts and the server's new record begins from them.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "gamedata/ShippedGameData.h"
#include "legacy/LegacySyncData.h"
#include "legacy/LegacySyncManager.h"
#include "platform/storage/Files.h"
#include "playtest/GameDriver.h"
#include "progress/PlayerProgress.h"
#include "services/Database.h"
#include "session/GameSession.h"
#include "town/screen/TownLoaderStates.h"

namespace Kavro {
namespace {

namespace fs = std::filesystem;
using Counts = std::map<std::string, int>;

const GameData& Data() {
    static const GameData data = ShippedGameData();
    return data;
}

Counts SyncedItems(const PlayerProgress& progress) {
    Counts counts;
    for (const ItemState& item : progress.Items.States) {
        if (LegacySyncHelper::IsSyncableCountItem(Data(), item.Id) && item.Count != 0) counts[item.Id] = item.Count;
    }
    return counts;
}

// The counts of the server's one record, those at 0 left out; none when it has no record.
std::optional<Counts> ServerItems(const fs::path& folder) {
    Services::Database db(folder / "services" / "services.sqlite");
    const auto rows = db.Query("SELECT record FROM older_client_records");
    if (rows.empty()) return std::nullopt;
    Counts counts;
    const LegacySyncData record = LegacySyncData::Deserialize(Services::Text(rows.at(0).at(0)));
    for (const auto& [id, count] : record.materials.value_or(OrderedMap<std::string, int>())) {
        if (count != 0) counts[id] = count;
    }
    return counts;
}

// Lets the sync send, be answered and be applied, as the way into the town applies it, a few times over.
void Settle(GameDriver& game) {
    auto& sync = game.Session().Managers.Get<LegacySyncManager>();
    using State = LegacySyncManager::LegacySyncState;
    for (int round = 0; round < 4; ++round) {
        game.WaitUntil([&] { return sync.State() != State::SendingRequest; }, "the server's reply");
        if (sync.State() == State::WaitingForApply) {
            game.Session().FSM.SetState(std::make_shared<ToTownLoaderState>(game.Session()));
            game.WaitForState("TownState");
        }
        game.Wait(LegacySyncManager::MinSyncDelaySeconds + 1);
    }
}

TEST(OlderClientSync, AServerWithoutThePlayersRecordTakesTheWholeCounts) {
    const fs::path folder = Files::DataFolder() / "lost-record";
    fs::create_directories(folder);
    // The player has synced with a server before: the save holds the counts agreed with it, and has gained some since.
    auto progress = PlayerProgress::Deserialize(*Files::Read(fs::path(KAVRO_FIXTURES) / "mid-town.json", 64 << 20));
    ASSERT_TRUE(progress);
    for (ItemState& item : progress->Items.States) {
        if (item.Id == "ruby") item.Count = 14068;
    }
    LegacySyncState& sync = progress->LegacySyncState;
    for (const auto& [id, count] : SyncedItems(*progress))
        sync.PrevSyncMaterials.push_back({id, id == "ruby" ? count - 275 : count});
    sync.PrevSyncGlobalID = sync.PrevSentSyncGlobalID = progress->UserID;
    Files::WriteAtomic(folder / "PlayerProgress", progress->Serialize());
    const Counts before = SyncedItems(*progress);
    ASSERT_EQ(before.at("ruby"), 14068);

    GameDriver game(folder);
    game.Boot();
    Settle(game);
    EXPECT_EQ(SyncedItems(game.Session().PlayerProgress()), before);
    EXPECT_EQ(ServerItems(folder), before);

    // The services' data is cleared while the game runs; the next sync reports no change of items.
    {
        Services::Database db(folder / "services" / "services.sqlite");
        db.Run("DELETE FROM older_client_records");
        db.Run("DELETE FROM older_client_reports");
    }
    game.Session().Managers.Get<LegacySyncManager>().TrySync(false);
    Settle(game);
    EXPECT_EQ(SyncedItems(game.Session().PlayerProgress()), before);
    EXPECT_EQ(ServerItems(folder), before);
    game.Quit();
}

}  // namespace
}  // namespace Kavro
