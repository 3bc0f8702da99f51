// The older client's state sync, spoken as the game's client speaks it: a form with the report, and the merged
// record back.

#include <nlohmann/json.hpp>

#include "ServicesFixture.h"
#include "core/StoredFormats.h"
#include "services/Bounds.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;

class OlderClientSyncTest : public ServicesTest {
protected:
    // One report of a device; `r` is the client's request number, which its transport repeats with the request.
    // `baseline` names the record whose counts the report's item changes follow; none for the whole counts.
    // `sends` counts the reports sent under `r`.
    httplib::Result Post(const std::string& data, const std::string& from = "device-a", const std::string& r = "",
                         const std::string& user = "player", const std::string& baseline = "",
                         const std::string& sends = "") {
        httplib::Params form{{"userId", user},
                             {"data", data},
                             {"from", from},
                             {"mobileClientVersion", "50.24.0"},
                             {"appName", "harrowmire"}};
        form.emplace("r", r.empty() ? std::to_string(++_requests) : r);
        if (!baseline.empty()) form.emplace("baseline", baseline);
        if (!sends.empty()) form.emplace("sends", sends);
        return Client().Post("/sync", form);
    }

    Json Sync(const std::string& data, const std::string& from = "device-a", const std::string& r = "") {
        const auto reply = Post(data, from, r);
        EXPECT_EQ(reply->status, 200) << reply->body;
        return Json::parse(reply->body);
    }

    // A report of `count` battle passes from `first` on, each with a text of taken rewards `reward` written 4,096
    // times: each within its field's bound.
    static std::string Passes(int first, int count, const std::string& reward) {
        std::string rewards;
        for (int i = 0; i < 4096; ++i) rewards += reward;
        std::string passes;
        for (int i = first; i < first + count; ++i)
            passes += (passes.empty() ? "\"p" : ",\"p") + std::to_string(i) + R"(": {"score": 1, "takenRewards": ")" +
                      rewards + "\"}";
        return "{\"battlePasses\": {" + passes + "}}";
    }

    std::string KeptRecord(const std::string& user = "player") {
        const auto rows = Rows("SELECT record FROM older_client_records WHERE sync_id = '" + user + "'");
        return rows.empty() ? "" : Text(rows[0][0]);
    }

    int64_t Kept(const std::string& sql) { return Integer(Rows(sql).at(0).at(0)); }

    int _requests = 0;
};

TEST_F(OlderClientSyncTest, ItemChangesOfTwoDevicesAddUpAndNeverGoBelowZero) {
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 10, "wood": 3}})").at("materials"),
              Json::parse(R"({"ruby": 10, "wood": 3})"));
    // The other device spent rubies and more wood than the record held.
    EXPECT_EQ(Sync(R"({"materials": {"ruby": -4, "wood": -5}})", "device-b").at("materials"),
              Json::parse(R"({"ruby": 6, "wood": 0})"));
    // A report without changes is told the agreed counts, those it did not mention included.
    EXPECT_EQ(Sync(R"({"materials": {}})").at("materials"), Json::parse(R"({"ruby": 6, "wood": 0})"));
    EXPECT_EQ(Sync("{}").at("materials"), Json::parse(R"({"ruby": 6, "wood": 0})"));
}

TEST_F(OlderClientSyncTest, UnderOneNumberOnlyWhatAReportAddsIsCounted) {
    const Json first = Sync(R"({"materials": {"ruby": 10, "wood": 2}})", "device-a", "421337");
    // The transport repeats the request.
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 10, "wood": 2}})", "device-a", "421337"), first);
    // The game was killed before it took the reply, and sends its changes again with those it made since.
    const Json again = Sync(R"({"materials": {"ruby": 13}, "houseStage": {"3": 1}})", "device-a", "421337");
    EXPECT_EQ(again.at("materials"), Json::parse(R"({"ruby": 13, "wood": 0})"));
    EXPECT_EQ(again.at("houseStage").at("3"), 1);

    // The same number from another device is another request, and so is another number.
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 10}})", "device-b", "421337").at("materials").at("ruby"), 23);
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 1}})", "device-a", "421338").at("materials").at("ruby"), 24);
    const auto counted = Rows("SELECT counted FROM older_client_reports ORDER BY report_id");
    ASSERT_EQ(counted.size(), 5u);
    EXPECT_EQ(Json::parse(Text(counted[1][0])), Json::parse(R"({"ruby": 0, "wood": 0})"));
    EXPECT_EQ(Json::parse(Text(counted[2][0])), Json::parse(R"({"ruby": 3, "wood": -2})"));
}

// The device quit while a report was on its way, came back and sent its changes again with those made since, under the
// same number; the first report arrives after that one, telling of fewer changes, and takes none of them back.
TEST_F(OlderClientSyncTest, AReportThatArrivesAfterALaterSendUnderItsNumberCountsNothing) {
    const auto sync = [this](const std::string& data, const std::string& sends) {
        const auto reply = Post(data, "device-a", "5150", "player", "", sends);
        EXPECT_EQ(reply->status, 200) << reply->body;
        return Json::parse(reply->body).at("materials");
    };
    const Json both = Json::parse(R"({"ruby": 40, "blast": 2})");
    EXPECT_EQ(sync(R"({"materials": {"ruby": 40, "blast": 2}})", "2"), both);
    EXPECT_EQ(sync(R"({"materials": {"blast": 2}, "houseStage": {"3": 1}})", "1"), both);
    // The later one repeated by the transport still counts once, and a send after it counts what it adds.
    EXPECT_EQ(sync(R"({"materials": {"ruby": 40, "blast": 2}})", "2"), both);
    EXPECT_EQ(sync(R"({"materials": {"ruby": 45, "blast": 2}})", "3").at("ruby"), 45);
    // What the late report brought besides its items still moves the record forward.
    EXPECT_EQ(Sync("{}").at("houseStage").at("3"), 1);
}

