/*
 * Posts named requests to the message service and keeps two stores in memory: the inbox, and the
 * newest send time for each message type and friend. A refresh replaces the inbox as a whole but
 * merges the send times, so a time recorded here by a send survives an older one in a reply.
 * Replies are read completely before either store is touched, and a bad record is dropped without
 * losing its neighbours. Sending is a chain of two requests, the second started from the
 * continuation of the first.
 */
#include "social/inbox/MessageManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/StoredFormats.h"
#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/checks/ReplyBounds.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

// The parameters come in by value because the common message parameters are added to this copy
// before it is moved into the request.
void Post(RequestParameters parameters, std::string_view logName, bool blocking, GameServer::SuccessCallback onSuccess,
          GameServer::ErrorCallback onError = {}) {
    GameServerUtils::AddMessageParamsToReqeust(parameters);
    GameServer::CreateUrlRequest(std::move(parameters), true)
        .SetUri(GameServer::Config().GetMessageBalanceURI())
        .SetCallbacks(std::move(onSuccess), std::move(onError))
        .SendPost(logName, blocking);
}

// A number of a message's record: 0 when absent or null.
int OptionalInt(const JsonValue& entry, std::string_view key) {
    // Only an absent or null field becomes 0. A value of another type throws a JsonException,
    // which the readers below catch for that one record.
    const JsonValue& value = entry[key];
    return value.IsNull() ? 0 : value.AsInt();
}

// A text of a message's record, empty when absent or null, within the bound of the field of the stored message that
// the service keeps it in.
std::string OptionalText(const JsonValue& entry, std::string_view key, std::string_view storedAs) {
    const JsonValue& value = entry[key];
    if (value.IsNull()) return "";
    std::string text = value.AsString();
    const std::int64_t most = StoredFormats::FieldOf(StoredFormats::Message, storedAs).Value.Max;
    // The bound counts code points, not bytes: five Cyrillic letters are 5 here, though they take
    // 10 bytes in UTF-8. A text of exactly the bound still passes, and a negative count is refused
    // like one too long.
    const std::int64_t length = StoredFormats::CodePoints(text);
    if (length < 0 || length > most)
        throw JsonException(fmt::format("\"{}\" is no text of up to {} characters", key, most));
    return text;
}

}  // namespace

void MessageManager::UpdateMessages(const std::string& userId, Callback<bool> callback) {
    // The first request asks for the state and later ones for updates. The flag is set before the
    // reply arrives, so a second call made meanwhile already asks for an update.
    const std::string method = _inboxStateReceived ? InboxMethodGetUpdate : InboxMethodGetState;
    RequestParameters parameters{{"method", method}, {"id", userId}, {"time", "0"}};
    _inboxStateReceived = true;
    GameLogger::Log(fmt::format("UpdateMessages for userId {}, method {}", userId, method), LogTag::MessageManager);

    const auto failed = [this, method, callback](const std::string& warning) {
        // Only a failed getState clears the flag, so that the next call asks for the state again.
        // A failed getUpdate leaves it set.
        if (method == InboxMethodGetState) _inboxStateReceived = false;
        GameLogger::LogWarning(method + warning, LogTag::MessageManager);
        callback(false);
    };
    Post(std::move(parameters), "UpdateMessages", false,
         {this,
          [this, method, callback, failed](const ServerResponce& reply) {
              const std::string& text = reply.ToString();
              GameLogger::Log(method + " success, json " + text, LogTag::MessageManager);
              std::optional<MessageUserInfo> info;
              try {
                  info = ReadReply(text);
              } catch (const JsonException&) {
                  // A reply that throws and one that ReadReply answers with none end the same way:
                  // the old inbox and send times stay, and the caller is told false.
                  info.reset();
              }
              if (!info) return failed(" failed, invalid json");

              // The reply's list takes the place of the old one for both methods, so references
              // into the earlier inbox do not outlive this line. The callback runs last and
              // therefore sees the new inbox and times.
              _inboxMessages = std::move(info->Inbox);
              for (const MessageTimeInfo& sent : info->LastSendMessageTimeInfos) UpdateLastMessageTime(sent);
              GameLogger::Log(fmt::format("{} inbox count {}", method, _inboxMessages.size()), LogTag::MessageManager);
              callback(true);
          }},
         {this, [failed](const ServerErrorResponce& error) { failed(" failed, error callback " + error.Error); }});
}

