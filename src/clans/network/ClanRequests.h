// The records that the clan server is sent, each written as one compact JSON object. Absent values are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

namespace Kavro {

// The virtual destructor lets a request be deleted through a pointer to this base.
struct BaseClanRequest {
    virtual ~BaseClanRequest() = default;
    virtual JsonValue ToJson() const = 0;
};

struct ClanEditProfileRequest : BaseClanRequest {
    JsonValue ToJson() const override;

    std::optional<std::string> Name;
    // Sent even when nobody sets it, so a caller that changes only the name still sends a level
    // and should fill it in.
    int Level = 0;
    std::optional<std::string> Avatar;
    std::optional<std::string> Locale;
    /// Never set, so never sent.
    std::optional<std::string> Country;
    bool Query = true;
};

struct ClanCreateRequest : BaseClanRequest {
    JsonValue ToJson() const override;

    std::optional<std::string> Name;
    std::optional<std::string> Description;
    // The logo, level limit and privacy flag have no absent state. A request that leaves them
    // alone sends 0, 0 and false, and that holds for the edit derived from this one too.
    int Logo = 0;
    int MinLevel = 0;
    bool IsPrivate = false;
};

struct ClanEditRequest : ClanCreateRequest {
    JsonValue ToJson() const override;

    bool Query = true;
};

/// A request of one field, under the given key.
template <class T>
struct ClanOneFieldRequest : BaseClanRequest {
    // The key is kept as a pointer and not copied, so it must outlive the request. The string
    // literals passed below do.
    ClanOneFieldRequest(const char* key, T value) : Key(key), Value(std::move(value)) {}
    // Copies the value, so the same request can be written more than once. A join request for
    // "abc" gives {"community":"abc"}.
    JsonValue ToJson() const override { return JsonValue::Object{{Key, JsonValue(Value)}}; }

    const char* Key;
    T Value;
};

struct ClanJoinRequest : ClanOneFieldRequest<std::string> {
    explicit ClanJoinRequest(std::string clanId) : ClanOneFieldRequest("community", std::move(clanId)) {}
};
struct ClanAcceptJoinRequest : ClanOneFieldRequest<std::string> {
    explicit ClanAcceptJoinRequest(std::string requestId) : ClanOneFieldRequest("request", std::move(requestId)) {}
};
// Writes the same JSON as accepting does, so the content alone doesn't tell the two apart; the
// type of the request does.
struct ClanDeclineJoinRequest : ClanOneFieldRequest<std::string> {
    explicit ClanDeclineJoinRequest(std::string requestId) : ClanOneFieldRequest("request", std::move(requestId)) {}
};
struct ClanKickMemberRequest : ClanOneFieldRequest<std::string> {
    explicit ClanKickMemberRequest(std::string userId) : ClanOneFieldRequest("user", std::move(userId)) {}
};
// Here too the JSON equals that of a kick, with the user's id under the same key.
struct ClanPromoteMemberRequest : ClanOneFieldRequest<std::string> {
    explicit ClanPromoteMemberRequest(std::string userId) : ClanOneFieldRequest("user", std::move(userId)) {}
};
struct ClanSearchRequest : ClanOneFieldRequest<std::string> {
    explicit ClanSearchRequest(std::string query) : ClanOneFieldRequest("query", std::move(query)) {}
};
struct ClanRatingRequest : ClanOneFieldRequest<bool> {
    explicit ClanRatingRequest(bool local) : ClanOneFieldRequest("local", local) {}
};
struct ClanStatusRequest : ClanOneFieldRequest<std::int64_t> {
    // Without an argument it asks from 0, whereas the chat history below makes the caller name a
    // moment.
    explicit ClanStatusRequest(std::int64_t since = 0) : ClanOneFieldRequest("since", since) {}
};
struct ClanChatHistoryRequest : ClanOneFieldRequest<std::int64_t> {
    explicit ClanChatHistoryRequest(std::int64_t since) : ClanOneFieldRequest("since", since) {}
};
struct ClanChatPostMessageRequest : ClanOneFieldRequest<std::string> {
    explicit ClanChatPostMessageRequest(std::string text) : ClanOneFieldRequest("text", std::move(text)) {}
};
struct ClanChatReportMessageRequest : ClanOneFieldRequest<std::string> {
    explicit ClanChatReportMessageRequest(std::string messageId)
        : ClanOneFieldRequest("message", std::move(messageId)) {}
};
struct ClanChatSendLifeRequest : ClanOneFieldRequest<std::string> {
    explicit ClanChatSendLifeRequest(std::string requestId) : ClanOneFieldRequest("request", std::move(requestId)) {}
};

// Takes several clans at once, so it writes an array and doesn't fit the one-field template.
struct ClanMembersRequest : BaseClanRequest {
    explicit ClanMembersRequest(std::vector<std::string> communities) : Communities(std::move(communities)) {}
    JsonValue ToJson() const override;

    std::vector<std::string> Communities;
};

}  // namespace Kavro
