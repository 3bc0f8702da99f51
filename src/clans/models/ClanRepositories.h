// Maps from an id to the latest model made from the clan server's records. Older records than the one held are
// refused, and a clan record updates the model already handed out, so that a screen holding it sees the change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "clans/models/ClanModels.h"
#include "clans/network/ClanResponses.h"

namespace Kavro {

// A declaration is enough here, since a shared_ptr to an incomplete type can be stored and
// destroyed. The definition in HistoryEntries.h is needed only where such a model is created or
// read.
class ClanOutcomeRequestModel;

// Add owns the rules about ids and age, while a subclass says under which id a record is kept and
// how it becomes a model.
template <class TResponse, class TModel>
class BaseClanRepository {
public:
    using ModelPtr = std::shared_ptr<TModel>;

    // The capacity only reserves buckets up front. Nothing is evicted when more entries than that
    // arrive.
    explicit BaseClanRepository(std::size_t capacity) { _entries.reserve(capacity); }
    virtual ~BaseClanRepository() = default;

    // The out parameter is reset first, so after a false result the caller holds null and not a
    // model from an earlier call.
    bool TryGet(const std::string& id, ModelPtr& model) const {
        model = nullptr;
        if (id.empty()) return false;
        const auto found = _entries.find(id);
        // An entry can exist before its model does, because Add creates it ahead of the
        // conversion. Such an entry counts as not held.
        if (found == _entries.end() || !found->second.Model) return false;
        model = found->second.Model;
        return true;
    }
    ModelPtr Get(const std::string& id) const {
        ModelPtr model;
        TryGet(id, model);
        return model;
    }

    ModelPtr Add(const TResponse* response) {
        if (!response) return nullptr;
        const std::string id = GetEntryId(*response);
        if (id.empty()) return nullptr;

        Entry& entry = _entries[id];
        // With 500 held, a record of 400 returns the held model untouched, while another of 500 is
        // applied. A time of zero or less says nothing about age, so the record is applied without
        // the check.
        if (entry.Model && response->UpdatedAt > 0 && response->UpdatedAt < entry.UpdatedAt) return entry.Model;

        // The held model, null for a new id, goes into the conversion so that an override can
        // update it in place.
        entry.Model = ResponseToModel(*response, entry.Model);
        entry.UpdatedAt = response->UpdatedAt;
        return entry.Model;
    }
    ModelPtr Add(const TResponse& response) { return Add(&response); }

    // The result matches the input in length and order, with null where a record has no id.
    std::vector<ModelPtr> AddMany(const std::vector<TResponse>& responses) {
        std::vector<ModelPtr> models;
        models.reserve(responses.size());
        for (const TResponse& response : responses) models.push_back(Add(response));
        return models;
    }

    // Models already handed out live on through their shared pointers. The held times go too, so
    // the next record for an id is taken whatever its age.
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }

protected:
    virtual std::string GetEntryId(const TResponse& response) const = 0;
    virtual ModelPtr ResponseToModel(const TResponse& response, const ModelPtr& existingModel) = 0;

private:
    struct Entry {
        ModelPtr Model;
        std::int64_t UpdatedAt = 0;
    };

    std::unordered_map<std::string, Entry> _entries;
};

class MembersRepository : public BaseClanRepository<ClanMemberResponse, ClanMemberModel> {
public:
    MembersRepository() : BaseClanRepository(512) {}

protected:
    std::string GetEntryId(const ClanMemberResponse& response) const override { return response.Id; }
    ModelPtr ResponseToModel(const ClanMemberResponse& response, const ModelPtr& existingModel) override;
};

class ClansRepository : public BaseClanRepository<ClanDataResponse, ClanModel> {
public:
    explicit ClansRepository(MembersRepository& members) : BaseClanRepository(128), _members(members) {
        _memberIdsCache.reserve(30);
    }

    /// Replaces the member data of a held clan; nothing for a clan not held.
    void UpdateClanMembers(const std::string& clanId, const std::vector<ClanMemberResponse>& membersResponse);

protected:
    std::string GetEntryId(const ClanDataResponse& response) const override { return response.Id; }
    ModelPtr ResponseToModel(const ClanDataResponse& response, const ModelPtr& existingModel) override;

private:
    void UpdateClanModelMembers(ClanModel& clanModel, const std::vector<ClanMemberResponse>& membersResponse);

    // Not owned: the members repository must outlive this one.
    MembersRepository& _members;
    std::vector<std::string> _memberIdsCache;
};

class ProfilesRepository : public BaseClanRepository<ClanProfileResponse, ClanProfileModel> {
public:
    explicit ProfilesRepository(ClansRepository& clans) : BaseClanRepository(1), _clans(clans) {}

protected:
    std::string GetEntryId(const ClanProfileResponse& response) const override { return response.Id; }
    ModelPtr ResponseToModel(const ClanProfileResponse& response, const ModelPtr& existingModel) override;

private:
    // Not owned either, so the clans repository has to outlive the profiles.
    ClansRepository& _clans;
};

/// Keyed by the clan asked, so a newer request to one clan replaces the older.
class OutcomeJoinRequestsRepository
    : public BaseClanRepository<ClanOutcomeRequestDataResponse, ClanOutcomeRequestModel> {
public:
    OutcomeJoinRequestsRepository() : BaseClanRepository(32) {}

protected:
    std::string GetEntryId(const ClanOutcomeRequestDataResponse& response) const override { return response.Community; }
    ModelPtr ResponseToModel(const ClanOutcomeRequestDataResponse& response, const ModelPtr& existingModel) override;
};

}  // namespace Kavro
