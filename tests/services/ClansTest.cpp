// The clan server: profiles and clans, joining and leaving, the leader's rights, the chat and asks for lives, the
// seeded clans' bots, and the push channel that sends the clan's new entries.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>

#include "ServicesFixture.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::json;
using ClansTest = ServicesTest;

// The envelope's "response".
Json Call(const httplib::Client& client, const std::string& method, const std::string& user, const Json& body = {}) {
    const auto reply =
        const_cast<httplib::Client&>(client).Post("/clans/" + method + "?user=" + user + "&v=1&version=1.0&velqor=true",
                                                  body.is_null() ? "{}" : body.dump(), "application/json");
    EXPECT_EQ(reply->status, 200) << reply->body;
    const Json envelope = Json::parse(reply->body);
    EXPECT_TRUE(envelope["timestamp"].is_number_integer());
    return envelope["response"];
}

std::string Refusal(const Json& response) {
    return response.contains("error") ? response["error"]["message"].get<std::string>() : "";
}

// A player with a profile at the given level.
void MakePlayer(const httplib::Client& client, const std::string& id, int level) {
    Call(client, "profile/edit", id, {{"name", id}, {"level", level}, {"query", true}});
}

TEST_F(ClansTest, AProfileStartsWithoutAClanAndFindsTheSeededOnes) {
    const auto client = Client();
    const Json profile = Call(client, "profile/get", "ana");
    EXPECT_EQ(profile["id"], "ana");
    EXPECT_EQ(profile["updated_at"], Start);
    EXPECT_FALSE(profile.contains("community"));
    EXPECT_EQ(Call(client, "community/get", "ana"), (Json{{"updated_at", Start}}));

    const Json list = Call(client, "community/list", "ana");
    ASSERT_GE(list["communities"].size(), 4u);
    EXPECT_EQ(list["communities"][0]["min_level"], 0);
    EXPECT_GT(list["communities"][0]["member_count"], 0);
    // A seeded clan bears a name that the game lets a player give a clan: 3 to 14 letters.
    for (const Json& clan : list["communities"]) {
        const std::string name = clan["name"];
        EXPECT_TRUE(name.size() >= 3 && name.size() <= 14) << name;
    }

    const Json found = Call(client, "community/search", "ana", {{"query", "reed"}});
    ASSERT_EQ(found["communities"].size(), 1u);
    EXPECT_EQ(found["communities"][0]["name"], "Reedwater");
    // A query is a text to look for, never a pattern.
    EXPECT_TRUE(Call(client, "community/search", "ana", {{"query", "%"}})["communities"].empty());
    EXPECT_FALSE(Call(client, "community/rating", "ana", {{"local", false}})["communities"].empty());
}

// A clan keeps the newest of its chat lines, as many as the game keeps live; what else its history holds stays.
TEST_F(ClansTest, AClanKeepsAsManyChatLinesAsTheGameShows) {
    const auto client = Client();
    MakePlayer(client, "ana", 45);
    ASSERT_EQ(Call(client, "community/join", "ana", {{"community", "clan-reedwater"}})["status"], 1);
    for (int i = 0; i < 105; ++i)
        ASSERT_EQ(Refusal(Call(client, "chat/post", "ana", {{"text", "line " + std::to_string(i)}})), "");
    const Json history = Call(client, "chat/history", "ana", {{"since", 0}});
    std::vector<std::string> lines;
    for (const Json& entry : history["history"]) {
        if (entry["type"] == 0) lines.push_back(entry["text"]);
    }
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line 104");
    EXPECT_FALSE(Rows("SELECT 1 FROM clan_history WHERE type = 2").empty());
}

TEST_F(ClansTest, JoinsAnOpenClanAndChatsInIt) {
    const auto client = Client();
    MakePlayer(client, "ana", 45);
    EXPECT_EQ(Call(client, "community/join", "ana", {{"community", "clan-reedwater"}})["status"], 1);

    const Json clan = Call(client, "community/get", "ana");
    EXPECT_EQ(clan["id"], "clan-reedwater");
    EXPECT_EQ(clan["member_count"], 3);
    ASSERT_EQ(clan["members"].size(), 3u);

    const std::string text = "<b>/c0xff0000 hi</b> \u202e" + std::string(170, 'x');
    EXPECT_EQ(Refusal(Call(client, "chat/post", "ana", {{"text", text}})), "");
    const Json history = Call(client, "chat/history", "ana", {{"since", Start - 1}});
    const Json& last = history["history"].back();
    EXPECT_EQ(last["type"], 0);
    EXPECT_EQ(last["user"], "ana");
    EXPECT_EQ(last["text"], text);
    EXPECT_EQ(last["created_at"], Start);
    EXPECT_EQ(Refusal(Call(client, "chat/report", "ana", {{"message", last["id"]}})), "");
    EXPECT_EQ(Rows("SELECT profile_id FROM clan_reports").size(), 1u);

    EXPECT_EQ(Refusal(Call(client, "community/leave", "ana")), "");
    EXPECT_FALSE(Call(client, "profile/get", "ana").contains("community"));
}

