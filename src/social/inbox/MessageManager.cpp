#include "social/inbox/MessageManager.h"

#include <fmt/format.h>

#include "core/json/JsonValue.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "progress/checks/ReplyBounds.h"
#include "server/client/GameServer.h"

namespace Kavro {
namespace {

void Post(RequestParameters parameters, std::string_view logName, bool blocking, GameServer::SuccessCallback onSuccess,
          GameServer::ErrorCallback onError = {}) {
    GameServerUtils::AddMessageParamsToReqeust(parameters);
    GameServer::CreateUrlRequest(std::move(parameters), true)
        .SetUri(GameServer::Config().GetMessageBalanceURI())
        .SetCallbacks(std::move(onSuccess), std::move(onError))
        .SendPost(logName, blocking);
}

}  // namespace

void MessageManager::UpdateMessages(const std::string& userId, Callback<bool> callback) {
    const std::string method = _inboxStateReceived ? InboxMethodGetUpdate : InboxMethodGetState;
    RequestParameters parameters{{"method", method}, {"id", userId}, {"time", "0"}};
    _inboxStateReceived = true;
    GameLogger::Log(fmt::format("UpdateMessages for userId {}, method {}", userId, method), LogTag::MessageManager);

    const auto failed = [this, method, callback](const std::string& warning) {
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
                  info.reset();
              }
              if (!info) return failed(" failed, invalid json");

              _inboxMessages = std::move(info->Inbox);
              for (const MessageTimeInfo& sent : info->LastSendMessageTimeInfos) UpdateLastMessageTime(sent);
              GameLogger::Log(fmt::format("{} inbox count {}", method, _inboxMessages.size()), LogTag::MessageManager);
              callback(true);
          }},
         {this, [failed](const ServerErrorResponce& error) { failed(" failed, error callback " + error.Error); }});
}

std::optional<MessageUserInfo> MessageManager::ReadReply(const std::string& reply) const {
    if (reply.empty() || reply.front() != '{' || reply.back() != '}') return std::nullopt;
    const JsonValue root = JsonValue::Parse(reply);
    if (!root.IsObject()) return std::nullopt;

    MessageUserInfo info;
    if (const JsonValue* inbox = root.Find("inbox"); inbox && inbox->IsArray()) {
        for (const JsonValue& entry : inbox->AsArray()) {
            if (auto message = ReadMessage(entry)) info.Inbox.push_back(std::move(*message));
        }
    }
    if (const JsonValue* sent = root.Find("sent"); sent && sent->IsArray()) {
        for (const JsonValue& entry : sent->AsArray()) {
            try {
                // A send time holds back the next gift to that friend until its period has passed after it: one
                // ahead of any clock would hold it back for good, and one near the end of the number would overflow.
                const std::int64_t sec = entry["sec"].AsLong();
                if (sec < 0 || sec > TimeHelper::UnixTimeStampUTC() + ReplyBounds::MaxClockAheadSeconds)
                    throw JsonException(fmt::format("the send time {} has not come", sec));
                info.LastSendMessageTimeInfos.push_back(
                    MessageTimeInfo::Create(entry["type"].AsInt(), entry["to"].AsString(), sec));
            } catch (const JsonException& error) {
                GameLogger::LogWarning(fmt::format("A send time is skipped, {}: {}", error.what(), entry.ToJson()),
                                       LogTag::MessageManager);
            }
        }
    }
    return info;
}

std::optional<MessageInfo> MessageManager::ReadMessage(const JsonValue& entry) const {
    const auto skip = [&entry](std::string_view why) -> std::optional<MessageInfo> {
        GameLogger::LogWarning(fmt::format("A message is skipped, {}: {}", why, entry.ToJson()),
                               LogTag::MessageManager);
        return std::nullopt;
    };
    try {
        const JsonValue* id = entry.Find("id");
        if (!id || id->IsNull() || id->AsInt() <= 0) return skip("it has no id");

        const JsonValue* type = entry.Find("type");
        const auto kind = type && !type->IsNull() ? _knownKinds.find(type->AsInt()) : _knownKinds.end();
        if (kind == _knownKinds.end()) return skip("its kind is unknown");

        const std::string text = entry["text"].IsNull() ? "" : entry["text"].AsString();
        if (text != kind->second) return skip("what it gives is unknown");

        MessageInfo message(entry["toUserId"].IsNull() ? "" : entry["toUserId"].AsString(),
                            entry["from"].IsNull() ? "" : entry["from"].AsString(), kind->first, text,
                            !entry["localSaveOnly"].IsNull() && entry["localSaveOnly"].AsBool());
        message.SetId(id->AsInt());
        return message;
    } catch (const JsonException& error) {
        return skip(error.what());
    }
}

void MessageManager::SendMessage(const MessageInfo& message) {
    const MessageTimeInfo sent =
        MessageTimeInfo::Create(message.TypeId(), message.RecipientId(), TimeHelper::UnixTimeStampUTC());
    UpdateLastMessageTime(sent);
    if (message.LocalSaveOnly()) return;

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
              continuation();
          }});
}

void MessageManager::DeleteMessage(const std::string& userId, const MessageInfo& message, Callback<bool> deleted) {
    RequestParameters parameters{
        {"method", "deleteMessage"}, {"id", userId}, {"messageId", std::to_string(message.Id())}};
    // The caller's message may be the inbox's own, which goes now.
    const int id = message.Id();
    std::erase_if(_inboxMessages, [id](const MessageInfo& held) { return held.Id() == id; });
    // The service answers a message that it no longer holds with the status "empty", which is an error reply.
    Post(std::move(parameters), "DeleteMessage", false,
         {this,
          [deleted](const ServerResponce& reply) {
              GameLogger::Log(fmt::format("DeleteMessage response {}", reply.ToString()), LogTag::MessageManager);
              deleted(true);
          }},
         {this, [deleted](const ServerErrorResponce&) { deleted(false); }});
}

std::int64_t MessageManager::GetLastMessageTime(int type, const std::string& recipientId) const {
    const auto ofType = _lastMessageTimes.find(type);
    if (ofType == _lastMessageTimes.end()) return 0;
    const auto time = ofType->second.find(recipientId);
    return time == ofType->second.end() ? 0 : time->second;
}

void MessageManager::UpdateLastMessageTime(const MessageTimeInfo& info) {
    auto& times = _lastMessageTimes[info.TypeId()];
    const auto held = times.find(info.RecipientId());
    if (held == times.end() || held->second < info.TimeSec()) times[info.RecipientId()] = info.TimeSec();
}

}  // namespace Kavro