TEST_F(OlderClientSyncTest, ProgressOnlyMovesForward) {
    Sync(R"({"houseStage": {"1": 0, "26": 3, "3": 1},
             "houseLevel": {"2": 4},
             "houseGame": {"2": 1017}, "houseGameFullID": {"2": "saga:28"},
             "lastAssignedLevel": 1030, "lastVisitActionDate": 5000,
             "sagaLoopsFinished": 1, "lastAssignedSagaLoopLevelID": 7,
             "clansProfileID": "clan-old", "lastCommunityActivity": 100,
             "paylogs": {"1700000000": 4.99},
             "avatars": {"avatar_10": 1},
             "infiniteItems": {"live": 2000, "blast": 0},
             "collections": {"collection_2": 2},
             "battlePasses": {"season_1": {"score": 40, "gold": false, "takenRewards": "r1,r2"}},
             "collectionsTutorialPassed": true})");
    const Json merged = Sync(R"({"houseStage": {"1": 0, "26": 1, "3": 1, "4": 0},
             "houseLevel": {"2": 5, "3": 1},
             "houseLoopedGame": {"2": "3_1017"}, "houseLoopedGameFullID": {"2": "saga_loop3:28"},
             "houseGame": {"3": 1020}, "houseGameFullID": {"3": "saga:31"},
             "lastAssignedLevel": 1010, "lastVisitActionDate": 9000,
             "sagaLoopsFinished": 2, "lastAssignedSagaLoopLevelID": 3,
             "clansProfileID": "clan-new", "lastCommunityActivity": 200,
             "paylogs": {"1700000000": 1.0, "1700000500": 9.99},
             "avatars": {"avatar_11": 1},
             "infiniteItems": {"live": 1000, "blast": 3000},
             "collections": {"collection_2": 1, "set_2": 0},
             "battlePasses": {"season_1": {"score": 30, "gold": true, "takenRewards": "r2,r3"}},
             "collectionsTutorialPassed": false})",
                             "device-b");

    EXPECT_EQ(merged.at("houseStage"), Json::parse(R"({"1": 0, "26": 3, "3": 1, "4": 0})"));
    EXPECT_EQ(merged.at("houseLevel"), Json::parse(R"({"2": 5, "3": 1})"));
    // The higher house level brings its assigned level, and the other one's goes.
    EXPECT_EQ(merged.at("houseGame"), Json::parse(R"({"3": 1020})"));
    EXPECT_EQ(merged.at("houseGameFullID"), Json::parse(R"({"3": "saga:31"})"));
    EXPECT_EQ(merged.at("houseLoopedGame"), Json::parse(R"({"2": "3_1017"})"));
    EXPECT_EQ(merged.at("lastAssignedLevel"), 1030);
    EXPECT_EQ(merged.at("lastVisitActionDate"), 9000);
    // More finished loops bring their own place in the loop, even a lower one.
    EXPECT_EQ(merged.at("sagaLoopsFinished"), 2);
    EXPECT_EQ(merged.at("lastAssignedSagaLoopLevelID"), 3);
    EXPECT_EQ(merged.at("clansProfileID"), "clan-new");
    EXPECT_EQ(merged.at("lastCommunityActivity"), 200);
    EXPECT_EQ(merged.at("paylogs"), Json::parse(R"({"1700000000": 4.99, "1700000500": 9.99})"));
    EXPECT_EQ(merged.at("avatars"), Json::parse(R"({"avatar_10": 1, "avatar_11": 1})"));
    EXPECT_EQ(merged.at("infiniteItems"), Json::parse(R"({"live": 2000, "blast": 3000})"));
    EXPECT_EQ(merged.at("collections"), Json::parse(R"({"collection_2": 2, "set_2": 0})"));
    EXPECT_EQ(merged.at("battlePasses"),
              Json::parse(R"({"season_1": {"score": 40, "gold": true, "takenRewards": "r1,r2,r3"}})"));
    EXPECT_EQ(merged.at("collectionsTutorialPassed"), true);

    // An older clan activity does not take the profile back.
    EXPECT_EQ(Sync(R"({"clansProfileID": "clan-old", "lastCommunityActivity": 150})").at("clansProfileID"), "clan-new");
}

TEST_F(OlderClientSyncTest, SpecialEventsAndPuzzlesMergeByTheirOwnRules) {
    Sync(R"({"specialEvents": {
                "plain": {"level": 4, "maxLevel": 1, "finished": false, "customTime": 0},
                "race": {"level": 1, "maxLevel": 1, "finished": false, "customTime": 0,
                         "marathonLevels": "5,5,2", "marathonRewards": "1,0"},
                "rollback": {"level": 9, "maxLevel": 9, "finished": false, "customTime": 100}},
             "puzzlesData": {"enabled": true, "activeId": "p2", "activeAssembled": 3, "lastOfferedSeconds": 50,
                             "nextCycledPuzzleIndex": 1, "puzzles": [{"id": "p2", "offeredTimestamp": 50,
                                                                      "offeredCount": 1}]}})");
    const Json merged = Sync(R"({"specialEvents": {
                "plain": {"level": 2, "maxLevel": 1, "finished": true, "customTime": 0},
                "race": {"level": 1, "maxLevel": 1, "finished": false, "customTime": 0,
                         "marathonLevels": "3,6", "marathonRewards": "0,0,1"},
                "rollback": {"level": 3, "maxLevel": 9, "finished": false, "customTime": 200}},
             "puzzlesData": {"enabled": true, "activeId": "p2", "activeAssembled": 5, "lastOfferedSeconds": 50,
                             "nextCycledPuzzleIndex": 1, "puzzles": [{"id": "p2", "offeredTimestamp": 50,
                                                                      "offeredCount": 1}]}})",
                             "device-b");
    const Json& events = merged.at("specialEvents");
    EXPECT_EQ(events.at("plain").at("level"), 4);
    EXPECT_EQ(events.at("plain").at("finished"), true);
    EXPECT_EQ(events.at("race").at("marathonLevels"), "5,6,2");
    EXPECT_EQ(events.at("race").at("marathonRewards"), "1,0,1");
    // A roll-back event holds by the time of its last change, fewer levels and all.
    EXPECT_EQ(events.at("rollback").at("level"), 3);
    EXPECT_EQ(events.at("rollback").at("customTime"), 200);
    EXPECT_EQ(merged.at("puzzlesData").at("activeAssembled"), 5);

    // The active puzzle was finished on one device; a later offer replaces the list.
    const Json finished = Sync(R"({"puzzlesData": {"enabled": true, "activeAssembled": 0, "lastOfferedSeconds": 50,
                                                   "nextCycledPuzzleIndex": 1, "puzzles": []}})");
    EXPECT_FALSE(finished.at("puzzlesData").contains("activeId"));
    const Json later = Sync(R"({"puzzlesData": {"enabled": false, "activeId": "p3", "lastOfferedSeconds": 70,
                                                "puzzles": [{"id": "p3", "offeredTimestamp": 70, "offeredCount": 1}]}})");
    EXPECT_EQ(later.at("puzzlesData").at("activeId"), "p3");
    EXPECT_EQ(later.at("puzzlesData").at("enabled"), true);
}

