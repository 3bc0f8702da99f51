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
    // {"delivery": {...}, "charges": {...}} as JSON.
    std::string ToJson() const;
    // Empty before the first look.
    const std::string& UserId() const { return _userId; }

private:
    std::map<std::string, std::set<std::string>> _entriesByType;
    std::set<std::string> _downloaded;
    std::set<std::string> _refused;
    std::string _userId;
    std::set<std::string> _chargesReceived, _chargesGranted;
};

inline constexpr int SittingsADay = 3;
inline constexpr int WinsASitting = 2;

// `totals` and `tally` follow the play as it goes.
void PlayDays(const std::filesystem::path& dataFolder, int days, CampaignOptions options, CampaignTotals& totals,
              LiveTally& tally);

}  // namespace Kavro
