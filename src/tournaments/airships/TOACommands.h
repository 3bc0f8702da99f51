// The changes of an airship race's saved state: its spawn, the choice of an airship that joins it, its completion
// and expiry, the draw of its collection items, its personal rewards, the airships and scores shown for its
// opponents, its early end, and its welcome scenes and first information window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tournaments/TOCommands.h"
#include "tournaments/airships/TOAStateData.h"

namespace Kavro {

namespace RequirementChecks {
/// Expired at the record's expiry, or not joined once the results period has begun; never while the airship choice
/// is the window in front.
RequirementCheckResult TOAIsExpired(const PlayerProgress& progress, std::string_view toId,
                                    std::int64_t resultsPeriodStart, bool choiceInFront);
RequirementCheckResult TOAPersonalRewardIsNotTaken(const PlayerProgress& progress, std::string_view toId, int rewardId);
RequirementCheckResult TOAWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult TOAWelcomeSceneIsSeen(const PlayerProgress& progress);
RequirementCheckResult TOAWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, std::string_view toId);
RequirementCheckResult TOAInitialInfoIsNotSeen(const PlayerProgress& progress);
/// Drawn once some step got an item; a draw that gave nothing is tried again.
RequirementCheckResult TOACollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId);
}  // namespace RequirementChecks

namespace TOACommandsHelper {
TOAStateData* FindActiveTOA(const PlayerProgress& progress, std::string_view id);
}  // namespace TOACommandsHelper

/// The new record starts in the player's airship league.
class SpawnTOACommand : public SpawnTOCommand {
public:
    using SpawnTOCommand::SpawnTOCommand;

    void Execute(const CommandContext& context) const override;
};

/// Joins with the airship chosen; no score is needed and nothing is paid.
class JoinTOACommand : public BaseCommand {
public:
    JoinTOACommand(std::string toId, int airship, std::string airshipNameKey, bool isPremiumAirship)
        : _toId(std::move(toId)),
          _airship(airship),
          _airshipNameKey(std::move(airshipNameKey)),
          _isPremiumAirship(isPremiumAirship) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    int _airship;
    std::string _airshipNameKey;
    bool _isPremiumAirship;
};

/// Moves the player's airship league.
class CompleteTOACommand : public CompleteTOCommand {
public:
    using CompleteTOCommand::CompleteTOCommand;

protected:
    int& League(PlayerProgress& progress) const override;
};

class FinishExpiredTOACommand : public OfferCommand {
public:
    FinishExpiredTOACommand(std::string toId, std::int64_t resultsPeriodStart, bool choiceInFront)
        : OfferCommand(std::move(toId)), _resultsPeriodStart(resultsPeriodStart), _choiceInFront(choiceInFront) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::int64_t _resultsPeriodStart;
    bool _choiceInFront;
};

/// Draws the items of the personal steps and of the starting league's gold, silver and bronze rewards once.
class TOAGenerateCollectionRewardsCommand : public TOGenerateCollectionRewardsCommand {
public:
    using TOGenerateCollectionRewardsCommand::TOGenerateCollectionRewardsCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Pays one personal score step; also after the race, once.
class TOAApplyPersonalRewardCommand : public BaseCommand {
public:
    TOAApplyPersonalRewardCommand(std::string toId, std::shared_ptr<const TOAConfig> config, int rewardId,
                                  std::vector<Reward> rewards)
        : _toId(std::move(toId)), _config(std::move(config)), _rewardId(rewardId), _rewards(std::move(rewards)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    std::shared_ptr<const TOAConfig> _config;
    int _rewardId;
    std::vector<Reward> _rewards;
};

/// Gives an opponent an airship to be shown with, one that nobody else flies while any is free.
class TOASelectAirshipForNotUserCommand : public BaseCommand {
public:
    TOASelectAirshipForNotUserCommand(std::string toId, std::string internalUserId, int minInd, int maxInd)
        : _toId(std::move(toId)), _internalUserId(std::move(internalUserId)), _minInd(minInd), _maxInd(maxInd) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    std::string _internalUserId;
    int _minInd;
    int _maxInd;
};

/// A score that the leaderboard window has shown, the player's own or an opponent's.
class TOASetSeenScoreCommand : public BaseCommand {
public:
    TOASetSeenScoreCommand(std::string toId, std::string internalUserId, int score)
        : _toId(std::move(toId)), _internalUserId(std::move(internalUserId)), _score(score) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_toId); }

    std::string _toId;
    std::string _internalUserId;
    int _score;
};

class TOAUpdateEarlyCompletionExpireTimeCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The welcome of the first airship race ever.
class TOAWelcomeSceneSeenCommand : public BaseCommand {
public:
    explicit TOAWelcomeSceneSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _offerId;
};

/// The shorter welcome of every later race.
class TOAWelcomeRepeatSceneSeenCommand : public BaseCommand {
public:
    explicit TOAWelcomeRepeatSceneSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _offerId;
};

/// The first information window, once for the player.
class TOAInitialInfoSeenCommand : public BaseCommand {
public:
    explicit TOAInitialInfoSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _offerId;
};

}  // namespace Kavro
