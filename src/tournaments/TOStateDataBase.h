// What every tournament keeps of itself in the saved progress: its score and places, how far the player has joined,
// what the windows last showed, and the collection items drawn for its rewards.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

/// The collection items drawn for one reward step; empty when nothing was drawn.
class TOCollectionStateData {
public:
    void Describe(JsonFields& fields);

    std::vector<Reward> Rewards;
};

class TOStateDataBase : public OfferStateBase {
public:
    TOStateDataBase() = default;
    TOStateDataBase(std::string id, ManifestEntry manifest, int league)
        : OfferStateBase(std::move(id), false, std::move(manifest)), LeagueStartedWith(league) {}

    void Describe(JsonFields& fields) override;

    bool IsJoinedOnServer() const { return InternalUserID >= 1 && LeaderboardID >= 1; }

    int Score = 0;
    int Place = 0;
    int FriendsBoardPlace = 0;
    bool IsWelcomeScreenSeen = false;
    bool IsProfileScreenSeen = false;
    bool InitRewardTaken = false;
    bool FinishRewardTaken = false;
    int InternalUserID = -1;
    int LeaderboardID = -1;
    int LeagueStartedWith = 0;
    int SeenScore = 0;
    int SeenFriendsBoardScore = 0;
    int SeenPlace = -1;
    int SeenFriendsBoardPlace = -1;
    // Null until drawn. The final steps are Gold, Silver, Bronze, Wood and Booby, in that order.
    std::optional<std::vector<TOCollectionStateData>> CollectionRewards;
    std::optional<std::vector<TOCollectionStateData>> CollectionPersonalRewards;
};

/// A colour or bonus tournament.
class TOStateData : public TOStateDataBase {
public:
    using TOStateDataBase::TOStateDataBase;
};

class OffersState;
/// The colour and bonus tournaments that run, in saved order.
std::vector<std::shared_ptr<TOStateData>> GetActiveTOs(const OffersState& offers);

}  // namespace Kavro
