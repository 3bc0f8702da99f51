// What purchases and server grants must remember from one step to the next, and across a restart.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/OrderedMap.h"
#include "gamedata/Reward.h"
#include "platform/base/Enum.h"

namespace Kavro {

class JsonFields;

/// Which offer sells each product that is being bought.
struct InAppRefferers {
    std::optional<std::string> GetReferrer(std::string_view inAppBundleId) const;
    /// Throws when the product has one already.
    void AddReferrer(const std::string& inAppBundleId, std::string referrer);
    void RemoveReferrer(const std::string& inAppBundleId) { Referrers.erase(inAppBundleId); }
    void ClearAllReferrers() { Referrers.clear(); }

    void Describe(JsonFields& fields);

    OrderedMap<std::string, std::string> Referrers;
};

struct OverridenInAppReward {
    void Describe(JsonFields& fields);

    std::vector<Reward> Rewards;
};

/// The rewards that replace a product's own while an offer sells it.
struct OverridenInAppRewards {
    std::optional<std::vector<Reward>> GetRewardOverride(std::string_view inAppBundleId) const;
    /// Throws when the product has one already.
    void AddRewardOverride(const std::string& inAppBundleId, std::vector<Reward> rewards);
    void RemoveRewardOverride(const std::string& inAppBundleId) { OverridenRewards.erase(inAppBundleId); }
    void ClearAllRewards() { OverridenRewards.clear(); }

    void Describe(JsonFields& fields);

    OrderedMap<std::string, OverridenInAppReward> OverridenRewards;
};

/// What the player's consumables cost in dollars, for analytics.
class OrangesState {
public:
    float GetUsdPrice(std::string_view itemId) const;

    /// At a level's start: it is played with a paid life if one is left.
    void RemoveOnePaidLife();
    /// At a win, which gives the life back.
    void ReturnOnePaidLife();
    bool HasPendingPaidLife() const { return _pendingOneLifeForGame; }

    void Describe(JsonFields& fields);

    /// The running average price of one unit of each item.
    OrderedMap<std::string, float> ItemPrices;
    int PayLivesCount = 0;

private:
    bool _pendingOneLifeForGame = false;
};

// The spelling is the one in the saves.
KAVRO_ENUM(ChargeStatus, Recieved, DischargedLocally, DischargedOnServer)

/// A grant from the server.
struct Charge {
    Charge() = default;
    Charge(std::string id, std::vector<Reward> rewards, ChargeStatus status)
        : Id(std::move(id)), Status(status), Rewards(std::move(rewards)) {}

    void Describe(JsonFields& fields);

    std::string Id;
    ChargeStatus Status = ChargeStatus::Recieved;
    std::vector<Reward> Rewards;
};

struct ChargesState {
    const Charge* GetCharge(std::string_view chargeId) const;
    std::vector<const Charge*> GetCharges(ChargeStatus chargeStatus) const;
    /// Throws for an unknown id.
    void SetChargeStatus(std::string_view chargeId, ChargeStatus chargeStatus);
    /// Throws for an id that is there already.
    void AddCharge(Charge chargeToAdd);

    void Describe(JsonFields& fields);

    std::deque<Charge> Charges;
};

}  // namespace Kavro
