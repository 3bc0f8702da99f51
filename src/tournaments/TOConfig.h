// What a tournament's bundle says about it: its leagues with their place rewards and promotion rules, the personal
// score steps, and for each kind what earns points. Shared by every kind of competition, the train race included.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/GameEnums.h"
#include "gamedata/Requirements.h"
#include "offers/OfferConfigs.h"
#include "platform/base/Enum.h"
#include "progress/collections/CollectionHelper.h"

namespace Kavro {

class GameData;
class PlayerProgress;

KAVRO_ENUM(TournamentRewardTypes, NONE, Gold, Silver, Bronze, Wood, Booby, Initial)
KAVRO_ENUM(TOResultLeagueAction, NONE, DEMOTE, PROMOTE, TOP3)
KAVRO_ENUM(TournamentType, Bonuses, Color, AirShip)
KAVRO_ENUM(TOBonusType, BOMB, CROSS, LIGHTNING, ANY)
KAVRO_ENUM(TournamentMedalTypes, None, GoldMedal, SilverMedal, BronzeMedal, WoodMedal)
KAVRO_ENUM(TOProgressState, INIT, PROGRESS, RESULTS)

/// The reward of a range of final places, or the initial reward.
/// What a place's prize and a personal step both carry beside their rewards: collection cards, and the reward that
/// stands in for a puzzle piece the player cannot use.
class TournamentRewardBase : public OfferReward {
public:
    void Describe(JsonFields& fields) override;

    std::optional<Reward> GetBackupRewardForPuzzles() const;
    /// Its rewards, its backup reward and its card counts are all handed out as they stand.
    std::string Problem(const GameData& gameData) const;
    int CollectionRewards() const { return _collectionRewards; }
    int SeasonalCollectionRewards() const { return _seasonalCollectionRewards; }

    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
    std::string _backupRewardForPuzzles;
};

class TournamentReward : public TournamentRewardBase {
public:
    void Describe(JsonFields& fields) override;

    bool Contains(int place) const { return _placeFrom <= place && place <= _placeTo; }
    TournamentRewardTypes Id() const { return _id; }

    TournamentRewardTypes _id = TournamentRewardTypes::NONE;
    int _placeFrom = 0;
    int _placeTo = 0;
};

/// One personal step: the reward of reaching a score.
class TournamentScoreReward : public TournamentRewardBase {
public:
    void Describe(JsonFields& fields) override;

    std::vector<Reward> GetRewardsWithReplacedPuzzles(const GameData& gameData,
                                                      const PlayerProgress& playerProgress) const;

    int Id() const { return _id; }
    int Score() const { return _score; }
    float Progress() const { return _progress; }

    int _id = 0;
    int _score = 0;
    float _progress = 0;
};

class TournamentLeagueParams {
public:
    void Describe(JsonFields& fields);

    int Uid() const { return _uid; }
    int PromoteFromPlace() const { return _promoteFromPlace; }
    int DemoteFromPlace() const { return _demoteFromPlace; }
    const std::vector<TournamentReward>& Rewards() const { return _rewards; }

    int _uid = 0;
    int _promoteFromPlace = 0;
    int _demoteFromPlace = 0;
    std::vector<TournamentReward> _rewards;
};

class TOConfigBase : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    // A league's or a score step's rewards that can't be handed out as they stand.
    std::string Problem(const GameData& gameData) const override;

    int TakeRewardSeconds() const { return _takeRewardSeconds; }
    int InitRewardScore() const { return _initRewardScore; }
    bool WithLeagues() const { return _withLeagues; }
    const std::vector<TournamentLeagueParams>& Leagues() const { return _leagues; }
    const std::vector<TournamentScoreReward>& ScoreRewards() const { return _scoreRewards; }
    CollectionItemType CollectionItem() const { return _collectionItem; }

    /// A new list on each call.
    std::vector<RequirementBase> GetRequirements() const;
    int GetTopLeagueIndex() const;
    int GetLowerLeagueIndex() const;
    /// Logs an unknown league and gives null.
    const TournamentLeagueParams* GetLeagueParams(int leagueIndex) const;

    // A place is the final one, from 1; -1 when no board was loaded.
    bool CanPromote(int leagueIndex, int place) const;
    bool CanDemote(int leagueIndex, int place) const;
    bool IsTop3(int leagueIndex, int place) const;
    /// Demotion is tested first, so a place in both ranges demotes.
    TOResultLeagueAction GetLeagueResultAction(int leagueIndex, int place) const;
    /// Looks at the league whether or not leagues are on.
    TournamentRewardTypes GetLeagueResultReward(int leagueIndex, int place) const;

    bool IsInitScoreReached(int currentScore) const { return currentScore >= _initRewardScore; }
    const TournamentScoreReward* GetScoreReward(int rewardId) const;
    /// The steps reached at `score`, lowest first; equal scores keep their order.
    std::vector<const TournamentScoreReward*> GetPersonalScoreRewards(int score) const;

    int _takeRewardSeconds = 0;
    int _initRewardScore = 0;
    bool _withLeagues = false;
    std::vector<TournamentLeagueParams> _leagues;
    std::vector<std::string> _requirements;
    std::vector<TournamentScoreReward> _scoreRewards;
    CollectionItemType _collectionItem = CollectionItemType::item_house;
};

/// The colour or bonus tournament.
class TOConfig : public TOConfigBase {
public:
    void Describe(JsonFields& fields) override;
    std::string Problem(const GameData& gameData) const override;

    Kavro::TournamentType TournamentType() const { return _tournamentType; }
    TOBonusType Bonus() const { return _bonus; }
    ChipColor Color() const { return _color; }

    Kavro::TournamentType _tournamentType = Kavro::TournamentType::Bonuses;
    TOBonusType _bonus = TOBonusType::ANY;
    ChipColor _color = ChipColor::RED;
};

/// The score a won level earns with a medal. Its reward list is not used.
class TournamentMedalRewards : public OfferReward {
public:
    void Describe(JsonFields& fields) override;

    TournamentMedalTypes Id() const { return _id; }
    int Score() const { return _score; }

    TournamentMedalTypes _id = TournamentMedalTypes::None;
    int _score = 0;
};

/// The medal tournament.
class TOMConfig : public TOConfigBase {
public:
    void Describe(JsonFields& fields) override;

    const std::vector<TournamentMedalRewards>& MedalWinRewards() const { return _medalWinRewards; }

    std::vector<TournamentMedalRewards> _medalWinRewards;
};

}  // namespace Kavro
