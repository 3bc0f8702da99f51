// A player who comes back every day: a few sittings of levels across the day, then the night. What the live content
// did meanwhile is tallied for the report.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "playtest/Campaign.h"

namespace Kavro {

class GameDriver;

// What the player met of the live content, by feature.
class LiveTally {
public:
    // Looks at the running game; what was seen before stays counted.
    void Look(GameDriver& game);
    // {"delivery": {...}, "offers": {...}} as JSON.
    std::string ToJson() const;

private:
    std::map<std::string, std::set<std::string>> _entriesByType;
    std::set<std::string> _downloaded;
    std::set<std::string> _refused;
    // Offer ids by the manifest type of the offer, then by what became of it: spawned, shown, bought, expired.
    std::map<std::string, std::map<std::string, std::set<std::string>>> _offers;
};

inline constexpr int SittingsADay = 3;
inline constexpr int WinsASitting = 2;

// `totals` and `tally` follow the play as it goes.
void PlayDays(const std::filesystem::path& dataFolder, int days, CampaignOptions options, CampaignTotals& totals,
              LiveTally& tally);

}  // namespace Kavro
