#include <gmock/gmock.h>

#include <limits>
#include <regex>

#include "battlepass/BPManager.h"
#include "battlepass/BPStateData.h"
#include "clans/events/ClanEvents.h"
#include "core/CountBounds.h"
#include "core/files/FileStorageUtils.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonValue.h"
#include "core/random/Random.h"
#include "events/Marathon.h"
#include "events/SEState.h"
#include "legacy/LegacySyncCommand.h"
#include "legacy/LegacySyncManager.h"
#include "progress/SessionTest.h"
#include "progress/items/ItemEvents.h"
#include "progress/player/AccountCommands.h"
#include "progress/town/BuildingsHelper.h"
#include "server/bundles/LoadableContentManager.h"
#include "server/client/GameServer.h"
#include "server/manifest/ManifestManager.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "support/ManifestEntries.h"
#include "town/achievements/Achievements.h"
#include "town/charges/ChargeCommands.h"

namespace Kavro {
namespace {

using namespace testing;

// The older client's server, standing in as a plain HTTP server that answers every request alike.
class LegacySync : public SessionTest {
protected:
    LegacySync() {
        SetLevelCount(100);
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json",
                                               fmt::format(R"({{"prod": {{"stateSync": "{}/sync"}}}})", server.Url()));
        GameServer::Instance().Initialize(ServerDataType::Production);
        Progress().TutorialsState.IntroTutorialCompleted = true;
        Give("ruby", 10);
        manager = std::make_unique<LegacySyncManager>(session);
    }

    ~LegacySync() override { manager->Dispose(); }

    // The "data" of each request, as JSON.
    std::vector<JsonValue> Sent() const {
        std::vector<JsonValue> sent;
        for (const auto& request : server.Requests()) sent.push_back(JsonValue::Parse(request.params.at("data")));
        return sent;
    }

    void Reply(std::string body) { server.SetReply({std::move(body)}); }

    // A request goes out, its reply comes, and the game reaches a point where it may apply it.
    void SyncAndApply() {
        Skip(LegacySyncManager::MinSyncDelaySeconds);
        manager->TrySync(false);
        FinishRequests();
        ASSERT_EQ(manager->State(), LegacySyncManager::LegacySyncState::WaitingForApply);
        manager->ApplyPendingData();
    }

    // The game starts again from this save.
    void StartFrom(const std::string& save) {
        manager->Dispose();
        session.SetPlayerProgress(PlayerProgress::Deserialize(save));
        session.SetCommandProcessor();
        manager = std::make_unique<LegacySyncManager>(session);
    }

    LoopbackServer server;
    std::unique_ptr<LegacySyncManager> manager;
};

TEST_F(LegacySync, SendsTheFormAndMergesTheAgreedCounts) {
    Reply(R"({"materials": {"ruby": 7}})");
    SyncAndApply();

    ASSERT_EQ(server.Requests().size(), 1u);
    const auto form = server.Requests().front().params;
    EXPECT_EQ(form.at("userId"), "u7");
    EXPECT_EQ(form.at("from"), "u7");
    EXPECT_TRUE(form.contains("appName") && form.contains("mobileClientVersion"));
    EXPECT_GT(Sent().front()["materials"]["ruby"].AsInt(), 7);

    // Reported the whole count, agreed 7: the player keeps 7, which is the new baseline. What the server no longer
    // lists it no longer holds.
    EXPECT_EQ(Count("ruby"), 7);
    EXPECT_EQ(Count("hummer"), 0);
    EXPECT_THAT(Progress().LegacySyncState.PrevSyncMaterials,
                Contains(AllOf(Field(&ItemState::Id, "ruby"), Field(&ItemState::Count, 7))));
    EXPECT_EQ(Progress().LegacySyncState.PrevSyncGlobalID, "u7");
}

// The older client's server keeps what was paid as single-precision numbers: 4.99 goes as 4.99, not as the nearest
// double of the float that holds it.
TEST_F(LegacySync, SendsEachPaymentInSinglePrecision) {
    Progress().PaymentsState.AddPayLog(PayLog("pack", "store.pack", 4.99f, 1700000000, PayLogStatus::Completed));
    Reply(R"({"paylogs": {"1700000000": 4.99}})");
    SyncAndApply();

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests().front().params.at("data"), HasSubstr(R"("paylogs":{"1700000000":4.99})"));
    ASSERT_EQ(Progress().PaymentsState.PayLogs.size(), 1u);
    EXPECT_EQ(Progress().PaymentsState.PayLogs.front().Usd, 4.99f);
}

TEST_F(LegacySync, NeverSendsAnAcknowledgedDeltaTwice) {
    Reply(R"({"materials": {}})");
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    const int first = Sent().back()["materials"]["ruby"].AsInt();
    EXPECT_EQ(first, Count("ruby"));

    // The reply is not applied yet; the next request carries only what changed since.
    Give("ruby", 2);
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_EQ(Sent().back()["materials"]["ruby"].AsInt(), 2);
}

