/*
 * Checks the game's web requests against a loopback server: how replies and failures reach the
 * callbacks, retries, mirrors, signatures, logging and the choice of service addresses. The
 * fixture builds requests whose callbacks append a line to a shared list, and follows the event
 * that shows or hides the UI blocker. Sending does not wait for the reply; a test pumps with
 * FinishRequests or RunWithRequests before it looks at outcomes. Tests that need a configuration
 * call Start, which saves the override and then initializes the game server.
 */
#include <gmock/gmock.h>

#include <optional>

#include "core/events/CoreEvents.h"
#include "core/events/GlobalEventManager.h"
#include "core/files/FileStorageUtils.h"
#include "core/log/GameLogger.h"
#include "core/network/NetUtils.h"
#include "platform/base/Reset.h"
#include "platform/storage/Digest.h"
#include "server/client/EditorRequests.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;
using Fault = LoopbackServer::Fault;

class WebClient : public Test, public ISubscriber<ShowBlockUIEvent> {
protected:
    // Without subscribing, OnEvent would not be called and the blocker flag would stay false.
    WebClient() { Subscribe(); }

    void OnEvent(const ShowBlockUIEvent& e) override { _blockerShown = e.Show; }

    static void Start(std::string_view configOverride = "{}") {
        FileStorageUtils::SaveFileToPersistent("", "servers-config.json", configOverride);
        GameServer::Instance().Initialize(ServerDataType::Production);
    }

    // Both callbacks belong to the fixture and write one line per outcome, "ok", "network" or
    // "server" and then the text. A test may replace a callback on the returned request before
    // sending it.
    GameServer::URLRequest Request(std::optional<RequestParameters> parameters = std::nullopt, bool sign = false) {
        return GameServer::CreateUrlRequest(std::move(parameters), sign, "", !sign)
            .SetUri(_server.Url() + "/p")
            .SetSuccessCallback(this,
                                [this](const ServerResponce& reply) { _outcomes.push_back("ok " + reply.ToString()); })
            .SetErrorCallback(this, [this](const ServerErrorResponce& error) {
                _outcomes.push_back((error.IsNetworkHttpError ? "network " : "server ") + error.Error);
            });
    }

    LoopbackServer _server;
    std::vector<std::string> _outcomes;
    bool _blockerShown = false;
};

TEST_F(WebClient, EveryKindOfReplyEndsInOneCallbackAndReleasesTheBlocker) {
    // The expected texts are beginnings, not whole outcomes. Plain "status" and "error" keys pass
    // as success, while "_status" of "empty", "_error" and an <error> root are server errors. Text
    // that opens with "{" must be valid JSON, but broken XML still comes through as a reply.
    const std::pair<LoopbackServer::Reply, std::string> cases[] = {
        {{"done"}, "ok done"},
        {{R"({"status":"x","error":"y"})"}, "ok {"},
        {{"<levels/>"}, "ok <"},
        {{"<not xml"}, "ok <"},
        {{R"({"_status":"empty"})"}, "server "},
        {{R"({"_error":"no"})"}, "server no"},
        {{"<error>no <b>way</b></error>"}, "server no way"},
        {{"{\xFF garbage}"}, "server Invalid JSON"},
        {{"gone", 404}, "network HTTP status 404"},
        {{.fault = Fault::Truncated}, "network "},
        {{.fault = Fault::Silent}, "network Timeout"},
        {{.fault = Fault::Endless}, "network The reply is too large"},
    };

    for (const auto& [reply, outcome] : cases) {
        _outcomes.clear();
        _server.SetReply(reply);
        // A reply past what the game reads would be so again: the one that an error line tells of.
        std::optional<ExpectedErrors> tooLarge;
        if (reply.fault == Fault::Endless)
            tooLarge.emplace(std::initializer_list<std::string>{"larger than the game reads"});
        // The silent server would keep the request waiting, so that case alone sets a timeout of
        // 1.
        Request().SetTimeout(reply.fault == Fault::Silent ? 1 : 0).SendGet("Test", true);
        // Checked before any pumping: the blocker goes up on sending, not when the reply comes.
        EXPECT_TRUE(_blockerShown);

        FinishRequests();
        // Exactly one outcome is allowed, so a reply that called both callbacks, or one of them
        // twice, would fail here.
        EXPECT_THAT(_outcomes, ElementsAre(StartsWith(outcome)));
        EXPECT_FALSE(_blockerShown);
    }
}

