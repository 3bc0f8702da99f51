/*
 * Reads the clan server's JSON replies into typed records and refuses values outside the game's
 * bounds. The ClanJson functions fetch one key each: a missing key or null gives an empty, zero,
 * false or null result, while a wrong type or range throws JsonException. The Read functions build
 * records from these and call each other for nested ones. ReadOthers catches a failure for each
 * entry, while ReadList lets it through, which decides whether one bad entry costs the whole
 * reply. Once a record is read, SetServerTimestamp passes the server's time down to the clan and
 * members inside it.
 */
#include "clans/network/ClanResponses.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "clans/ui/ClanEditForms.h"
#include "core/CountBounds.h"
#include "core/StoredFormats.h"
#include "core/log/GameLogger.h"
#include "core/text/TextInputHelper.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Strings.h"
#include "progress/checks/ReplyBounds.h"

namespace Kavro {

// The names that the game lets a player give are those that the services keep.
static_assert(StoredFormats::FieldOf(StoredFormats::ClanProfile, "name").Value.Max == TextInputHelper::MaxNameLength);
// Checked by the compiler, so changing a limit on one side alone stops the build.
static_assert(StoredFormats::FieldOf(StoredFormats::Clan, "name").Value.Max == BaseClanEditView::ClanNameMaxLength);
static_assert(StoredFormats::FieldOf(StoredFormats::Clan, "description").Value.Max ==
              BaseClanEditView::ClanDescriptionMaxLength);

namespace ClanJson {
namespace {

// Treats null like a missing key, so {"name":null} and {} read the same. The pointer leads into
// the given JSON and is valid only as long as that lives.
const JsonValue* Member(const JsonValue& json, std::string_view key) {
    const JsonValue* value = json.Find(key);
    return value && !value->IsNull() ? value : nullptr;
}

// Marked noreturn, so callers can go on to use the value without a return of their own. The
// message quotes the whole value, which is why the code that logs such errors cuts it.
[[noreturn]] void WrongType(std::string_view key, const JsonValue& value) {
    throw JsonException(fmt::format("'{}' has the wrong type: {}", key, value.ToJson()));
}

}  // namespace

// Nothing is converted: an id sent as the number 5 throws. A missing id gives an empty string,
// which the repositories refuse later.
std::string String(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Member(json, key);
    if (!value) return {};
    if (!value->IsString()) WrongType(key, *value);
    return value->AsString();
}

namespace {

// A whole number within low..high; a missing key or null gives 0.
std::int64_t Integer(const JsonValue& json, std::string_view key, std::int64_t low, std::int64_t high) {
    const JsonValue* value = Member(json, key);
    // The 0 for a missing value skips the range check, which is sound because the ranges passed in
    // below all contain 0.
    if (!value) return 0;
    if (value->GetKind() != JsonValue::Kind::Integer) WrongType(key, *value);
    const std::int64_t number = value->AsLong();
    if (number < low || number > high) throw JsonException(fmt::format("'{}' is out of range: {}", key, number));
    return number;
}

}  // namespace

// For moments that must be real ones: a negative number is refused.
std::int64_t Long(const JsonValue& json, std::string_view key) {
    return Integer(json, key, 0, LatestMoment);
}

// Lets zero and negative numbers through, as they carry a meaning. A -1 for an expiry becomes
// Never in the history entry, and an update time of zero or less skips the age check in the
// repositories.
std::int64_t TimeOrNever(const JsonValue& json, std::string_view key) {
    return Integer(json, key, std::numeric_limits<std::int64_t>::min(), LatestMoment);
}

int Int(const JsonValue& json, std::string_view key) {
    // The cast loses nothing, as the limits of int have already been applied to the wider number.
    return static_cast<int>(Integer(json, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Count(const JsonValue& json, std::string_view key) {
    constexpr int most = static_cast<int>(CountBounds::MaxCount);
    const int count = Int(json, key);
    // A number beyond the bound throws here, whereas Sum further down lowers it to the bound.
    if (count < 0 || count > most) throw JsonException(fmt::format("'{}' is out of range: {}", key, count));
    return count;
}

// A whole number within the bound that the format of what the services keep gives it.
static int Stored(const JsonValue& json, const StoredFormats::Field& field) {
    // A missing key arrives as 0 and is then checked like a sent value, so it passes only if the
    // field's range includes 0.
    const int value = Int(json, field.Name);
    if (value < field.Value.Min || value > field.Value.Max)
        throw JsonException(fmt::format("'{}' is out of range: {}", field.Name, value));
    return value;
}

// Only true and false count; a 1 or the text "true" throws.
bool Bool(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Member(json, key);
    if (!value) return false;
    if (!value->IsBool()) WrongType(key, *value);
    return value->AsBool();
}

const JsonValue* Object(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Member(json, key);
    if (value && !value->IsObject()) WrongType(key, *value);
    return value;
}

// Null means that the key was missing, while an empty list gives a pointer to an empty array. The
// result points into the given JSON, so that must outlive it.
const JsonValue::Array* Array(const JsonValue& json, std::string_view key) {
    const JsonValue* value = Member(json, key);
    if (!value) return nullptr;
    if (!value->IsArray()) WrongType(key, *value);
    return &value->AsArray();
}

}  // namespace ClanJson

namespace {

using namespace ClanJson;

void RequireObject(const JsonValue& json) {
    if (!json.IsObject()) throw JsonException("not an object: " + json.ToJson());
}

// An element that fails to read throws out of the loop, and the whole list is lost with it.
// ReadOthers is the tolerant counterpart.
template <class T>
std::vector<T> ReadList(const JsonValue& json, std::string_view key) {
    std::vector<T> list;
    if (const JsonValue::Array* array = Array(json, key)) {
        list.reserve(array->size());
        for (const JsonValue& element : *array) list.push_back(T::Read(element));
    }
    return list;
}

// Members and clans are other players' records: one that can't be believed is left out alone, so that nobody can
// spoil a clan or a list for the others, and the rest of the reply is taken.
template <class T>
std::vector<T> ReadOthers(const JsonValue& json, std::string_view key) {
    // Limits how much of an error reaches the log, since the error may quote a value of any length
    // from the reply.
    constexpr std::size_t shown = 200;
    std::vector<T> list;
    if (const JsonValue::Array* array = Array(json, key)) {
        list.reserve(array->size());
        for (const JsonValue& element : *array) {
            try {
                list.push_back(T::Read(element));
            } catch (const JsonException& error) {
                // Only JsonException is caught; another exception, such as one for lack of memory,
                // still ends the read.
                const std::string_view why = error.what();
                GameLogger::LogError(fmt::format("An entry of '{}' is left out: {}", key, why.substr(0, shown)),
                                     LogTag::ClansNetwork);
            }
        }
    }
    return list;
}

// The clan's level and lives are sums over its members, each within a count: a sum held at the most that a count
// may be, rather than refused, as one member beyond it is left out of the members without spoiling their clan.
int Sum(const JsonValue& json, std::string_view key) {
    constexpr std::int64_t most = CountBounds::MaxCount;
    const JsonValue* value = json.Find(key);
    if (!value || value->IsNull()) return 0;
    if (value->GetKind() != JsonValue::Kind::Integer)
        throw JsonException(fmt::format("'{}' has the wrong type: {}", key, value->ToJson()));
    const std::int64_t sum = value->AsLong();
    if (sum < 0) throw JsonException(fmt::format("'{}' is out of range: {}", key, sum));
    // The minimum is taken on the 64-bit number before the cast, so a large sum can't wrap. If the
    // most were 1000, a sum of 1200 would come out as 1000, while -1 has already thrown above.
    return static_cast<int>(std::min(sum, most));
}

}  // namespace

// Called before other fields are read, so a reply that isn't an object fails at once with a clear
// message. The time read here is what the repositories compare to refuse older records.
void BaseClanResponse::ReadBase(const JsonValue& json) {
    RequireObject(json);
    UpdatedAt = TimeOrNever(json, "updated_at");
}

ClanMemberResponse ClanMemberResponse::Read(const JsonValue& json) {
    ClanMemberResponse record;
    record.ReadBase(json);
    record.Id = String(json, "id");
    record.Name = TextInputHelper::BoundName(String(json, "name"));
    record.Avatar = String(json, "avatar");
    // The level is held to the bounds of a stored profile and the lives to those of a count;
    // failing either throws, and within a clan ReadOthers then drops this member.
    record.Level = Stored(json, StoredFormats::FieldOf(StoredFormats::ClanProfile, "level"));
    record.Lives = Count(json, "lives");
    record.LastActivity = Long(json, "last_activity");
    return record;
}

ClanDataResponse ClanDataResponse::Read(const JsonValue& json) {
    ClanDataResponse record;
    record.ReadBase(json);
    record.Id = String(json, "id");
    record.Owner = String(json, "owner");
    record.Name = TextInputHelper::BoundName(String(json, "name"), BaseClanEditView::ClanNameMaxLength);
    record.Description =
        TextInputHelper::BoundName(String(json, "description"), BaseClanEditView::ClanDescriptionMaxLength);
    record.Logo = Stored(json, StoredFormats::FieldOf(StoredFormats::Clan, "logo"));
    record.MinLevel = Stored(json, StoredFormats::FieldOf(StoredFormats::Clan, "min_level"));
    record.IsPrivate = Bool(json, "is_private");
    record.Country = String(json, "country");
    // Sum rather than Stored or Count: a total that is too large is lowered and the clan is kept.
    record.Level = Sum(json, "level");
    record.Lives = Sum(json, "lives");
    record.Members = ReadOthers<ClanMemberResponse>(json, "members");
    // Read from its own key and not taken from the list above, so it can differ from the size of
    // Members, for instance when a member was left out.
    record.MemberCount = Count(json, "member_count");
    return record;
}

// Members are records with a time of their own, so each is told separately. Call it after Read,
// when the list is filled.
void ClanDataResponse::SetServerTimestamp(std::int64_t timestamp) {
    BaseClanResponse::SetServerTimestamp(timestamp);
    for (ClanMemberResponse& member : Members) member.SetServerTimestamp(timestamp);
}

ClanProfileResponse ClanProfileResponse::Read(const JsonValue& json) {
    ClanProfileResponse record;
    record.ReadBase(json);
    record.Id = String(json, "id");
    record.Name = TextInputHelper::BoundName(String(json, "name"));
    record.Avatar = String(json, "avatar");
    record.Level = Stored(json, StoredFormats::FieldOf(StoredFormats::ClanProfile, "level"));
    record.Lives = Count(json, "lives");
    record.MutedUntil = Long(json, "muted_until");
    record.LastActivity = Long(json, "last_activity");
    record.Country = String(json, "country");
    // First held to the range of any moment, then to the tighter limit below. Going past either
    // refuses the whole profile.
    record.LastCommunityActivity = Long(json, "last_community_activity");
    // The game tells the older client's server of this moment, which believes none further ahead than any other.
    if (record.LastCommunityActivity > ReplyBounds::LatestPastMomentMilliseconds(TimeHelper::NowTotalSeconds()))
        throw JsonException(fmt::format("'last_community_activity' lies ahead: {}", record.LastCommunityActivity));
    // A player without a clan keeps a null Community. A bad field of the clan itself throws and
    // refuses the profile too, but a bad member inside it is only left out.
    if (const JsonValue* community = Object(json, "community"))
        record.Community = std::make_shared<ClanDataResponse>(ClanDataResponse::Read(*community));
    return record;
}

void ClanProfileResponse::SetServerTimestamp(std::int64_t timestamp) {
    BaseClanResponse::SetServerTimestamp(timestamp);
    if (Community) Community->SetServerTimestamp(timestamp);
}

ClansListResponse ClansListResponse::Read(const JsonValue& json) {
    ClansListResponse record;
    record.ReadBase(json);
    // Leaving out works on two levels: a bad member is dropped from its clan, and a clan whose own
    // fields fail is dropped from the list.
    record.Communities = ReadOthers<ClanDataResponse>(json, "communities");
    return record;
}

ClanOutcomeRequestDataResponse ClanOutcomeRequestDataResponse::Read(const JsonValue& json) {
    ClanOutcomeRequestDataResponse record;
    record.ReadBase(json);
    record.Id = String(json, "id");
    // The outcome repository uses this as its key, so a request without it can be read here but is
    // refused when added.
    record.Community = String(json, "community");
    record.CreatedAt = Long(json, "created_at");
    record.ExpireAfter = TimeOrNever(json, "expire_after");
    record.Type = Int(json, "type");
    return record;
}

ClanOutcomeRequestsResponse ClanOutcomeRequestsResponse::Read(const JsonValue& json) {
    ClanOutcomeRequestsResponse record;
    record.ReadBase(json);
    // The strict list: one request that can't be read throws and fails the whole reply.
    record.Requests = ReadList<ClanOutcomeRequestDataResponse>(json, "requests");
    return record;
}

ClanJoinResponse ClanJoinResponse::Read(const JsonValue& json) {
    ClanJoinResponse record;
    record.ReadBase(json);
    record.Request = String(json, "request");
    record.Status = Int(json, "status");
    return record;
}

ClanEmptyResponse ClanEmptyResponse::Read(const JsonValue& json) {
    ClanEmptyResponse record;
    record.ReadBase(json);
    return record;
}

ClanHistoryResponse ClanHistoryResponse::Read(const JsonValue& json) {
    ClanHistoryResponse record;
    record.ReadBase(json);
    // The elements are copied unread, because turning them into entries needs the repositories and
    // waits for ToHistoryEntries. Without the key, History stays unset and gives no entries.
    if (const JsonValue::Array* history = Array(json, "history")) record.History = *history;
    return record;
}

// Skips ReadBase, as an error is built from its two texts and no update time is read. Missing
// texts come out empty rather than failing.
ClanErrorResponse ClanErrorResponse::Read(const JsonValue& json) {
    RequireObject(json);
    ClanErrorResponse error(String(json, "category"), String(json, "message"));
    // Marks the error as one that came in a server's reply.
    error.IsServerError = true;
    return error;
}

// The flag is written out by hand because fmt would print a bool in lower case. A category "clan"
// with the message "full" gives "clan: full, serverError: True".
std::string ClanErrorResponse::ToString() const {
    return fmt::format("{}: {}, serverError: {}", Category, Message, IsServerError ? "True" : "False");
}

}  // namespace Kavro