// A report acknowledged but not yet applied is counted on the server: when the player then spends everything, the next
// report takes away that too, or the server keeps it and a later reply hands it back.
TEST_F(LegacySync, AnItemSpentToNothingAfterAnUnappliedReplyGoesToNothingOnTheServer) {
    Reply(R"({"materials": {"ruby": 10}})");
    SyncAndApply();
    ASSERT_EQ(Count("ruby"), 10);

    Give("ruby", 1);
    Reply(R"({"materials": {"ruby": 11}})");
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    ASSERT_EQ(Sent().back()["materials"]["ruby"].AsInt(), 1);

    Give("ruby", -11);
    Reply(R"({"materials": {"ruby": 0}})");
    SyncAndApply();
    EXPECT_EQ(Sent().back()["materials"]["ruby"].AsInt(), -11);
    EXPECT_EQ(Count("ruby"), 0);

    // Won again before the next look: the server, at 0, agrees with the report, and nothing comes back twice.
    Give("ruby", 3);
    Reply(R"({"materials": {"ruby": 3}})");
    SyncAndApply();
    EXPECT_EQ(Sent().back()["materials"]["ruby"].AsInt(), 3);
    EXPECT_EQ(Count("ruby"), 3);
}

TEST_F(LegacySync, SendsAgainWhatAFailedOrUnreadableReplyLeftUnacknowledged) {
    // A count of null is no count of 0, and an object that is no sync record (another question's answer) is none
    // with defaults: either would count the report's items as taken.
    const LoopbackServer::Reply failures[] = {{"", 500},
                                              {"{not json"},
                                              {R"({"materials": "many"})"},
                                              {R"({"materials": {"ruby": null}})"},
                                              {R"({"success": true})"}};
    for (const LoopbackServer::Reply& failure : failures) {
        server.SetReply(failure);
        Skip(10);
        manager->TrySync(false);
        // Long enough for the transport's own tries.
        RunWithRequests(5);
        EXPECT_EQ(manager->State(), LegacySyncManager::LegacySyncState::WaitingForTrigger) << failure.body;
        EXPECT_TRUE(Progress().LegacySyncState.SentDeltaSincePrevSync.empty());
        EXPECT_TRUE(Progress().LegacySyncState.SentDeltaSincePrevSyncForNewSyncId.empty());
    }
    const std::vector<JsonValue> sent = Sent();
    EXPECT_EQ(sent.front()["materials"]["ruby"].AsInt(), sent.back()["materials"]["ruby"].AsInt());
}

TEST_F(LegacySync, AReplyWithoutItemsChangesNoCount) {
    const int before = Count("ruby");
    Reply(R"({"lastAssignedLevel": 1000})");
    SyncAndApply();
    EXPECT_EQ(Count("ruby"), before);
    EXPECT_TRUE(Progress().LegacySyncState.PrevSyncMaterials.empty());
    EXPECT_EQ(Progress().Match3Levels.NextLevelId, 12);
}