TEST_F(ClansTest, RefusesWhatTheLevelOrTheClanDoesNotAllow) {
    const auto client = Client();
    MakePlayer(client, "ana", 10);
    EXPECT_NE(Refusal(Call(client, "community/join", "ana", {{"community", "clan-ashgrove"}})), "");
    EXPECT_NE(Refusal(Call(client, "community/join", "ana", {{"community", "clan-nowhere"}})), "");
    EXPECT_NE(Refusal(Call(client, "chat/post", "ana", {{"text", "hello"}})), "");
    EXPECT_NE(Refusal(Call(client, "chat/request", "ana")), "");
    // Out of a clan there is nothing to read, which is no fault.
    const Json history = Call(client, "chat/history", "ana", {{"since", 0}});
    EXPECT_EQ(Refusal(history), "");
    EXPECT_TRUE(history["history"].empty());
}

TEST_F(ClansTest, AJoinRequestToAPrivateClanWaitsAndIsAnsweredByItsLeader) {
    const auto client = Client();
    MakePlayer(client, "ana", 5);
    const Json joined = Call(client, "community/join", "ana", {{"community", "clan-mossgate"}});
    EXPECT_EQ(joined["status"], 0);
    ASSERT_TRUE(joined["request"].is_string());
    const Json status = Call(client, "community/status", "ana", {{"since", 0}});
    ASSERT_EQ(status["requests"].size(), 1u);
    EXPECT_EQ(status["requests"][0]["community"], "clan-mossgate");
    EXPECT_EQ(status["requests"][0]["expire_after"], Start + 3 * Day);
    EXPECT_FALSE(Call(client, "profile/get", "ana").contains("community"));

    // The bot that leads it accepts after a while, when anyone looks at the clan.
    _now += 15 * 60'000;
    Call(client, "community/members", "ana", {{"communities", {"clan-mossgate"}}});
    Call(client, "chat/history", "bot-garrick", {{"since", 0}});
    EXPECT_EQ(Call(client, "profile/get", "ana")["community"]["id"], "clan-mossgate");
}

TEST_F(ClansTest, OnlyTheLeaderAcceptsKicksPromotesAndEdits) {
    const auto client = Client();
    MakePlayer(client, "lead", 50);
    MakePlayer(client, "bea", 50);
    MakePlayer(client, "cid", 50);
    const Json created =
        Call(client, "community/create", "lead",
             {{"name", "Night Owls"}, {"description", "d"}, {"logo", 4}, {"min_level", 0}, {"is_private", true}});
    ASSERT_EQ(created["owner"], "lead");
    const std::string clan = created["id"];
    EXPECT_NE(Refusal(Call(client, "community/create", "bea", {{"name", "night owls"}})), "");

    const std::string beaAsks = Call(client, "community/join", "bea", {{"community", clan}})["request"];
    const std::string cidAsks = Call(client, "community/join", "cid", {{"community", clan}})["request"];
    EXPECT_EQ(Refusal(Call(client, "community/accept", "lead", {{"request", beaAsks}})), "");
    // A member who does not lead may not accept, kick, promote or edit.
    EXPECT_NE(Refusal(Call(client, "community/accept", "bea", {{"request", cidAsks}})), "");
    EXPECT_NE(Refusal(Call(client, "community/kick", "bea", {{"user", "lead"}})), "");
    EXPECT_NE(Refusal(Call(client, "community/promote", "bea", {{"user", "bea"}})), "");
    EXPECT_NE(Refusal(Call(client, "community/edit", "bea", {{"name", "Mine"}})), "");
    EXPECT_EQ(Call(client, "community/get", "lead")["member_count"], 2);

    // An expired request can't be accepted any more.
    _now += 4 * Day;
    EXPECT_NE(Refusal(Call(client, "community/accept", "lead", {{"request", cidAsks}})), "");

    EXPECT_EQ(Call(client, "community/edit", "lead", {{"name", "Dawn Owls"}, {"logo", 5}})["name"], "Dawn Owls");
    EXPECT_EQ(Refusal(Call(client, "community/promote", "lead", {{"user", "bea"}})), "");
    EXPECT_EQ(Call(client, "community/get", "bea")["owner"], "bea");
    EXPECT_EQ(Refusal(Call(client, "community/kick", "bea", {{"user", "lead"}})), "");
    EXPECT_FALSE(Call(client, "profile/get", "lead").contains("community"));
}

