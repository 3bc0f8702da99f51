#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "core/files/FileStorageUtils.h"
#include "legacy/AirToVelqorMigrateHelper.h"
#include "platform/storage/Digest.h"
#include "progress/SessionTest.h"
#include "progress/save/LocalSave.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "progress/town/BuildingsHelper.h"
#include "server/client/GameServer.h"
#include "server/client/TownEntry.h"
#include "server/restore/PlayerProgressSaviourManager.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

// Adds nothing to its base: only its type matters, since the IsTownState hook below recognises the
// town by a dynamic_cast to it.
class TownStandIn : public GameStateBase {
public:
    using GameStateBase::GameStateBase;
};

// Reads the file byte for byte, with no change of line endings. A file that can't be opened gives
// an empty string, not an error here.
std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(KAVRO_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The save service hands back a save that the older client made: it is converted before anything else is read of it.
class OlderClientRestore : public SessionTest {
protected:
    // _server is a member, so it already runs and has its address when this body writes that
    // address into the configuration.
    OlderClientRestore() {
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"saviourURL": ")" + _server.Url() + R"(/saves"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
        session.Managers.Add<PlayerProgressSaveLocalManager>(std::make_unique<PlayerProgressSaveLocalManager>(session));
        TownEntry::IsTownState() = [](const GameStateBase* state) {
            return dynamic_cast<const TownStandIn*>(state) != nullptr;
        };
        // As the game plugs the older client's conversion in.
        PlayerProgressSaviourManager::Plugged() = {
            .ShowWindow = [this](GameSession&, SaviourState state) { _windows.push_back(state); },
            .IsOlderClientSave = AirToVelqorMigrateHelper::IsAirFormat,
            .ConvertOlderClientSave =
                [](const std::string& text, const GameData& gameData) {
                    return AirToVelqorMigrateHelper::ConvertStateAirToVelqor(text, gameData);
                }};
        _manager = std::make_unique<PlayerProgressSaviourManager>(session);
    }
    // The hooks outlive the fixture and ShowWindow captures this, so leaving them set would let a
    // later test call into a destroyed object.
    ~OlderClientRestore() override {
        PlayerProgressSaviourManager::Plugged() = {};
        TownEntry::IsTownState() = nullptr;
    }

    void RestoreWith(const std::string& text) {
        const std::string data = Digest::ToBase64(text);
        // Encoded before signing, because the signature is computed over the same base64 text that
        // the reply carries.
        const RequestParameters signed_{{"a", "1"}, {"b", "9"}};
        _server.SetReply({fmt::format(R"({{"saveID":9,"sign":"{}","data":"{}","code":1}})",
                                      GameServerUtils::SaviourRequestSign(signed_, data), data)});
        // The event holds a pointer to this local object, so it must stay alive until the requests
        // have run.
        TownStandIn town(session);
        GlobalEventManager::Publish(OnGameStateEnterEvent{&town, nullptr});
        RunWithRequests(1);
    }

    LoopbackServer _server;
    std::unique_ptr<PlayerProgressSaviourManager> _manager;
    std::vector<SaviourState> _windows;
};

TEST_F(OlderClientRestore, AnOldSaveIsConvertedAndWrittenOverTheLocalOne) {
    // The same progress in the current JSON form, from which the expected values are taken.
    const auto source = PlayerProgress::Deserialize(Fixture("mid-town.json"));
    ASSERT_TRUE(source);
    {
        // The old save was made on another device.
        const ExpectedErrors errors{"Air user id != velqor user id"};
        RestoreWith(Fixture("mid-town.mxml"));
    }
    EXPECT_EQ(_manager->State(), SaviourState::Restored);
    EXPECT_THAT(_windows, ElementsAre(SaviourState::Restored));
    // The progress is loaded from the local save and not taken from the session, which shows that
    // the restored one was really written.
    ASSERT_TRUE(LocalSave::Preload());
    const auto restored = LocalSave::TakeProgress(session.GameData);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->UserID, source->UserID);
    EXPECT_EQ(restored->Match3Levels.NextLevelId, source->Match3Levels.NextLevelId);
    EXPECT_EQ(BuildingsHelper::GetDisenchantedBuildingsCount(*restored),
              BuildingsHelper::GetDisenchantedBuildingsCount(*source));
}

TEST_F(OlderClientRestore, AnOldSaveThatCannotBeConvertedLeavesTheLocalProgress) {
    {
        // The text is first tried as current progress and fails, then the conversion stops at the
        // missing houses.
        const ExpectedErrors errors{"player progress deserialization error", "Air user id != velqor user id",
                                    "State migration error", "State missing important field: houses"};
        RestoreWith(Fixture("no-houses.mxml"));
    }
    EXPECT_EQ(_manager->State(), SaviourState::Local);
    EXPECT_THAT(_windows, IsEmpty());
    // Saving must not stay locked after a failed restore, or the player's further progress would
    // not be kept.
    EXPECT_FALSE(Progress().LockSavingProgress);
}

}  // namespace
}  // namespace Kavro
