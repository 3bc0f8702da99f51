#include <filesystem>

#include "app/GameTest.h"
#include "core/Constants.h"
#include "core/FakeWebPage.h"
#include "core/json/JsonValue.h"
#include "core/network/NetUtils.h"
#include "core/web/FBJSHelper.h"
#include "platform/base/Clock.h"
#include "platform/social/SocialNetwork.h"
#include "platform/storage/Digest.h"
#include "platform/storage/Files.h"
#include "platform/web/LocalWebPage.h"
#include "services/Database.h"
#include "social/account/IFacebookManager.h"
#include "support/ExpectedErrors.h"
#include "support/LoopbackServer.h"

namespace Kavro {
namespace {

using namespace testing;

// Collects state names in order of entry. It hears nothing before its construction, so it has to
// exist before Launch() for the list to hold the start's first state.
struct StateLog : ISubscriber<OnGameStateEnterEvent> {
    StateLog() { Subscribe(); }
    void OnEvent(const OnGameStateEnterEvent& e) override { names.push_back(e.GameState->Name()); }

    std::vector<std::string> names;
};

// The game as the web build, against the desktop's stand-in page and a progress store on this machine.
class WebBuild : public GameTest {
protected:
    // The store's address is known once _store is constructed, and the configuration has to be on
    // disk before the game launches, so it is written here and not in a test.
    WebBuild() {
        Files::WriteAtomic(Files::DataFolder() / "servers-config.json",
                           R"({"prod": {"remoteProgressURL": ")" + _store.Url() + R"(/progress"}})");
        // In these tests code 1 leads to a new player, while code 0 hands over a save.
        StoreAnswers(1);
    }

    void Launch() {
        Constants::SetCurrentPlatformType(Constants::SN_Facebook);
        game.Launch();
    }

    // What the store answers every request with from now on: the code and the save.
    void StoreAnswers(int code, const std::string& save = "") {
        // The save travels as Base64, so its quotes and braces need no escaping inside the JSON.
        // The doubled braces are fmt's escapes: code 1 with an empty save gives {"error": "",
        // "sign": "", "data": "", "code": 1}.
        _store.SetReply(
            {fmt::format(R"({{"error": "", "sign": "", "data": "{}", "code": {}}})", Digest::ToBase64(save), code)});
    }

    // The last progress that reached the store.
    std::string Stored() const {
        // Goes from the newest request back and passes over those that aren't a POST. An empty
        // result means either that nothing was posted or that the newest post isn't Base64.
        const std::vector<LoopbackServer::Request> requests = _store.Requests();
        for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
            if (request->method == "POST") return Digest::FromBase64(request->body).value_or("");
        }
        return {};
    }

    // The cast throws std::bad_cast if the page in place is not a LocalWebPage.
    static LocalWebPage& Page() { return dynamic_cast<LocalWebPage&>(FBJSHelper::Page()); }