// A reply with one value that no play can reach is refused whole, whatever else it holds: the save stays as it was,
// one error line tells of it, nothing of it is kept for the events and passes that start later, and the next report
// is the one that went before it, so none of it goes back to the server.
TEST_F(LegacySync, RefusesWholeAReplyWithAValueThatNoPlayCanReach) {
    // Believed, any reply sets the introduction's flags; this one also adds an avatar.
    const std::string honest = R"("avatars": {"avatar_7": 1})";
    const char* hostile[] = {
        R"("houseLevel": {"1": 2147483647})",
        R"("houseLevel": {"1": 3}, "houseLoopedGame": {"1": "3_-3000000000"})",
        R"("houseLevel": {"1": 3}, "houseGameFullID": {"1": "saga:5000"})",
        R"("houseStage": {"2": 2147483647})",
        R"("lastAssignedLevel": 2147483647)",
        R"("lastAssignedLevel": -3000000000)",
        R"("lastAssignedLevel": 1090)",
        R"("materials": {"ruby": -100000})",
        R"("materials": {"ruby": 99999999999})",
        R"("materials": {"blast": 2147483647})",
        R"("infiniteItems": {"live": 9223372036854775807})",
        R"("infiniteItems": {"blast": -9223372036854775808})",
        R"("sagaLoopsFinished": 2147483647)",
        R"("lastAssignedSagaLoopLevelID": -1)",
        R"("collections": {"c1": -4})",
        R"("specialEvents": {"se": {"level": -2147483648}})",
        R"("battlePasses": {"bp": {"score": -1}})",
        R"("puzzlesData": {"enabled": true, "activeAssembled": -1})",
        // A puzzle has 35 pieces.
        R"("puzzlesData": {"enabled": true, "activeAssembled": 36})",
        R"("paylogs": {"1700000000": -5})",
        R"("lastVisitActionDate": 9223372036854775807)",
        R"("houseGame": {"2": 2147483647})",
        R"("houseGame": {"2": -5})",
        R"("airships": {"premium_airship_crown": 2147483647})",
        // The choice of airships offers no such airship, and the design data has no such collection.
        R"("airships": {"premium_airship_gold": 1})",
        R"("collections": {"collection_99": 0})",
        R"("avatars": {"avatar_8": -1})",
        R"("avatars": {"avatar_8": 1000})",
        // The design data has no such avatars.
        R"("avatars": {"avatar_99": 1})",
        R"("avatars": {"avatar_fox": 0})",
        R"("clansProfileID": "p1", "lastCommunityActivity": 9223372036854775807)",
        R"("clansProfileID": "p1", "lastCommunityActivity": -1)",
    };
    // What the save holds, less the number of the report in flight and its count of sends, which the request itself
    // sets.
    const auto save = [this] {
        return std::regex_replace(Progress().Serialize(),
                                  std::regex(R"re(,\s*"UnansweredRequest(Number|Sends)": "?\d*"?)re"), "");
    };
    // Building a report opens the counts that it reads: a first one, unanswered, does that before the save is taken.
    server.SetReply({"", 500});
    manager->TrySync(false);
    RunWithRequests(5);
    for (const char* value : hostile) {
        const std::string before = save();
        // A key twice would make the reply unreadable rather than refused: the honest avatar joins a hostile one.
        std::string reply(value);
        reply = reply.starts_with("\"avatars\": {") ? "{" + reply.insert(12, honest.substr(12, 13) + ", ") + "}"
                                                    : fmt::format("{{{}, {}}}", value, honest);
        Reply(reply);
        {
            ExpectedErrors errors{"Sync reply refused"};
            Skip(LegacySyncManager::MinSyncDelaySeconds);
            manager->TrySync(false);
            FinishRequests();
            manager->ApplyPendingData();
            EXPECT_EQ(errors.Lines().size(), 1u) << value;
        }
        EXPECT_EQ(manager->State(), LegacySyncManager::LegacySyncState::WaitingForTrigger) << value;
        EXPECT_EQ(save(), before) << value;
        EXPECT_FALSE(manager->HasBPSyncData("bp")) << value;
    }
    // Each report is the first again, but for the clock's own date.
    const auto undated = [](const JsonValue& report) {
        return std::regex_replace(report.ToJson(), std::regex(R"("lastVisitActionDate":\d+)"), "");
    };
    for (const JsonValue& report : Sent()) EXPECT_EQ(undated(report), undated(Sent().front()));

    // Values at the edges of what play can reach are believed. An element of a collection that the design data lacks
    // is no item that travels, and changes nothing.
    Reply(R"({"materials": {"ruby": 7, "item_butterfly_9": 5}, "lastAssignedLevel": 1088, "battlePasses": {"bp": {}}, )"
          R"("airships": {"premium_airship_crown": 1}, "collections": {"season_lights": 2}, )" +
          honest + "}");
    SyncAndApply();
    EXPECT_EQ(Count("ruby"), 7);
    EXPECT_THAT(Progress().Items.States, Not(Contains(Field(&ItemState::Id, "item_butterfly_9"))));
    EXPECT_EQ(Progress().OffersState.AvailablePremiumAirships, std::vector<std::string>{"premium_crown"});
    EXPECT_EQ(Progress().CollectionsState.GetCollectionState("season_lights").CollectedTimes, 2);
    EXPECT_EQ(Progress().Match3Levels.NextLevelId, 100);
    EXPECT_THAT(Progress().AvatarsState.PremiumAvatars, ElementsAre("7"));
    EXPECT_TRUE(manager->HasBPSyncData("bp"));
}

// Two grants that are each believed may add up past the most of one item that a reply may hold: the count stops there,
// with one error line, so that the sync answer that echoes it is believed, as is one at the very bound, and one past
// it is not.
TEST_F(LegacySync, GrantsThatAddUpPastTheBoundStopAtItAndTheNextReplyIsBelieved) {
    const int most = static_cast<int>(CountBounds::MaxCount);
    // Granted while the game was not reporting, so that the next report carries the whole count.
    manager->Dispose();
    {
        const ExpectedErrors errors{"it stops there"};
        for (const char* id : {"c1", "c2"}) {
            ASSERT_TRUE(
                Run(AddChargeCommand(Charge(id, {{RewardType::Item, "ruby", 60'000'000}}, ChargeStatus::Recieved))));
            ASSERT_TRUE(Run(ApplyChargeRewardCommand(id)));
        }
        EXPECT_EQ(errors.Lines().size(), 1u);
    }
    EXPECT_EQ(Count("ruby"), most);
    StartFrom(Progress().Serialize());

    Reply(fmt::format(R"({{"materials": {{"ruby": {}}}}})", most));
    SyncAndApply();
    EXPECT_EQ(Count("ruby"), most);
    EXPECT_EQ(Sent().back()["materials"]["ruby"].AsInt(), most);

    Reply(fmt::format(R"({{"materials": {{"ruby": {}}}}})", most + 1));
    {
        const ExpectedErrors errors{"Sync reply refused"};
        Skip(LegacySyncManager::MinSyncDelaySeconds);
        manager->TrySync(false);
        FinishRequests();
        manager->ApplyPendingData();
    }
    EXPECT_EQ(Count("ruby"), most);
}

