/*
 * Turns the clan server's replies into the models that the repositories hold, and computes a
 * clan's level and lives totals from its members. A profile reply passes its clan on to the clans
 * repository, and a clan reply passes its members on to the members repository, so one profile
 * reply can update all three. Clans are updated in place, while members, profiles and join
 * requests are built anew for each reply. The totals also serve to detect that the held member
 * list no longer matches the clan.
 */
#include "clans/models/ClanRepositories.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "clans/models/HistoryEntries.h"
#include "core/log/GameLogger.h"
#include "platform/base/EnumNumbers.h"

namespace Kavro {
namespace {

// Summed wide: a reply may hold as many members as it likes, each at the largest level a reply may carry.
template <auto Field>
int Summary(const ClanModel& clan, const MembersRepository& members, int own) {
    std::int64_t sum = 0;
    // An id without a held member adds nothing, so a partly loaded clan gives too small a sum.
    for (const std::string& id : clan.Members)
        if (const auto member = members.Get(id)) sum += (*member).*Field;
    // The clan's own total is the lower bound: a sum of 30 with an own total of 50 gives 50. Two
    // members at 2,000,000,000 sum to 4,000,000,000 and are cut to 2,147,483,647. As `own` is an
    // int, the bounds cannot cross.
    return static_cast<int>(std::clamp<std::int64_t>(sum, own, std::numeric_limits<int>::max()));
}

}  // namespace

int GetSummaryLevel(const ClanModel& clan, const MembersRepository& members) {
    return Summary<&ClanMemberModel::Level>(clan, members, clan.Level);
}

int GetSummaryLives(const ClanModel& clan, const MembersRepository& members) {
    return Summary<&ClanMemberModel::Lives>(clan, members, clan.Lives);
}

MembersRepository::ModelPtr MembersRepository::ResponseToModel(const ClanMemberResponse& response, const ModelPtr&) {
    // Filled by position, so the order must follow the fields of ClanMemberModel; two swapped
    // strings would still compile.
    return std::make_shared<ClanMemberModel>(ClanMemberModel{response.Id, response.Name, response.Avatar,
                                                             response.Level, response.Lives, response.LastActivity});
}

ClansRepository::ModelPtr ClansRepository::ResponseToModel(const ClanDataResponse& response,
                                                           const ModelPtr& existingModel) {
    auto model = std::make_shared<ClanModel>();
    model->Id = response.Id;
    model->Owner = response.Owner;
    model->Name = response.Name;
    model->Description = response.Description;
    model->LogoId = response.Logo;
    model->MinLevel = response.MinLevel;
    model->IsPrivate = response.IsPrivate;
    model->Country = response.Country;
    model->Level = response.Level;
    model->Lives = response.Lives;
    model->MembersCount = response.MemberCount;

    ModelPtr result = model;
    if (existingModel) {
        // Must run before the merge and the member update, as it compares the reply with the
        // members and totals held so far. With members of levels 10 and 20 and a held total of 30,
        // a reply of level 35 marks the member data outdated.
        existingModel->MembersDataOutdated = !(model->MembersCount == static_cast<int>(existingModel->Members.size()) &&
                                               model->Level == GetSummaryLevel(*existingModel, _members) &&
                                               model->Lives == GetSummaryLives(*existingModel, _members));
        existingModel->Merge(*model);
        // The held object stays the result, so pointers to it elsewhere see the new data.
        result = existingModel;
    }
    UpdateClanModelMembers(*result, response.Members);
    return result;
}

void ClansRepository::UpdateClanModelMembers(ClanModel& clanModel,
                                             const std::vector<ClanMemberResponse>& membersResponse) {
    // A reply without members leaves the held list as it is instead of emptying it.
    if (membersResponse.empty()) return;

    _memberIdsCache.clear();
    for (const ClanMemberResponse& member : membersResponse) _memberIdsCache.push_back(member.Id);
    clanModel.UpdateMembers(_memberIdsCache);
    _members.AddMany(membersResponse);
}

void ClansRepository::UpdateClanMembers(const std::string& clanId,
                                        const std::vector<ClanMemberResponse>& membersResponse) {
    // For a clan that is not held, the member records are dropped too.
    if (const ModelPtr model = Get(clanId)) UpdateClanModelMembers(*model, membersResponse);
}

ProfilesRepository::ModelPtr ProfilesRepository::ResponseToModel(const ClanProfileResponse& response, const ModelPtr&) {
    if (response.Community) _clans.Add(*response.Community);

    auto model = std::make_shared<ClanProfileModel>();
    model->Id = response.Id;
    model->Name = response.Name;
    model->Avatar = response.Avatar;
    model->Level = response.Level;
    model->Lives = response.Lives;
    model->Country = response.Country;
    model->MutedUntil = response.MutedUntil;
    model->LastActivity = response.LastActivity;
    model->LastClanActivity = response.LastCommunityActivity;
    if (response.Community) model->ClanId = response.Community->Id;
    return model;
}

OutcomeJoinRequestsRepository::ModelPtr OutcomeJoinRequestsRepository::ResponseToModel(
    const ClanOutcomeRequestDataResponse& response, const ModelPtr&) {
    // A request whose status the game does not know is left out; the others of the reply stand.
    const std::optional<ClanRequestStatus> status = EnumFromNumber<ClanRequestStatus>(response.Type);
    // A Type of 2 gives Declined, while 6 matches no status and yields a null model.
    if (!status) {
        GameLogger::LogError(fmt::format("The join request {} of clan {} has the unknown status {}", response.Id,
                                         response.Community, response.Type),
                             LogTag::ClansManager);
        return nullptr;
    }
    return std::make_shared<ClanOutcomeRequestModel>(response.Id, response.CreatedAt, response.ExpireAfter, *status,
                                                     response.Community);
}

}  // namespace Kavro
