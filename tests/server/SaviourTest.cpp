/*
 * Checks the exchange of saves with the service that can send a player's progress back. Entering
 * the town starts the exchanges, and later changes continue them at least five minutes apart. The
 * service answers with a signed code, a save slot and perhaps a whole save in Base64. The tests
 * follow a reply through the signature check, the version check and the check of its values, up to
 * the point where it replaces the local save or is put aside. They read the outcome from the
 * manager's state, the windows it asked for, the progress and the files.
 */
#include <gmock/gmock.h>

#include "core/files/FileStorageUtils.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Files.h"
#include "progress/SessionTest.h"
#include "progress/save/LocalSave.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "server/client/GameServer.h"
#include "server/client/TownEntry.h"
#include "server/restore/PlayerProgressSaviourManager.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

// Adds nothing to its base. Its type alone is what the town check in the fixture recognises.
class TownStandIn : public GameStateBase {
public:
    using GameStateBase::GameStateBase;
};

class SaveService : public SessionTest {
protected:
    // The server address is written before GameServer reads it, and both hooks are in place before
    // the manager is created.
    SaveService() {
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               R"({"prod": {"saviourURL": ")" + _server.Url() + R"(/saves"}})");
        GameServer::Instance().Initialize(ServerDataType::Production);
        session.Managers.Add<PlayerProgressSaveLocalManager>(std::make_unique<PlayerProgressSaveLocalManager>(session));
        TownEntry::IsTownState() = [](const GameStateBase* state) {
            return dynamic_cast<const TownStandIn*>(state) != nullptr;
        };
        // Records the state instead of opening a window, so a test can tell both that a window was
        // asked for and which one.
        PlayerProgressSaviourManager::Plugged() = {
            [this](GameSession&, SaviourState state) { _windows.push_back(state); }};
        _manager = std::make_unique<PlayerProgressSaviourManager>(session);
    }
    // The hooks are static and outlive the test. The window hook captures this fixture, so it must
    // be cleared before the fixture goes. This body runs before the members are destroyed, so the
    // manager is destroyed with the hooks already empty.
    ~SaveService() override {
        PlayerProgressSaviourManager::Plugged() = {};
        TownEntry::IsTownState() = nullptr;
    }

    // A reply as the service signs it: over the code, the save slot and the data.
    static std::string Reply(SaviourCode code, int saveId, const std::string& data = "", bool tamper = false) {
        const RequestParameters signed_{{"a", std::to_string(static_cast<int>(code))}, {"b", std::to_string(saveId)}};
        // With tamper the signature covers the data plus an "x" that is not sent, so the reply is
        // well formed but its signature does not match.
        const std::string sign = GameServerUtils::SaviourRequestSign(signed_, data + (tamper ? "x" : ""));
        // The doubled braces come out as single ones. The data goes into the JSON without
        // escaping, which Base64 text does not need.
        return fmt::format(R"({{"saveID":{},"sign":"{}","data":"{}","code":{}}})", saveId, sign, data,
                           static_cast<int>(code));
    }

    void EnterTown() {
        // The event carries a pointer to this local object, which stays alive until the requests
        // of this call have run.
        TownStandIn town(session);
        GlobalEventManager::Publish(OnGameStateEnterEvent{&town, nullptr});
        RunWithRequests(1);
    }

    void Change() {
        GlobalEventManager::Publish(PlayerProgressChangedEvent{});
        RunWithRequests(1);
    }

    static std::string SaveOfAnotherPlayer(std::string_view version) {
        PlayerProgress other("someone-else");
        std::string text = other.Serialize();
        const std::string current = Constants::ClientVersion.ToString();
        // Exchanges the first occurrence of this client's version, for instance for 999.0.0. If
        // the text did not contain it, replace would throw and the test would stop instead of
        // sending an unchanged save.
        text.replace(text.find(current), current.size(), version);
        return Digest::ToBase64(text);
    }

    LoopbackServer _server;
    std::unique_ptr<PlayerProgressSaviourManager> _manager;
    std::vector<SaviourState> _windows;
};

