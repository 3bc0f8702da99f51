// The configurations that an offer's bundle carries in its "config" file, and the reward lists inside them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/Reward.h"

namespace Kavro {

class GameData;
class JsonFields;

/// The root of what is read from a bundle. A kind describes its fields after those of its base.
class BaseConfig {
public:
    virtual ~BaseConfig() = default;

    virtual void Describe(JsonFields& fields);

    /// Why this configuration cannot make an offer (a missing field, an unknown product), or empty when it can. The
    /// offer of a bundle whose configuration has a problem does not spawn, and the manager says why once.
    virtual std::string Problem(const GameData& gameData) const;
};

class OfferConfig : public BaseConfig {
public:
    void Describe(JsonFields& fields) override;

    /// Open the offer's window by itself when the offer becomes active.
    bool AutoOpenOnActive = false;
    /// Finish the offer when a purchase that it referred is completed.
    bool CompleteOnSuccess = false;
    /// The offer has a last chance.
    bool LastChanceMode = false;
};

/// Why rewards in the design data's text form can't be handed to the player as they stand (one that does not read,
/// or a count that no reward may have: below 0 it would take items), or empty when they can.
std::string RewardCellsProblem(const GameData& gameData, const std::vector<std::string>& cells);

/// Why a count that a configuration hands to the player or takes from them (a number of rubies, tickets, moves or
/// collection pieces, a price) can't be believed: below 0 it turns a gift into a cost or a cost into a gift, and past
/// any count the game keeps it floods the player. Empty when every count holds.
std::string CountsProblem(const GameData& gameData,
                          std::initializer_list<std::pair<std::string_view, std::int64_t>> counts);

/// Rewards inside a configuration, each in the design data's text form.
class OfferReward {
public:
    virtual ~OfferReward() = default;

    std::vector<Reward> GetRewards() const;
    std::string Problem(const GameData& gameData) const { return RewardCellsProblem(gameData, _rewards); }

    virtual void Describe(JsonFields& fields);

    std::vector<std::string> _rewards;
};

}  // namespace Kavro