struct ItemChanges : ISubscriber<ItemCountChangedEvent> {
    ItemChanges() { Subscribe(); }
    void OnEvent(const ItemCountChangedEvent& e) override { Seen.push_back(e); }
    std::vector<ItemCountChangedEvent> Seen;
};

TEST_F(LegacySync, AnUnlimitedItemMovesByItsFiniteCount) {
    Give("hummer", 4);
    const int held = Progress().Items.GetFiniteItemCount("hummer");
    Progress().Items.AddInfinite("hummer", 3600);
    Reply(R"({"materials": {"ruby": 8, "hummer": 1}})");
    ItemChanges changes;
    const SentAnalytics analytics;
    SyncAndApply();
    EXPECT_EQ(Sent().front()["materials"]["hummer"].AsInt(), held);
    EXPECT_EQ(Progress().Items.GetFiniteItemCount("hummer"), 1);
    EXPECT_TRUE(Progress().Items.IsInfinite("hummer"));
    // The change went on the bus, so that every reader of the player's items sees it.
    EXPECT_THAT(changes.Seen, Contains(AllOf(Field(&ItemCountChangedEvent::Id, "hummer"),
                                             Field(&ItemCountChangedEvent::Delta, 1 - held))));
    // And it is reported as spent like the finite ones beside it, in the reply's order.
    const std::vector<std::string> types = analytics.Values("itemSpend", "type");
    const std::vector<std::string> amounts = analytics.Values("itemSpend", "amount");
    ASSERT_EQ(types.size(), amounts.size());
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[0], "ruby");
    EXPECT_EQ(types[1] + " " + amounts[1], "hummer " + std::to_string(held - 1));
    EXPECT_THAT(analytics.Values("itemSpend", "reason"), Each(Eq("state_sync")));
}

// The events and passes of the reply merge into their states; a record one of them can't read costs that one only.
TEST_F(LegacySync, MergesTheEventsAndPassesItHasAndKeepsTheProgressOfOthers) {
    OffersState& offers = Progress().OffersState;
    offers.AddOffer(std::make_shared<SEStateDefault>("se_1", ManifestEntry()), false);
    offers.AddOffer(std::make_shared<SEStateMarathon>("mr_1", ManifestEntry()), false);
    offers.AddOffer(std::make_shared<BPStateData>("bp_1", ManifestEntry()), false);
    Reply(R"({"materials": {},
        "specialEvents": {"mr_1": {"level": 2, "marathonLevels": "1,x"}, "se_1": {"level": 4}, "se_9": {"level": 6}},
        "battlePasses": {"bp_1": {"score": 120, "gold": true, "takenRewards": ""}}})");
    SyncAndApply();

    EXPECT_EQ(offers.GetOffer<SEStateDefault>("se_1")->LevelsComplete, 3);
    EXPECT_EQ(offers.GetOffer<BPStateData>("bp_1")->Score, 120);
    EXPECT_TRUE(Progress().TutorialsState.BPTutorialCompleted);
    const auto known = std::ranges::find(offers.SEsProgressData, "se_9", &SEProgressData::SEId);
    ASSERT_NE(known, offers.SEsProgressData.end());
    EXPECT_EQ(known->Progress, 5);

    // A later report from another device that has no gold pass, or says nothing of it, takes away neither the bought
    // pass nor the score.
    const auto pass = offers.GetOffer<BPStateData>("bp_1");
    ASSERT_TRUE(pass->GoldPassPurchased);
    for (const char* record : {R"({"score": 10, "gold": false, "takenRewards": ""})", R"({"score": 0})"}) {
        Reply(fmt::format(R"({{"materials": {{}}, "battlePasses": {{"bp_1": {}}}}})", record));
        SyncAndApply();
        EXPECT_TRUE(pass->GoldPassPurchased) << record;
        EXPECT_TRUE(pass->GoldPassSceneSeen) << record;
        EXPECT_EQ(pass->Score, 120) << record;
    }
}