// A pass bought on one device stays bought when the other, which never saw the purchase, reports its own; points
// take the larger, and the rewards taken on either are taken once.
TEST_F(OlderClientSyncTest, APassKeepsItsGoldItsMostPointsAndEveryRewardTaken) {
    Sync(R"({"battlePasses": {"bp_1": {"score": 40, "gold": true, "takenRewards": "1,2"}}})");
    const Json merged = Sync(R"({"battlePasses": {"bp_1": {"score": 25, "gold": false, "takenRewards": "2,3"},
                                  "bp_2": {"score": 5, "gold": false, "takenRewards": ""}}})",
                             "device-b");
    EXPECT_EQ(merged.at("battlePasses").at("bp_1"),
              Json::parse(R"({"score": 40, "gold": true, "takenRewards": "1,2,3"})"));
    EXPECT_EQ(merged.at("battlePasses").at("bp_2").at("gold"), false);
    // Gold bought later on the second device is kept too, and more points there win.
    const Json later =
        Sync(R"({"battlePasses": {"bp_2": {"score": 9, "gold": true, "takenRewards": "1"}}})", "device-b");
    EXPECT_EQ(later.at("battlePasses").at("bp_2"), Json::parse(R"({"score": 9, "gold": true, "takenRewards": "1"})"));
    EXPECT_EQ(
        Sync(R"({"battlePasses": {"bp_2": {"score": 1, "gold": false}}})").at("battlePasses").at("bp_2").at("gold"),
        true);
}