std::optional<MessageUserInfo> MessageManager::ReadReply(const std::string& reply) {
    // The ends are tested before parsing, so a reply with even a trailing line break counts as
    // unread. The check for an empty reply must come first, since front and back need a character.
    if (reply.empty() || reply.front() != '{' || reply.back() != '}') return std::nullopt;
    const JsonValue root = JsonValue::Parse(reply);
    if (!root.IsObject()) return std::nullopt;

    // Absent and null are an empty list; anything else that is no list leaves the reply unread.
    const auto list = [&root](std::string_view key) -> const JsonValue::Array* {
        const JsonValue* value = root.Find(key);
        if (!value || value->IsNull()) return nullptr;
        if (!value->IsArray()) throw JsonException(fmt::format("\"{}\" is no list", key));
        // The pointer leads into the parsed root, which has to stay alive while the lists are
        // walked.
        return &value->AsArray();
    };
    MessageUserInfo info;
    if (const JsonValue::Array* inbox = list("inbox")) {
        for (const JsonValue& entry : *inbox) {
            if (auto message = ReadMessage(entry)) info.Inbox.push_back(std::move(*message));
        }
    }
    if (const JsonValue::Array* sent = list("sent")) {
        for (const JsonValue& entry : *sent) {
            // The try stands inside the loop so that one bad send time costs only itself.
            try {
                if (!entry.IsObject()) throw JsonException("it is no record");
                // A send time holds back the next gift to that friend until its period has passed after it: one
                // ahead of any clock would hold it back for good, and one near the end of the number would overflow.
                const std::int64_t sec = entry["sec"].AsLong();
                // The limit is inclusive and allows for clocks that differ: with the time now at
                // 1000 and an allowance of 60, 1060 is kept and 1061 is skipped. A time of 0 is
                // kept too, and reads the same as no known send.
                if (sec < 0 || sec > TimeHelper::UnixTimeStampUTC() + ReplyBounds::MaxClockAheadSeconds)
                    throw JsonException(fmt::format("the send time {} has not come", sec));
                info.LastSendMessageTimeInfos.push_back(MessageTimeInfo::Create(
                    OptionalInt(entry, "type"), OptionalText(entry, "to", "targetUserId"), sec));
            } catch (const JsonException& error) {
                GameLogger::LogWarning(fmt::format("A send time is skipped, {}: {}", error.what(), entry.ToJson()),
                                       LogTag::MessageManager);
            }
        }
    }
    return info;
}

std::optional<MessageInfo> MessageManager::ReadMessage(const JsonValue& entry) {
    try {
        if (!entry.IsObject()) throw JsonException("it is no record");
        const JsonValue& localSaveOnly = entry["localSaveOnly"];
        // The recipient comes before the sender, and both are strings, so swapping them would
        // still compile.
        MessageInfo message(OptionalText(entry, "toUserId", "targetUserId"), OptionalText(entry, "from", "id"),
                            OptionalInt(entry, "type"), OptionalText(entry, "text", "messageText"),
                            !localSaveOnly.IsNull() && localSaveOnly.AsBool());
        // The constructor takes no id, so it is set afterwards. It counts in the comparison by
        // which DeleteMessage finds a message.
        message.SetId(OptionalInt(entry, "id"));
        return message;
    } catch (const JsonException& error) {
        GameLogger::LogWarning(fmt::format("A message is skipped, {}: {}", error.what(), entry.ToJson()),
                               LogTag::MessageManager);
        return std::nullopt;
    }
}

