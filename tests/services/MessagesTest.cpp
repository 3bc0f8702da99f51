// The message service: what one player sends reaches the other's inbox, send times never go back, and the stand-in's
// friends send and ask for lives once a day each and answer asks.

#include <nlohmann/json.hpp>

#include <limits>

#include "ServicesFixture.h"
#include "core/CountBounds.h"

namespace Kavro::Services {
namespace {

using Json = nlohmann::ordered_json;
using MessagesTest = ServicesTest;

constexpr char Path[] = "/messages/adapters/messaging";

Json Post(const httplib::Client& client, httplib::Params params) {
    const auto reply = const_cast<httplib::Client&>(client).Post(Path, params);
    EXPECT_EQ(reply->status, 200) << reply->body;
    return reply->status == 200 ? Json::parse(reply->body) : Json();
}

Json State(const httplib::Client& client, const std::string& user) {
    return Post(client, {{"method", "getState"}, {"id", user}, {"time", "0"}});
}

std::vector<Json> From(const Json& state, const std::string& sender) {
    std::vector<Json> messages;
    for (const Json& message : state["inbox"])
        if (message["from"] == sender) messages.push_back(message);
    return messages;
}

TEST_F(MessagesTest, DeliversAMessageUntilItsAddresseeDeletesIt) {
    const auto client = Client();
    Post(client, {{"method", "sendMessage"},
                  {"id", "alice"},
                  {"targetUserId", "bob"},
                  {"messageType", "0"},
                  {"messageText", "gifts.gift.received"}});

    const auto gifts = From(State(client, "bob"), "alice");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["type"], 0);
    EXPECT_EQ(gifts[0]["toUserId"], "bob");
    EXPECT_EQ(gifts[0]["text"], "gifts.gift.received");