// A pass level taken on the older client's device reaches this one through the sync: of its items, those that travel
// in the reply's own counts are not given again and the others are given once; a level taken here is not paid again,
// and a later sync that lists the same levels pays nothing.
TEST_F(LegacySync, APassLevelTakenOnAnotherDeviceGivesEachItemOnce) {
    struct Passes : BPManager {
        using BPManager::BPManager;
        void Add(const std::shared_ptr<BPStateData>& state, std::shared_ptr<BPConfig> config) {
            HoldRepository(std::make_shared<BPRepository>(state->Manifest, config, OfferResourcesConfig()));
            OfferResourcesConfig resources({OfferGenerationConfig()});
            resources.Initialize(0);
            PushModel(std::make_shared<BPModel>(_gameSession, std::move(config), state, resources));
        }
    };
    session.Managers.Add(std::make_unique<ManifestManager>(session));
    session.Managers.Add(std::make_unique<LoadableContentManager>());
    Passes& passes = session.Managers.Add(std::make_unique<Passes>(session));
    const auto config = std::make_shared<BPConfig>();
    JsonHelper::Populate(R"({"_takeRewardSeconds": 86400, "_rewardsScore": [0, 100],
        "_rewards": [{"_id": "f0", "_rewards": ["Item=coin=20", "Item=ruby=5"]}, {"_id": "f1", "_rewards": ["Item=coin=7"]}],
        "_goldRewards": [{"_id": "g0", "_rewards": ["Item=ruby=50"]}, {"_id": "g1", "_rewards": ["Item=coin=300"]}],
        "_cohorts": [{"AverageWinsRequirement": 0, "DailyTasks": [{"Type": "level", "Count": 2, "Score": 10}],
                      "WeeklyTasks": [{"Type": "level", "Count": 3, "Score": 20, "Week": 0}]}]})",
                         *config);
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    ASSERT_TRUE(Run(SpawnBPCommand(
        ReadManifestEntry(fmt::format(R"(<entry id="bp_1" bundleId="battle_pass" type="battle_pass" version="1" )"
                                      R"(url="http://x/bp"><distribution type="fixed" from="{}" till="{}"/></entry>)",
                                      now * 1000, (now + 86400 * 28) * 1000)),
        config)));
    const auto pass = Progress().OffersState.GetActiveOffer<BPStateData>("bp_1");
    passes.Add(pass, config);
    ASSERT_TRUE(passes.GetModel("bp_1"));
    pass->SetRewardTaken("f1");
    const int coins = Count("coin");
    const int rubies = Count("ruby");

    // No "materials": the reply says nothing of the counts, which keeps them as they are here.
    Reply(R"({"battlePasses": {"bp_1": {"score": 120, "takenRewards": "f0, g0,f1"}}})");
    for (int sync = 0; sync < 2; ++sync) {
        SCOPED_TRACE(sync);
        SyncAndApply();
        EXPECT_EQ(Count("coin"), coins + 20);
        EXPECT_EQ(Count("ruby"), rubies);
        EXPECT_THAT(pass->TakenRewards(), ElementsAre("f1", "f0", "g0"));
        EXPECT_EQ(pass->Score, 120);
    }

    // The saved pass keeps what it took, so that a start from the save pays nothing either.
    StartFrom(Progress().Serialize());
    const auto saved = Progress().OffersState.GetActiveOffer<BPStateData>("bp_1");
    ASSERT_TRUE(saved);
    EXPECT_THAT(saved->TakenRewards(), ElementsAre("f1", "f0", "g0"));
    EXPECT_EQ(Count("coin"), coins + 20);
}