void MessageManager::SendMessage(const MessageInfo& message) {
    const MessageTimeInfo sent =
        MessageTimeInfo::Create(message.TypeId(), message.RecipientId(), TimeHelper::UnixTimeStampUTC());
    UpdateLastMessageTime(sent);
    // A message marked as local only ends here: its send time counts on this device, but neither
    // request goes out.
    if (message.LocalSaveOnly()) return;

    // The message is captured by copy because the caller's reference may be gone by the time the
    // reply comes.
    SaveLastMessageTimeOnServer(message.SenderId(), sent, [this, message] {
        RequestParameters parameters{{"method", "sendMessage"},
                                     {"id", message.SenderId()},
                                     {"targetUserId", message.RecipientId()},
                                     {"messageType", std::to_string(message.TypeId())},
                                     {"messageText", message.Text()}};
        Post(std::move(parameters), "SendMessageRequest", true,
             {this, [message](const ServerResponce&) {
                  GameLogger::Log("Message sent to: " + message.RecipientId() + " from: " + message.SenderId(),
                                  LogTag::MessageManager);
              }});
    });
}

void MessageManager::SaveLastMessageTimeOnServer(const std::string& userId, const MessageTimeInfo& info,
                                                 Action continuation) {
    RequestParameters parameters{{"method", "saveLastMessageTime"},
                                 {"id", userId},
                                 {"targetUserId", info.RecipientId()},
                                 {"messageType", std::to_string(info.TypeId())},
                                 {"time", std::to_string(info.TimeSec())}};
    Post(std::move(parameters), "SaveLastMessageTImeOnServer", false,
         {this,
          [continuation, userId, time = info.TimeSec()](const ServerResponce&) {
              GameLogger::Log(fmt::format("Save last message time: {} for userId: {}", time, userId),
                              LogTag::MessageManager);
              continuation();
          }},
         {this, [continuation](const ServerErrorResponce& error) {
              GameLogger::LogWarning(fmt::format("Send last message time error: {}", error.Error),
                                     LogTag::MessageManager);
              // The continuation runs after a failure as well, so a send time that could not be
              // saved does not hold back the message itself.
              continuation();
          }});
}

void MessageManager::DeleteMessage(const std::string& userId, const MessageInfo& message, Callback<bool> deleted) {
    RequestParameters parameters{
        {"method", "deleteMessage"}, {"id", userId}, {"messageId", std::to_string(message.Id())}};
    // The caller's message may be the inbox's own, which goes now.
    const MessageInfo gone = message;
    // The comparison covers all fields, the id included, and only the first match goes. If none is
    // held, the request is still posted. From here on `message` may refer to an erased element, so
    // only the copy or the parameters built above may be used.
    if (const auto held = std::ranges::find(_inboxMessages, gone); held != _inboxMessages.end())
        _inboxMessages.erase(held);
    // The service answers a message that it no longer holds with the status "empty", which is an error reply.
    Post(std::move(parameters), "DeleteMessage", false,
         {this,
          [deleted](const ServerResponce& reply) {
              GameLogger::Log(fmt::format("DeleteMessage response {}", reply.ToString()), LogTag::MessageManager);
              deleted(true);
          }},
         {this, [deleted](const ServerErrorResponce&) { deleted(false); }});
}

// Looks up with find and not with the index operator, so that asking about an unknown type or
// friend adds no entry.
std::int64_t MessageManager::GetLastMessageTime(int type, const std::string& recipientId) const {
    const auto ofType = _lastMessageTimes.find(type);
    if (ofType == _lastMessageTimes.end()) return 0;
    const auto time = ofType->second.find(recipientId);
    return time == ofType->second.end() ? 0 : time->second;
}

// Keeps the latest time for each type and friend: with 500 held, 400 changes nothing and 600
// replaces it. This lets local sends and replies arrive in either order.
void MessageManager::UpdateLastMessageTime(const MessageTimeInfo& info) {
    auto& times = _lastMessageTimes[info.TypeId()];
    const auto held = times.find(info.RecipientId());
    if (held == times.end() || held->second < info.TimeSec()) times[info.RecipientId()] = info.TimeSec();
}

}  // namespace Kavro
