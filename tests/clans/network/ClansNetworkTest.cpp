/*
 * Runs the clan client against a scripted server and checks what becomes of each reply: a typed
 * result, an error for the caller, an event on the bus, a log line, or nothing. Most tests set an
 * answer, send a request, let it finish and then look at the callback's outcome and the collected
 * events. The server clock and the profile id live in the shared network object and carry over
 * from one request to the next within a test. The last test checks the JSON that requests write.
 */
#include "clans/ClanTestSupport.h"

namespace Kavro {
namespace {

using namespace testing;

class ClanClient : public ClanTest {
protected:
    // A method whose refusals the client takes as errors.
    static constexpr char Generic[] = "community/create";

    // Holds what the callbacks delivered; both fields stay empty when neither was called.
    struct Outcome {
        std::optional<ClanJoinResponse> reply;
        std::optional<ClanErrorResponse> error;
    };

    // The method can be swapped while the request and reply types stay the same, which lets one
    // helper reach methods with different error handling. The callbacks write to a local by
    // reference, so the requests must finish before it returns.
    Outcome Join(const std::string& method = "community/join") {
        Outcome outcome;
        Manager().Network().SendRequest<ClanJoinResponse>(
            method, ClanJoinRequest("c9"), [&](const ClanJoinResponse& reply) { outcome.reply = reply; },
            [&](const ClanErrorResponse& error) { outcome.error = error; });
        FinishRequests();
        return outcome;
    }

    // The text is captured by value because the server calls the function later, when the argument
    // may be gone.
    void Answer(const std::string& method, const std::string& text) {
        server.Answer(method, [text](const JsonValue&) { return text; });
    }