TEST_F(WebClient, NetworkFailuresAreRetriedTwoSecondsApart) {
    _server.SetReply({"", 503});
    Request(RequestParameters{{"x", "1 2&"}}).SetAttempts(3).SendPost("Test", true, true);

    // Tries fall at about 0, 2 and 4 seconds, so after 3.75 two have been made and the third is
    // still due. The failures so far are not reported to the callback.
    RunWithRequests(3.75f);
    EXPECT_EQ(_server.Requests().size(), 2u);
    EXPECT_THAT(_outcomes, IsEmpty());
    EXPECT_TRUE(_blockerShown) << "the blocker stays up between tries";

    RunWithRequests(10);
    EXPECT_THAT(_outcomes, ElementsAre(StartsWith("network")));
    EXPECT_FALSE(_blockerShown);

    const auto requests = _server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // A space is sent as "+" and "&" as "%26". The parameters are in the address on all three
    // tries, while the body is empty on the first and carries them on the third.
    EXPECT_THAT(requests, Each(Field(&LoopbackServer::Request::target, "/p?x=1+2%26")));
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[2].body, "x=1+2%26");
}

TEST_F(WebClient, DeleteGetsOneMoreTryAndAServerErrorNone) {
    _server.SetReply({"", 500});
    // One attempt is asked for, yet two requests arrive: a delete gets a try on top of its count.
    Request().SetAttempts(1).SendDelete("Test");
    RunWithRequests(10);
    EXPECT_EQ(_server.Requests().size(), 2u);

    // Sent with a good HTTP status, so this is the server's own answer and not a network failure.
    // Five attempts are allowed, but the total goes just from 2 to 3.
    _server.SetReply({"<error/>"});
    Request().SetAttempts(5).SendGet("Test");
    RunWithRequests(10);
    EXPECT_EQ(_server.Requests().size(), 3u);
    // One outcome for each of the two requests, however many tries they took.
    EXPECT_EQ(_outcomes.size(), 2u);
}

TEST_F(WebClient, ACallbackThatThrowsOrHasLostItsOwnerDoesNoHarm) {
    const ExpectedErrors errors{"Server request:Thrower error: boom"};
    Request()
        .SetSuccessCallback(this, [](const ServerResponce&) { throw std::runtime_error("boom"); })
        .SendGet("Thrower", true);
    {
        // The owner is gone before the requests are pumped, so its callback must be skipped, yet
        // the blocker still has to come down.
        const Owner window;
        Request().SetSuccessCallback(&window, [](const ServerResponce&) { ADD_FAILURE(); }).SendGet("Orphan", true);
    }

    FinishRequests();
    // The error callback still belongs to the fixture; an empty list shows that a throwing success
    // callback is not turned into an error outcome.
    EXPECT_THAT(_outcomes, IsEmpty());
    EXPECT_FALSE(_blockerShown);
}

TEST_F(WebClient, MirrorsTakeTurnsUnlessFrozen) {
    Start(
        R"({"mirrors": [{"Domain": "127.0.0.1", "Mirrors": ["localhost", "127.0.0.1"]}, {"Domain": "none", "Mirrors": []}]})");
    // Both mirror names lead to the same loopback server, so the Host header is what tells which
    // one was used.
    const auto nextHost = [this] {
        Request().SendGet("Test");
        FinishRequests();
        return _server.Requests().back().headers.at("Host");
    };

    // The first two requests use different mirrors and the turn comes back to the first. Frozen
    // there, the third and fourth both use it; still rotating, the fourth would have gone to the
    // other.
    const std::string first = nextHost();
    EXPECT_NE(nextHost(), first);
    GameServer::Instance().FreezeMirrorsRotationForHost("127.0.0.1");
    EXPECT_EQ(nextHost(), first);
    EXPECT_EQ(nextHost(), first);
    EXPECT_FALSE(GameServer::Instance().GetNextMirrorForHost("none"));
}