TEST_F(ClansTest, AnAskForLivesTakesAtMostFiveLivesOnceFromEachMember) {
    const auto client = Client();
    MakePlayer(client, "asker", 50);
    const std::string clan = Call(client, "community/create", "asker", {{"name", "Givers"}})["id"];
    for (int i = 0; i < 8; ++i) {
        const std::string id = "giver" + std::to_string(i);
        MakePlayer(client, id, 50);
        Call(client, "community/join", id, {{"community", clan}});
    }
    EXPECT_EQ(Refusal(Call(client, "chat/request", "asker")), "");
    EXPECT_NE(Refusal(Call(client, "chat/request", "asker")), "");
    const Json history = Call(client, "chat/history", "asker", {{"since", 0}});
    std::string ask;
    for (const Json& entry : history["history"])
        if (entry["type"] == 3) ask = entry["id"];
    ASSERT_FALSE(ask.empty());

    EXPECT_NE(Refusal(Call(client, "chat/respond", "asker", {{"request", ask}})), "");
    EXPECT_EQ(Refusal(Call(client, "chat/respond", "giver0", {{"request", ask}})), "");
    EXPECT_NE(Refusal(Call(client, "chat/respond", "giver0", {{"request", ask}})), "");
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Refusal(Call(client, "chat/respond", "giver" + std::to_string(i), {{"request", ask}})), "");
    EXPECT_NE(Refusal(Call(client, "chat/respond", "giver5", {{"request", ask}})), "");

    const Json updated = Call(client, "chat/history", "asker", {{"since", Start}});
    EXPECT_TRUE(updated["history"].empty());
    _now += 1000;
    EXPECT_NE(Refusal(Call(client, "chat/respond", "giver7", {{"request", ask}})), "");
    Json entry;
    const Json all = Call(client, "chat/history", "asker", {{"since", 0}});
    for (const Json& e : all["history"])
        if (e["id"] == ask) entry = e;
    EXPECT_EQ(entry["responses"].size(), 5u);
}

TEST_F(ClansTest, TheBotsOfASeededClanChatAskAndSendLivesOnTheClock) {
    const auto client = Client();
    MakePlayer(client, "ana", 1);
    Call(client, "community/join", "ana", {{"community", "clan-lanterns"}});
    EXPECT_EQ(Refusal(Call(client, "chat/request", "ana")), "");

    _now += Day / 2;
    const Json history = Call(client, "chat/history", "ana", {{"since", 0}});
    int chats = 0, asks = 0;
    Json mine;
    for (const Json& entry : history["history"]) {
        if (entry["type"] == 0 && entry["user"].get<std::string>().starts_with("bot-")) ++chats;
        if (entry["type"] == 3 && entry["user"] != "ana") ++asks;
        if (entry["type"] == 3 && entry["user"] == "ana") mine = entry;
    }
    EXPECT_GT(chats, 3);
    EXPECT_GT(asks, 0);
    EXPECT_GE(mine["responses"].size(), 2u);
}

TEST_F(ClansTest, BotsWithTheirAsksStillOpenLetTheClanBeReadAndAnswerAPersonsLine) {
    const auto client = Client();
    MakePlayer(client, "ana", 1);
    Call(client, "community/join", "ana", {{"community", "clan-lanterns"}});
    // Many bot turns in a row, most of them while the bot's last ask is still open.
    for (int look = 0; look < 6; ++look) {
        _now += Day / 3;
        EXPECT_EQ(Refusal(Call(client, "chat/history", "ana", {{"since", 0}})), "") << look;
        EXPECT_EQ(Refusal(Call(client, "community/get", "ana")), "") << look;
    }

    EXPECT_EQ(Refusal(Call(client, "chat/post", "ana", {{"text", "hello all"}})), "");
    const int64_t posted = _now;
    const auto answers = [&] {
        int count = 0;
        const Json reply = Call(client, "chat/history", "ana", {{"since", posted - 1}});
        for (const Json& entry : reply["history"])
            count += entry["type"] == 0 && entry["user"] != "ana" && entry["created_at"].get<int64_t>() > posted;
        return count;
    };
    _now += 10'000;
    EXPECT_EQ(answers(), 0) << "nobody types that fast";
    _now += 60'000;
    EXPECT_EQ(answers(), 1) << "one bot answers, once";
    _now += 60'000;
    EXPECT_EQ(answers(), 1);
}

