// The records that the clan server replies with, read from the "response" member of its reply. Keys are matched by
// name, unknown ones are ignored and missing ones leave zero, false or nothing; a value of the wrong type throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonValue.h"

namespace Kavro {

struct BaseClanResponse {
    virtual ~BaseClanResponse() = default;

    /// Also passed down to the records inside.
    virtual void SetServerTimestamp(std::int64_t timestamp) { ServerTimestamp = timestamp; }

    /// The server's change time of the entity; older data than what is held is refused.
    std::int64_t UpdatedAt = 0;
    /// The reply's "timestamp", 0 when it had none.
    std::int64_t ServerTimestamp = 0;

protected:
    void ReadBase(const JsonValue& json);
};

struct ClanMemberResponse : BaseClanResponse {
    static ClanMemberResponse Read(const JsonValue& json);

    std::string Id;
    std::string Name;
    std::string Avatar;
    int Level = 0;
    int Lives = 0;
    std::int64_t LastActivity = 0;
};

struct ClanDataResponse : BaseClanResponse {
    static ClanDataResponse Read(const JsonValue& json);
    void SetServerTimestamp(std::int64_t timestamp) override;

    std::string Id;
    std::string Owner;
    std::string Name;
    std::string Description;
    int Logo = 0;
    int MinLevel = 0;
    bool IsPrivate = false;
    std::string Country;
    int Level = 0;
    int Lives = 0;
    std::vector<ClanMemberResponse> Members;
    int MemberCount = 0;
};

struct ClanProfileResponse : BaseClanResponse {
    static ClanProfileResponse Read(const JsonValue& json);
    void SetServerTimestamp(std::int64_t timestamp) override;

    std::string Id;
    std::string Name;
    std::string Avatar;
    int Level = 0;
    int Lives = 0;
    std::int64_t MutedUntil = 0;
    std::int64_t LastActivity = 0;
    std::string Country;
    std::int64_t LastCommunityActivity = 0;
    /// Absent without a clan; an empty object reads as a clan without an id.
    std::shared_ptr<ClanDataResponse> Community;
};

struct ClansListResponse : BaseClanResponse {
    static ClansListResponse Read(const JsonValue& json);

    std::vector<ClanDataResponse> Communities;
};

struct ClanOutcomeRequestDataResponse : BaseClanResponse {
    static ClanOutcomeRequestDataResponse Read(const JsonValue& json);

    std::string Id;
    std::string Community;
    std::int64_t CreatedAt = 0;
    std::int64_t ExpireAfter = 0;
    int Type = 0;
};

struct ClanOutcomeRequestsResponse : BaseClanResponse {
    static ClanOutcomeRequestsResponse Read(const JsonValue& json);

    std::vector<ClanOutcomeRequestDataResponse> Requests;
};

struct ClanJoinResponse : BaseClanResponse {
    static ClanJoinResponse Read(const JsonValue& json);

    std::string Request;
    int Status = 0;
};

struct ClanEmptyResponse : BaseClanResponse {
    static ClanEmptyResponse Read(const JsonValue& json);
};

class ClansRepository;
class MembersRepository;
class BaseHistoryEntryModel;

/// The entries of "chat/history", kept as raw objects until converted.
struct ClanHistoryResponse : BaseClanResponse {
    static ClanHistoryResponse Read(const JsonValue& json);

    /// None for an entry that cannot be read; every failure but a missing type is logged.
    static std::shared_ptr<BaseHistoryEntryModel> ToHistoryEntry(const JsonValue* json, ClansRepository& clans,
                                                                 MembersRepository& members);
    std::vector<std::shared_ptr<BaseHistoryEntryModel>> ToHistoryEntries(ClansRepository& clans,
                                                                         MembersRepository& members) const;

    std::optional<JsonValue::Array> History;
};

struct ClanErrorResponse {
    /// As read from a reply: a server error.
    static ClanErrorResponse Read(const JsonValue& json);
    /// One that the client found itself.
    ClanErrorResponse(std::string category, std::string message)
        : Category(std::move(category)), Message(std::move(message)) {}

    /// "{category}: {message}, serverError: {True|False}".
    std::string ToString() const;

    std::string Category;
    std::string Message;
    bool IsServerError = false;
};

namespace ClanJson {

// Strict readers: a missing key or null gives the default, any other type than the field's throws.
std::string String(const JsonValue& json, std::string_view key);
// The latest moment believed on the clan server's clock, in milliseconds since 1970: the year 2100. Sums with any
// moment up to it cannot overflow.
inline constexpr std::int64_t LatestMoment = 4'102'444'800'000;

// A moment or a span of time, in milliseconds or seconds: from 0 to the latest moment.
std::int64_t Long(const JsonValue& json, std::string_view key);
// A time where 0 or below says something of its own: an expiry or an answering time that never comes, a change time
// that any other replaces. Any value up to the latest moment.
std::int64_t TimeOrNever(const JsonValue& json, std::string_view key);
// A value of one of the server's enumerations (a request's status, -1 for expired, or a kind): any 32-bit value.
int Int(const JsonValue& json, std::string_view key);
// A level, a number of lives or members, a picture's number: from 0 to far more than play brings.
int Count(const JsonValue& json, std::string_view key);
bool Bool(const JsonValue& json, std::string_view key);
/// Null for a missing key or null; throws for what is not an object.
const JsonValue* Object(const JsonValue& json, std::string_view key);
/// Null for a missing key or null; throws for what is not an array.
const JsonValue::Array* Array(const JsonValue& json, std::string_view key);

}  // namespace ClanJson
}  // namespace Kavro
