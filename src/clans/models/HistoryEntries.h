// The entries of a clan's history that its chat shows: messages, join requests, members coming and going, requests
// for lives with their answers, clan changes and renames. A newer copy of an entry merges into the one held.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "clans/models/ClanModels.h"

namespace Kavro {

// The numbers are the type values in the server's records and match the cases of Convert in
// HistoryEntries.cpp, so the two must change together.
KAVRO_ENUM(HistoryEntryType, Message = 0, JoinStatus = 1, MemberStatus = 2, LifeRequest = 3, ClanUpdate = 4,
           SystemRename = 5)
KAVRO_ENUM(ClanMemberStatus, Joined = 0, Left = 1, Kicked = 2)

class BaseHistoryEntryModel {
public:
    // The largest value rather than a flag, so a plain comparison with the current time also works
    // for entries that don't expire.
    static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

    // Zero or less means no expiry: 0 and -1 both become Never, while 1700 stays 1700. Code that
    // reads ExpiredAt needs no special case for them.
    BaseHistoryEntryModel(std::string id, HistoryEntryType type, std::int64_t createdAt, std::int64_t expiredAt)
        : Id(std::move(id)), Type(type), CreatedAt(createdAt), ExpiredAt(expiredAt > 0 ? expiredAt : Never) {}
    virtual ~BaseHistoryEntryModel() = default;

    // Based on the creation time, which is const, so a merge can't move an entry within the chat.
    virtual std::int64_t SortingOrder() const { return CreatedAt; }
    /// Takes the other's id and expiry; the kinds take more from a copy of their own kind.
    virtual void Merge(const BaseHistoryEntryModel& other) {
        Id = other.Id;
        // The other's constructor has already turned zero or less into Never, so the value is
        // copied as it is.
        ExpiredAt = other.ExpiredAt;
    }

    std::string Id;
    // The const members rule out assigning one entry to another. A held entry is brought up to
    // date through Merge, which keeps its address for those who point to it.
    const HistoryEntryType Type;
    const std::int64_t CreatedAt;
    std::int64_t ExpiredAt;
};

class ClanChatMessageModel : public BaseHistoryEntryModel {
public:
    ClanChatMessageModel(std::string id, std::int64_t createdAt, std::int64_t expiredAt, std::string userId,
                         std::string message, bool deleted)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::Message, createdAt, expiredAt),
          UserId(std::move(userId)),
          Message(std::move(message)),
          Deleted(deleted) {}

    void Merge(const BaseHistoryEntryModel& other) override;

    const std::string UserId;
    const std::string Message;
    // The one field that a merge changes beyond those of the base, as a message can be deleted
    // after it was posted.
    bool Deleted;
};

/// One member's answer to a request for lives.
struct ClanLifeResponseModel {
    std::string UserId;
    std::int64_t CreatedAt = 0;
};

// The moment to answer by is passed on to the base as the expiry and also kept unchanged in
// RespondUntil. For a value of 0 the two differ: RespondUntil is 0 and ExpiredAt is Never.
class ClanLifeRequestModel : public BaseHistoryEntryModel {
public:
    ClanLifeRequestModel(std::string id, std::int64_t createdAt, std::string userId, std::int64_t respondUntil)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::LifeRequest, createdAt, respondUntil),
          UserId(std::move(userId)),
          RespondUntil(respondUntil) {}

    /// A copy with more answers replaces the list.
    void Merge(const BaseHistoryEntryModel& other) override;

    const std::string UserId;
    // Empty after construction; the converter appends the answers one by one.
    std::vector<ClanLifeResponseModel> Responses;
    std::int64_t RespondUntil;
};

class ClanMemberStatusModel : public BaseHistoryEntryModel {
public:
    ClanMemberStatusModel(std::string id, std::int64_t createdAt, std::int64_t updatedAt, std::int64_t expiredAt,
                          ClanMemberStatus status, std::shared_ptr<ClanMemberModel> member)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::MemberStatus, createdAt, expiredAt),
          UpdatedAt(updatedAt),
          MemberModel(std::move(member)),
          Status(status) {}

    void Merge(const BaseHistoryEntryModel& other) override;

    const std::int64_t UpdatedAt;
    // Null when the history entry carried no user, or a user without an id, so check it before
    // use.
    const std::shared_ptr<ClanMemberModel> MemberModel;
    ClanMemberStatus Status;
};

// Requests in both directions share the type JoinStatus, so Type alone can't tell them apart; the
// C++ class does. Merge isn't overridden here, so it takes over the id and expiry, and the status
// stays as constructed.
class BaseClanRequestModel : public BaseHistoryEntryModel {
public:
    BaseClanRequestModel(std::string id, std::int64_t createdAt, std::int64_t expiredAt, ClanRequestStatus status)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::JoinStatus, createdAt, expiredAt), Status(status) {}

    /// The status while the request lasts, else Expired.
    ClanRequestStatus GetActualStatus(std::int64_t currentTimestamp) const {
        // The end is exclusive: with an expiry of 1000, the moment 999 gives Status and 1000 gives
        // Expired. The caller must pass the time in the unit of the server's moments. With Never,
        // Status holds for any real time.
        return currentTimestamp < ExpiredAt ? Status : ClanRequestStatus::Expired;
    }

    const ClanRequestStatus Status;
};

/// Someone asking to join the player's clan.
class ClanIncomeRequestModel : public BaseClanRequestModel {
public:
    ClanIncomeRequestModel(std::string id, std::int64_t createdAt, std::int64_t expiredAt, ClanRequestStatus status,
                           std::shared_ptr<ClanMemberModel> member)
        : BaseClanRequestModel(std::move(id), createdAt, expiredAt, status), MemberModel(std::move(member)) {}

    // Can be null for the same reasons as in a member status entry.
    const std::shared_ptr<ClanMemberModel> MemberModel;
};

/// The player asking to join a clan.
class ClanOutcomeRequestModel : public BaseClanRequestModel {
public:
    ClanOutcomeRequestModel(std::string id, std::int64_t createdAt, std::int64_t expiredAt, ClanRequestStatus status,
                            std::string clanId)
        : BaseClanRequestModel(std::move(id), createdAt, expiredAt, status), ClanId(std::move(clanId)) {}

    const std::string ClanId;
};

class ClanSystemRenameModel : public BaseHistoryEntryModel {
public:
    ClanSystemRenameModel(std::string id, std::int64_t createdAt, std::int64_t expiredAt, std::string newName)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::SystemRename, createdAt, expiredAt),
          NewName(std::move(newName)) {}

    const std::string NewName;
};

class ClanUpdateModel : public BaseHistoryEntryModel {
public:
    // The 0 passed as expiry becomes Never in the base, so a clan change stays in the history
    // without a time limit.
    ClanUpdateModel(std::string id, std::int64_t createdAt, std::shared_ptr<Kavro::ClanModel> clanModel)
        : BaseHistoryEntryModel(std::move(id), HistoryEntryType::ClanUpdate, createdAt, 0),
          ClanModel(std::move(clanModel)) {}

    // The field has the name of its type and hides it inside this class, hence the namespace in
    // front of the type. It is null when the entry had no clan or the clan had no id.
    const std::shared_ptr<Kavro::ClanModel> ClanModel;
};

}  // namespace Kavro
