// The client of the message service, through which friends send one another lives and ask for them: the player's
// inbox, and when the player last sent each kind of message to each friend. Nothing of it is saved; the service keeps
// the lasting copy.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Callback.h"

namespace Kavro {

class JsonValue;

class MessageInfo {
public:
    MessageInfo() = default;
    MessageInfo(std::string recipientId, std::string senderId, int typeId, std::string text, bool localSaveOnly)
        : _recipientId(std::move(recipientId)),
          _senderId(std::move(senderId)),
          _typeId(typeId),
          _text(std::move(text)),
          _localSaveOnly(localSaveOnly) {}

    int Id() const { return _id; }
    void SetId(int id) { _id = id; }
    int TypeId() const { return _typeId; }
    const std::string& Text() const { return _text; }
    const std::string& SenderId() const { return _senderId; }
    const std::string& RecipientId() const { return _recipientId; }
    bool LocalSaveOnly() const { return _localSaveOnly; }

    friend bool operator==(const MessageInfo&, const MessageInfo&) = default;

private:
    int _id = 0;
    std::string _recipientId;
    std::string _senderId;
    int _typeId = 0;
    std::string _text;
    bool _localSaveOnly = false;
};

class MessageTimeInfo {
public:
    static MessageTimeInfo Create(int typeId, std::string recipient, std::int64_t timestamp) {
        MessageTimeInfo info;
        info._typeId = typeId;
        info._recipientId = std::move(recipient);
        info._timeSec = timestamp;
        return info;
    }

    int TypeId() const { return _typeId; }
    const std::string& RecipientId() const { return _recipientId; }
    std::int64_t TimeSec() const { return _timeSec; }

private:
    int _typeId = 0;
    std::string _recipientId;
    std::int64_t _timeSec = 0;
};

// What the state and update requests answer.
struct MessageUserInfo {
    std::vector<MessageInfo> Inbox;
    std::vector<MessageTimeInfo> LastSendMessageTimeInfos;
};

class MessageManager : public Owner {
public:
    static constexpr char InboxMethodGetState[] = "getState";
    static constexpr char InboxMethodGetUpdate[] = "getUpdate";

    const std::vector<MessageInfo>& GetInbox() const { return _inboxMessages; }
    int GetInboxLen() const { return static_cast<int>(_inboxMessages.size()); }

    // Always calls back, with whether the service answered with a readable inbox.
    void UpdateMessages(const std::string& userId, Callback<bool> callback = {});
    // Records the send time at once, then tells the service the time and only then sends the message.
    void SendMessage(const MessageInfo& message);
    // Removed from the inbox at once, whatever the service answers. `deleted` is told whether the service deleted it:
    // false when it had gone already (taken on another device) or the request failed.
    void DeleteMessage(const std::string& userId, const MessageInfo& message, Callback<bool> deleted = {});
    // 0 when none is known.
    std::int64_t GetLastMessageTime(int type, const std::string& recipientId) const;
    // Times never move backwards.
    void UpdateLastMessageTime(const MessageTimeInfo& info);
    void SaveLastMessageTimeOnServer(const std::string& userId, const MessageTimeInfo& info, Action continuation);

    // Reads a reply of the state or update request; none for one that is not an object, and a JsonException for one
    // whose lists are none. The kinds and texts of messages are the gifts' to tell apart: a message that can't be
    // read (a field of another type, a text past its bound) is dropped alone, with a log line.
    static std::optional<MessageUserInfo> ReadReply(const std::string& reply);

private:
    static std::optional<MessageInfo> ReadMessage(const JsonValue& entry);

    bool _inboxStateReceived = false;
    std::vector<MessageInfo> _inboxMessages;
    std::map<int, std::map<std::string, std::int64_t>> _lastMessageTimes;
};

}  // namespace Kavro