    // Belongs to the fixture, not to a session, so its requests and its reply outlast game.Quit()
    // and a second Launch().
    LoopbackServer _store;
};

TEST_F(WebBuild, ANewPlayerStartsFromThePagesAccountAndIsStoredRemotely) {
    const StateLog states;
    Launch();
    game.Tap("okButton");
    game.WaitForWindow("GameLoadingUI");
    game.WaitUntil([&] { return game.FindControl("GameLoadingUI/playButton") != nullptr; }, "the play button", 30);

    game.Tap("GameLoadingUI/playButton");
    game.WaitForWindow("HtmlIntroVideoUI");
    game.Wait(1);
    game.Tap("skipButton");
    game.WaitForState("TownState");

    // ElementsAre compares both order and length, so a state added to the start, dropped from it
    // or moved within it fails here.
    EXPECT_THAT(
        states.names,
        ElementsAre("GDPRAcceptState", "AnalyticsInitState", "ResourcesGameDataLoadingState", "InitializeSoundsState",
                    "RemotePlayerProgressLoadingState", "ProcessBundlesCacheState", "ResourcesLocalesLoadingState",
                    "InitABTestsGameState", "ResourcesLevelsLoadingState", "WebGLInitFacebookState",
                    "LoadInitialGameState", "InitialTownLoaderState", "HtmlIntroVideoState", "TownState"));
    EXPECT_EQ(Progress().UserID, "local-player");
    EXPECT_EQ(Time.targetFrameRate, -1);

    // The page has logged the player in, with the friends.
    IFacebookManager& account = game.Session().Managers.Get<IFacebookManager>();
    EXPECT_TRUE(account.IsAuthenticated());
    EXPECT_EQ(account.User()->GetFullName(), "Robin Marsh");
    EXPECT_EQ(account.GetFriendsIdsAsString(), "local-friend-1,local-friend-2,local-friend-3");
    EXPECT_THAT(account.User()->GetAvatarUri(), EndsWith("/local-player/picture?width=128&height=128&type=square"));
    std::vector<bool> results;
    account.AppRequest({.Message = "A life for you", .RecipientIds = {"local-friend-1"}},
                       {Owner::Process(), [&](bool sent) { results.push_back(sent); }});
    // Logging out reports success and yet leaves the user in place, as the check of User() below
    // shows.
    account.Logout({Owner::Process(), [&](bool done) { results.push_back(done); }});
    game.Wait(0.1f);
    EXPECT_THAT(results, ElementsAre(true, true));
    EXPECT_TRUE(account.User());
    EXPECT_THAT(Page().EvaluatedScripts(), Contains("onClientLoadingCompleted();"));
    // A link is opened by the page, and nothing in it can end the script's text.
    WebUtils::OpenURL("https://example.org/?a='); alert('b");
    // Each quote becomes %27 and the space becomes %20, while the bracket and the semicolon pass
    // unchanged. A bare quote would close the string literal, and the rest of the address would
    // run as script.
    EXPECT_EQ(Page().EvaluatedScripts().back(), "window.open('https://example.org/?a=%27);%20alert(%27b', '_blank');");
    EXPECT_EQ(_store.Requests()[0].params.at("userID"), "local-player");

    game.Wait(1);
    const std::string stored = Stored();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(JsonValue::Parse(stored)["UserID"].AsString(), "local-player");
    // On the web the progress goes to the store alone, so no local progress file may appear beside
    // it.
    EXPECT_FALSE(std::filesystem::exists(Constants::GetPlayerProgressPath()));

    // The analytics know the player by the web's own platform type.
    Services::Database db(Files::DataFolder() / "services/services.sqlite");
    const auto platforms = [&] {
        return db.Query(
            "SELECT json_extract(params, '$.platform') FROM analytics "
            "WHERE event = 'users' AND json_extract(params, '$.platform') IS NOT NULL");
    };
    game.WaitUntil([&] { return !platforms().empty(); }, "the analytics' user properties", 30);
    // The loop would also pass over no rows at all; the wait before it ensures that there is at
    // least one.
    for (const auto& row : platforms()) EXPECT_EQ(Services::Text(row[0]), "fb");
}

// The sound part of the page's data is kept and the rest falls back: the id "fb-7" is used,
// friends data of "{" gives an empty list, and a currency that is a string instead of an object
// gives USD.
TEST_F(WebBuild, APageThatTellsNonsensePlaysWithTheDefaults) {
    auto page = std::make_unique<FakeWebPage>();
    page->UserId = "fb-7";
    page->SnInfo = R"({"id": "fb-7", "currency": "not an object"})";
    page->FriendsData = "{";
    FBJSHelper::SetPage(std::move(page));

    const ExpectedErrors errors{"The page's friends can't be read"};
    Launch();
    game.Tap("okButton");
    game.WaitForState("InitialTownLoaderState");

    const IFacebookManager& account = game.Session().Managers.Get<IFacebookManager>();
    EXPECT_EQ(account.User()->Id(), "fb-7");
    EXPECT_EQ(account.Friends()->Count(), 0);
    EXPECT_EQ(FBJSHelper::GetCurrencyHelper()->UserCurrency(), "USD");
    EXPECT_EQ(Progress().UserID, "fb-7");
}

// The first session produces a real save, which is served back with one field altered. A new
// player would not come by a RegDate of 12345, so finding it shows that the save itself was
// loaded.
TEST_F(WebBuild, TheStoredProgressIsPlayedOn) {
    Launch();
    game.Tap("okButton");
    game.WaitUntil([&] { return game.FindControl("GameLoadingUI/playButton") != nullptr; }, "the play button", 30);
    game.Quit();
    std::string stored = Stored();
    ASSERT_FALSE(stored.empty());

    JsonValue progress = JsonValue::Parse(stored);
    progress.Set("RegDate", 12345);
    StoreAnswers(0, progress.ToJson(true));
    Launch();
    game.WaitForState("InitialTownLoaderState");
    EXPECT_EQ(Progress().RegDate, 12345);
}

TEST_F(WebBuild, ASaveThatCantBePlayedIsKeptAsideAndANewPlayerStarts) {
    // The cases are an empty save, one from a client version above the running one, and one cut
    // off after a comma. isKept tells whether the save's exact text must be found set aside.
    struct Case {
        std::string save;
        std::vector<std::string> errors;
        bool isKept;
    } cases[] = {
        {"", {}, false},
        {R"({"UserID": "local-player", "CurrentClientVersion": "99.0.0"})",
         {"Invalid situation - pp version > client version"},
         true},
        {R"({"UserID": "local-player", "CurrentClientVersion": "1.0.0", )",
         {"Deserialize PlayerProgress error", "Can't deserialize stored player progress"},
         true},
    };

    for (const Case& c : cases) {
        StoreAnswers(0, c.save);
        std::optional<ExpectedErrors> errors;
        // An initializer list has its length fixed in the source, so each number of messages needs
        // its own line. The optional stays empty for a case that expects no errors.
        if (c.errors.size() == 1) errors.emplace(std::initializer_list<std::string>{c.errors[0]});
        if (c.errors.size() == 2) errors.emplace(std::initializer_list<std::string>{c.errors[0], c.errors[1]});
        Launch();
        if (game.IsOpen("StartupNoticeUI")) game.Tap("okButton");
        game.WaitForState("InitialTownLoaderState");
        EXPECT_EQ(Progress().UserID, "local-player");
        EXPECT_NE(Progress().CurrentClientVersion.ToString(), "99.0.0");
        game.Quit();

        const auto aside = Files::DataFolder() / "PlayerProgress.remote-refused-1";
        EXPECT_EQ(Files::Read(aside, 64 << 20), c.isKept ? std::optional(c.save) : std::nullopt) << c.save;
        // Each case looks under the same file name, so a copy left behind would be taken for the
        // next case's.
        std::filesystem::remove(aside);
    }
}

// The most lives plus more than two thousand million above them overflowed an int: the game logged thousands of errors
// a day, went round in circles, and sent the progress back to the store, so that it stayed.
TEST_F(WebBuild, AStoredProgressPastTheBoundsOfItsLivesIsKeptAsideAndNeverSentBack) {
    Launch();
    game.Tap("okButton");
    game.WaitUntil([&] { return game.FindControl("GameLoadingUI/playButton") != nullptr; }, "the play button", 30);
    game.Quit();
    JsonValue progress = JsonValue::Parse(Stored());
    ASSERT_TRUE(progress.Find("LivesState"));
    progress.Find("LivesState")->Set("_extraLives", 2147483647);
    const std::string poisoned = progress.ToJson(true);

    StoreAnswers(0, poisoned);
    // Requests from this index on belong to the second session.
    const std::size_t before = _store.Requests().size();
    {
        const ExpectedErrors errors{"The stored player progress is refused"};
        Launch();
        game.WaitUntil([&] { return game.FindControl("GameLoadingUI/playButton") != nullptr; }, "the play button", 30);
        game.Tap("GameLoadingUI/playButton");
        game.WaitForWindow("HtmlIntroVideoUI");
        game.Wait(1);
        game.Tap("skipButton");
        game.WaitForState("TownState");
        game.Wait(1);
    }
    EXPECT_EQ(Progress().UserID, "local-player");
    EXPECT_EQ(Progress().LivesState.GetCurrentLives(), Constants::MaxLives);
    EXPECT_EQ(Files::Read(Files::DataFolder() / "PlayerProgress.remote-refused-1", 64 << 20), poisoned);

    const std::vector<LoopbackServer::Request> requests = _store.Requests();
    // At least two new requests are required, so that the loop has more to look at than a single
    // load.
    ASSERT_GT(requests.size(), before + 1);
    for (std::size_t i = before; i < requests.size(); ++i) {
        if (requests[i].method != "POST") continue;
        const JsonValue sent = JsonValue::Parse(Digest::FromBase64(requests[i].body).value_or("{}"));
        EXPECT_EQ(sent["LivesState"]["_extraLives"].AsInt(), 0);
    }
}

TEST_F(WebBuild, WhileTheStoreFailsTheGameAsksAgainAndStartsNoNewPlayer) {
    const ExpectedErrors expected{"load progress error: responce is empty!", "load progress error: down for repairs",
                                  "load progress failed: Server internal error",
                                  "progress load server error: HTTP status 503"};
    // Until the store has been asked twice more, so that its answer has been read at least once.
    double firstAsked = 0;
    const auto answers = [&](const LoopbackServer::Reply& reply) {
        const std::size_t asked = _store.Requests().size();
        _store.SetReply(reply);
        // No request has been recorded on the first call alone, so the game launches once, with
        // the first failure already in place. Later calls change the answer under the running
        // game.
        if (asked == 0) {
            Launch();
            game.Tap("okButton");
            firstAsked = Time.unscaledTime;
        }
        // Two tries can be 64 s apart each, 128 s together, which the 150 s cover.
        game.WaitUntil([&] { return _store.Requests().size() >= asked + 2; }, "two more tries", 150);
        EXPECT_EQ(game.StateName(), "RemotePlayerProgressLoadingState");
    };

    answers({""});
    answers({R"({"error": "down for repairs", "code": 2})"});
    answers({R"({"error": "", "code": 2})"});
    answers({"gone", 503});
    // Asked ever less often: 5, 10, 20, 40 and then 64 s apart, where it was every 5 s.
    EXPECT_GT(Time.unscaledTime - firstAsked, 5 + 10 + 20 + 40 + 64 * 3 - 10);

    // The next try, a minute on, finds the store back.
    StoreAnswers(1);
    // The limit of 70 s is just above the longest gap of 64 s, so one more try falls within it.
    game.WaitUntil([&] { return game.StateName() == "InitialTownLoaderState"; }, "the store's answer", 70);
    EXPECT_EQ(Progress().UserID, "local-player");
}

}  // namespace
}  // namespace Kavro
