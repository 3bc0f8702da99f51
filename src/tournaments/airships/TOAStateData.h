// What an airship race says about itself in its bundle, and keeps of itself in the save beyond what every tournament
// keeps: the airship the player flies, the airships and scores last shown for the opponents, the personal rewards
// taken, and the early end of a race that the player never joined.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tournaments/TOConfig.h"
#include "tournaments/TOStateDataBase.h"

namespace Kavro {

class TOAConfig : public TOConfigBase {
public:
    void Describe(JsonFields& fields) override;

    /// The chance, in percent, that a chip gets a propeller.
    float PropellerProbability() const { return _propellerProbability; }
    /// Seconds before the results period at which a race without an airship ends; 0 or less: never early.
    int EarlyCompletionTimeout() const { return _earlyCompletionTimeout; }

    float _propellerProbability = 0;
    int _earlyCompletionTimeout = 0;
};

class TOAStateData : public TOStateDataBase {
public:
    /// An opponent that the leaderboard window has shown.
    class OpponentInfo {
    public:
        void Describe(JsonFields& fields);

        std::string UserInternalId;
        int AirshipInd = -1;
        int SeenScore = 0;
    };

    TOAStateData() = default;
    TOAStateData(std::string id, ManifestEntry manifest, int league)
        : TOStateDataBase(std::move(id), std::move(manifest), league) {}

    void Describe(JsonFields& fields) override;
    /// While no airship is chosen, the early end when it is set.
    std::int64_t GetExpireTime() const override;

    bool IsAirshipSelected() const { return SelectedAirship >= 0; }
    int GetAirshipInd(std::string_view userInternalId) const;
    int GetOpponentSeenScore(std::string_view userInternalId) const;
    void SetOpponentSeenScore(std::string_view userInternalId, int score);
    bool IsPersonalRewardTaken(int rewardId) const;
    void SetPersonalRewardTaken(int rewardId);
    void UpdateEarlyCompletionExpireTime(const TOAConfig& config);

    int SelectedAirship = -1;
    bool IsPremiumAirshipSelected = false;
    std::string SelectedAirshipNameKey;
    std::int64_t EarlyCompletionExpireTime = 0;
    std::optional<std::vector<int>> GainedPersonalRewards;
    std::optional<std::vector<OpponentInfo>> Opponents;
};

/// The airship races that run, in saved order; and the race of that id whatever its status, or null.
std::vector<std::shared_ptr<TOAStateData>> GetActiveTOAs(const OffersState& offers);
std::shared_ptr<TOAStateData> FindTOAOffer(const OffersState& offers, std::string_view id);

}  // namespace Kavro