TEST_F(SaveService, ExchangesStartInTheTownKeepTheSlotAndWaitFiveMinutes) {
    _server.SetReply({Reply(SaviourCode::Ok, 42)});
    // Before the town has been entered a change sends nothing, even though a reply is ready.
    Change();
    EXPECT_THAT(_server.Requests(), IsEmpty());

    EnterTown();
    ASSERT_EQ(_server.Requests().size(), 1u);
    const LoopbackServer::Request first = _server.Requests()[0];
    // No slot has been given yet, so 0 is sent. The reply assigns 42, which is stored in the
    // progress and goes out with the second request.
    EXPECT_EQ(first.params.at("saveID"), "0");
    EXPECT_EQ(first.params.at("stateID"), "u7");
    EXPECT_THAT(Digest::FromBase64(first.body).value_or(""), HasSubstr("\"u7\""));
    EXPECT_EQ(Progress().SaveID, 42);

    // Within the wait neither entering the town again nor a change sends anything, also not after
    // 200 of the 300 seconds.
    EnterTown();
    Change();
    Skip(200);
    RunWithRequests(2);
    Change();
    EXPECT_EQ(_server.Requests().size(), 1u);

    // Together with the 200 above this makes 301, just past five minutes, and the next change is
    // sent.
    Skip(101);
    RunWithRequests(2);
    Change();
    ASSERT_EQ(_server.Requests().size(), 2u);
    EXPECT_EQ(_server.Requests()[1].params.at("saveID"), "42");
    EXPECT_EQ(_manager->State(), SaviourState::Local);
}

TEST_F(SaveService, ABadReplyChangesNothingAndAFailedRequestIsTriedAtTheNextChange) {
    const std::string restore = SaveOfAnotherPlayer(Constants::ClientVersion.ToString());
    {
        // The object lives in a block of its own, so that the error is expected for this reply and
        // not for the following ones.
        const ExpectedErrors errors{"wrong signature!"};
        _server.SetReply({Reply(SaviourCode::Restore, 5, restore, true)});
        EnterTown();
    }
    EXPECT_EQ(_manager->State(), SaviourState::Local);
    // The refused reply offered slot 5. Still having 0 shows that not even the slot is taken from
    // a reply with a wrong signature.
    EXPECT_EQ(Progress().SaveID, 0);
    EXPECT_FALSE(Progress().LockSavingProgress);
    EXPECT_THAT(_windows, IsEmpty());

    Skip(301);
    RunWithRequests(2);
    {
        const ExpectedErrors errors{"progress saving server error"};
        _server.SetReply({"", 500});
        Change();
        // Gives the attempts at the failing request time to run out, so that the count taken below
        // no longer moves.
        RunWithRequests(5);
    }
    const std::size_t asked = _server.Requests().size();
    {
        const ExpectedErrors errors{"save state progress error"};
        _server.SetReply({"{not json"});
        // No time is skipped before this change, and it is sent all the same: a request that
        // failed with 500 does not start the five-minute wait.
        Change();
    }
    EXPECT_EQ(_server.Requests().size(), asked + 1);
    EXPECT_EQ(_manager->State(), SaviourState::Local);
}

TEST_F(SaveService, ARestoreFromANewerClientAsksForAnUpdate) {
    // The signature is right and the save is whole. Its version, 999.0.0, is above this client's
    // and decides the outcome.
    _server.SetReply({Reply(SaviourCode::Restore, 9, SaveOfAnotherPlayer("999.0.0"))});
    EnterTown();
    EXPECT_EQ(_manager->State(), SaviourState::ObsoleteClient);
    EXPECT_THAT(_windows, ElementsAre(SaviourState::ObsoleteClient));
}

