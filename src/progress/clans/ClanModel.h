// One clan, as the clan server last described it.
#pragma once

#include <string>
#include <vector>

namespace Kavro {

struct ClanModel {
    bool IsValid() const { return !Id.empty(); }

    /// Takes the other model's values in place, so that whoever holds this one sees them. The country stays.
    void Merge(const ClanModel& clanModel);
    /// An empty list means that the members were not sent, and changes nothing.
    void UpdateMembers(const std::vector<std::string>& memberIds);

    std::string Id;
    /// The leader's profile id.
    std::string Owner;
    std::string Name;
    std::string Description;
    std::string Country;
    int LogoId = 0;
    int MinLevel = 0;
    bool IsPrivate = false;
    int Level = 0;
    int Lives = 0;
    int MembersCount = 0;
    std::vector<std::string> Members;
    bool MembersDataOutdated = true;
};

}  // namespace Kavro