// Each field of the record's description, and of the objects within it, reaches the record by a merge rule: a later
// report's value shows in the answer. A field that the description gains without a rule in the merge would be held
// to its bound and then dropped without a word; without a row here, this test names it.
TEST_F(OlderClientSyncTest, EveryDescribedFieldReachesTheRecordByAMergeRule) {
    const std::string now = std::to_string(Start / 1000), nowMs = std::to_string(Start);
    const std::string before = std::to_string(Start / 1000 - 100), beforeMs = std::to_string(Start - 100'000);
    struct Row {
        std::string First, Later;
        // Where the later value shows in the answer, and what it is there.
        std::string At, Shows;
    };
    const auto event = [](const std::string& fields) { return R"({"specialEvents": {"se": {)" + fields + "}}}"; };
    const auto pass = [](const std::string& fields) { return R"({"battlePasses": {"bp": {)" + fields + "}}}"; };
    const auto puzzles = [](const std::string& fields) { return R"({"puzzlesData": {)" + fields + "}}"; };
    const std::map<std::string, Row> rows = {
        {"SyncRecord.houseStage", {R"({"houseStage": {"3": 0}})", R"({"houseStage": {"3": 1}})", "/houseStage/3", "1"}},
        {"SyncRecord.houseLevel", {R"({"houseLevel": {"2": 3}})", R"({"houseLevel": {"2": 4}})", "/houseLevel/2", "4"}},
        {"SyncRecord.houseGame",
         {R"({"houseLevel": {"2": 3}, "houseGame": {"2": 1017}})",
          R"({"houseLevel": {"2": 4}, "houseGame": {"2": 1018}})", "/houseGame/2", "1018"}},
        {"SyncRecord.houseGameFullID",
         {R"({"houseLevel": {"2": 3}, "houseGameFullID": {"2": "saga:28"}})",
          R"({"houseLevel": {"2": 4}, "houseGameFullID": {"2": "saga:29"}})", "/houseGameFullID/2", R"("saga:29")"}},
        {"SyncRecord.houseLoopedGame",
         {R"({"houseLevel": {"2": 3}, "houseLoopedGame": {"2": "3_1017"}})",
          R"({"houseLevel": {"2": 4}, "houseLoopedGame": {"2": "3_1018"}})", "/houseLoopedGame/2", R"("3_1018")"}},
        {"SyncRecord.houseLoopedGameFullID",
         {R"({"houseLevel": {"2": 3}, "houseLoopedGameFullID": {"2": "saga_loop3:28"}})",
          R"({"houseLevel": {"2": 4}, "houseLoopedGameFullID": {"2": "saga_loop3:29"}})", "/houseLoopedGameFullID/2",
          R"("saga_loop3:29")"}},
        {"SyncRecord.materials",
         {R"({"materials": {"ruby": 5}})", R"({"materials": {"ruby": 2}})", "/materials/ruby", "7"}},
        {"SyncRecord.specialEvents", {event(R"("level": 1)"), event(R"("level": 2)"), "/specialEvents/se/level", "2"}},
        {"SyncRecord.battlePasses", {pass(R"("score": 1)"), pass(R"("score": 2)"), "/battlePasses/bp/score", "2"}},
        {"SyncRecord.airships",
         {R"({"airships": {}})", R"({"airships": {"premium_airship_crown": 1}})", "/airships/premium_airship_crown",
          "1"}},
        {"SyncRecord.avatars", {R"({"avatars": {}})", R"({"avatars": {"avatar_10": 1}})", "/avatars/avatar_10", "1"}},
        {"SyncRecord.collections",
         {R"({"collections": {"collection_2": 1}})", R"({"collections": {"collection_2": 2}})",
          "/collections/collection_2", "2"}},
        {"SyncRecord.infiniteItems",
         {R"({"infiniteItems": {"live": )" + before + "}}", R"({"infiniteItems": {"live": )" + now + "}}",
          "/infiniteItems/live", now}},
        {"SyncRecord.paylogs", {R"({"paylogs": {"100": 1.5}})", R"({"paylogs": {"200": 2.5}})", "/paylogs/200", "2.5"}},
        {"SyncRecord.puzzlesData",
         {puzzles(R"("lastOfferedSeconds": 10)"), puzzles(R"("lastOfferedSeconds": 20)"),
          "/puzzlesData/lastOfferedSeconds", "20"}},
        {"SyncRecord.lastAssignedLevel",
         {R"({"lastAssignedLevel": 990})", R"({"lastAssignedLevel": 995})", "/lastAssignedLevel", "995"}},
        {"SyncRecord.lastVisitActionDate",
         {R"({"lastVisitActionDate": )" + beforeMs + "}", R"({"lastVisitActionDate": )" + nowMs + "}",
          "/lastVisitActionDate", nowMs}},
        {"SyncRecord.lastAssignedSagaLoopLevelID",
         {R"({"sagaLoopsFinished": 1, "lastAssignedSagaLoopLevelID": 2})",
          R"({"sagaLoopsFinished": 1, "lastAssignedSagaLoopLevelID": 5})", "/lastAssignedSagaLoopLevelID", "5"}},
        {"SyncRecord.sagaLoopsFinished",
         {R"({"sagaLoopsFinished": 1})", R"({"sagaLoopsFinished": 2})", "/sagaLoopsFinished", "2"}},
        {"SyncRecord.clansProfileID",
         {R"({"clansProfileID": "cp-a", "lastCommunityActivity": )" + beforeMs + "}",
          R"({"clansProfileID": "cp-b", "lastCommunityActivity": )" + nowMs + "}", "/clansProfileID", R"("cp-b")"}},
        {"SyncRecord.lastCommunityActivity",
         {R"({"clansProfileID": "cp-a", "lastCommunityActivity": )" + beforeMs + "}",
          R"({"clansProfileID": "cp-a", "lastCommunityActivity": )" + nowMs + "}", "/lastCommunityActivity", nowMs}},
        {"SyncRecord.collectionsTutorialPassed",
         {R"({"collectionsTutorialPassed": false})", R"({"collectionsTutorialPassed": true})",
          "/collectionsTutorialPassed", "true"}},
        {"SyncEvent.level", {event(R"("level": 1)"), event(R"("level": 3)"), "/specialEvents/se/level", "3"}},
        {"SyncEvent.maxLevel",
         {event(R"("maxLevel": 1)"), event(R"("maxLevel": 3)"), "/specialEvents/se/maxLevel", "3"}},
        {"SyncEvent.finished",
         {event(R"("finished": false)"), event(R"("finished": true)"), "/specialEvents/se/finished", "true"}},
        {"SyncEvent.customTime",
         {event(R"("customTime": 10)"), event(R"("customTime": 20)"), "/specialEvents/se/customTime", "20"}},
        {"SyncEvent.marathonLevels",
         {event(R"("marathonLevels": "1,1")"), event(R"("marathonLevels": "2,1,3")"),
          "/specialEvents/se/marathonLevels", R"("2,1,3")"}},
        {"SyncEvent.marathonRewards",
         {event(R"("marathonRewards": "0,1")"), event(R"("marathonRewards": "1,0")"),
          "/specialEvents/se/marathonRewards", R"("1,1")"}},
        {"SyncEvent.blockersKeys",
         {event(R"("blockersKeys": 1)"), event(R"("blockersKeys": 4)"), "/specialEvents/se/blockersKeys", "4"}},
        {"SyncEvent.blockersStage",
         {event(R"("blockersStage": 1)"), event(R"("blockersStage": 2)"), "/specialEvents/se/blockersStage", "2"}},
        {"SyncPass.score", {pass(R"("score": 1)"), pass(R"("score": 9)"), "/battlePasses/bp/score", "9"}},
        {"SyncPass.gold", {pass(R"("gold": false)"), pass(R"("gold": true)"), "/battlePasses/bp/gold", "true"}},
        {"SyncPass.takenRewards",
         {pass(R"("takenRewards": "1")"), pass(R"("takenRewards": "2")"), "/battlePasses/bp/takenRewards", R"("1,2")"}},
        {"SyncPuzzles.enabled",
         {puzzles(R"("enabled": false, "lastOfferedSeconds": 10)"),
          puzzles(R"("enabled": true, "lastOfferedSeconds": 10)"), "/puzzlesData/enabled", "true"}},
        {"SyncPuzzles.activeId",
         {puzzles(R"("activeId": "p1", "lastOfferedSeconds": 10)"),
          puzzles(R"("activeId": "p2", "lastOfferedSeconds": 20)"), "/puzzlesData/activeId", R"("p2")"}},
        {"SyncPuzzles.activeAssembled",
         {puzzles(R"("activeId": "p1", "activeAssembled": 1, "lastOfferedSeconds": 10)"),
          puzzles(R"("activeId": "p1", "activeAssembled": 4, "lastOfferedSeconds": 10)"),
          "/puzzlesData/activeAssembled", "4"}},
        {"SyncPuzzles.lastOfferedSeconds",
         {puzzles(R"("lastOfferedSeconds": 10)"), puzzles(R"("lastOfferedSeconds": 30)"),
          "/puzzlesData/lastOfferedSeconds", "30"}},
        {"SyncPuzzles.nextCycledPuzzleIndex",
         {puzzles(R"("nextCycledPuzzleIndex": 1, "lastOfferedSeconds": 10)"),
          puzzles(R"("nextCycledPuzzleIndex": 2, "lastOfferedSeconds": 20)"), "/puzzlesData/nextCycledPuzzleIndex",
          "2"}},
        {"SyncPuzzles.puzzles",
         {puzzles(R"("lastOfferedSeconds": 10, "puzzles": [])"),
          puzzles(R"("lastOfferedSeconds": 20, "puzzles": [{"id": "p2"}])"), "/puzzlesData/puzzles/0/id", R"("p2")"}},
        {"SyncPuzzle.id",
         {puzzles(R"("lastOfferedSeconds": 10, "puzzles": [{"id": "p1"}])"),
          puzzles(R"("lastOfferedSeconds": 20, "puzzles": [{"id": "p2"}])"), "/puzzlesData/puzzles/0/id", R"("p2")"}},
        {"SyncPuzzle.offeredTimestamp",
         {puzzles(R"("lastOfferedSeconds": 10, "puzzles": [{"id": "p1", "offeredTimestamp": 10}])"),
          puzzles(R"("lastOfferedSeconds": 20, "puzzles": [{"id": "p1", "offeredTimestamp": 20}])"),
          "/puzzlesData/puzzles/0/offeredTimestamp", "20"}},
        {"SyncPuzzle.offeredCount",
         {puzzles(R"("lastOfferedSeconds": 10, "puzzles": [{"id": "p1", "offeredCount": 1}])"),
          puzzles(R"("lastOfferedSeconds": 20, "puzzles": [{"id": "p1", "offeredCount": 2}])"),
          "/puzzlesData/puzzles/0/offeredCount", "2"}},
    };
    using Format = std::pair<const char*, std::span<const StoredFormats::Field>>;
    for (const auto& [name, fields] :
         {Format{"SyncRecord", StoredFormats::SyncRecord}, Format{"SyncEvent", StoredFormats::SyncEvent},
          Format{"SyncPass", StoredFormats::SyncPass}, Format{"SyncPuzzles", StoredFormats::SyncPuzzles},
          Format{"SyncPuzzle", StoredFormats::SyncPuzzle}}) {
        for (const StoredFormats::Field& field : fields) {
            const std::string key = std::string(name) + "." + std::string(field.Name);
            const auto row = rows.find(key);
            if (row == rows.end()) {
                ADD_FAILURE() << key << " is described, and has no merge rule here: give the services' merge one, "
                              << "and the record's keys a place for it";
                continue;
            }
            SCOPED_TRACE(key);
            const std::string player = "merge-" + key;
            const auto first = Post(row->second.First, "device-a", "", player);
            const auto later = Post(row->second.Later, "device-b", "", player);
            if (!first || first->status != 200 || !later || later->status != 200) {
                ADD_FAILURE() << "refused: " << (first ? first->body : "") << " " << (later ? later->body : "");
                continue;
            }
            const Json answer = Json::parse(later->body);
            const Json::json_pointer at(row->second.At);
            EXPECT_EQ(answer.value(at, Json()), Json::parse(row->second.Shows)) << later->body;
        }
    }
}

TEST_F(OlderClientSyncTest, KeepsEachPlayerApartAndForgetsOnRequest) {
    Sync(R"({"materials": {"ruby": 10}})");
    const auto other = Post(R"({"materials": {"ruby": 1}})", "device-c", "", "someone-else");
    EXPECT_EQ(Json::parse(other->body).at("materials").at("ruby"), 1);

    const auto cleared = Client().Get("/sync?userId=player&action=clearState&reqId=ignore");
    EXPECT_EQ(cleared->status, 200);
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 2}})").at("materials").at("ruby"), 2);
    EXPECT_EQ(Json::parse(Post("{}", "device-c", "", "someone-else")->body).at("materials").at("ruby"), 1);
}