// Each event and pass the player has met here goes to the older client with what was done in it.
TEST_F(LegacySync, SendsTheProgressOfEveryEventAndPass) {
    OffersState& offers = Progress().OffersState;
    const auto plain = std::make_shared<SEStateDefault>("se_1", ManifestEntry());
    plain->LevelsComplete = 3;
    plain->Finish(OfferFinishReason::Success, 5);
    const auto rollBack = std::make_shared<SEStateRollBack>("rb_1", ManifestEntry());
    rollBack->LevelsComplete = 2;
    rollBack->MaxLevelsComplete = 6;
    rollBack->LastLevelChangeSeconds = 1234;
    const auto blockers = std::make_shared<SEStateBlockers>("bl_1", ManifestEntry());
    blockers->BlockerKeysCollected = 7;
    blockers->LastUnlockedStageInd = 2;
    const auto pass = std::make_shared<BPStateData>("bp_1", ManifestEntry());
    pass->Score = 40;
    pass->GoldPassPurchased = true;
    pass->SetRewardTaken("r1");
    pass->SetRewardTaken("r3");
    // A season that has ended still counts on the older client.
    const auto ended = std::make_shared<BPStateData>("bp_0", ManifestEntry());
    ended->Score = 90;
    ended->SetRewardTaken("r2");
    ended->Finish(OfferFinishReason::Expired, 5);
    for (const OffersState::Offer& state :
         std::initializer_list<OffersState::Offer>{plain, rollBack, blockers, pass, ended})
        offers.AddOffer(state, false);

    const JsonValue data = JsonValue::Parse(manager->BuildSyncData().Serialize());
    const JsonValue& events = data["specialEvents"];
    EXPECT_EQ(events["se_1"]["level"].AsInt(), 4);
    EXPECT_EQ(events["se_1"]["maxLevel"].AsInt(), 1);
    EXPECT_TRUE(events["se_1"]["finished"].AsBool());
    EXPECT_EQ(events["se_1"].Find("marathonLevels"), nullptr);
    EXPECT_EQ(events["rb_1"]["level"].AsInt(), 3);
    EXPECT_EQ(events["rb_1"]["maxLevel"].AsInt(), 7);
    EXPECT_EQ(events["rb_1"]["customTime"].AsLong(), 1234);
    EXPECT_FALSE(events["rb_1"]["finished"].AsBool());
    EXPECT_EQ(events["bl_1"]["blockersKeys"].AsInt(), 7);
    EXPECT_EQ(events["bl_1"]["blockersStage"].AsInt(), 2);
    EXPECT_EQ(events["bl_1"]["customTime"].AsLong(), 0);
    EXPECT_EQ(data["battlePasses"]["bp_1"]["score"].AsInt(), 40);
    EXPECT_TRUE(data["battlePasses"]["bp_1"]["gold"].AsBool());
    EXPECT_EQ(data["battlePasses"]["bp_1"]["takenRewards"].AsString(), "r1,r3");
    ASSERT_NE(data["battlePasses"].Find("bp_0"), nullptr) << "the season that has ended";
    EXPECT_EQ(data["battlePasses"]["bp_0"]["score"].AsInt(), 90);
    EXPECT_FALSE(data["battlePasses"]["bp_0"]["gold"].AsBool());
    EXPECT_EQ(data["battlePasses"]["bp_0"]["takenRewards"].AsString(), "r2");
}

// A newer offer on the older client brings its whole puzzle list, in its order: a puzzle only this client offered is
// gone from it.
TEST_F(LegacySync, ANewerPuzzleOfferReplacesThePuzzleList) {
    PuzzlesState& puzzles = Progress().PuzzlesState;
    puzzles.SetIsUnlocked(true);
    puzzles.SetPuzzlesStates({{"p_local", 100, 1}, {"p_2", 100, 1}});
    puzzles.ActivePuzzleId = "p_local";
    Reply(R"({"materials": {}, "puzzlesData": {"enabled": true, "activeId": "p_3", "activeAssembled": 4,
        "lastOfferedSeconds": 500, "nextCycledPuzzleIndex": 2,
        "puzzles": [{"id": "p_3", "offeredTimestamp": 500, "offeredCount": 2},
                    {"id": "p_2", "offeredTimestamp": 300, "offeredCount": 3}]}})");
    SyncAndApply();

    EXPECT_THAT(puzzles.GetPuzzlesStates(),
                ElementsAre(AllOf(Field(&PuzzleState::Id, "p_3"), Field(&PuzzleState::OfferedTimestamp, 500),
                                  Field(&PuzzleState::OfferedTimes, 2)),
                            AllOf(Field(&PuzzleState::Id, "p_2"), Field(&PuzzleState::OfferedTimestamp, 300),
                                  Field(&PuzzleState::OfferedTimes, 3))));
    EXPECT_EQ(puzzles.ActivePuzzleId, "p_3");
    EXPECT_EQ(puzzles.ActivePuzzleAssembledPiecesCount, 4);
    EXPECT_EQ(puzzles.NextCycledPuzzleIndex, 2);
}

TEST_F(LegacySync, SkipsABuildingItDoesNotKnow) {
    Reply(R"({"materials": {"ruby": 10}, "houseStage": {"77777": 3, "2": 0}, "houseLevel": {"77777": 9}})");
    SyncAndApply();
    EXPECT_GE(Progress().Quests.GetCompletedHouseQuestsCount(BuildingsHelper::GetAllBuildingQuests(data, "2")), 1);
    EXPECT_EQ(Count("ruby"), 10);
}