// The bots in a clan's member list.
std::vector<std::string> BotMembers(const Json& clan) {
    std::vector<std::string> bots;
    for (const Json& member : clan["members"])
        if (member["id"].get<std::string>().starts_with("bot-")) bots.push_back(member["id"]);
    return bots;
}

TEST_F(ClansTest, BotsWithoutAClanComeOneByOneToAPersonsOpenClanAndLiveInIt) {
    const auto client = Client();
    MakePlayer(client, "fern", 40);
    Call(client, "community/create", "fern", {{"name", "Fern Hollow"}, {"min_level", 40}});
    _now += 30 * 60'000;
    EXPECT_TRUE(BotMembers(Call(client, "community/get", "fern")).empty()) << "nobody comes at once";
    _now += 15 * 60'000;
    EXPECT_EQ(BotMembers(Call(client, "community/get", "fern")).size(), 1u);
    _now += Day;
    // The one below the clan's least level stays away.
    EXPECT_EQ(BotMembers(Call(client, "community/get", "fern")).size(), 2u);
    EXPECT_EQ(Refusal(Call(client, "chat/request", "fern")), "");

    _now += Day;
    const Json history = Call(client, "chat/history", "fern", {{"since", 0}});
    int lines = 0, lives = 0;
    for (const Json& entry : history["history"]) {
        lines += entry["type"] == 0 && entry["user"] != "fern";
        if (entry["type"] == 3 && entry["user"] == "fern") lives = static_cast<int>(entry["responses"].size());
    }
    EXPECT_GT(lines, 2);
    EXPECT_EQ(lives, 2);

    // A bot that was kicked does not come back.
    const std::string kicked = BotMembers(Call(client, "community/get", "fern"))[0];
    EXPECT_EQ(Refusal(Call(client, "community/kick", "fern", {{"user", kicked}})), "");
    _now += 3 * Day;
    EXPECT_EQ(BotMembers(Call(client, "community/get", "fern")).size(), 1u);
}

TEST_F(ClansTest, APersonsPrivateClanGetsJoinRequestsThatItsLeaderAnswersFromTheChat) {
    const auto client = Client();
    MakePlayer(client, "moss", 10);
    Call(client, "community/create", "moss", {{"name", "Quiet Pond"}, {"is_private", true}});
    // However long nobody looked, the newcomers come hours apart.
    _now += Day;
    for (int look = 0; look < 5; ++look) Call(client, "community/get", "moss");
    EXPECT_EQ(Rows("SELECT 1 FROM clan_join_requests").size(), 1u);
    for (int look = 0; look < 2; ++look) {
        _now += 6 * 3600'000;
        Call(client, "community/get", "moss");
    }
    const Json history = Call(client, "chat/history", "moss", {{"since", 0}});
    std::vector<Json> asks;
    for (const Json& entry : history["history"])
        if (entry["type"] == 1) asks.push_back(entry);
    ASSERT_EQ(asks.size(), 3u);
    EXPECT_TRUE(BotMembers(Call(client, "community/get", "moss")).empty()) << "the person leads, the person answers";

    // The leader answers with the ids of the chat's entries, and the entries say how they were answered.
    const int64_t answered = _now;
    EXPECT_EQ(Refusal(Call(client, "community/accept", "moss", {{"request", asks[0]["id"]}})), "");
    EXPECT_EQ(Refusal(Call(client, "community/decline", "moss", {{"request", asks[1]["id"]}})), "");
    EXPECT_NE(Refusal(Call(client, "community/decline", "moss", {{"request", asks[1]["id"]}})), "");
    EXPECT_NE(Refusal(Call(client, "community/accept", "moss", {{"request", asks[1]["id"]}})), "");
    std::map<std::string, int> statuses;
    const Json changed = Call(client, "chat/history", "moss", {{"since", answered - 1}});
    for (const Json& entry : changed["history"])
        if (entry["type"] == 1) statuses[entry["id"]] = entry["status"];
    EXPECT_EQ(statuses[asks[0]["id"]], 1);
    EXPECT_EQ(statuses[asks[1]["id"]], 2);

    _now += 3 * Day;
    EXPECT_EQ(BotMembers(Call(client, "community/get", "moss")), std::vector<std::string>{asks[0]["user"]["id"]});
}