// Two reports of the largest count agree on it, however often they come, and never wrap round.
// The game believes a sync answer only within its bounds: a count of 0 to 100,000,000, a building level within that, an
// unlimited time within 366 days and a moment passed within as far ahead. A report past them would stay in the record,
// since the merge keeps the larger number, and have the game refuse every answer from then on: it is refused whole.
TEST_F(OlderClientSyncTest, AReportPastTheGamesBoundsIsRefusedAndChangesNothing) {
    const int64_t now = Start / 1000, year = 366LL * 24 * 3600;
    const Json kept = Sync(R"({"materials": {"ruby": 10}, "houseLevel": {"2": 3}})");
    struct Case {
        std::string data;
        bool believed;
    };
    const Case cases[] = {
        {R"({"materials": {"ruby": 100000000}})", true},
        {R"({"materials": {"ruby": 100000001}})", false},
        {R"({"materials": {"ruby": -100000001}})", false},
        // A building's level lies within the levels won, as the game counts them from the same report: here the
        // easy levels alone, in every round the saga allows.
        {R"({"houseLevel": {"2": 100000}})", true},
        {R"({"houseLevel": {"2": 100000000}})", false},
        {R"({"houseLevel": {"2": 100000000}, "sagaLoopsFinished": 10000, "lastAssignedLevel": 2000})", false},
        {R"({"houseLevel": {"2": 2147483647}})", false},
        // The next level, in the older client's numbers (from 989), is at most one past the saga's last, and a
        // round's level within its round of 250.
        {"{\"lastAssignedLevel\": " + std::to_string(989 + ShippedDesignNames().LastLevelId) +
             ", \"lastAssignedSagaLoopLevelID\": 250}",
         true},
        {"{\"lastAssignedLevel\": " + std::to_string(989 + ShippedDesignNames().LastLevelId + 1) + "}", false},
        {R"({"lastAssignedSagaLoopLevelID": 251})", false},
        {R"({"houseStage": {"2": -2}})", false},
        // Building 3 has two quests, building 1 none; the design data has no building 99.
        {R"({"houseStage": {"3": 1, "1": 0, "99": 7}})", true},
        {R"({"houseStage": {"3": 2}})", false},
        {R"({"houseStage": {"1": 1}})", false},
        {R"({"collections": {"collection_1": 100000001}})", false},
        // The design data has no such collection.
        {R"({"collections": {"season_lights": 3}})", true},
        {R"({"collections": {"collection_99": 0}})", false},
        {"{\"infiniteItems\": {\"live\": " + std::to_string(now + year) + "}}", true},
        {"{\"infiniteItems\": {\"live\": " + std::to_string(now + year + 1) + "}}", false},
        {R"({"infiniteItems": {"blast": 9223372036854775807}})", false},
        {R"({"sagaLoopsFinished": 10001})", false},
        {R"({"lastAssignedLevel": -1})", false},
        {"{\"lastVisitActionDate\": " + std::to_string((now + year + 1) * 1000) + "}", false},
        {R"({"battlePasses": {"p": {"score": 100000001}}})", false},
        {R"({"specialEvents": {"e": {"level": 100000001}}})", false},
        {R"({"specialEvents": {"e": {"marathonLevels": "1,100000001"}}})", false},
        {R"({"paylogs": {"1": 1e300}})", false},
        {R"({"puzzlesData": {"activeAssembled": -1}})", false},
        // A puzzle has 35 pieces.
        {R"({"puzzlesData": {"activeAssembled": 35}})", true},
        {R"({"puzzlesData": {"activeAssembled": 36}})", false},
        // A level without a round in the older client's numbers lies within the level sets; 0 is none.
        {R"({"houseGame": {"2": 1017, "3": 0}})", true},
        {R"({"houseGame": {"2": 100000}})", false},
        {R"({"houseGame": {"2": -1}})", false},
        // What was bought is reported as held, 1.
        {R"({"airships": {"premium_airship_crown": 1}, "avatars": {"avatar_10": 1}})", true},
        {R"({"airships": {"premium_airship_crown": 2}})", false},
        // The choice of airships offers no such airship.
        {R"({"airships": {"premium_airship_gold": 1}})", false},
        {R"({"avatars": {"avatar_10": -1}})", false},
        // The design data's avatars are numbered.
        {R"({"avatars": {"avatar_99": 1}})", false},
        {R"({"avatars": {"avatar_fox": 0}})", false},
        {"{\"clansProfileID\": \"c\", \"lastCommunityActivity\": " + std::to_string((now + year) * 1000) + "}", true},
        {"{\"clansProfileID\": \"c\", \"lastCommunityActivity\": " + std::to_string((now + year) * 1000 + 1) + "}",
         false},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.data);
        const auto before = Rows("SELECT record FROM older_client_records");
        const auto reply = Post(check.data, "device-b");
        if (check.believed) {
            EXPECT_EQ(reply->status, 200) << reply->body;
            continue;
        }
        EXPECT_EQ(reply->status, 400);
        EXPECT_EQ(Rows("SELECT record FROM older_client_records"), before);
    }
    EXPECT_EQ(Rows("SELECT * FROM older_client_reports").size(), 11u) << "a refused report is not kept";
}

