/*
 * Starts the analytics hub and the error-log shipper against a loopback HTTP server, and checks
 * the batches, packs and kit calls that come out, along with the cache file on the disk.
 * WithServices writes a servers config that leads to the loopback server; Hub launches the manager
 * on top of it and takes batches apart, while ErrorLogs reads JSON packs. The restart tests share
 * one order: ResetProcess, then the cache file if one is to be planted, then Launch. Events wait
 * in a queue, so a test lets the game run for a while before it looks at the requests.
 */
#include <gmock/gmock.h>
#include <set>
#include <thread>

#include "analytics/AnalyticsManager.h"
#include "analytics/channels/KavroAnalyticRequest.h"
#include "analytics/channels/OutsideChannels.h"
#include "analytics/logs/RedashLogger.h"
#include "core/Constants.h"
#include "core/FakeWebPage.h"
#include "core/files/FileStorageUtils.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/time/TimeHelper.h"
#include "core/web/FBJSHelper.h"
#include "platform/base/Reset.h"
#include "platform/scene/Stage.h"
#include "platform/storage/PlayerPrefs.h"
#include "server/client/GameServer.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"
#include "support/WallClock.h"

namespace Kavro {
namespace {

using namespace testing;
using Texts = std::vector<std::string>;

class WithServices : public Test {
protected:
    WithServices() {
        // The doubled braces come out of fmt as single ones and {0} goes in twice, so a server at
        // U gives {"general": {"kvt": "U", "logtoolkitServer": "U"}}. The file is written before
        // GameServer initializes, so that both addresses lead to the loopback server.
        FileStorageUtils::SaveFileToPersistent(
            "", "servers-config.json",
            fmt::format(R"({{"general": {{"kvt": "{0}", "logtoolkitServer": "{0}"}}}})", _server.Url()));
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    // A member is built before the constructor's body runs, so Url() already works there. Being in
    // the base, it also outlives the members of the derived fixtures.
    LoopbackServer _server;
};

class Hub : public WithServices, public IAnalyticsSocialNetwork {
protected:
    // The answer comes on the next frame and not inside the call, so the hub cannot hear from the
    // network until the stage has stepped.
    void InitializeForAnalytics(const Owner* owner, Action onResult) override {
        RunNextFrame(owner, std::move(onResult));
    }
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}

    // Used for the first start and again after a reset, which is why it initializes GameServer
    // although the constructor has done so once.
    void Launch() {
        GameServer::Instance().Initialize(ServerDataType::Production);
        AnalyticsManager& hub = AnalyticsManager::Instance();
        hub.SetSocialNetwork(this);
        hub.Initialize("abc", TimeHelper::UtcNow());
        // The steps below last zero seconds, so game time cannot end the wait; the steady clock
        // does.
        const auto deadline = std::chrono::steady_clock::now() + WallClockBound;
        while (!hub.IsInited() && std::chrono::steady_clock::now() < deadline) Stage::Step(0);
        // A fatal assertion returns from the function it stands in, so Launch has to be void, and
        // a failure here does not stop the test that called it.
        ASSERT_TRUE(hub.IsInited()) << "analytics did not start";
        hub.AllApiInited();
    }

    static void Send(const std::string& id, const AnalyticParams& parameters = {}) {
        Analytics().SendEvent({id, parameters}, AnalyticsApiTypes::Kavro);
    }

    // Records are parted by "#os#" and the fields within one by "#is#". At least one request must
    // have arrived, since back() needs an element.
    Texts LastBatch() const {
        const std::string body = _server.Requests().back().params.at("batchParams");
        return Strings::Split(body, "#os#");
    }

