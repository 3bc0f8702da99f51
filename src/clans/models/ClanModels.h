// The clans, members and profiles that the clan screens read, held in memory as the clan server last sent them.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/base/Enum.h"
#include "progress/clans/ClanModel.h"

namespace Kavro {

KAVRO_ENUM(ClanRatingType, Local = 0, World = 1)

/// The state of a join request, as the server numbers it.
KAVRO_ENUM(ClanRequestStatus, Expired = -1, Pending = 0, Accepted = 1, Declined = 2, Left = 3, Kicked = 4,
           Cancelled = 5)

struct ClanMemberModel {
    std::string Id;
    std::string Name;
    /// An avatar address.
    std::string Avatar;
    int Level = 0;
    int Lives = 0;
    std::int64_t LastActivity = 0;
};

/// A player's profile on the clan server.
struct ClanProfileModel {
    std::string Id;
    std::string Name;
    std::string Avatar;
    int Level = 0;
    int Lives = 0;
    std::string Country;
    std::int64_t MutedUntil = 0;
    std::int64_t LastActivity = 0;
    std::int64_t LastClanActivity = 0;
    /// None without a clan.
    std::optional<std::string> ClanId;
};

class MembersRepository;

/// The clans of one rating list.
class ClansRatingModel {
public:
    explicit ClansRatingModel(ClanRatingType /*type*/) {}

    void AddClan(const ClanModel& clanModel) { ClanIds.insert(clanModel.Id); }
    template <class Models>
    void UpdateClans(const Models& clanModels) {
        ClanIds.clear();
        for (const auto& model : clanModels)
            if (model && !model->Id.empty()) ClanIds.insert(model->Id);
    }

    std::set<std::string> ClanIds;
};

/// The sum over the members held, or the clan's own total when that is larger.
int GetSummaryLevel(const ClanModel& clan, const MembersRepository& members);
int GetSummaryLives(const ClanModel& clan, const MembersRepository& members);

}  // namespace Kavro
