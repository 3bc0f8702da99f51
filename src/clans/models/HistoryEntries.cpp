/*
 * Turns the raw JSON elements of a history reply into typed entries, and merges newer copies into
 * entries already held. ToHistoryEntries passes each element to ToHistoryEntry, which checks its
 * shape and hands it to Convert, where the type number picks the model. Member and clan records
 * nested in an entry go through the repositories on the way, so reading the history also updates
 * what those hold. An exception from a field ends at ToHistoryEntry, which logs it and drops that
 * entry while the others are kept.
 */
#include "clans/models/HistoryEntries.h"

#include <fmt/format.h>

#include "clans/models/ClanRepositories.h"
#include "core/log/GameLogger.h"

namespace Kavro {

// The cast gives null for another kind of entry, and then only the id and expiry are taken. The
// author and text are const and stay as first read.
void ClanChatMessageModel::Merge(const BaseHistoryEntryModel& other) {
    BaseHistoryEntryModel::Merge(other);
    if (const auto* message = dynamic_cast<const ClanChatMessageModel*>(&other)) Deleted = message->Deleted;
}

void ClanLifeRequestModel::Merge(const BaseHistoryEntryModel& other) {
    BaseHistoryEntryModel::Merge(other);
    const auto* request = dynamic_cast<const ClanLifeRequestModel*>(&other);
    if (!request) return;

    // Taken as sent, while the base has already taken the expiry, in which zero or less was turned
    // into Never.
    RespondUntil = request->RespondUntil;
    // Only a longer list wins, so a late copy can't take answers away: with two held, a copy with
    // one or two changes nothing and a copy with three replaces them.
    if (request->Responses.size() > Responses.size()) Responses = request->Responses;
}

void ClanMemberStatusModel::Merge(const BaseHistoryEntryModel& other) {
    BaseHistoryEntryModel::Merge(other);
    if (const auto* status = dynamic_cast<const ClanMemberStatusModel*>(&other)) Status = status->Status;
}

namespace {

using namespace ClanJson;

// A status is carried as the server sent it, named or not: a join request that is not pending is let go, and a member
// status that is neither a join, a leave nor a kick shows no line in the chat.
template <NamedEnum E>
E Member(const JsonValue& json, std::string_view key) {
    return static_cast<E>(Int(json, key));
}

// What a line shows of a reason, which may quote a value of any length.
std::string_view Cut(const std::exception& error) {
    // The view points into the exception's own text, so it must be used while the exception is
    // alive. A text under 200 characters comes back whole.
    return std::string_view(error.what()).substr(0, 200);
}

// Gives null when the entry has no user or the user has no id, so the entry's member can be null.
// A user record that can't be read throws and costs the whole entry.
std::shared_ptr<ClanMemberModel> StoreMember(const JsonValue& json, MembersRepository& members) {
    const JsonValue* user = Object(json, "user");
    return user ? members.Add(ClanMemberResponse::Read(*user)) : nullptr;
}

std::shared_ptr<BaseHistoryEntryModel> Convert(const JsonValue& json, std::int64_t type, ClansRepository& clans,
                                               MembersRepository& members) {
    const std::string id = String(json, "id");
    const std::int64_t createdAt = Long(json, "created_at");
    switch (type) {
        case 0:
            return std::make_shared<ClanChatMessageModel>(id, createdAt, TimeOrNever(json, "expire_after"),
                                                          String(json, "user"), String(json, "text"),
                                                          Bool(json, "deleted"));
        case 1: {
            // Stored before the status and times are read: if one of those throws, the entry is
            // dropped but the member stays in the repository.
            auto member = StoreMember(json, members);
            return std::make_shared<ClanIncomeRequestModel>(id, createdAt, TimeOrNever(json, "expire_after"),
                                                            Member<ClanRequestStatus>(json, "status"),
                                                            std::move(member));
        }
        case 2: {
            auto member = StoreMember(json, members);
            return std::make_shared<ClanMemberStatusModel>(id, createdAt, TimeOrNever(json, "updated_at"),
                                                           TimeOrNever(json, "expire_after"),
                                                           Member<ClanMemberStatus>(json, "status"), std::move(member));
        }
        case 3: {
            // The moment until which one may answer also serves as the entry's expiry.
            auto request = std::make_shared<ClanLifeRequestModel>(id, createdAt, String(json, "user"),
                                                                  TimeOrNever(json, "respond_until"));
            if (const JsonValue::Array* responses = Array(json, "responses")) {
                // Each answer is another member's: one that can't be believed is left out alone, and the lives of
                // the others still reach the asker.
                for (const JsonValue& response : *responses) {
                    try {
                        if (!response.IsObject()) throw JsonException("it is not an object");
                        // An answer without a time gets 0, while a negative time or one sent as
                        // text throws and skips this answer.
                        request->Responses.push_back({String(response, "user"), Long(response, "created_at")});
                    } catch (const JsonException& error) {
                        GameLogger::LogError(fmt::format("An answer to a life request is left out: {}", Cut(error)),
                                             LogTag::ClansManager);
                    }
                }
            }
            return request;
        }
        case 4: {
            const JsonValue* community = Object(json, "community");
            // Add may return a newer clan already held instead of the one in this entry, so the
            // line shows the latest known state.
            auto clan = community ? clans.Add(ClanDataResponse::Read(*community)) : nullptr;
            return std::make_shared<ClanUpdateModel>(id, createdAt, std::move(clan));
        }
        case 5:
            return std::make_shared<ClanSystemRenameModel>(id, createdAt, TimeOrNever(json, "expire_after"),
                                                           String(json, "name"));
        // Thrown rather than returned as null, so that ToHistoryEntry logs the unknown type.
        default: throw JsonException(fmt::format("unsupported clan history entry type {}", type));
    }
}

}  // namespace

std::shared_ptr<BaseHistoryEntryModel> ClanHistoryResponse::ToHistoryEntry(const JsonValue* json,
                                                                           ClansRepository& clans,
                                                                           MembersRepository& members) {
    // An element without a whole-number type is dropped here without a log line, unlike one that
    // fails in Convert.
    if (!json || !json->IsObject()) return nullptr;
    const JsonValue* type = json->Find("type");
    if (!type || type->GetKind() != JsonValue::Kind::Integer) return nullptr;

    try {
        return Convert(*json, type->AsLong(), clans, members);
    } catch (const std::exception& error) {
        GameLogger::LogError(fmt::format("Cannot parse clan history entry: {}", Cut(error)), LogTag::ClansManager);
        return nullptr;
    }
}

std::vector<std::shared_ptr<BaseHistoryEntryModel>> ClanHistoryResponse::ToHistoryEntries(
    ClansRepository& clans, MembersRepository& members) const {
    std::vector<std::shared_ptr<BaseHistoryEntryModel>> entries;
    if (!History) return entries;

    entries.reserve(History->size());
    // The order of the reply is kept, and dropped entries leave no null behind, so the result can
    // be shorter than the history.
    for (const JsonValue& json : *History)
        if (auto entry = ToHistoryEntry(&json, clans, members)) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace Kavro