    // From "user_id=abc#is#table=A#is#x=1" the first split leaves "A#is#x=1" and the second "A". A
    // record without a table makes at(1) throw, and an earlier "table=" inside a value would be
    // taken for the table.
    Texts LastBatchTables() const {
        Texts tables;
        for (const std::string& record : LastBatch())
            tables.push_back(Strings::Split(Strings::Split(record, "table=").at(1), "#")[0]);
        return tables;
    }
};

TEST_F(Hub, TheEventsOfTwoSecondsLeaveAsOneBatchThatStartsTheSession) {
    // A fixed moment, so that the timestamp in the first record can be compared as a literal.
    TestClock().Set(WallTime());
    Launch();
    for (int i = 0; i < 10; ++i)
        Send("e", {{"share", 0.1f}, {"on", true}, {"who", "$userID$"}, {"forged", "a#os#b#is#c"}});
    RunWithRequests(2);

    ASSERT_EQ(_server.Requests().size(), 1u);
    EXPECT_EQ(_server.Requests()[0].target, "/qlvu/user");
    const Texts batch = LastBatch();
    EXPECT_THAT(
        batch[0],
        MatchesRegex("user_id=abc#is#timestamp=116444736000000000#is#session_version=50.24.0#is#table=startSession"
                     "#is#kvt_g_seed=[0-9]+#is#kvt_s_id=1#is#kvt_s_seed=[0-9]+#is#kvt_a_id=1"));
    // The float goes out as 0.1, the bool as True and $userID$ as 0. The separators inside a value
    // turn into spaces: a#os#b#is#c arrives as "a b c" and cannot cut the record in pieces. An
    // event's own parameters stand before the common fields.
    EXPECT_THAT(batch, Contains(StartsWith("share=0.1#is#on=True#is#who=0#is#forged=a b c#is#user_id")).Times(10));
    EXPECT_THAT(batch, Contains(AllOf(StartsWith("minute=0#"), HasSubstr("kvt_s_id=1#"))));
}

// The failed batch is request two. D then waits through ten seconds without a third request,
// because a failure stops the sending until the next launch. That launch sends the failed records
// in reverse and D after them: C, B, A, D.
TEST_F(Hub, AFailedBatchWaitsReversedForTheNextLaunch) {
    Launch();
    RunWithRequests(2);
    _server.SetReply({"", 500});
    for (const char* id : {"A", "B", "C"}) Send(id);
    RunWithRequests(2);
    Send("D");
    RunWithRequests(10);
    EXPECT_EQ(_server.Requests().size(), 2u);

    ResetProcess();
    Launch();
    FinishRequests();
    EXPECT_THAT(LastBatchTables(), ElementsAre("C", "B", "A", "D"));
}

TEST_F(Hub, WhatTheLastRunKeptIsReadAheadAsTheGameStarts) {
    Launch();
    RunWithRequests(2);
    _server.SetReply({"", 500});
    Send("A");
    RunWithRequests(2);

    ResetProcess();
    // Comes before Launch, and must not cost the records that the failed batch left in the file.
    AnalyticsManager::Prepare();
    Launch();
    FinishRequests();
    EXPECT_THAT(LastBatchTables(), Contains("A"));
}

TEST_F(Hub, ABatchInFlightAtAKillIsSentAgain) {
    Launch();
    RunWithRequests(2);
    _server.SetReply({.fault = LoopbackServer::Fault::Silent});
    Send("A");

    // The file as a kill would leave it, with no chance to flush.
    std::string leftBehind;
    // Leaves the loop only when a request is under way and the file read after the last step
    // already names A, so leftBehind is a cache with the record still unanswered.
    while (!Http::HasPendingRequests() || !Strings::Contains(leftBehind, "\"A\"")) {
        Stage::Step(0.25f);
        leftBehind = FileStorageUtils::LoadFileFromPersistent("", "bugaga_cache").value_or("");
        // Bounds the wait in game time: at a quarter of a second a step, 10,000 seconds take
        // 40,000 steps from zero.
        ASSERT_LT(Time.time, 10'000);
    }
    // A pause writes the file too, and must keep the unanswered A beside the new endSession.
    Stage::SetPaused(true);
    EXPECT_THAT(FileStorageUtils::LoadFileFromPersistent("", "bugaga_cache").value(),
                AllOf(HasSubstr("\"A\""), HasSubstr("endSession")));

    ResetProcess();
    // Planted after the pause and the reset, so that it replaces whatever they have left and the
    // next launch reads the file of the kill.
    FileStorageUtils::SaveFileToPersistent("", "bugaga_cache", leftBehind);
    _server.SetReply({});
    Launch();
    FinishRequests();
    EXPECT_EQ(LastBatchTables().front(), "A");
}

// The service keeps a record that comes a second time, stamps and all, only once. A game killed with a batch under way
// and started again at a moment that its clock has shown draws the same random numbers and makes the same records:
// its stamps alone must tell them from the ones sent before, or the service drops them as repeats.
TEST_F(Hub, AStartAtAMomentTheClockHasShownStampsRecordsOfItsOwn) {
    const WallTime moment = TestClock().Now();
    // The cache is in place and the clock set before Launch, so both starts begin at the same
    // moment and differ only in the file. With nullopt no file is planted.
    const auto startAtTheMoment = [&](const std::optional<std::string>& cache) {
        ResetProcess();
        if (cache) FileStorageUtils::SaveFileToPersistent("", "bugaga_cache", *cache);
        TestClock().Set(moment);
        Launch();
        Send("A");
    };
    // Flattens the requests from index first on into single records, so that those sent after the
    // restart can be looked at apart from the earlier ones.
    const auto recordsFrom = [this](std::size_t first) {
        Texts records;
        const auto requests = _server.Requests();
        for (std::size_t i = first; i < requests.size(); ++i) {
            for (std::string& record : Strings::Split(requests[i].params.at("batchParams"), "#os#"))
                records.push_back(std::move(record));
        }
        return records;
    };

    _server.SetReply({.fault = LoopbackServer::Fault::Silent});
    startAtTheMoment(std::nullopt);
    std::string leftBehind;
    while (_server.Requests().empty() || !Strings::Contains(leftBehind, "\"A\"")) {
        Stage::Step(0.25f);
        leftBehind = FileStorageUtils::LoadFileFromPersistent("", "bugaga_cache").value_or("");
        ASSERT_LT(Time.time, 10'000);
    }
    const Texts killed = recordsFrom(0);
    // Taken before the restart: it is the index of the first request that the second start makes.
    const std::size_t killedRequests = _server.Requests().size();
    // Without a sent A of the killed game, the comparison below would prove nothing.
    ASSERT_THAT(killed, Contains(HasSubstr("table=A#")));

    _server.SetReply({});
    startAtTheMoment(leftBehind);
    RunWithRequests(3);
    const Texts again = recordsFrom(killedRequests);

    // What the killed game had left in its file goes again, and the service keeps it once; the new start's own records
    // are new to it.
    const std::set<std::string> kept(killed.begin(), killed.end());
    Texts fresh;
    std::ranges::copy_if(again, std::back_inserter(fresh),
                         [&](const std::string& record) { return !kept.contains(record); });
    // A record stamped like one of the killed game's would equal it, be filtered out and count 0.
    // The closing # keeps "table=A" from matching a longer name.
    for (const char* table : {"table=startSession#", "table=A#"})
        EXPECT_EQ(
            std::ranges::count_if(fresh, [&](const std::string& record) { return Strings::Contains(record, table); }),
            1)
            << table;
}

// A session begun on a resume is in the file before a frame passes, so before any of its records can leave.
TEST_F(Hub, ASessionBegunOnAResumeIsOnTheDiskAtOnce) {
    Launch();
    RunWithRequests(2);
    // The comma keeps 2 from matching 20 or 21. The text is compared as it stands, so the spacing
    // of the file matters.
    const auto sessionOnDisk = [] {
        return Strings::Contains(FileStorageUtils::LoadFileFromPersistent("", "bugaga_cache").value_or(""),
                                 R"("kvt_session_id": 2,)");
    };
    // Session 2 must not be there yet, or the last check would pass without the resume.
    ASSERT_FALSE(sessionOnDisk());

    Stage::SetPaused(true);
    Stage::SetPaused(false);
    EXPECT_TRUE(sessionOnDisk());
}

TEST_F(Hub, ATornCacheFileCountsAsMissing) {
    // Cut off in the middle of a key. The readable 5 must not be picked up either: the session
    // below is number 1.
    FileStorageUtils::SaveFileToPersistent("", "bugaga_cache", R"({"kvt_session_id": 5, "queue": [[{"Key)");
    Launch();
    RunWithRequests(2);

    EXPECT_THAT(LastBatch()[0], HasSubstr("kvt_s_id=1#"));
}

TEST_F(Hub, AQueueThatNeverLeavesKeepsItsNewestRecords) {
    _server.SetReply({"", 500});
    Launch();
    RunWithRequests(2);
    // With startSession still waiting from the refused batch, these fillers and "newest" come to
    // more than the limit, so the oldest record has to go.
    for (std::size_t i = 0; i < KavroAnalyticRequest::QueueLimit; ++i) Send("filler");
    Send("newest");
    Stage::SetPaused(true);

    const std::string file = FileStorageUtils::LoadFileFromPersistent("", "bugaga_cache").value();
    EXPECT_TRUE(Strings::Contains(file, "newest"));
    EXPECT_FALSE(Strings::Contains(file, "startSession"));
}

// The second Launch stays in the same process and opens no session: the pause ends number 1 and
// the resume starts number 2.
TEST_F(Hub, SessionsFollowPausesAndMinutesCountOnceAcrossAGameReset) {
    Launch();
    RunWithRequests(2);
    ResetGame();
    MonoGameHelper::Dispose();
    Launch();

    Stage::SetPaused(true);
    Stage::SetPaused(false);
    RunWithRequests(2);
    EXPECT_THAT(LastBatch(),
                ElementsAre(ContainsRegex("endSession.*kvt_s_id=1#"), ContainsRegex("startSession.*kvt_s_id=2#")));

    RunWithRequests(120);
    // The runs add up to 2 + 2 + 120 = 124 seconds, which hold the marks 0, 60 and 120, so 3.
    // Counting twice after the reset would give more.
    EXPECT_EQ(Analytics().GetVarInt(AnalyticsVar::LifetimeMinute), 3);
    // The variable reads 1 while the records already carry kvt_s_id=2, so the two are not
    // interchangeable.
    EXPECT_EQ(Analytics().GetVarInt(AnalyticsVar::KVTSessionId), 1);
}

TEST_F(Hub, APurchaseReachesEachServiceInItsFormAndItsSecretsNoLog) {
    Launch();
    GameLogger::Init(false);
    std::string log;
    // Gathers lines from here on, after Launch, so the log holds what the two sends write.
    const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });

    Analytics().SendEvent(AnalyticEventTransationData("gems", "EUR", 1.99f, 5, "t1", "RECEIPT", "SIGNED", "", "", ""),
                          AnalyticsApiTypes::All);
    Analytics().SendEvent({"plain"}, AnalyticsApiTypes::Standard);

    const auto& calls = AnalyticsKits::RecordedCalls();
    // The purchase's calls are still the last three, so the plain event sent to Standard after it
    // has added no kit call.
    EXPECT_THAT(
        Texts(calls.end() - 3, calls.end()),
        ElementsAre(
            "attribution.SendEvent af_purchase af_revenue=1.99 af_currency=EUR af_content_id=gems af_order_id=t1",
            StartsWith("appEvents.LogPurchase 1.99 EUR product_id=gems"),
            AllOf(StartsWith("appAnalytics.LogEvent purchaseComplete"), HasSubstr("reciept=RECEIPT"))));
    // transaction_id shows that the event was logged, so the missing receipt and signature are not
    // due to an empty log.
    EXPECT_THAT(log, AllOf(HasSubstr("transaction_id"), Not(HasSubstr("RECEIPT")), Not(HasSubstr("SIGNED"))));
}

TEST_F(Hub, UserPropertiesCannotBreakTheGraphTextOrTheCache) {
    Launch();
    Analytics().SetUserProperty("a", "x,y;z", AnalyticsApiTypes::Facebook);
    Analytics().SetUserProperty("b", R"(it's\)", AnalyticsApiTypes::Facebook);

    // Both properties are in the last call, though it set only b. Commas and semicolons have
    // become spaces, while quotes and backslashes are escaped for the graph text alone: the cache
    // below holds b unescaped.
    EXPECT_THAT(AnalyticsKits::RecordedCalls().back(), HasSubstr(R"(a: 'x y z',b: 'it\'s\\',)"));
    EXPECT_THAT(FBAnalyticsApi::GetCachedProperties(), ElementsAre(Pair("a", "x y z"), Pair("b", R"(it's\)")));
}

TEST_F(Hub, RefusesWhatItCannotSend) {
    EXPECT_THROW(AnalyticsManager::Instance().SendEvent({"early"}, AnalyticsApiTypes::All), std::logic_error);
    Launch();

    EXPECT_THROW(Send(""), std::invalid_argument);
    // table and user_id are fields that a record carries anyway, so a parameter may not take their
    // names.
    EXPECT_THROW(Send("e", {{"table", 1}}), std::invalid_argument);
    EXPECT_THROW(Send("e", {{"user_id", 1}}), std::invalid_argument);

    // A null value is reported as an error in the log and not thrown, unlike the refusals above.
    const ExpectedErrors errors{"event e param value of 'k' is null!"};
    Send("e", {{"k", std::optional<int>()}});
}

TEST_F(Hub, SwitchedOffItIsReadyAtOnceAndSendsNothing) {
    // The value is 0 and analytics stays off all the same, so do not read this as a flag that 1
    // turns on. It is set before Launch, which must find it.
    PlayerPrefs::SetInt(AnalyticsVar::DoNotInitAnalytics, 0);
    Launch();
    Send("e");

    RunWithRequests(5);
    EXPECT_THAT(_server.Requests(), IsEmpty());
}

// The third argument makes a variable stored. A later plain SetVar does not change what is read, a
// variable set in memory cannot become stored, and after the reset only the stored one is left.
TEST(AnalyticsVariables, StoredOnesWinAndOutliveTheProcess) {
    Analytics().SetVar("stored", 1, true);
    Analytics().SetVar("stored", 2);
    Analytics().SetVar("memory", 0.1f);
    EXPECT_EQ(Analytics().GetVarFloat("memory"), 0.1f);
    EXPECT_EQ(Analytics().GetVarInt("stored"), 1);
    EXPECT_THROW(Analytics().SetVar("memory", 3, true), std::logic_error);
    EXPECT_THROW(Analytics().GetVarInt(""), std::invalid_argument);

    ResetProcess();
    EXPECT_EQ(Analytics().GetVarInt("stored"), 1);
    EXPECT_EQ(Analytics().GetVarInt("memory", -1), -1);
}

class ErrorLogs : public WithServices {
protected:
    // The body is a JSON array and the pack its first element. An index without a request throws.
    JsonValue Pack(std::size_t index) const {
        return JsonValue::Parse(_server.Requests().at(index).body).AsArray().at(0);
    }