TEST_F(SaveService, ASignedRestoreIsWrittenOverTheLocalSaveAndEndsTheExchanges) {
    _server.SetReply({Reply(SaviourCode::Restore, 9, SaveOfAnotherPlayer(Constants::ClientVersion.ToString()))});
    EnterTown();
    EXPECT_EQ(_manager->State(), SaviourState::Restored);
    EXPECT_THAT(_windows, ElementsAre(SaviourState::Restored));
    EXPECT_TRUE(Progress().LockSavingProgress);
    // Preload has to succeed before the progress can be taken. The user id then tells whose save
    // is on disk.
    ASSERT_TRUE(LocalSave::Preload());
    EXPECT_EQ(LocalSave::TakeProgress(session.GameData)->UserID, "someone-else");

    // This is longer than the five-minute wait, so the missing second request comes from the
    // finished restore and not from the wait.
    Skip(400);
    RunWithRequests(2);
    Change();
    EXPECT_EQ(_server.Requests().size(), 1u);
}

// A copy that owns the airship the choice offers, and has only looked up a collection that the design data lacks (which
// adds a locked entry that holds nothing), is as play leaves it: it is taken.
TEST_F(SaveService, ARestoreOwningTheOfferedAirshipIsTaken) {
    PlayerProgress other("someone-else");
    other.OffersState.AvailablePremiumAirships = std::vector<std::string>{"premium_crown"};
    other.CollectionsState.GetCollectionState("collection_99");
    // A collection that the game knows may have been assembled. With collection_99 the same field
    // at 1 is enough for a refusal, as the next test shows.
    other.CollectionsState.GetCollectionState("season_lights").CollectedTimes = 2;
    _server.SetReply({Reply(SaviourCode::Restore, 9, Digest::ToBase64(other.Serialize()))});
    EnterTown();
    EXPECT_EQ(_manager->State(), SaviourState::Restored);
    ASSERT_TRUE(LocalSave::Preload());
    EXPECT_EQ(LocalSave::TakeProgress(session.GameData)->OffersState.AvailablePremiumAirships,
              std::optional<std::vector<std::string>>({"premium_crown"}));
}

