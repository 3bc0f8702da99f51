// The changes of a medal tournament's saved state: its spawn, join, completion and expiry, the draw of its collection
// items, the starts of each level, the medal its briefing last showed, its welcome and its personal score steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/levels/LevelInfo.h"
#include "tournaments/TOCommands.h"
#include "tournaments/medals/TOMStateData.h"

namespace Kavro {

class ManagersHub;

namespace RequirementChecks {
RequirementCheckResult CheckLevelNotCompleteBefore(const ManagersHub& managers, std::string_view offerId,
                                                   const LevelInfo& levelInfo);
RequirementCheckResult TOMWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult CheckTOMProgressRewardIsAvailable(const PlayerProgress& progress, std::string_view tomId,
                                                         int scoreRewardId);
RequirementCheckResult TOMCollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId);
/// The rule of every tournament, for a medal tournament's record.
RequirementCheckResult TOMIsExpired(const PlayerProgress& progress, std::string_view toId,
                                    std::int64_t resultsPeriodStart);
}  // namespace RequirementChecks

namespace TOMCommandsHelper {
TOMStateData* FindActiveTOM(const PlayerProgress& progress, std::string_view id);
}  // namespace TOMCommandsHelper

/// The new record starts in the player's medal league.
class SpawnTOMCommand : public SpawnTOCommand {
public:
    using SpawnTOCommand::SpawnTOCommand;

    void Execute(const CommandContext& context) const override;
};

class JoinTOMCommand : public JoinTOCommand {
public:
    using JoinTOCommand::JoinTOCommand;
};

/// Moves the player's medal league.
class CompleteTOMCommand : public CompleteTOCommand {
public:
    using CompleteTOCommand::CompleteTOCommand;

protected:
    int& League(PlayerProgress& progress) const override;
};

class FinishExpiredTOMCommand : public OfferCommand {
public:
    FinishExpiredTOMCommand(std::string toId, std::int64_t resultsPeriodStart)
        : OfferCommand(std::move(toId)), _resultsPeriodStart(resultsPeriodStart) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::int64_t _resultsPeriodStart;
};

/// Draws the items of the personal score steps and of the final steps once.
class TOMGenerateCollectionRewardsCommand : public TOGenerateCollectionRewardsCommand {
public:
    using TOGenerateCollectionRewardsCommand::TOGenerateCollectionRewardsCommand;

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Counts one start of a level.
class TOMAddLevelAttemptCommand : public BaseCommand {
public:
    TOMAddLevelAttemptCommand(std::string offerId, LevelInfo levelInfo)
        : _offerId(std::move(offerId)), _levelInfo(std::move(levelInfo)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    std::string _offerId;
    LevelInfo _levelInfo;
};

/// Remembers the medal shown on a level's briefing.
class TOMSetLastSeenStateCommand : public BaseCommand {
public:
    TOMSetLastSeenStateCommand(std::string offerId, LevelInfo levelInfo, BriefRewardState state)
        : _offerId(std::move(offerId)), _levelInfo(std::move(levelInfo)), _state(state) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    std::string _offerId;
    LevelInfo _levelInfo;
    BriefRewardState _state;
};

/// The welcome cutscene plays once for the player, with the first medal tournament opened.
class TOMWelcomeSceneSeenCommand : public BaseCommand {
public:
    explicit TOMWelcomeSceneSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _offerId;
};

/// Pays one personal score step with its drawn collection items.
class TakeTOMProgressRewardCommand : public BaseCommand {
public:
    TakeTOMProgressRewardCommand(std::string tomId, std::shared_ptr<const TOConfigBase> config, int scoreRewardId)
        : _tomId(std::move(tomId)), _config(std::move(config)), _scoreRewardId(scoreRewardId) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _tomId;
    std::shared_ptr<const TOConfigBase> _config;
    int _scoreRewardId;
};

}  // namespace Kavro