    Heard<ClanRequestErrorEvent> errorEvents;
};

TEST_F(ClanClient, EveryReplyEndsInOneCallbackAndAnnouncedFailuresOnTheBus) {
    struct Case {
        std::string reply;
        std::string error;  // empty for a success
        bool serverError = false;
    };
    // The whole text is scripted, envelope included. A missing response node, an empty response
    // object and an empty body are failures found by the client; only an error node inside the
    // response counts as the server's.
    const Case cases[] = {
        {R"({"timestamp":5,"response":{"request":"r1","status":1}})", ""},
        {"{}", "client: response node not found, serverError: False"},
        {"{\"response\":{}}\n", "client: response is not json, serverError: False"},
        {"", "client: response is not json, serverError: False"},
        {R"({"timestamp":1000,"response":{"error":{"category":"c","message":"m"}}})", "c: m, serverError: True", true},
        {R"({"response":{"status":"one"}})", "client: response parsing error"},
        {R"({"response":[1]})", "client: response parsing error"},
        // Text that the web client cannot read is its own kind of failure.
        {R"({"response":{"status":1},})", "net: Invalid JSON"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reply);
        // Events from the previous case would spoil the count of exactly one.
        errorEvents.clear();
        Answer(Generic, test.reply);
        if (test.error.empty()) {
            const Outcome outcome = Join(Generic);
            ASSERT_TRUE(outcome.reply);
            EXPECT_EQ(outcome.reply->Request, "r1");
            EXPECT_EQ(outcome.reply->ServerTimestamp, 5);
            EXPECT_TRUE(errorEvents.empty());
            continue;
        }
        // The expectation has to exist before the request runs and ends with this pass of the
        // loop. Failures of the net category get none, as they are not logged.
        std::optional<ExpectedErrors> logged;
        if (!test.error.starts_with("net"))
            logged.emplace(std::initializer_list<std::string>{"'community/create' error"});
        const Outcome outcome = Join(Generic);
        ASSERT_TRUE(outcome.error);
        EXPECT_THAT(outcome.error->ToString(), StartsWith(test.error));
        ASSERT_EQ(errorEvents.size(), 1u);
        // An unreadable reply counts as a connection error too; just the error sent by the server
        // does not.
        EXPECT_EQ(errorEvents[0].IsConnectionError, !test.serverError);
    }
}

TEST_F(ClanClient, KeepsTheServersClockFromIntegerStampsOnly) {
    EXPECT_EQ(Manager().CurrentServerTimestamp(), ClansNetwork::ClientTimestamp()) << "before any reply";

    // The stamp is a base to which elapsed time is added: 5000 plus the 2500 ms skipped gives
    // 7500.
    Answer(Generic, R"({"timestamp":5000,"response":{"status":1}})");
    Join(Generic);
    TestClock().Skip(std::chrono::milliseconds(2500));
    EXPECT_EQ(Manager().CurrentServerTimestamp(), 7500);

    // A stamp that is no integer, or one past any moment that the clock could add to, is no stamp.
    for (const char* stamp : {R"("9000")", "9000.5", "-1", "9223372036854775807"}) {
        Answer(Generic, std::string(R"({"timestamp":)") + stamp + R"(,"response":{"status":1}})");
        const Outcome outcome = Join(Generic);
        ASSERT_TRUE(outcome.reply);
        // A bad stamp reads as 0 and does not fail the reply, and the clock goes on from the last
        // good one.
        EXPECT_EQ(outcome.reply->ServerTimestamp, 0);
        EXPECT_EQ(Manager().CurrentServerTimestamp(), 7500);
    }

    // A stamp on a reply that then fails still counts.
    Answer(Generic, R"({"timestamp":100,"response":{"error":{"category":"c","message":"m"}}})");
    ExpectedErrors expected{"'community/create' error: 'c' - 'm'"};
    Join(Generic);
    // The clock follows the server even backwards, here from 7500 to 100.
    EXPECT_EQ(Manager().CurrentServerTimestamp(), 100);
}

TEST_F(ClanClient, SilencedMethodsReportOnlyToTheirCallback) {
    Answer("community/list", "{}");
    Answer("community/search", "{}");
    // Both failures are logged; being silenced concerns the event on the bus alone.
    ExpectedErrors expected{"'community/list' error", "'community/search' error"};
    Join("community/list");
    EXPECT_TRUE(errorEvents.empty());
    Join("community/search");
    // The events were not cleared in between, so the single one comes from the search.
    EXPECT_EQ(errorEvents.size(), 1u);
}

// Another leader may have answered a join request first, and an open ask for lives may not be known yet right after a
// start: the server's refusals of these are no errors, and a reply that cannot be read still is.
TEST_F(ClanClient, RefusalsOfWhatHasGoneOrIsNotKnownYetAreNoErrors) {
    Answer("community/accept", R"({"response":{"error":{"category":"server","message":"no such join request"}}})");
    Answer("community/decline", R"({"response":{"error":{"category":"server","message":"no such join request"}}})");
    Manager().AcceptJoinRequest("r1");
    Manager().DeclineJoinRequest("r2");
    FinishRequests();
    // Each refusal still reaches the bus as an event, though no log line is expected for it.
    EXPECT_EQ(errorEvents.size(), 2u);

    // An ask for lives while the server still holds an open one of the player's, not known before the history came.
    Answer("chat/request", R"({"response":{"error":{"category":"server","message":"an ask is open"}}})");
    Manager().RequestChatLife();
    // The entry is added before any reply, so a refusal has to remove it again.
    EXPECT_EQ(Manager().ChatHistoryEntries.size(), 1u) << "shown at once";
    FinishRequests();
    EXPECT_TRUE(Manager().ChatHistoryEntries.empty()) << "taken back";

    // A life sent to an ask that expired meanwhile.
    Answer("chat/respond", R"({"response":{"error":{"category":"server","message":"the ask for lives has expired"}}})");
    const auto ask = std::make_shared<ClanLifeRequestModel>("a1", 0, "someone", 1);
    Manager().SendChatLife(ask);
    FinishRequests();
    EXPECT_TRUE(ask->Responses.empty()) << "taken back";

    // A join, when the player has been taken into a clan meanwhile: the manager looks at the player's clan again.
    Answer("community/join",
           R"({"response":{"error":{"category":"server","message":"the player is in a clan already"}}})");
    EXPECT_TRUE(Join().error);

    // This reply has no response node, so the failure is the client's own and is logged even for a
    // method whose refusals are not.
    Answer("community/accept", "{}");
    ExpectedErrors expected{"'community/accept' error: 'client'"};
    Manager().AcceptJoinRequest("r3");
    FinishRequests();
}

// An HTTP status of 503 takes the same way as other failures, to the callback and the bus, but
// without a log line.
TEST_F(ClanClient, ATransportFailureIsANetErrorAndNotLogged) {
    ClansNetwork& network = Manager().Network();
    server.Status("community/leave", 503);
    std::optional<ClanErrorResponse> error;
    network.SetProfileId("u7");
    // The success callback is left empty, which the client accepts.
    network.SendEmptyRequest<ClanEmptyResponse>("community/leave", {},
                                                [&](const ClanErrorResponse& failure) { error = failure; });
    FinishRequests();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Category, "net");
    EXPECT_FALSE(error->IsServerError);
    ASSERT_EQ(errorEvents.size(), 1u);
    EXPECT_TRUE(errorEvents[0].IsConnectionError);
}

TEST_F(ClanClient, AReplyForAnEarlierProfileIsDroppedAndAddressesFollowTheId) {
    // The answer carries a current stamp, so a dropped reply that still set the clock would have
    // something to set it with.
    server.Answer("community/join", [this](const JsonValue&) {
        return R"({"timestamp":)" + std::to_string(ClanServer::Timestamp()) + R"(,"response":{"status":1}})";
    });
    ClansNetwork& network = Manager().Network();
    network.SetProfileId("first");
    bool called = false;
    network.SendRequest<ClanJoinResponse>(
        "community/join", ClanJoinRequest("c9"), [&](const ClanJoinResponse&) { called = true; },
        [&](const ClanErrorResponse&) { called = true; });
    // The profile changes while the request is under way. Its reply belongs to the earlier player,
    // so neither callback may run and the clock must not move.
    network.SetProfileId("second");
    const std::int64_t clock = Manager().CurrentServerTimestamp();
    FinishRequests();
    EXPECT_FALSE(called);
    EXPECT_EQ(Manager().CurrentServerTimestamp(), clock);

    // One at a time, so that they arrive in order.
    network.SendRequest<ClanJoinResponse>("community/join", ClanJoinRequest("c9"));
    FinishRequests();
    network.SetProfileId("a&v=2");
    network.SendRequest<ClanJoinResponse>("community/join", ClanJoinRequest("c9"));
    FinishRequests();
    const auto requests = server.Requests("community/join");
    // The dropped request did reach the server, so it is counted as well.
    ASSERT_EQ(requests.size(), 3u);
    // The & and = of the id are escaped as %26 and %3D, which keeps the whole id in the user
    // parameter.
    EXPECT_EQ(requests[2].query, "/clans/community/join?user=a%26v%3D2&v=1&version=50.24.0&velqor=true")
        << "an id cannot add parameters";
    // The address keeps the id that was set when the request was sent, although another was set
    // before the reply came.
    EXPECT_EQ(requests[0].query, "/clans/community/join?user=first&v=1&version=50.24.0&velqor=true");
    EXPECT_EQ(requests[1].query, "/clans/community/join?user=second&v=1&version=50.24.0&velqor=true");
    EXPECT_EQ(requests[1].body, JsonValue::Parse(R"({"community":"c9"})"));
}

// The comparison is with the exact text, so the order of the keys counts too. Fields left unset
// are not written, while query appears without being set here.
TEST(ClanRequests, WriteTheirKeysAndLeaveOutWhatIsAbsent) {
    ClanEditProfileRequest profile;
    profile.Name = "Tess";
    profile.Level = 3;
    profile.Locale = "en";
    EXPECT_EQ(profile.ToJson().ToJson(), R"({"name":"Tess","level":3,"locale":"en","query":true})");

    ClanEditRequest edit;
    edit.Name = "N";
    edit.Description = "D";
    edit.Logo = 4;
    edit.MinLevel = 10;
    edit.IsPrivate = true;
    EXPECT_EQ(edit.ToJson().ToJson(),
              R"({"name":"N","description":"D","logo":4,"min_level":10,"is_private":true,"query":true})");
    EXPECT_EQ(ClanMembersRequest({"c1"}).ToJson().ToJson(), R"({"communities":["c1"]})");
    // A false is a value and is written, not treated as absent.
    EXPECT_EQ(ClanRatingRequest(false).ToJson().ToJson(), R"({"local":false})");
    // Without an argument the request asks from time 0.
    EXPECT_EQ(ClanStatusRequest().ToJson().ToJson(), R"({"since":0})");
}

}  // namespace
}  // namespace Kavro