// The game plays the saga's level set that the content folder publishes in place of the shipped one,
// and believes its levels: so do the services, the one published and read again once it is there.
TEST_F(OlderClientSyncTest, TheLevelsOfAPublishedLevelSetAreBelieved) {
    // A level without a round past the shipped set, and a building's level past what its rounds can give.
    const char* past[] = {R"({"houseGame": {"2": 1489}})",
                          R"({"houseLevel": {"2": 3000000}, "sagaLoopsFinished": 10000})"};
    for (const char* data : past) EXPECT_EQ(Post(data)->status, 400) << data;

    std::string levels = "<tasks>\n";
    for (int id = 0; id < 500; ++id) levels += "<task id=\"" + std::to_string(id) + "\" version=\"1\"/>\n";
    WriteFile("published/levels.xml", levels + "</tasks>\n");
    std::filesystem::create_directories(_folder / "content/levels/50.24.0");
    PackBundle(_folder / "published", _folder / "content/levels/50.24.0/levels.zip");
    for (const char* data : past) EXPECT_EQ(Post(data)->status, 200) << data;
    // Past the published set, as past the shipped one.
    EXPECT_EQ(Post(R"({"houseGame": {"2": 1490}})")->status, 400);
}

// Changes add up to no more than the bound, and a record kept past the bounds by an earlier build is brought within
// them when it is next read, so that the game believes its next answer.
TEST_F(OlderClientSyncTest, CountsStopAtTheBoundAndARecordPastItIsMended) {
    Sync(R"({"materials": {"ruby": 60000000, "gem": -5}})");
    const Json record = Sync(R"({"materials": {"ruby": 60000000}})", "device-b");
    EXPECT_EQ(record.at("materials").at("ruby"), 100000000);
    EXPECT_EQ(record.at("materials").at("gem"), 0);

    const int64_t year = 366LL * 24 * 3600;
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        db.Run(
            "UPDATE older_client_records SET record = ?",
            {std::string(
                R"({"materials": {"ruby": 9223372036854775807, "gem": 5}, "houseLevel": {"2": 2147483647},)"
                R"( "infiniteItems": {"live": 9223372036854775807}, "sagaLoopsFinished": 2147483647,)"
                R"( "houseGame": {"3": 2147483647}, "airships": {"premium_airship_crown": 7, "premium_airship_gold": 1},)"
                R"( "collections": {"set_1": 2, "collection_99": 1},)"
                R"( "avatars": {"avatar_10": 2147483647, "avatar_fox": 1}, "clansProfileID": "c",)"
                R"( "puzzlesData": {"enabled": true, "activeAssembled": 900},)"
                R"( "lastCommunityActivity": 9223372036854775807})")});
    }
    const Json mended = Sync(R"({"materials": {"gem": 1}})");
    EXPECT_EQ(mended.at("materials"), Json::parse(R"({"ruby": 100000000, "gem": 6})"));
    // Within the levels that the rounds of the record, themselves brought within their bound, can have given.
    EXPECT_LT(mended.at("houseLevel").at("2"), 10000000);
    EXPECT_GT(mended.at("houseLevel").at("2"), 2000000);
    EXPECT_EQ(mended.at("infiniteItems").at("live"), Start / 1000 + year);
    EXPECT_EQ(mended.at("sagaLoopsFinished"), 10000);
    EXPECT_LT(mended.at("houseGame").at("3"), 2000);
    EXPECT_EQ(mended.at("airships"), Json::parse(R"({"premium_airship_crown": 1})"));
    EXPECT_EQ(mended.at("collections"), Json::parse(R"({"set_1": 2})"));
    EXPECT_EQ(mended.at("avatars"), Json::parse(R"({"avatar_10": 1})"));
    EXPECT_EQ(mended.at("puzzlesData").at("activeAssembled"), 35);
    EXPECT_EQ(mended.at("lastCommunityActivity"), (Start / 1000 + year) * 1000);
}