TEST_F(WebClient, AMessageRequestCarriesBothSignatures) {
    Start();
    RequestParameters parameters = {{"method", "get"}, {"id", "u1"}};
    GameServerUtils::AddMessageParamsToReqeust(parameters);
    Request(parameters, true).SendPost("Test");
    FinishRequests();

    auto sent = _server.Requests().at(0).params;
    // The signature opens with the digit that is also hashed in front of the payload, so it is
    // read back from the request to work out the rest.
    const std::string digit = sent["ss"].substr(0, 1);
    EXPECT_EQ(sent["ss"], digit + Digest::Md5(digit + "harrowmire" + "fb" + "u1" + sent["reqId"] + "get"));

    // Sorts the values by length, and equal lengths keep the order they were added in, so the
    // order of the keys below matters. "u1", for one, comes before "get".
    std::multimap<std::size_t, std::string> byLength;
    for (const char* key : {"method", "id", "reqId", "game", "sn", "table", "ss", "r"})
        byLength.emplace(sent[key].size(), sent[key]);
    std::string values;
    for (const auto& [length, value] : byLength) values += value;
    // Three characters of the second signature have to occur somewhere in the digest. at() throws
    // if the parameter is missing, where [] would give an empty string that matches anything.
    EXPECT_THAT(Digest::Md5(values), HasSubstr(sent.at("oycdfXpnqcpmnj").substr(0, 3)));
}

TEST(SaveServiceSignature, CoversTheValuesInKeyOrderAndTheBody) {
    // The digit is followed by four hex characters of the digest, from offset 8, so a signature is
    // five characters long.
    const auto sign = [](char digit, const std::string& payload) {
        return digit + Digest::Md5(digit + payload).substr(8, 4);
    };

    const std::string made = GameServerUtils::SaviourRequestSign({{"vendorID", "v"}, {"saveID", "7"}}, "body");
    // Values are joined in key order, not as given: saveID before vendorID, then the body, which
    // makes "7vbody".
    EXPECT_EQ(made, sign(made[0], "7vbody"));

    StateSaviourResponce reply{.saveID = 7, .sign = sign('3', "17"), .code = SaviourCode::Restore};
    EXPECT_TRUE(GameServerUtils::VerifySaviourRequestSign(reply));
    // The signature was made without this data, so adding it afterwards must break the match. A
    // reply with no signature is refused as well.
    reply.data = "forged";
    EXPECT_FALSE(GameServerUtils::VerifySaviourRequestSign(reply));
    EXPECT_FALSE(GameServerUtils::VerifySaviourRequestSign({}));
}

TEST_F(WebClient, TheAuthKeyIsSentButNeverLogged) {
    std::string log;
    const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
    GameLogger::Init(false);
    // A failing request is used because it writes a log line. Finding "code:500" proves that the
    // listener was catching text, without which the key's absence would mean nothing.
    _server.SetReply({"", 500});

    GameServer::CreateUrlRequest(RequestParameters(), false, "s3cret").SetUri(_server.Url()).SendGet("Test");
    FinishRequests();
    EXPECT_EQ(_server.Requests().at(0).params.at("authKey"), "s3cret");
    EXPECT_THAT(log, AllOf(HasSubstr("code:500"), Not(HasSubstr("s3cret"))));
}

TEST_F(WebClient, StagingIsRememberedAndNothingShippedPointsOutside) {
    Start();
    const std::string production = GameServer::Config().StateSaviourUrl();
    GameServer::Instance().ForceDevType();

    // Stands in for a restart: the dev type has to come back from what was stored, as Start passes
    // Production.
    ResetProcess();
    Start();
    EXPECT_EQ(GameServer::Instance().GetServerType(), "dev");
    EXPECT_NE(GameServer::Config().StateSaviourUrl(), production);
    GameServer::Instance().ResetType();
    EXPECT_EQ(GameServer::Config().StateSaviourUrl(), production);

    const std::string shipped = LoadableResourceHelper::LoadPackagedText(Constants::ServerConfigDataPath);
    EXPECT_FALSE(Strings::Contains(Strings::Replace(shipped, "://127.0.0.1:", ""), "://"));
}