    const std::string id = std::to_string(gifts[0]["id"].get<int64_t>());
    // Only the addressee's delete counts.
    Post(client, {{"method", "deleteMessage"}, {"id", "alice"}, {"messageId", id}});
    EXPECT_EQ(From(State(client, "bob"), "alice").size(), 1u);
    EXPECT_EQ(Post(client, {{"method", "deleteMessage"}, {"id", "alice"}, {"messageId", id}})["_status"], "empty");
    EXPECT_EQ(From(State(client, "bob"), "alice").size(), 1u);
    EXPECT_EQ(Post(client, {{"method", "deleteMessage"}, {"id", "bob"}, {"messageId", id}})["_status"], "ok");
    EXPECT_TRUE(From(State(client, "bob"), "alice").empty());
    // The game grants a gift's life for the delete that took it: a second, from another device, took nothing.
    EXPECT_EQ(Post(client, {{"method", "deleteMessage"}, {"id", "bob"}, {"messageId", id}})["_status"], "empty");
}

TEST_F(MessagesTest, KeepsTheLatestSendTime) {
    const auto client = Client();
    for (const char* time : {"200", "100"}) {
        Post(client, {{"method", "saveLastMessageTime"},
                      {"id", "alice"},
                      {"targetUserId", "bob"},
                      {"messageType", "1"},
                      {"time", time}});
    }
    EXPECT_EQ(State(client, "alice")["sent"], Json::parse(R"([{"type":1,"to":"bob","sec":200}])"));
}

// A send time holds back the next gift to a friend until a day after it: one beyond the clock skew that the game
// allows is refused and changes nothing, and one that an earlier build kept beyond it is neither handed on nor kept.
TEST_F(MessagesTest, ASendTimeAheadOfTheClockIsNotKept) {
    const auto client = Client();
    const int64_t now = Start / 1000, latest = now + CountBounds::MaxClockAheadSeconds;
    const auto save = [&client](int64_t time) {
        return const_cast<httplib::Client&>(client)
            .Post(Path, httplib::Params{{"method", "saveLastMessageTime"},
                                        {"id", "alice"},
                                        {"targetUserId", "bob"},
                                        {"messageType", "0"},
                                        {"time", std::to_string(time)}})
            ->status;
    };
    EXPECT_EQ(save(now), 200);
    for (const int64_t time : {std::numeric_limits<int64_t>::max(), latest + 1, int64_t{-1}})
        EXPECT_EQ(save(time), 400) << time;
    EXPECT_EQ(State(client, "alice")["sent"], Json::array({{{"type", 0}, {"to", "bob"}, {"sec", now}}}));
    EXPECT_EQ(save(latest), 200);
    EXPECT_EQ(State(client, "alice")["sent"][0]["sec"], latest);

    // Kept by an earlier build: left out of the state, and the next honest time takes its place.
    Rows("UPDATE message_times SET sec = 9223372036854775807");
    EXPECT_EQ(State(client, "alice")["sent"], Json::array());
    EXPECT_EQ(save(now + 60), 200);
    EXPECT_EQ(State(client, "alice")["sent"][0]["sec"], now + 60);
}

TEST_F(MessagesTest, RefusesWhatItCantRead) {
    const auto client = Client();
    for (const httplib::Params& params : std::vector<httplib::Params>{
             {{"method", "sendMessage"},
              {"id", "a"},
              {"targetUserId", "b"},
              {"messageType", "7"},
              {"messageText", "x"}},
             {{"method", "sendMessage"},
              {"id", "a"},
              {"targetUserId", "b"},
              {"messageType", "0"},
              {"messageText", "x"}},
             {{"method", "saveLastMessageTime"},
              {"id", "a"},
              {"targetUserId", "b"},
              {"messageType", "0"},
              {"time", "1x"}},
             {{"method", "deleteMessage"}, {"id", "a"}, {"messageId", "'; DROP TABLE messages"}},
             {{"method", "nothing"}, {"id", "a"}},
             {{"method", "getState"}, {"id", ""}}}) {
        const auto reply = const_cast<httplib::Client&>(client).Post(Path, params);
        EXPECT_EQ(reply->status, 400) << params.find("method")->second;
    }
}

TEST_F(MessagesTest, TheFriendsSendAndAskOnceADayEach) {
    const auto client = Client();
    const Json first = State(client, "local-player");
    for (const char* bot : {"local-friend-1", "local-friend-2", "local-friend-3"}) {
        const auto messages = From(first, bot);
        ASSERT_EQ(messages.size(), 2u) << bot;
        EXPECT_EQ(messages[0]["type"].get<int>() + messages[1]["type"].get<int>(), 1) << "a gift and an ask";
    }
    // Looking again the same day brings nothing new; the next day, one more of each.
    EXPECT_EQ(State(client, "local-player")["inbox"].size(), 6u);
    _now += Day;
    EXPECT_EQ(State(client, "local-player")["inbox"].size(), 12u);
}

TEST_F(MessagesTest, AFriendAnswersAnAskWithALifeLater) {
    const auto client = Client();
    // Past the day's gift of the first friend, so that only the answer can bring another.
    const auto before = From(State(client, "local-player"), "local-friend-1");
    _now += Day + 10 * 3'600'000;
    const auto day2 = From(State(client, "local-player"), "local-friend-1");
    Post(client, {{"method", "sendMessage"},
                  {"id", "local-player"},
                  {"targetUserId", "local-friend-1"},
                  {"messageType", "1"},
                  {"messageText", "viral.ask.lives.request"}});
    _now += 30 * 60'000;
    EXPECT_EQ(From(State(client, "local-player"), "local-friend-1").size(), day2.size()) << "not yet";
    _now += 24 * 3'600'000;
    const auto later = From(State(client, "local-player"), "local-friend-1");
    EXPECT_GT(later.size(), day2.size());
    EXPECT_GT(day2.size(), before.size());
    EXPECT_TRUE(Rows("SELECT 1 FROM messages WHERE from_user = 'local-player' AND deleted_at IS NULL").empty())
        << "the friend took the ask";
}

}  // namespace
}  // namespace Kavro::Services