TEST_F(ClansTest, AFullClanTakesNobodyMore) {
    const auto client = Client();
    MakePlayer(client, "host", 50);
    const std::string clan = Call(client, "community/create", "host", {{"name", "Crowded"}})["id"];
    for (int i = 1; i < 30; ++i) {
        const std::string id = "member" + std::to_string(i);
        MakePlayer(client, id, 50);
        EXPECT_EQ(Refusal(Call(client, "community/join", id, {{"community", clan}})), "") << i;
    }
    MakePlayer(client, "late", 50);
    EXPECT_EQ(Refusal(Call(client, "community/join", "late", {{"community", clan}})), "the clan is full");
}

// The longest avatar address that a profile may hold, in characters of four bytes each: as long as the profile's
// ceiling in bytes lets it be (the field alone would take 2,048 of them).
std::string LongestAvatar() {
    std::string avatar;
    for (int i = 0; i < 800; ++i) avatar += "\xF0\x9F\x98\x80";
    return avatar;
}

// The entries of a history by their type.
std::map<int, std::vector<Json>> ByType(const Json& history) {
    std::map<int, std::vector<Json>> kinds;
    for (const Json& entry : history["history"]) kinds[entry["type"].get<int>()].push_back(entry);
    return kinds;
}

// Where 800 join requests to a private clan made its leader's history from the start 16.4 MB, and 450 comings and
// goings every member's 18.4 MB: past the 16 MiB that the game reads, so that no member's chat loaded again.
TEST_F(ClansTest, AClanKeepsTheNewestEntriesOfEachKindWithinTheirBytes) {
    const auto client = Client();
    MakePlayer(client, "lead", 50);
    const std::string clan =
        Call(client, "community/create", "lead", {{"name", "Lantern Row"}, {"is_private", true}})["id"];
    ASSERT_EQ(Refusal(Call(client, "chat/post", "lead", {{"text", "before the flood"}})), "");
    const std::string avatar = LongestAvatar();
    for (int i = 0; i < 300; ++i) {
        const std::string id = "made-up-" + std::to_string(i);
        Call(client, "profile/edit", id, {{"name", id}, {"level", 50}, {"avatar", avatar}, {"query", true}});
        ASSERT_EQ(Call(client, "community/join", id, {{"community", clan}})["status"], 0) << i;
    }
    MakePlayer(client, "real", 50);
    const std::string asked = Call(client, "community/join", "real", {{"community", clan}})["request"];

    const auto reply = Client().Post("/clans/chat/history?user=lead", R"({"since": 0})", "application/json");
    ASSERT_TRUE(reply);
    EXPECT_LT(reply->body.size(), 4u << 20);
    const auto kinds = ByType(Json::parse(reply->body)["response"]);
    ASSERT_TRUE(kinds.contains(1));
    EXPECT_LE(kinds.at(1).size(), 100u);
    std::size_t bytes = 0;
    for (const DbRow& row : Rows("SELECT entry FROM clan_history WHERE type = 1")) bytes += Text(row[0]).size();
    EXPECT_LE(bytes, std::size_t{1} << 20);
    EXPECT_EQ(kinds.at(1).back()["id"], asked);
    ASSERT_TRUE(kinds.contains(0));
    EXPECT_EQ(kinds.at(0).front()["text"], "before the flood");
    // The waiting requests are as many as the history shows; the newest is answered as any.
    EXPECT_EQ(Rows("SELECT 1 FROM clan_join_requests WHERE status = 0").size(), kinds.at(1).size());
    EXPECT_LE(Rows("SELECT 1 FROM clan_join_requests").size(), 200u);
    EXPECT_EQ(Refusal(Call(client, "community/accept", "lead", {{"request", asked}})), "");
    EXPECT_EQ(Call(client, "community/get", "real")["id"], clan);

    // Comings and goings of one open clan.
    Call(client, "community/edit", "lead", {{"is_private", false}});
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(Refusal(Call(client, "community/join", "made-up-1", {{"community", clan}})), "") << i;
        ASSERT_EQ(Refusal(Call(client, "community/leave", "made-up-1")), "") << i;
    }
    const Json after = Call(client, "chat/history", "real", {{"since", 0}});
    // The clan's first entry (its founding) stays beside the newest.
    EXPECT_LE(ByType(after)[2].size(), 101u);
    EXPECT_EQ(ByType(after)[2].front()["user"]["id"], "lead");
    EXPECT_EQ(ByType(after)[0].front()["text"], "before the flood");
}

