// The cryptex offer's data: the stages that a run of won levels reaches, the saved progress of a running offer, and
// the commands that spawn, join, pay, complete and expire it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "gamedata/Reward.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferCommands.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class GameData;
class GameSession;
class PlayerProgress;

namespace Match3 {
class BaseM3Context;
}

class COStage {
public:
    void Describe(JsonFields& fields);

    int Level() const { return _level; }
    int CollectionRewards() const { return _collectionRewards; }
    int SeasonalCollectionRewards() const { return _seasonalCollectionRewards; }
    /// Parsed on first use and kept.
    const std::vector<Reward>& Rewards() const;
    const std::optional<Reward>& PuzzleBackupReward() const;

    int _level = 0;
    std::vector<std::string> _rewards;
    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
    std::string _backupRewardForPuzzlePiece;

private:
    mutable std::optional<std::vector<Reward>> _parsedRewards;
    mutable std::optional<std::optional<Reward>> _parsedBackup;
};

class COConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// Every stage's rewards must read.
    std::string Problem(const GameData& gameData) const override;

    std::vector<RequirementBase> Requirements() const;
    int Stages() const { return _rewards ? static_cast<int>(_rewards->size()) : 0; }
    const COStage& GetStage(int index) const { return _rewards->at(static_cast<std::size_t>(index)); }
    /// The stages past the given count of won levels, in list order.
    std::vector<int> NextStages(int level) const;
    /// The level of the highest stage; 0 without a stage list. An empty list is a broken configuration, and throws.
    int TotalLevels() const;
    CollectionItemType CollectionActiveItem() const { return _collectionActiveItem; }

    std::optional<std::vector<COStage>> _rewards;
    std::vector<std::string> _requirements;
    CollectionItemType _collectionActiveItem = CollectionItemType::item_active_1;
};

class COCollectionStateData {
public:
    void Describe(JsonFields& fields);

    std::vector<Reward> Rewards;
};

class COStateData : public OfferStateBase {
public:
    COStateData() = default;
    COStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}

    void Describe(JsonFields& fields) override;

    bool WelcomeRepeatSceneSeen = false;
    int LevelProgress = 0;
    std::optional<std::vector<COCollectionStateData>> CollectionStates;
};

using CORepository = BaseOfferRepository<COConfig>;

namespace RequirementChecks {

RequirementCheckResult CheckCOHasRewards(const GameData& gameData, const PlayerProgress& progress,
                                         const COConfig& config);
RequirementCheckResult CheckCOIsCompleted(const PlayerProgress& progress, const std::string& offerId,
                                          const COConfig& config);
RequirementCheckResult CheckCOIsNotCompleted(const PlayerProgress& progress, const std::string& offerId,
                                             const COConfig& config);
RequirementCheckResult CheckCOCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                               const std::string& offerId);
RequirementCheckResult COWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult COWelcomeSceneIsSeen(const PlayerProgress& progress);
RequirementCheckResult COWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);

}  // namespace RequirementChecks

/// The item-change reason of a paid stage, by its index.
ItemChangeReason COStageReason(const std::string& offerId, int stageIndex);
/// A stage's rewards with its drawn collection items, as far as the player can use them.
std::vector<Reward> GetCORewards(const COConfig& config, const COStateData& state, int stage, const GameData& gameData,
                                 const PlayerProgress& progress);

class SpawnCOCommand : public SpawnOfferCommand<COConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class JoinCOCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _coId: {}").Logged(_offerId); }
};

/// Draws the collection items of every stage once, from the player's saved random source.
class COGenerateCollectionRewardsCommand : public OfferCommand {
public:
    COGenerateCollectionRewardsCommand(std::string offerId, std::shared_ptr<COConfig> config)
        : OfferCommand(std::move(offerId)), _config(std::move(config)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return {}; }

    std::shared_ptr<COConfig> _config;
};

/// A won level: pays the stage that it reaches, then counts it.
class ApplyCORewardCommand : public BaseCommand {
public:
    /// The stages come from the running offer's configuration.
    ApplyCORewardCommand(GameSession& session, const Match3::BaseM3Context& context, std::shared_ptr<COConfig> config);
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    GameSession& _session;
    const Match3::BaseM3Context& _context;
    std::shared_ptr<COConfig> _config;
    std::string _offerId;
};

class CompleteCOCommand : public OfferCommand {
public:
    CompleteCOCommand(std::string offerId, std::shared_ptr<COConfig> config, GameSession& session)
        : OfferCommand(std::move(offerId)), _config(std::move(config)), _session(session) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _coId: {}").Logged(_offerId); }

    std::shared_ptr<COConfig> _config;
    GameSession& _session;
};

class FinishExpiredCOCommand : public OfferCommand {
public:
    /// The lose scene is shown this long after the expiry at most.
    static constexpr std::int64_t LoseSceneWindowSec = 43200;

    FinishExpiredCOCommand(std::string offerId, std::shared_ptr<COConfig> config, OfferFinishReason reason,
                           GameSession& session)
        : OfferCommand(std::move(offerId)), _config(std::move(config)), _reason(reason), _session(session) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {} ").Logged(_offerId); }

    std::shared_ptr<COConfig> _config;
    OfferFinishReason _reason;
    GameSession& _session;
};

class COWelcomeSceneSeenCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return {}; }
};

class COWelcomeRepeatSceneSeenCommand : public OfferCommand {
public:
    using OfferCommand::OfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return {}; }
};

/// For the cheat window: sets the count of won levels.
class COCheatSetLevelCommand : public OfferCommand {
public:
    COCheatSetLevelCommand(std::string offerId, int level) : OfferCommand(std::move(offerId)), _level(level) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" _toId: {}").Logged(_offerId); }

    int _level;
};

}  // namespace Kavro
