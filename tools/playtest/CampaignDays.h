// A player who comes back every day: a few sittings of levels across the day, then the night. What the live content
// did meanwhile is tallied for the report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "playtest/Campaign.h"
#include "playtest/CampaignPlayerServices.h"
#include "playtest/live/LivePlay.h"
#include "playtest/live/ProgressChanges.h"

namespace Kavro {

class GameDriver;

// What the player met of the live content, by feature.
class LiveTally {
public:
    // Looks at the running game; what was seen before stays counted.
    void Look(GameDriver& game);
    // {"delivery": {...}, "charges": {...}, "gifts": {...}, "inbox": {...}, ..., "unique_pack_offer": {...}} as JSON.
    std::string ToJson() const;
    // Empty before the first look.
    const std::string& UserId() const { return _userId; }

    PlayerServicesTally PlayerServices;
    // Each live feature's play, which counts what it met.
    std::vector<std::unique_ptr<LivePlay>> Plays = MakeLivePlays();
    std::filesystem::path DataFolder;

private:
    void LookAtGifts(GameDriver& game);

    std::map<std::string, std::set<std::string>> _entriesByType;
    // The manifest's revision when its entries were last counted.
    std::uint64_t _manifestRevision = 0;
    std::set<std::string> _downloaded;
    std::set<std::string> _refused;
    // The inbox's messages by id, and what became of them.
    std::set<int> _giftsReceived, _asksReceived, _giftsAccepted, _asksAnswered, _inboxRead;
    std::map<int, int> _inboxHeld;
    int _session = -1;
    // "friend@time" for each life sent.
    std::set<std::string> _livesSent;
    std::string _userId;
    std::set<std::string> _chargesReceived, _chargesGranted;
    // The news messages read, and those whose reward was taken, by offer id.
    std::set<std::string> _newsRead, _newsRewardsTaken;
    ProgressChanges _progressChanges;
};

inline constexpr int SittingsADay = 3;
inline constexpr int WinsASitting = 2;

// `totals` and `tally` follow the play as it goes. The days are `firstDay` on, counted from the player's first: a
// folder that earlier days left goes on from where they stopped, with the same days' bots and grants.
void PlayDays(const std::filesystem::path& dataFolder, int days, CampaignOptions options, CampaignTotals& totals,
              LiveTally& tally, int firstDay = 0);

}  // namespace Kavro