// A copy with a value that no play can reach is not taken, whatever else it holds: one error line, the local save and
// the exchanges go on as before.
TEST_F(SaveService, ARestoreWithAValueThatNoPlayCanReachLeavesTheLocalSave) {
    // Each entry makes one edit to an otherwise new save, so the refusal can be traced to that
    // value. Both ends are covered, such as an item count of 2147483647 and one of -5. In the
    // migration call the first number sets the refill time, the second the lives above the maximum
    // and the third the unlimited lives.
    const std::pair<const char*, std::function<void(PlayerProgress&)>> hostile[] = {
        {"item at its limit", [](PlayerProgress& p) { p.Items.GetItemState("ruby").Count = 2147483647; }},
        {"negative item", [](PlayerProgress& p) { p.Items.GetItemState("blast").Count = -5; }},
        {"unlimited for ever",
         [](PlayerProgress& p) { p.Items.GetItemState("blast").InfiniteTimeEnd = 9223372036854775807; }},
        // A grant stops at 366 days from now; a save may still say anything.
        {"unlimited lives for years",
         [](PlayerProgress& p) { p.LivesState.ForceAirToVelqorMigrationUpdate(0, 0, 2147483647); }},
        // The most lives plus these overflowed an int, every frame.
        {"lives above the maximum at the int's limit",
         [](PlayerProgress& p) { p.LivesState.ForceAirToVelqorMigrationUpdate(0, 2147483647, 0); }},
        {"lives above the maximum, negative",
         [](PlayerProgress& p) { p.LivesState.ForceAirToVelqorMigrationUpdate(0, -3, 0); }},
        {"lives refilled before the epoch",
         [](PlayerProgress& p) { p.LivesState.ForceAirToVelqorMigrationUpdate(-2147483647, 0, 0); }},
        {"level beyond the set", [](PlayerProgress& p) { p.Match3Levels.NextLevelId = 2147482659; }},
        {"endless rounds", [](PlayerProgress& p) { p.Match3Levels.SagaLoopsFinished = 2147483647; }},
        {"building level", [](PlayerProgress& p) { p.Buildings.States.emplace_back("1").LevelNumber = 2147483647; }},
        {"waiting charge",
         [](PlayerProgress& p) {
             // Rewards that still wait in a charge are checked like the items already held, here a
             // negative number of rubies.
             p.ChargesState.AddCharge(Charge("c1", {{RewardType::Item, "ruby", -100000001}}, ChargeStatus::Recieved));
         }},
        {"collected times", [](PlayerProgress& p) { p.CollectionsState.GetCollectionState("c").CollectedTimes = -4; }},
        {"clan activity ahead", [](PlayerProgress& p) { p.ClansState.LastClanActivity = 9223372036854775807; }},
        {"pieces past the puzzle's", [](PlayerProgress& p) { p.PuzzlesState.ActivePuzzleAssembledPiecesCount = 36; }},
        // The design data has no such collection, and the choice of airships no such airship.
        {"open collection the game lacks",
         [](PlayerProgress& p) { p.CollectionsState.GetCollectionState("collection_99").Unlocked = true; }},
        {"waiting grant of a collection the game lacks",
         [](PlayerProgress& p) {
             // The amount of 1 is in order, so it is the name of the collection that has the copy
             // refused, although it has not been granted yet.
             p.ChargesState.AddCharge(
                 Charge("c2", {{RewardType::UnlockCollection, "collection_99", 1}}, ChargeStatus::Recieved));
         }},
        {"assembled collection the game lacks",
         [](PlayerProgress& p) { p.CollectionsState.GetCollectionState("collection_99").CollectedTimes = 1; }},
        {"airship the game lacks",
         [](PlayerProgress& p) {
             // The test before takes a save with premium_crown alone. One unknown name beside it
             // is enough to refuse the whole save.
             p.OffersState.AvailablePremiumAirships = std::vector<std::string>{"premium_crown", "premium_gold"};
         }},
        // This client's save names it "premium_crown".
        {"airship by the older client's id",
         [](PlayerProgress& p) {
             // Names are compared as they stand and the older id is not translated.
             p.OffersState.AvailablePremiumAirships = std::vector<std::string>{"premium_airship_crown"};
         }},
    };
    // The first case starts the exchanges by entering the town. The later ones wait out the five
    // minutes and use a change, which also shows that a refusal does not end the exchanges.
    bool first = true;
    int refused = 0;
    for (const auto& [what, edit] : hostile) {
        PlayerProgress other("someone-else");
        edit(other);
        _server.SetReply({Reply(SaviourCode::Restore, 9, Digest::ToBase64(other.Serialize()))});
        {
            const ExpectedErrors errors{"player progress refused"};
            if (first) {
                EnterTown();
            } else {
                Skip(301);
                RunWithRequests(2);
                Change();
            }
            // One line is expected for each refusal, neither none nor one for each field.
            EXPECT_EQ(errors.Lines().size(), 1u) << what;
        }
        first = false;
        EXPECT_EQ(_manager->State(), SaviourState::Local) << what;
        EXPECT_FALSE(Progress().LockSavingProgress) << what;
        EXPECT_THAT(_windows, IsEmpty()) << what;
        // There may be no local save at all. If there is one, it must not belong to the other
        // player.
        EXPECT_TRUE(!LocalSave::Preload() || LocalSave::TakeProgress(session.GameData)->UserID != "someone-else")
            << what;
        // Kept beside the save, and never played or sent on.
        ++refused;
        // The files put aside are numbered from 1 in the order of the refusals, so a later copy
        // does not overwrite an earlier one.
        const auto aside = Files::DataFolder() / fmt::format("PlayerProgress.restore-refused-{}", refused);
        // The limit is 64 MiB. The file holds the decoded text exactly as it was sent, not its
        // Base64 form.
        EXPECT_EQ(Files::Read(aside, 64 << 20), other.Serialize()) << what;
    }
    // One request for each case: a refused copy does not make the manager ask again at once.
    EXPECT_EQ(_server.Requests().size(), std::size(hostile));
    // The uploads that follow a refusal must still carry this player's progress, so no body may
    // contain the other user's id.
    for (const LoopbackServer::Request& request : _server.Requests())
        EXPECT_THAT(Digest::FromBase64(request.body).value_or(""), Not(HasSubstr("someone-else")));
    // The game plays on with its own lives.
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives);
}

}  // namespace
}  // namespace Kavro