    Texts LinesOf(std::size_t index) const {
        const JsonValue pack = Pack(index);
        Texts lines;
        for (const JsonValue& line : pack["data"].AsArray()) lines.push_back(line["data"].AsString());
        return lines;
    }

    // Destroyed before the server in the base, so the address it sends to is there for as long as
    // it lives.
    RedashLogger _logger;
};

TEST_F(ErrorLogs, EachDistinctErrorOfTheMainThreadMakesOnePack) {
    const ExpectedErrors errors{"same", "worker", "after a failed login"};
    // Nothing is gathered, so this makes no request; the count of two below would show one.
    GlobalEventManager::Publish(SendLogsToServerEvent{"nothing gathered yet"});
    Log::Warning("logs are off");
    std::thread([] { Log::Error("worker"); }).join();
    Constants::LogsEnabled = true;
    Log::Warning("before");

    // The three "same" errors make two packs: the repeat adds none, but after the login the error
    // counts as new.
    for (int i = 0; i < 2; ++i) GameLogger::LogError("same");
    GlobalEventManager::Publish(FBAuthCompleteEvent{true, "friend"});
    GameLogger::LogError("same");
    FinishRequests();

    ASSERT_EQ(_server.Requests().size(), 2u);
    EXPECT_EQ(_server.Requests()[0].headers.at("Content-Type"), "application/json");
    // The warning from before LogsEnabled and the worker's error are absent. The trace names this
    // source file, so renaming the file breaks the match.
    EXPECT_THAT(LinesOf(0), ElementsAre("[a][r]before", ContainsRegex("same\nStacktrace:\n.*AnalyticsTest.cpp:")));
    EXPECT_EQ(Pack(0)["log"].AsString(), "[a][r][Trash] same");
    EXPECT_EQ(Pack(1)["indexID"].AsInt(), 2);
    EXPECT_EQ(Pack(0)["socialID"].AsString(), "");
    EXPECT_EQ(Pack(1)["socialID"].AsString(), "friend");

    GlobalEventManager::Publish(FBAuthCompleteEvent{false, ""});
    GameLogger::LogError("after a failed login");
    FinishRequests();
    ASSERT_EQ(_server.Requests().size(), 3u);
    // Three states differ: an empty id before a login, the id after one, and no key at all after a
    // failed one.
    EXPECT_EQ(Pack(2).Find("socialID"), nullptr);
}

TEST_F(ErrorLogs, TheLinesOfAFailedPackTravelWithTheNext) {
    _server.SetReply({"", 500});
    _logger.HandleLog("first", "", LogLevel::Error);
    RunWithRequests(10);
    // One pack that keeps failing is tried three times within the ten seconds, so the next pack is
    // at index 3.
    EXPECT_EQ(_server.Requests().size(), 3u);

    _logger.HandleLog(std::string(300, 'x'), "", LogLevel::Error);
    FinishRequests();
    EXPECT_THAT(LinesOf(3), ElementsAre(StartsWith("first"), StartsWith("xxx")));
    // The message is 300 characters long, but the pack's headline is cut to 255; the gathered
    // lines are a separate field.
    EXPECT_EQ(Pack(3)["log"].AsString().size(), 255u);
}

TEST_F(ErrorLogs, AFullBufferDropsAThousandLinesAfterItsFirst) {
    for (std::size_t i = 0; i < RedashLogger::GatheredLogsCountLimit; ++i)
        _logger.HandleLog(std::to_string(i), "", LogLevel::Info);
    _logger.PublishLogs("Logs from bugreport");
    FinishRequests();

    const Texts lines = LinesOf(0);
    ASSERT_EQ(lines.size(), 19000u);
    EXPECT_EQ(lines[0], " --- 1000 logs skipped --- ");
    EXPECT_EQ(lines[1], "1001");
}

// On the web build the social network hears of purchases and events through the page that hosts the game.
TEST(WebPageAppEvents, PurchasesAndEventsGoThroughThePage) {
    Constants::SetCurrentPlatformType(Constants::SN_Facebook);
    auto page = std::make_unique<FakeWebPage>();
    // Taken before the pointer is moved away. Moving a unique_ptr leaves the object where it is,
    // so the reference holds while the helper keeps the page.
    FakeWebPage& fake = *page;
    FBJSHelper::SetPage(std::move(page));

    const auto kit = ThroughWebPage(AnalyticsKits::Create().appEvents);
    kit->LogPurchase(4.99f, "USD", {{"product", "rubies_pouch"}});
    // An event without a value reaches the page with 0.
    kit->LogAppEvent("levelWon", std::nullopt, {{"level", "3"}});
    EXPECT_THAT(fake.Calls,
                ElementsAre(R"(purchase 4.99 USD {"product":"rubies_pouch"})", R"(event levelWon 0 {"level":"3"})"));
}

}  // namespace
}  // namespace Kavro