// Changes counted from a record that the services lack (their data cleared or moved) would be counted from nothing:
// such a report is refused, and untouched, until the client reports its whole counts.
TEST_F(OlderClientSyncTest, ChangesFromARecordThatIsNotHereAreRefused) {
    const auto changes = [&] { return Post(R"({"materials": {"ruby": 275}})", "device-a", "", "player", "player"); };
    const auto refused = changes();
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(Json::parse(refused->body).at("_error"), "no record of the player");
    // Refused again when tried again, and nothing was kept.
    EXPECT_EQ(changes()->status, 404);
    EXPECT_TRUE(Rows("SELECT * FROM older_client_records").empty());
    EXPECT_TRUE(Rows("SELECT * FROM older_client_reports").empty());

    // The whole counts begin the record, which the next changes follow.
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 14068, "wood": 3}})").at("materials"),
              Json::parse(R"({"ruby": 14068, "wood": 3})"));
    EXPECT_EQ(Json::parse(changes()->body).at("materials").at("ruby"), 14343);

    // A record forgotten on request is as good as gone, and so are the reports counted into it: the whole counts under
    // an earlier report's number are counted whole.
    Client().Get("/sync?userId=player&action=clearState&reqId=ignore");
    EXPECT_EQ(changes()->status, 404);
    EXPECT_EQ(Sync(R"({"materials": {"ruby": 14343, "wood": 3}})", "device-a", "3").at("materials"),
              Json::parse(R"({"ruby": 14343, "wood": 3})"));
}

TEST_F(OlderClientSyncTest, RefusesAReportItCannotRead) {
    Sync(R"({"materials": {"ruby": 10}})");
    for (const std::string data : {
             "not json",
             "[1, 2]",
             R"({"materials": [1]})",
             R"({"materials": {"ruby": "ten"}})",
             R"({"materials": {"ruby": 1.5}})",
             R"({"houseGameFullID": {"2": 28}})",
             R"({"specialEvents": {"e": 1}})",
             R"({"lastAssignedLevel": "high"})",
             R"({"puzzlesData": 3})",
             // Not a number, or past the 32 bits of the clients' counts, or past 64 bits anywhere.
             R"({"houseStage": {"2": null}})",
             R"({"houseLevel": {"2": null}})",
             R"({"materials": {"ruby": null}})",
             R"({"airships": {"a": null}})",
             R"({"materials": {"ruby": 9223372036854775807}})",
             R"({"materials": {"ruby": 18446744073709551615}})",
             R"({"materials": {"ruby": 2147483648}})",
             R"({"houseLevel": {"2": -2147483649}})",
             R"({"sagaLoopsFinished": 4294967296})",
             R"({"infiniteItems": {"live": 18446744073709551615}})",
             R"({"lastVisitActionDate": 18446744073709551615})",
             R"({"specialEvents": {"e": {"level": 18446744073709551615}}})",
         }) {
        const auto reply = Post(data);
        EXPECT_EQ(reply->status, 400) << data;
        const std::string error = Json::parse(reply->body).at("_error").get<std::string>();
        EXPECT_FALSE(error.empty()) << data;
        // The parser's own words are never the answer.
        EXPECT_EQ(error.find("type_error"), std::string::npos) << error;
    }
    for (const char* missing : {"userId", "data", "from", "appName", "mobileClientVersion"}) {
        httplib::Params form{{"userId", "player"},
                             {"data", "{}"},
                             {"from", "device-a"},
                             {"mobileClientVersion", "50.24.0"},
                             {"appName", "harrowmire"}};
        form.erase(missing);
        EXPECT_EQ(Client().Post("/sync", form)->status, 400) << missing;
    }
    EXPECT_EQ(Sync("{}").at("materials").at("ruby"), 10);
}

// Each report within the format may still make a record past it together: the report that would is refused, and the
// record stays as it was.
TEST_F(OlderClientSyncTest, AReportThatWouldTakeTheRecordPastItsFormatIsRefused) {
    const auto purchases = [](int from) {
        std::string logs;
        for (int i = from; i < from + 6000; ++i) logs += (logs.empty() ? "\"" : ",\"") + std::to_string(i) + "\":1.5";
        return "{\"paylogs\": {" + logs + "}}";
    };
    const auto first = Post(purchases(0));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const std::string kept = Text(Rows("SELECT record FROM older_client_records")[0][0]);
    const auto refused = Post(purchases(6000));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("more than 10000 entries"), std::string::npos) << refused->body;
    EXPECT_EQ(Text(Rows("SELECT record FROM older_client_records")[0][0]), kept);
    EXPECT_EQ(Post(purchases(0))->status, 200);
}