TEST_F(LegacySync, IsTriggeredByListedCommandsAtMostOnceInTenSeconds) {
    Reply(R"({"materials": {}})");
    GlobalEventManager::Publish(PlayerProgressChangedEvent{"FinishMatch3Command"});
    GlobalEventManager::Publish(PlayerProgressChangedEvent{"SomeOtherCommand"});
    FinishRequests();
    EXPECT_EQ(server.Requests().size(), 1u);

    GlobalEventManager::Publish(PlayerProgressChangedEvent{"CompleteCurrentBuildingQuestCommand"});
    GlobalEventManager::Publish(RewardsAppliedEvent{{"ruby"}, ItemChangeReason(ItemChangeReasonType::StateSync)});
    FinishRequests();
    EXPECT_EQ(server.Requests().size(), 1u);

    // The pending one goes with the timer, once ten seconds have passed.
    RunWithRequests(11);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// A server that has lost the player's record is sent the whole counts with nobody asking, but one that keeps losing
// it is asked less and less often: ten seconds after, then twice as long each time, to more than a minute.
TEST_F(LegacySync, ReportsToAServerThatKeepsLosingTheRecordBackOff) {
    server.SetReply({R"({"_error": "no record of the player"})", 404});
    manager->TrySync(false);
    FinishRequests();
    // The moments at which a report went; the transport's own tries of one report, seconds apart, are one.
    std::vector<int> sentAt{0};
    std::size_t requests = server.Requests().size();
    for (int second = 1; second <= 300; ++second) {
        RunWithRequests(1);
        if (server.Requests().size() == requests) continue;
        requests = server.Requests().size();
        if (second - sentAt.back() > 6) sentAt.push_back(second);
    }
    ASSERT_GE(sentAt.size(), 4u);
    EXPECT_LE(sentAt.size(), 7u);
    for (std::size_t i = 2; i < sentAt.size(); ++i)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], sentAt[i - 1] - sentAt[i - 2]) << "try " << i;
    EXPECT_GE(sentAt.back() - sentAt[sentAt.size() - 2], 60);

    // A trigger of the player's own within the ten seconds of such a report goes at the next tick, not after the wait.
    while (server.Requests().size() == requests) RunWithRequests(1);
    requests = server.Requests().size();
    RunWithRequests(5);
    GlobalEventManager::Publish(PlayerProgressChangedEvent{"FinishMatch3Command"});
    FinishRequests();
    requests = server.Requests().size();
    RunWithRequests(16);
    EXPECT_GT(server.Requests().size(), requests);

    // Once it answers, the next one goes at the next tick again.
    Reply(R"({"materials": {}})");
    RunWithRequests(90);
    ASSERT_EQ(manager->State(), LegacySyncManager::LegacySyncState::WaitingForApply);

    // And a record lost again after that is reported again ten seconds on, not after the last wait before the answer.
    manager->ApplyPendingData();
    server.SetReply({R"({"_error": "no record of the player"})", 404});
    RunWithRequests(11);
    manager->TrySync(false);
    FinishRequests();
    // The transport's own tries of that report come within seconds; the next report, within the first wait and a tick.
    RunWithRequests(6);
    requests = server.Requests().size();
    RunWithRequests(24);
    EXPECT_GT(server.Requests().size(), requests);
}

// A login to a social network or the game service, and a clan profile that changed, each start an exchange; a login
// that failed or a profile without an id does not.
TEST_F(LegacySync, IsTriggeredByLoginsAndTheClanProfile) {
    Reply(R"({"materials": {}})");
    const std::function<void(bool)> publishers[] = {
        [](bool real) { GlobalEventManager::Publish(MobileSocialAuthCompleteEvent{real}); },
        [](bool real) { GlobalEventManager::Publish(FBAuthCompleteEvent{real}); },
        [](bool real) { GlobalEventManager::Publish(ClanProfileUpdatedEvent{real ? "p_1" : ""}); },
    };
    std::size_t sent = 0;
    for (const auto& publish : publishers) {
        Skip(LegacySyncManager::MinSyncDelaySeconds);
        publish(false);
        FinishRequests();
        EXPECT_EQ(server.Requests().size(), sent);
        publish(true);
        FinishRequests();
        EXPECT_EQ(server.Requests().size(), ++sent);
        manager->ApplyPendingData();
    }
}

TEST_F(LegacySync, WritesTheLevelsOfBuildingsInTheOlderClientsNumbers) {
    Progress().Buildings.SetEnchantState("3", "", BuildingsEnchantState::Disenchanted);
    Progress().Buildings.FindBuildingState("3")->SetMatch3LevelInfoSilently(
        std::make_shared<LevelInfo>(28, 3, "saga", 0, 0));
    // Only a saga level goes in the older client's looped numbers; a level of another group or of none goes by its
    // full id alone.
    for (const auto& [id, group] : {std::pair("4", "saga_payer"), std::pair("5", "")}) {
        Progress().Buildings.SetEnchantState(id, "", BuildingsEnchantState::Enchanted);
        Progress().Buildings.FindBuildingState(id)->SetMatch3LevelInfoSilently(
            std::make_shared<LevelInfo>(28, 3, group, 0, 0));
    }
    const JsonValue data = JsonValue::Parse(manager->BuildSyncData().Serialize());
    EXPECT_EQ(data["houseLoopedGame"]["3"].AsString(), "3_1017");
    for (const char* id : {"4", "5"}) {
        EXPECT_EQ(data["houseLoopedGame"].Find(id), nullptr) << id;
        EXPECT_NE(data["houseLoopedGameFullID"].Find(id), nullptr) << id;
    }
    EXPECT_EQ(data["houseGame"].Find("3"), nullptr);
    EXPECT_EQ(data["puzzlesData"]["enabled"].AsBool(), false);
    EXPECT_EQ(data["houseStage"]["1"].AsInt(), 0);
}