// A clan keeps the newest 100 answered join requests after every request that answers one, whoever answers it: a leader
// who declined 100 waiting ones left 120 answered until the next request came.
TEST_F(ClansTest, AClanKeepsTheNewestAnsweredJoinRequestsAfterEachAnswer) {
    const auto client = Client();
    MakePlayer(client, "lead", 50);
    const std::string clan =
        Call(client, "community/create", "lead", {{"name", "Quiet Pond"}, {"is_private", true}})["id"];
    std::vector<std::string> asks;
    for (int i = 0; i < 120; ++i) {
        const std::string id = "asker-" + std::to_string(i);
        MakePlayer(client, id, 50);
        asks.push_back(Call(client, "community/join", id, {{"community", clan}})["request"]);
    }
    const auto answered = [this] { return Rows("SELECT request_id FROM clan_join_requests WHERE status != 0"); };
    // The oldest 20 gave way to the history's newest 100, and are declined.
    EXPECT_EQ(answered().size(), 20u);
    for (int i = 20; i < 120; ++i) {
        ASSERT_EQ(Refusal(Call(client, "community/decline", "lead", {{"request", asks[i]}})), "") << i;
        ASSERT_LE(answered().size(), 100u) << "after declining the request of asker-" << i;
    }
    const auto kept = answered();
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(std::to_string(Integer(kept.front()[0])), asks[20]);
}

// Anybody may post under a bot's id: a bot that came to a person's clan was let keep every line, ask and coming, and
// 1,500 lines under its id made an open clan's history 1.4 MB from 0, without end. The bot's lines go as anyone's;
// its first entry stays, so that it still comes only once.
TEST_F(ClansTest, LinesUnderABotsIdAreBoundedAsAnyonesAndTheBotStillComesOnce) {
    const auto client = Client();
    MakePlayer(client, "fern", 40);
    Call(client, "community/create", "fern", {{"name", "Fern Hollow"}});
    _now += 45 * 60'000;
    const std::vector<std::string> came = BotMembers(Call(client, "community/get", "fern"));
    ASSERT_EQ(came.size(), 1u);
    const std::string bot = came[0];
    const std::string line(200, 'w');
    for (int i = 0; i < 300; ++i) ASSERT_EQ(Refusal(Call(client, "chat/post", bot, {{"text", line}})), "") << i;
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(Refusal(Call(client, "community/leave", bot)), "") << i;
        ASSERT_EQ(
            Refusal(Call(client, "community/join", bot, {{"community", Call(client, "community/get", "fern")["id"]}})),
            "")
            << i;
    }
    ASSERT_EQ(Refusal(Call(client, "community/leave", bot)), "");

    const auto kinds = ByType(Call(client, "chat/history", "fern", {{"since", 0}}));
    EXPECT_LE(kinds.at(0).size(), 100u);
    // The newest comings and goings, the founding and the bot's first coming.
    EXPECT_LE(kinds.at(2).size(), 102u);
    EXPECT_EQ(kinds.at(2).front()["user"]["id"], "fern");
    EXPECT_EQ(kinds.at(2)[1]["user"]["id"], bot);
    // Gone, it stays away while the others come.
    _now += 3 * Day;
    for (int i = 0; i < 3; ++i) {
        Call(client, "community/get", "fern");
        _now += 7 * 3'600'000;
    }
    const std::vector<std::string> members = BotMembers(Call(client, "community/get", "fern"));
    EXPECT_FALSE(members.empty());
    EXPECT_EQ(std::ranges::count(members, bot), 0);
}

// Where the rating ranked every clan, each a look at its members and at every ask for lives of all clans (5,000 clans
// took 59 s), and a list of clans named one clan 50,000 times (30 s and 3 GB).
TEST_F(ClansTest, ListsOfClansAreBoundedAndARatingIsRankedInOneLook) {
    const auto client = Client();
    for (int i = 0; i < 110; ++i) {
        const std::string id = "leader-" + std::to_string(i);
        MakePlayer(client, id, 1000 + i);
        ASSERT_EQ(Refusal(Call(client, "community/create", id, {{"name", "Clan " + std::to_string(i)}})), "");
    }
    const Json rating = Call(client, "community/rating", "ana", {{"local", false}});
    ASSERT_EQ(rating["communities"].size(), 100u);
    EXPECT_EQ(rating["communities"][0]["name"], "Clan 109");
    EXPECT_EQ(rating["communities"][0]["level"], 1109);
    for (std::size_t i = 1; i < rating["communities"].size(); ++i)
        EXPECT_GE(rating["communities"][i - 1]["level"], rating["communities"][i]["level"]) << i;
    EXPECT_EQ(Call(client, "community/list", "ana")["communities"].size(), 50u);
    EXPECT_EQ(Call(client, "community/search", "ana", {{"query", "clan"}})["communities"].size(), 50u);
    EXPECT_TRUE(Call(client, "community/search", "ana", {{"query", std::string(600, 'c')}})["communities"].empty());

    // The game names one clan; a clan named twice is answered once, and more than a list's worth is refused.
    const Json twice = Call(client, "community/members", "ana", {{"communities", {"clan-lanterns", "clan-lanterns"}}});
    ASSERT_EQ(twice["communities"].size(), 1u);
    EXPECT_FALSE(twice["communities"][0]["members"].empty());
    const auto many =
        Client().Post("/clans/community/members?user=ana",
                      Json{{"communities", std::vector<std::string>(51, "clan-lanterns")}}.dump(), "application/json");
    EXPECT_EQ(many->status, 400);
}

