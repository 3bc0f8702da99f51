// The message service: each player's inbox of lives sent and asked for by friends, and when the player last sent each
// kind to each friend. The friends of the social network's local stand-in are bots here: each sends a life and asks
// for one about once a day, at hours of its own, and answers an ask with a life an hour or so later.

#include <nlohmann/json.hpp>

#include "core/CountBounds.h"
#include "services/Endpoints.h"
#include "services/Formats.h"
#include "services/KeptStore.h"

namespace Kavro::Services {
namespace {

constexpr char Schema[] = R"(
CREATE TABLE IF NOT EXISTS messages (
    message_id INTEGER PRIMARY KEY AUTOINCREMENT,
    to_user TEXT NOT NULL,
    from_user TEXT NOT NULL,
    type INTEGER NOT NULL,
    text TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    deleted_at INTEGER
);
CREATE INDEX IF NOT EXISTS messages_to_user ON messages (to_user, deleted_at);
CREATE TABLE IF NOT EXISTS message_times (
    user_id TEXT NOT NULL,
    target_id TEXT NOT NULL,
    type INTEGER NOT NULL,
    sec INTEGER NOT NULL,
    PRIMARY KEY (user_id, target_id, type)
);
)";

constexpr int Gift = 0, Ask = 1;
constexpr const char* Texts[] = {"gifts.gift.received", "viral.ask.lives.request"};

constexpr int64_t Hour = 3600, Day = 24 * Hour;

// The stand-in's friends, with the hours (UTC) at which each sends a life and asks for one, and how long it takes to
// answer an ask. Fixed, so that a run repeats.
struct Bot {
    const char* Id;
    int GiftHour, AskHour;
    int64_t AnswerAfter;
};
constexpr Bot Bots[] = {
    {"local-friend-1", 9, 20, 1 * Hour},
    {"local-friend-2", 13, 7, 3 * Hour},
    {"local-friend-3", 18, 15, 2 * Hour},
};

int64_t LastSent(Database& db, const std::string& from, const std::string& to, int type) {
    const auto rows = db.Query("SELECT MAX(sent_at) FROM messages WHERE from_user = ? AND to_user = ? AND type = ?",
                               {from, to, static_cast<int64_t>(type)});
    return rows.empty() ? 0 : Integer(rows[0][0]);
}

// Far more than a player's friends send in months (a campaign of 8 days kept 88, read ones among them); past it
// the oldest go, so that nobody can fill another's inbox.
constexpr int64_t MostMessagesOfAPlayer = 2000;
constexpr int64_t MostSendTimesOfAPlayer = 1000;

// The largest inbox is read whole: each message with its ids at their bound, its number and its type's text, and each
// send time with its friend's id.
constexpr int64_t LargestId =
    StoredFormats::Largest::Text(StoredFormats::FieldOf(StoredFormats::Message, "id").Value.Max);
static_assert(MostMessagesOfAPlayer * (2 * LargestId + 100) + MostSendTimesOfAPlayer * (LargestId + 60) <=
                  StoredFormats::GameReadsBytes / 2,
              "the largest inbox is more than the game reads of one reply");

void Insert(Database& db, const std::string& from, const std::string& to, int type, int64_t at) {
    db.Run("INSERT INTO messages (to_user, from_user, type, text, sent_at) VALUES (?, ?, ?, ?, ?)",
           {to, from, static_cast<int64_t>(type), Texts[type], at});
    KeepNewest(db, "messages", "to_user", to, MostMessagesOfAPlayer);
}

// The latest time of day `hour` that is not after `now`, in seconds.
int64_t LatestAt(int64_t now, int hour) {
    const int64_t today = now - now % Day + hour * Hour;
    return today <= now ? today : today - Day;
}

// What the bots have done since the player last looked: at most one gift and one ask each a day, and the answers to
// the player's asks. They take the player's gifts out of their own inboxes.
void LetBotsAct(ServiceContext& context, const std::string& player) {
    const int64_t now = context.Now() / 1000;
    for (const Bot& bot : Bots) {
        for (const auto& [type, hour] : {std::pair{Gift, bot.GiftHour}, std::pair{Ask, bot.AskHour}}) {
            const int64_t due = LatestAt(now, hour);
            if (LastSent(context.Db, bot.Id, player, type) / 1000 < due)
                Insert(context.Db, bot.Id, player, type, due * 1000);
        }

        for (const DbRow& ask : context.Db.Query(
                 "SELECT message_id, sent_at FROM messages WHERE from_user = ? AND to_user = ? AND type = ? AND "
                 "deleted_at IS NULL",
                 {player, bot.Id, static_cast<int64_t>(Ask)})) {
            const int64_t answerAt = Integer(ask[1]) / 1000 + bot.AnswerAfter;
            if (answerAt > now) continue;
            if (LastSent(context.Db, bot.Id, player, Gift) / 1000 + Day <= answerAt)
                Insert(context.Db, bot.Id, player, Gift, answerAt * 1000);
            context.Db.Run("UPDATE messages SET deleted_at = ? WHERE message_id = ?", {now * 1000, Integer(ask[0])});
        }
        context.Db.Run(
            "UPDATE messages SET deleted_at = ? WHERE from_user = ? AND to_user = ? AND type = ? AND deleted_at IS "
            "NULL",
            {now * 1000, player, bot.Id, static_cast<int64_t>(Gift)});
    }
}

// A send time holds back the next gift to that friend until a day after it. The game believes none further ahead of
// the clock than the skew it allows: one kept beyond would hold the friend back for good.
int64_t LatestSendTime(ServiceContext& context) {
    return context.Now() / 1000 + CountBounds::MaxClockAheadSeconds;
}

nlohmann::ordered_json State(ServiceContext& context, const std::string& user) {
    nlohmann::ordered_json inbox = nlohmann::ordered_json::array(), sent = nlohmann::ordered_json::array();
    for (const DbRow& row : context.Db.Query("SELECT message_id, to_user, from_user, type, text FROM messages "
                                             "WHERE to_user = ? AND deleted_at IS NULL ORDER BY message_id",
                                             {user})) {
        inbox.push_back({{"id", Integer(row[0])},
                         {"toUserId", Text(row[1])},
                         {"from", Text(row[2])},
                         {"type", Integer(row[3])},
                         {"text", Text(row[4])}});
    }
    for (const DbRow& row : context.Db.Query("SELECT type, target_id, sec FROM message_times WHERE user_id = ? AND "
                                             "sec BETWEEN 0 AND ? ORDER BY target_id, type",
                                             {user, LatestSendTime(context)}))
        sent.push_back({{"type", Integer(row[0])}, {"to", Text(row[1])}, {"sec", Integer(row[2])}});
    return {{"inbox", inbox}, {"sent", sent}};
}

int MessageType(const httplib::Request& request) {
    const std::string text = RequireParam(request, "messageType");
    if (text != "0" && text != "1") throw BadRequest("no such message type: " + text);
    return text[0] - '0';
}

void Register(httplib::Server& server, ServiceContext& context) {
    PostForm(
        server, "/messages/adapters/messaging",
        [&context](const httplib::Request& request, httplib::Response& response) {
            const std::string method = RequireParam(request, "method");
            const std::string user = RequireParam(request, "id");
            if (user.empty()) throw BadRequest("\"id\" names the player");
            // The ids and the text that a message keeps are shown to the player it goes to.
            const auto require = [&context](std::string_view name, const std::string& value) {
                RequireField(value, StoredFormats::FieldOf(StoredFormats::Message, name), context.Now() / 1000,
                             "the message's");
            };
            require("id", user);

            if (method == "getState" || method == "getUpdate") {
                const auto state = context.Db.Transaction([&] {
                    LetBotsAct(context, user);
                    return State(context, user);
                });
                return response.set_content(JsonText(state), "application/json");
            }
            if (method == "sendMessage") {
                const std::string target = RequireParam(request, "targetUserId");
                require("targetUserId", target);
                const int type = MessageType(request);
                require("messageText", RequireParam(request, "messageText"));
                if (RequireParam(request, "messageText") != Texts[type])
                    throw BadRequest("the text does not fit the message type");
                context.Db.Transaction([&] { Insert(context.Db, user, target, type, context.Now()); });
                return response.set_content(R"({"_status":"ok"})", "application/json");
            }
            if (method == "saveLastMessageTime") {
                const std::string target = RequireParam(request, "targetUserId");
                require("targetUserId", target);
                const int type = MessageType(request);
                const int64_t time = WholeNumber(request, "time");
                const int64_t latest = LatestSendTime(context);
                if (time < 0 || time > latest) throw BadRequest("the send time lies ahead of any clock");
                // A time that an earlier build kept beyond that gives way to the new one, rather than staying.
                context.Db.Run(
                    "INSERT INTO message_times (user_id, target_id, type, sec) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (user_id, target_id, type) DO UPDATE SET sec = CASE WHEN sec > ? THEN excluded.sec "
                    "ELSE MAX(sec, excluded.sec) END",
                    {user, target, static_cast<int64_t>(type), time, latest});
                KeepNewest(context.Db, "message_times", "user_id", user, MostSendTimesOfAPlayer);
                return response.set_content(R"({"_status":"ok"})", "application/json");
            }
            if (method == "deleteMessage") {
                const int64_t id = WholeNumber(request, "messageId");
                // Only the addressee may delete a message, and only once: a gift's life is granted for the delete
                // that took it, so one already gone (taken on another device) is answered "empty".
                const auto deleted = context.Db.Query(
                    "UPDATE messages SET deleted_at = ? WHERE message_id = ? AND to_user = ? AND deleted_at IS NULL "
                    "RETURNING message_id",
                    {context.Now(), id, user});
                const char* answer = deleted.empty() ? R"({"_status":"empty"})" : R"({"_status":"ok"})";
                return response.set_content(answer, "application/json");
            }
            throw BadRequest("no such method: " + method);
        });
}

}  // namespace

extern const EndpointFamily MessageEndpoints{"messages", Schema, Register};

}  // namespace Kavro::Services
