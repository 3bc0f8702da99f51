// The changes of a tournament's saved state: spawn, join, completion and expiry of a colour or bonus tournament, the
// draw of its collection items, and the bookkeeping of its board that every kind of competition shares.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticEventData.h"
#include "gamedata/Reward.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferCommands.h"
#include "tournaments/TOConfig.h"

namespace Kavro {

class TOStateDataBase;

namespace RequirementChecks {

RequirementCheckResult CheckTOIsJoined(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult CheckTOIsNotJoined(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult CheckEnoughtScoreForJoiningTO(const PlayerProgress& progress, std::string_view toId,
                                                     int initRewardScore);
RequirementCheckResult CheckTOResultRewardNotTaken(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult CheckTOLeaderboardIDNotSet(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult TOLastSeenGlobalBoardScoreOrPlaceUpdated(const PlayerProgress& progress, std::string_view toId,
                                                                int score, int place);
RequirementCheckResult TOLastSeenFriendsBoardScoreOrPlaceUpdated(const PlayerProgress& progress, std::string_view toId,
                                                                 int score, int place);
RequirementCheckResult TOProfileIsNotSeen(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult TOCollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId);
/// Expired at the record's expiry; before it only when never joined and the results period has begun.
RequirementCheckResult TOIsExpired(const PlayerProgress& progress, std::string_view toId,
                                   std::int64_t resultsPeriodStart);

}  // namespace RequirementChecks

namespace TOCommandsHelper {

/// An active record of any competition kind, or null.
TOStateDataBase* FindActiveTO(const PlayerProgress& progress, std::string_view toId);
/// Sends a competition's analytics event to the standard channels.
void SendEvent(std::string name, const AnalyticParams& parameters);

}  // namespace TOCommandsHelper

class SpawnTOCommand : public BaseCommand {
public:
    SpawnTOCommand(ManifestEntry entry, std::shared_ptr<const TOConfigBase> config)
        : _entry(std::move(entry)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

protected:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    ManifestEntry _entry;
    std::shared_ptr<const TOConfigBase> _config;
};

/// Pays the initial reward and marks the tournament joined. The train race joins through it too.
class JoinTOCommand : public BaseCommand {
public:
    JoinTOCommand(std::string toId, int initRewardScore, std::vector<Reward> initRewards)
        : _toId(std::move(toId)), _initRewardScore(initRewardScore), _initRewards(std::move(initRewards)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    int _initRewardScore;
    std::vector<Reward> _initRewards;
};

/// Pays the reward of the final place, finishes the tournament and moves the player's league of its kind.
/// The leagues that a config knows, from the lowest to the top.
struct TOLeagueBounds {
    int Lowest = 0;
    int Top = 0;

    bool Holds(int league) const { return Lowest <= league && league <= Top; }
};

/// The config's leagues; none when its leagues are switched off or empty.
std::optional<TOLeagueBounds> LeagueLadder(const TOConfigBase& config);

class CompleteTOCommand : public BaseCommand {
public:
    /// `ladder`, the leagues of the tournament's config, keeps a promotion or demotion from leaving them.
    CompleteTOCommand(std::string toId, std::vector<Reward> reward, TOResultLeagueAction leagueAction, int place,
                      std::optional<TOLeagueBounds> ladder = std::nullopt)
        : _toId(std::move(toId)),
          _leagueAction(leagueAction),
          _reward(std::move(reward)),
          _place(place),
          _ladder(ladder) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

protected:
    /// The player's league of this kind.
    virtual int& League(PlayerProgress& progress) const;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    TOResultLeagueAction _leagueAction;
    std::vector<Reward> _reward;
    int _place;
    std::optional<TOLeagueBounds> _ladder;
};

class FinishExpiredTOCommand : public OfferCommand {
public:
    /// `resultsPeriodStart` comes from the tournament's model.
    FinishExpiredTOCommand(std::string toId, std::int64_t resultsPeriodStart)
        : OfferCommand(std::move(toId)), _resultsPeriodStart(resultsPeriodStart) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::int64_t _resultsPeriodStart;
};

/// Draws the collection items of the final steps once, from the player's saved random source.
class TOGenerateCollectionRewardsCommand : public OfferCommand {
public:
    TOGenerateCollectionRewardsCommand(std::string toId, std::shared_ptr<const TOConfigBase> config)
        : OfferCommand(std::move(toId)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

protected:
    /// Draws the personal steps first; for the medal tournament and the airship race.
    void GeneratePersonal(const CommandContext& context, TOStateDataBase& state) const;
    /// Draws the final steps from Gold on, `kinds` of them.
    void GenerateFinal(const CommandContext& context, TOStateDataBase& state, int kinds) const;

    std::shared_ptr<const TOConfigBase> _config;

private:
    CommandInfo Describe() const override { return CommandInfo(); }
};

/// Keeps the ids that the leaderboard server gave the player.
class SetToLeaderboardCommand : public BaseCommand {
public:
    SetToLeaderboardCommand(std::string toId, int internalUserId, int leaderboardId, std::string levelWinType,
                            std::string payerType, std::string userLevelWinType, std::string userPayerType)
        : _toId(std::move(toId)),
          _internalUserId(internalUserId),
          _leaderboardId(leaderboardId),
          _levelWinType(std::move(levelWinType)),
          _payerType(std::move(payerType)),
          _userLevelWinType(std::move(userLevelWinType)),
          _userPayerType(std::move(userPayerType)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    int _internalUserId;
    int _leaderboardId;
    std::string _levelWinType, _payerType, _userLevelWinType, _userPayerType;
};

/// A command about one tournament's record, found by id whatever its status once the offer is known to be active.
class TORecordCommand : public BaseCommand {
public:
    explicit TORecordCommand(std::string toId) : _toId(std::move(toId)) {}

protected:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }
    TOStateDataBase& Record(const CommandContext& context) const;

    std::string _toId;
};

/// The player's place on the main board, or on the whole board.
class TOSetGlobalBoardPlaceCommand : public TORecordCommand {
public:
    TOSetGlobalBoardPlaceCommand(std::string toId, int place) : TORecordCommand(std::move(toId)), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _place;
};

/// The player's place among friends.
class TOSetFriendsBoardPlaceCommand : public TORecordCommand {
public:
    TOSetFriendsBoardPlaceCommand(std::string toId, int place) : TORecordCommand(std::move(toId)), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _place;
};

/// What the leaderboard window last showed of the player.
class TOSetSeenGlobalScoreAndPlaceCommand : public TORecordCommand {
public:
    TOSetSeenGlobalScoreAndPlaceCommand(std::string toId, int score, int place)
        : TORecordCommand(std::move(toId)), _score(score), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _score;
    int _place;
};

class TOSetSeenFriendsBoardScoreAndPlaceCommand : public TORecordCommand {
public:
    TOSetSeenFriendsBoardScoreAndPlaceCommand(std::string toId, int score, int place)
        : TORecordCommand(std::move(toId)), _score(score), _place(place) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _score;
    int _place;
};

class TOSetProfileSeenCommand : public TORecordCommand {
public:
    using TORecordCommand::TORecordCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// A tournament not yet joined follows the league that the player has just reached.
class ChangeTOLeagueStartedWithCommand : public TORecordCommand {
public:
    ChangeTOLeagueStartedWithCommand(std::string toId, int newLeague)
        : TORecordCommand(std::move(toId)), _newLeague(newLeague) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    int _newLeague;
};

/// Brings the player's league of one kind, and the league each of its running tournaments was started in, back
/// within the leagues that their configs know: saves of earlier builds could hold a league past the top.
class MendTOLeaguesCommand : public BaseCommand {
public:
    using Tournaments = std::vector<std::pair<std::string, TOLeagueBounds>>;

    MendTOLeaguesCommand(int PlayerProgress::*league, TOLeagueBounds player, Tournaments tournaments)
        : _league(league), _player(player), _tournaments(std::move(tournaments)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(" lowest: {}, top: {}").Logged(_player.Lowest).Logged(_player.Top);
    }

    int PlayerProgress::*_league;
    TOLeagueBounds _player;
    Tournaments _tournaments;
};

class SetTOWelcomeScreenSeenCommand : public BaseCommand {
public:
    explicit SetTOWelcomeScreenSeenCommand(std::string toOfferId) : _toOfferId(std::move(toOfferId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    std::string _toOfferId;
};

}  // namespace Kavro