// Where a profile made for an empty id was "cp-{count+1}-{ms}": 4,000 made in advance under the coming ids handed the
// next new player their name and level.
TEST_F(ClansTest, ANewProfilesIdCannotBeToldInAdvance) {
    const auto client = Client();
    const std::size_t before = Rows("SELECT 1 FROM clan_profiles").size();
    for (std::size_t n = before; n < before + 20; ++n)
        for (const int64_t at : {Start, Start + 1})
            Call(client, "profile/edit", "cp-" + std::to_string(n + 1) + "-" + std::to_string(at),
                 {{"name", "Squatter"}, {"level", 900}});
    const Json first = Call(client, "profile/edit", "", {{"name", "Newcomer"}, {"level", 3}});
    const Json second = Call(client, "profile/get", "");
    const std::string id = first["id"];
    EXPECT_TRUE(id.starts_with("cp-") && id.size() == 35 &&
                id.find_first_not_of("0123456789abcdef", 3) == std::string::npos)
        << id;
    EXPECT_NE(second["id"], first["id"]);
    EXPECT_EQ(first["name"], "Newcomer");
    EXPECT_EQ(second["name"], "");
    EXPECT_EQ(second["level"], 0);
    // A clan's id can't be told either.
    MakePlayer(client, "founder", 10);
    const std::string clan = Call(client, "community/create", "founder", {{"name", "Fresh"}})["id"];
    EXPECT_TRUE(clan.starts_with("clan-") && clan.size() == 37) << clan;
}

TEST_F(ClansTest, AMalformedRequestIsA400) {
    auto client = Client();
    for (const auto& [method, body] : std::vector<std::pair<std::string, std::string>>{
             {"profile/get", "not json"},
             {"chat/post", R"({"text": 5})"},
             {"community/members", R"({"communities": "x"})"},
             {"community/nothing", "{}"},
         }) {
        const auto reply = client.Post("/clans/" + method + "?user=bot-wren", body, "application/json");
        EXPECT_EQ(reply->status, 400) << method;
        EXPECT_EQ(Json::parse(reply->body)["_status"], "error") << method;
    }
}

