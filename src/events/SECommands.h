// Every change of a staged event's saved state: spawning, starting and finishing its levels, rolling back, keys and
// blockers, the stage collection rewards, the scenes seen, and the event's end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/SEConfig.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/LevelOutcome.h"
#include "progress/commands/BaseCommand.h"
#include "progress/levels/LevelCommands.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/SESyncData.h"

namespace Kavro {

class ILevelStructure;
class SEBaseModel;

namespace Match3 {
class BaseM3Context;
class Match3GameStatistics;
class MateData;
}  // namespace Match3

class SpawnSeCommand : public BaseCommand {
public:
    SpawnSeCommand(ManifestEntry entry, std::shared_ptr<SEBaseConfig> config)
        : _entry(std::move(entry)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", id: {}").Logged(_entry.Id()); }

    ManifestEntry _entry;
    std::shared_ptr<SEBaseConfig> _config;
};

/// Also marks a roll-back pending for a level of a roll-back event.
class StartSEMatch3Command : public StartMatch3Command {
public:
    using StartMatch3Command::StartMatch3Command;

    void Execute(const CommandContext& context) const override;
};

class RollBackSECommand : public BaseCommand {
public:
    explicit RollBackSECommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", offerId:{1}")
            .Tracked("type", std::string("RollBackSECommand"))
            .Tracked("offerId", _offerId);
    }

    std::string _offerId;
};

/// Keys for a won saga level of the building that a blockers event is tied to.
class SEFinishSagaMatch3Command : public BaseCommand {
public:
    SEFinishSagaMatch3Command(bool isHardLevel, const Match3::BaseM3Context* context, std::string offerId)
        : _isHardLevel(isHardLevel), _context(context), _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", offerId:{1}")
            .Tracked("type", std::string("SEFinishSagaMatch3Command"))
            .Tracked("offerId", _offerId);
    }

    bool _isHardLevel;
    const Match3::BaseM3Context* _context;
    std::string _offerId;
};

class SEGenerateCollectionRewardsCommand : public BaseCommand {
public:
    explicit SEGenerateCollectionRewardsCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _offerId;
};

class CompleteSECommand : public BaseCommand {
public:
    CompleteSECommand(std::string seId, std::shared_ptr<SEBaseConfig> seConfig)
        : _seId(std::move(seId)), _seConfig(std::move(seConfig)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _seId;
    std::shared_ptr<SEBaseConfig> _seConfig;
};

/// A finished level of a staged event, won or not. Only the next level of the chain counts.
/// A won event level's share of the running tournaments and battle passes: their level-result steps, in the order
/// tournaments, medal tournaments, battle pass.
void ApplyEventLevelWinToCompetitions(const CommandContext& context, const LevelInfo& levelInfo,
                                      const Match3::Match3GameStatistics* statistics,
                                      std::shared_ptr<const Match3::MateData> mate);

class FinishSEMatch3Command : public BaseCommand {
public:
    /// `mate` is the pet of the level's context, null without one.
    FinishSEMatch3Command(LevelInfo levelInfo, Match3GameResult result, const Match3::Match3GameStatistics* statistics,
                          std::shared_ptr<SEBaseModel> model, std::shared_ptr<const Match3::MateData> mate = nullptr)
        : _levelInfo(std::move(levelInfo)),
          _result(result),
          _statistics(statistics),
          _model(std::move(model)),
          _mate(std::move(mate)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    LevelInfo _levelInfo;
    Match3GameResult _result;
    const Match3::Match3GameStatistics* _statistics;
    std::shared_ptr<SEBaseModel> _model;
    std::shared_ptr<const Match3::MateData> _mate;
};

class FinishSeCommand : public BaseCommand {
public:
    FinishSeCommand(std::string id, OfferFinishReason reason) : _id(std::move(id)), _reason(reason) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }

    std::string _id;
    OfferFinishReason _reason;
};

class SESetLastSeenIsEnoughKeysCommand : public BaseCommand {
public:
    SESetLastSeenIsEnoughKeysCommand(std::string offerId, bool isEnoughKeys)
        : _offerId(std::move(offerId)), _isEnoughKeys(isEnoughKeys) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override {
        return CommandInfo(", offerId:{}, isEnoughKeys:{}")
            .NameWithoutSpace()
            .Logged(_offerId)
            .Logged(_isEnoughKeys ? "True" : "False");
    }

    std::string _offerId;
    bool _isEnoughKeys;
};

class SEUnblockNextCommand : public BaseCommand {
public:
    explicit SEUnblockNextCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId:{}").NameWithoutSpace().Logged(_offerId); }

    std::string _offerId;
};

class SeLevelFailedSceneSeenCommand : public BaseCommand {
public:
    explicit SeLevelFailedSceneSeenCommand(std::string seId) : _seId(std::move(seId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _seId;
};

/// The roll-back event's map tutorial has run.
class SetSERollBackMapTutorialCompletedCommand : public BaseCommand {
public:
    explicit SetSERollBackMapTutorialCompletedCommand(std::string seId) : _seId(std::move(seId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _seId;
};

class SeWelcomeSceneSeenCommand : public BaseCommand {
public:
    explicit SeWelcomeSceneSeenCommand(std::string seId) : _seId(std::move(seId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _seId;
};

/// Where the older client's server's last word on an event comes from; the game plugs the legacy sync in. Empty, no
/// event has any.
struct SESyncSource {
    std::function<const SESyncData*(const ManagersHub&, const std::string& seId)> Find;
    static SESyncSource& Instance();
};

namespace RequirementChecks {
RequirementCheckResult CheckSESyncDataExists(const ManagersHub& managers, const std::string& seId);
}  // namespace RequirementChecks

/// As an event's model comes to life, it takes over what the older client's server holds newer of it.
class SEInitSyncCommand : public BaseCommand {
public:
    explicit SEInitSyncCommand(std::string seId) : _seId(std::move(seId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return {}; }

    std::string _seId;
};

}  // namespace Kavro