// Item changes go under a number that the save keeps until a reply is taken: a game killed before that sends them
// again under the same number, so that the server counts them once. Once answered, new changes get a number of their
// own. Each send under a number is counted, from sitting to sitting, so that the server can tell a report that was
// still on its way when a later one went.
TEST_F(LegacySync, ItemChangesSentAgainFromTheSameSaveCarryTheirNumber) {
    const auto numberOfLast = [this] { return server.Requests().back().params.at("r"); };
    const auto sendsOfLast = [this] { return server.Requests().back().params.at("sends"); };
    server.SetReply({"", 500});
    Skip(10);
    manager->TrySync(false);
    RunWithRequests(5);
    const std::string first = numberOfLast();
    EXPECT_EQ(Progress().LegacySyncState.UnansweredRequestNumber, first);
    EXPECT_EQ(sendsOfLast(), "1");

    manager->Dispose();
    manager = std::make_unique<LegacySyncManager>(session);
    Reply(R"({"materials": {"ruby": 10}})");
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_EQ(numberOfLast(), first);
    EXPECT_EQ(sendsOfLast(), "2");
    EXPECT_FALSE(Progress().LegacySyncState.UnansweredRequestNumber);
    EXPECT_FALSE(Progress().LegacySyncState.UnansweredRequestSends);

    // Acknowledged: the same count is no longer a change, and a new one is numbered apart.
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_TRUE(Sent().back()["materials"].AsObject().empty());
    Give("ruby", 3);
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_EQ(Sent().back()["materials"]["ruby"].AsInt(), 3);
    EXPECT_NE(numberOfLast(), first);
    EXPECT_EQ(sendsOfLast(), "1");
}

// A game that starts again from a later save, with its clock back at a moment it has shown (a kill, a clock set
// back), draws the same time and the same shared random number: its report of other changes still has a number of
// its own, or the server takes it for a repeat of the earlier report and counts only what it adds to it.
TEST_F(LegacySync, AReportMadeAgainAtAMomentTheClockHasShownHasANumberOfItsOwn) {
    const auto numberOfLast = [this] { return server.Requests().back().params.at("r"); };
    const WallTime moment = TestClock().Now() + std::chrono::seconds(10);
    const auto reportAtTheMoment = [&] {
        TestClock().Set(moment);
        GlobalRandom().Reset();
        manager->TrySync(false);
        FinishRequests();
    };
    Reply(R"({"materials": {"ruby": 10}})");
    reportAtTheMoment();
    const std::string first = numberOfLast();
    manager->ApplyPendingData();
    ASSERT_EQ(Progress().LegacySyncState.PrevSyncGlobalID, "u7");

    // The next start reads the save, with the answered report behind it.
    StartFrom(Progress().Serialize());
    Give("ruby", 5);
    Reply(R"({"materials": {"ruby": 15}})");
    reportAtTheMoment();
    ASSERT_EQ(Sent().back()["materials"]["ruby"].AsInt(), 5);
    EXPECT_NE(numberOfLast(), first);

    // Once the server lost its record, the reports it still keeps keep their numbers too.
    Run(LegacySyncRecordLostCommand());
    StartFrom(Progress().Serialize());
    reportAtTheMoment();
    EXPECT_NE(numberOfLast(), first);
}

// A save of an earlier build holds an unanswered number and no count of numbered reports: its report goes again under
// its number, and the next one is numbered apart.
TEST_F(LegacySync, ASaveFromBeforeReportsWereCountedGoesOnWithItsNumber) {
    const std::string earlier = "1767614410997963";
    Progress().LegacySyncState.UnansweredRequestNumber = earlier;
    const std::string save = Progress().Serialize();
    ASSERT_THAT(save, Not(HasSubstr("NumberedReports")));
    StartFrom(save);

    Reply(R"({"materials": {"ruby": 10}})");
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_EQ(server.Requests().back().params.at("r"), earlier);
    Give("ruby", 1);
    Skip(10);
    manager->TrySync(false);
    FinishRequests();
    EXPECT_NE(server.Requests().back().params.at("r"), earlier);
    EXPECT_EQ(Progress().LegacySyncState.NumberedReports, 1);
}

}  // namespace
}  // namespace Kavro