// A push channel client over loopback.
class PushClient {
public:
    explicit PushClient(int port) {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        EXPECT_EQ(connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~PushClient() { close(_socket); }
    void Send(const std::string& bytes) { send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Open(const std::string& profile) {
        Send(std::string("\xFF\x01\x02\x03\x04\x05\x06\x07", 8));
        Send(std::string(1, '\x80') + static_cast<char>(profile.size()) + profile);
    }
    // The bytes that come within the time; stops early at a closed connection.
    std::string Receive(int timeoutMs, bool* closed = nullptr) {
        std::string bytes;
        char buffer[4096];
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd wait{_socket, POLLIN, 0};
            if (poll(&wait, 1, 50) <= 0) continue;
            const ssize_t got = recv(_socket, buffer, sizeof buffer, 0);
            if (got <= 0) {
                if (closed) *closed = true;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    // The bytes that come until one of them is `last`, or the time is up.
    std::string ReceiveThrough(char last, int timeoutMs) {
        std::string bytes;
        char buffer[4096];
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.find(last) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd wait{_socket, POLLIN, 0};
            if (poll(&wait, 1, 10) <= 0) continue;
            const ssize_t got = recv(_socket, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

private:
    int _socket;
};

// The entries of the payload frames in the bytes.
std::vector<Json> Payloads(const std::string& bytes) {
    std::vector<Json> entries;
    for (size_t at = 0; at + 3 <= bytes.size();) {
        if (static_cast<uint8_t>(bytes[at]) != 0x83) {
            ++at;  // a ping
            continue;
        }
        const size_t length = static_cast<uint8_t>(bytes[at + 1]) | (static_cast<uint8_t>(bytes[at + 2]) << 8);
        entries.push_back(Json::parse(bytes.substr(at + 3, length)));
        at += 3 + length;
    }
    return entries;
}

TEST_F(ClansTest, ThePushChannelSendsEachNewOrChangedEntryOfThePlayersClanAndAnswersPings) {
    const auto client = Client();
    MakePlayer(client, "ana", 50);
    Call(client, "community/create", "ana", {{"name", "Pushers"}});
    ASSERT_GT(_services->PushPort(), 0);

    PushClient push(_services->PushPort());
    push.Open("ana");
    push.Send("\x82");
    push.Receive(300);
    Call(client, "chat/post", "ana", {{"text", "over the wire"}});
    std::string frame = push.Receive(1000);
    for (int round = 0; round < 18 && frame.empty(); ++round) frame = push.Receive(500);
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0x83);
    const size_t length = static_cast<uint8_t>(frame[1]) | (static_cast<uint8_t>(frame[2]) << 8);
    ASSERT_EQ(frame.size(), 3 + length);
    const Json entry = Json::parse(frame.substr(3));
    EXPECT_EQ(entry["text"], "over the wire");
    EXPECT_EQ(entry["type"], 0);

    // A change of an entry that was sent before comes again: here, a life for the player's ask.
    Call(client, "chat/request", "ana");
    MakePlayer(client, "bo", 50);
    Call(client, "community/join", "bo", {{"community", Call(client, "community/get", "ana")["id"]}});
    // The channel finds changes on its own beat, which a loaded machine slows: each wait lasts until what it waits for.
    const auto receiveUntil = [&](const std::function<bool(const Json&)>& wanted) {
        for (int round = 0; round < 20; ++round)
            for (const Json& sent : Payloads(push.Receive(500)))
                if (wanted(sent)) return true;
        return false;
    };
    std::string ask;
    ASSERT_TRUE(receiveUntil([&](const Json& sent) {
        if (sent["type"] == 3) ask = sent["id"];
        return !ask.empty();
    }));
    _now += 1000;
    EXPECT_EQ(Refusal(Call(client, "chat/respond", "bo", {{"request", ask}})), "");
    int responses = 0;
    EXPECT_TRUE(receiveUntil([&](const Json& sent) {
        if (sent["id"] == ask) responses = static_cast<int>(sent["responses"].size());
        return responses > 0;
    }));
    EXPECT_EQ(responses, 1);

    push.Send("\x81");
    EXPECT_EQ(push.Receive(500), "\x82");
    // Nothing ends a quiet connection but a ping now and then.
    _now += 20'000;
    EXPECT_EQ(push.Receive(500), "\x81");
}

// A game that waits for the pong to know it has heard all that is new waits for it at every look: the pong written
// just after an entry must not wait for the game to acknowledge the entry first, which its system may hold back for
// some 40 ms (a week of play in a clan took 80 s of such waits instead of 6 s).
TEST_F(ClansTest, APongAfterANewEntryComesAtOnce) {
    const auto client = Client();
    MakePlayer(client, "ana", 50);
    Call(client, "community/create", "ana", {{"name", "Quick"}});
    PushClient push(_services->PushPort());
    push.Open("ana");
    push.Send("\x81");
    push.Receive(300);

    std::vector<double> waits;
    for (int round = 0; round < 12; ++round) {
        Call(client, "chat/post", "ana", {{"text", "round " + std::to_string(round)}});
        const auto start = std::chrono::steady_clock::now();
        push.Send("\x81");
        push.ReceiveThrough('\x82', 5000);
        waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(waits);
    // The middle wait: a loaded machine may keep one or two rounds from the processor for a moment.
    EXPECT_LT(waits[waits.size() / 2], 25) << "ms, the middle of the rounds' waits for the pong";
}

TEST_F(ClansTest, APushFrameOfTheWrongTypeOrShapeClosesTheConnection) {
    for (const std::string& opening : {std::string("\x80\x03"
                                                   "ana",
                                                   5),  // no handshake first
                                       std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x83\x00\x00", 11),  // no auth
                                       std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                                                   "ana\x7F",
                                                   14),
                                       std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                                                   "ana\x84",
                                                   14),
                                       std::string("\xFF\x01\x02\x03\x04\x05\x06\x07\x80\x03"
                                                   "ana\x83\x05",
                                                   15)}) {
        PushClient push(_services->PushPort());
        push.Send(opening);
        bool closed = false;
        push.Receive(1500, &closed);
        EXPECT_TRUE(closed) << testing::PrintToString(opening);
    }
}

}  // namespace
}  // namespace Kavro::Services