// A record within every field's bound may still be past what the game reads in one reply: a report that is, or that
// would make the record so, is refused, and nothing of it kept.
TEST_F(OlderClientSyncTest, AReportOrARecordPastItsCeilingInBytesIsRefused) {
    // 300 passes of 4,096 characters U+0001 each: 7.4 MB as JSON.
    const auto whole = Post(Passes(0, 300, "\\u0001"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 400);
    EXPECT_NE(whole->body.find("past the 1048576 of its format"), std::string::npos) << whole->body.substr(0, 300);
    EXPECT_TRUE(Rows("SELECT * FROM older_client_records").empty());
    EXPECT_TRUE(Rows("SELECT * FROM older_client_reports").empty());

    // Reports that each fit, and that together would not.
    ASSERT_EQ(Post(Passes(0, 100, "a"))->status, 200);
    ASSERT_EQ(Post(Passes(100, 100, "a"))->status, 200);
    const std::string kept = KeptRecord();
    const auto third = Post(Passes(200, 100, "a"));
    EXPECT_EQ(third->status, 400);
    EXPECT_NE(third->body.find("the record with the report"), std::string::npos) << third->body.substr(0, 300);
    EXPECT_EQ(KeptRecord(), kept);
    EXPECT_EQ(Kept("SELECT count(*) FROM older_client_reports"), 2);
    // The record still takes what fits.
    EXPECT_EQ(Post(R"({"materials": {"ruby": 1}})")->status, 200);
}

// A record kept by an earlier build past the ceiling, which no game could read, is brought within it when it is next
// read: its largest fields go.
TEST_F(OlderClientSyncTest, ARecordKeptPastItsCeilingIsMendedWithinIt) {
    ASSERT_EQ(Post(R"({"materials": {"ruby": 5}})")->status, 200);
    {
        Database db(_folder / "data" / LocalServices::DatabaseFileName);
        Json record = Json::parse(Passes(0, 300, "a"));
        record["materials"] = {{"ruby", 5}};
        db.Run("UPDATE older_client_records SET record = ?", {record.dump()});
    }
    const auto reply = Post(R"({"materials": {"ruby": 1}})");
    ASSERT_EQ(reply->status, 200);
    EXPECT_LE(reply->body.size(), 1u << 20);
    EXPECT_EQ(Json::parse(reply->body).at("materials").at("ruby"), 6);
    EXPECT_LE(KeptRecord().size(), 1u << 20);
}

// Each report keeps the record it was answered with: a player's reports are kept within a ceiling in bytes, the
// newest staying, however many tiny reports follow a large record; and clearing the record takes them with it.
TEST_F(OlderClientSyncTest, APlayersReportsAreKeptWithinACeilingInBytes) {
    ASSERT_EQ(Post(Passes(0, 200, "a"))->status, 200);
    const int64_t record = static_cast<int64_t>(KeptRecord().size());
    ASSERT_GT(record, 800'000);
    const int reports = static_cast<int>((int64_t{64} << 20) / record) + 8;
    for (int i = 0; i < reports; ++i) ASSERT_EQ(Post(R"({"materials": {"ruby": 1}})")->status, 200) << i;
    const int64_t kept = Kept(
        "SELECT sum(length(data) + length(reply) + length(materials) + length(counted)) FROM "
        "older_client_reports WHERE sync_id = 'player'");
    EXPECT_LE(kept, int64_t{64} << 20);
    EXPECT_GT(kept, int64_t{60} << 20);
    EXPECT_LT(Kept("SELECT count(*) FROM older_client_reports"), reports + 1);
    // The newest stayed.
    EXPECT_EQ(Kept("SELECT max(report_id) FROM older_client_reports"), reports + 1);
    EXPECT_EQ(Post(R"({"materials": {}})", "device-a", "", "someone-else")->status, 200);

    ASSERT_EQ(Client().Get("/sync?userId=player&action=clearState")->status, 200);
    EXPECT_EQ(Kept("SELECT count(*) FROM older_client_reports WHERE sync_id = 'player'"), 0);
    EXPECT_EQ(Kept("SELECT count(*) FROM older_client_numbers WHERE sync_id = 'player'"), 0);
    EXPECT_EQ(Kept("SELECT count(*) FROM owned_sizes WHERE owner LIKE '%player'"), 0);
}

// When the file meets its ceiling, the report that would carry it past is answered 413 and changes nothing; what a
// cleared record held is room for the next.
TEST_F(OlderClientSyncTest, AFullStoreIsOneReportsRefusalAndAClearedRecordMakesRoom) {
    _services.reset();
    _services = std::make_unique<LocalServices>(ServicesOptions{.DataDir = _folder / "data",
                                                                .ContentDir = _folder / "content",
                                                                .CalendarFile = _folder / "calendar.json",
                                                                .Port = 0,
                                                                .Now = [this] { return _now.load(); },
                                                                .MaxDataBytes = 8 << 20});
    _services->Start();
    // Each tiny report keeps the large record that it is answered with, far within the player's own ceiling and
    // past the file's.
    ASSERT_EQ(Post(Passes(0, 200, "a"), "device-a", "", "filler")->status, 200);
    testing::internal::CaptureStderr();
    int status = 200;
    for (int i = 0; status == 200 && i < 40; ++i) status = Post("{}", "device-a", "", "filler")->status;
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 413);
    EXPECT_NE(told.find("database or disk is full"), std::string::npos) << told;
    const int64_t reports = Kept("SELECT count(*) FROM older_client_reports");
    EXPECT_EQ(Post(Passes(0, 200, "c"), "device-a", "", "other")->status, 413);
    EXPECT_EQ(Kept("SELECT count(*) FROM older_client_reports"), reports) << "a refused report keeps nothing";
    EXPECT_EQ(KeptRecord("other"), "");
    // Reading goes on, and clearing a record frees its room for others.
    EXPECT_EQ(Post("{}", "device-b", "", "filler")->status, 413);
    EXPECT_EQ(Client().Get("/")->status, 200);
    EXPECT_EQ(Client().Get("/sync?userId=filler&action=clearState")->status, 200);
    EXPECT_EQ(Post(Passes(0, 200, "c"), "device-a", "", "other")->status, 200);
}

// The texts of the form that a report keeps are bounded and UTF-8, like those of its record.
TEST_F(OlderClientSyncTest, TheFormsTextsAreBoundedAndUtf8) {
    for (const auto& [from, user] :
         std::initializer_list<std::pair<std::string, std::string>>{{std::string(129, 'd'), "player"},
                                                                    {"dev\x80", "player"},
                                                                    {"device-a", std::string(129, 'p')},
                                                                    {"device-a", "pl\xC3"},
                                                                    {"device-a", ""}}) {
        const auto reply = Post("{}", from, "", user);
        EXPECT_EQ(reply->status, 400) << from.size() << " " << user.size();
    }
    EXPECT_TRUE(Rows("SELECT * FROM older_client_reports").empty());
    EXPECT_EQ(Post("{}", std::string(128, 'd'))->status, 200);
}

}  // namespace
}  // namespace Kavro::Services