TEST_F(WebClient, TheServicesOriginMovesEveryWebAddressButNotTheOverlay) {
    // Set before Start, so that the configuration is built with it. Its closing slash must not be
    // doubled in the addresses below, and the address given in the override wins over it.
    ServerConfigData::SetServicesOrigin("http://127.0.0.1:5555/");
    Start(R"({"prod": {"leaderboards": "http://127.0.0.1:6666/boards"}})");
    const ServerConfigData& config = GameServer::Config();
    EXPECT_EQ(config.StateSaviourUrl(), "http://127.0.0.1:5555/saves/saviour");
    EXPECT_EQ(config.CurrentUrlsData().manifestURL, "http://127.0.0.1:5555/manifest");
    EXPECT_EQ(config.GetKavroAnalyticUri(), "http://127.0.0.1:5555/analytics/qlvu/user");
    EXPECT_EQ(config.GetReachabilityProbeUri(), "http://127.0.0.1:5555/");
    EXPECT_EQ(config.CurrentUrlsData().leaderboards, "http://127.0.0.1:6666/boards");
    // The push channel is no web address, and moves on its own.
    EXPECT_EQ(config.ClansSocketAddress(), "127.0.0.1:8481");

    ServerConfigData::SetServicesOrigin("");
    ServerConfigData::SetServicesPushAddress("127.0.0.1:7777");
    // The new settings are checked on a freshly started process, so nothing built with the earlier
    // origin remains.
    ResetProcess();
    Start();
    EXPECT_EQ(GameServer::Config().StateSaviourUrl(), "http://127.0.0.1:8471/saves/saviour");
    EXPECT_EQ(GameServer::Config().ClansSocketAddress(), "127.0.0.1:7777");

    ServerConfigData::SetServicesPushAddress("");
    ResetProcess();
    Start();
    EXPECT_EQ(GameServer::Config().ClansSocketAddress(), "127.0.0.1:8481");
}

TEST_F(WebClient, EditorToolsPostTheirFieldsInOrder) {
    EXPECT_THROW(EditorRequests::LoadLevelGroupList({}), std::logic_error);

    // Doubled braces are fmt's escape for single ones; the one plain pair takes the server's
    // address.
    Start(fmt::format(R"({{"prod": {{"levelToolkit": "{}"}}}})", _server.Url()));
    EditorRequests::IncrementAndSaveLevel("saga", 3, "<task/>", {});
    FinishRequests();
    // `r` differs from call to call and is matched by pattern. The name and number join as
    // "saga:3", with the colon sent as %3A, and the empty comment and author fields are sent too.
    EXPECT_THAT(_server.Requests().at(0).body,
                MatchesRegex("r=[0-9.]+&method=publish&id=saga%3A3&game=hm&content=%3Ctask%2F%3E&comment=&author="));
}

TEST_F(WebClient, TheInternetProbeWantsAGoodStatus) {
    std::vector<bool> results;
    const auto probe = [&] {
        NetUtils::CheckInternetAvailable(
            this, [&](bool isAvailable) { results.push_back(isAvailable); }, _server.Url());
        FinishRequests();
    };

    probe();
    _server.SetReply({"", 404});
    probe();
    Http::SetNetworkReachable(false);
    probe();
    // A 404 shows that the server answered, but still counts as no internet. With the network
    // marked unreachable the probe fails without sending, so the server has seen two requests and
    // not three.
    EXPECT_THAT(results, ElementsAre(true, false, false));
    EXPECT_EQ(_server.Requests().size(), 2u);
    EXPECT_FALSE(_blockerShown);
}

}  // namespace
}  // namespace Kavro
