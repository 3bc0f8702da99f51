// The casket offer's data: the caskets that its bundle configures, the saved record of the levels started while it
// runs and of the rewards kept for each casket, and the commands that change that record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "gamedata/levels/LevelInfo.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "platform/base/Enum.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class PlayerProgress;

/// Gold on a level's first start, silver on its second, bronze on its third.
KAVRO_ENUM(CasketType, None, Gold, Silver, Bronze)

/// The casket look that a level's briefing showed last; the briefing widget names it MCOBriefRewardState.
KAVRO_ENUM(MCOBriefRewardState, None, Gold, Silver, Bronze, Disappeared)

class RewardWithWeight {
public:
    void Describe(JsonFields& fields);

    std::string _reward;
    float _weight = 0;
};

// Wraps a list so that each one is a JSON object with its own Rewards field and not a bare array
// inside an array.
class SerializableListOfRewardsWithWeight {
public:
    void Describe(JsonFields& fields);

    std::vector<RewardWithWeight> Rewards;
};

class CasketOfferReward {
public:
    void Describe(JsonFields& fields);

    std::vector<Reward> GetMainRewards() const;
    std::optional<Reward> GetBackupRewardForPuzzles() const;

    CasketType _casketType = CasketType::None;
    std::vector<std::string> _mainRewards;
    // Each inner list stands for one draw, so a casket with two lists holds up to two additional
    // rewards besides the main ones.
    std::vector<SerializableListOfRewardsWithWeight> _additionalRewards;
    // Passed whole to a single generator call, so a value of 3 still adds at most one Reward entry
    // to the casket's collection rewards.
    int _collectionRewards = 0;
    int _seasonalCollectionRewards = 0;
    // May be empty, which stands for no backup; GetBackupRewardForPuzzles then returns nullopt.
    std::string _backupRewardForPuzzles;
};

class MCOConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// A casket of each of the three types is needed, and every reward text must read.
    std::string Problem(const GameData& gameData) const override;

    std::vector<RequirementBase> Requirements() const;
    const CasketOfferReward* GetCasket(CasketType type) const;

    std::vector<std::string> _requirements;
    std::vector<CasketOfferReward> _caskets;
    CollectionItemType _collectionItem = CollectionItemType::item_house;
};

class MCOStateData : public OfferStateBase {
public:
    // A level has one record, created by its first start or its first shown briefing, whichever
    // comes first, and erased when the level is passed.
    struct LevelAttemptsInfo {
        void Describe(JsonFields& fields);

        // A record without a level is never found by GetLevelInfo and goes at the next
        // OnLevelPassed.
        std::optional<LevelInfo> Level;
        int Attempts = 0;
        // OnLevelStarted leaves this alone, so it can lag behind Attempts: after a second start it
        // still holds the look shown before.
        MCOBriefRewardState LastSeenState = MCOBriefRewardState::None;
    };

    struct RewardInfo {
        void Describe(JsonFields& fields);

        CasketType Type = CasketType::None;
        std::vector<std::string> Rewards;
    };

    // Holds no casket type, so the entries must stay in the order in which they were generated.
    struct MCOCollectionState {
        void Describe(JsonFields& fields);

        std::vector<Reward> Rewards;
    };

    MCOStateData() = default;
    MCOStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}

    void Describe(JsonFields& fields) override;

    LevelAttemptsInfo* GetLevelInfo(const LevelInfo& level);
    const LevelAttemptsInfo* GetLevelInfo(const LevelInfo& level) const;
    int GetAttemptsByLevel(const LevelInfo* level) const;
    void OnLevelStarted(const LevelInfo* level);
    MCOBriefRewardState GetLastBriefSeenState(const LevelInfo& level) const;
    void SetLastBriefSeenState(const LevelInfo& level, MCOBriefRewardState state);
    void OnLevelPassed(const LevelInfo& level);

    const RewardInfo* GetMainReward(CasketType type) const;
    void SetMainReward(CasketType type, std::vector<std::string> texts);
    void SetMainReward(RewardInfo info);
    // A list that loses its last entry stays present but empty, and one that is absent stays
    // absent.
    void ResetMainReward(CasketType type);

    std::vector<LevelAttemptsInfo> LevelsAttempts;
    std::optional<std::vector<RewardInfo>> _mainRewards;
    // Absent means not generated yet. Putting even an empty list here early would block
    // MCOGenerateCollectionRewardsCommand, and the caskets would get no collection rewards.
    std::optional<std::vector<MCOCollectionState>> CollectionStates;
    // Kept with the offer, so it starts false for each new one, while the first scene's flag sits
    // in the offers state and carries over between casket offers.
    bool WelcomeRepeatSceneSeen = false;
};

using MCORepository = BaseOfferRepository<MCOConfig>;

namespace RequirementChecks {

RequirementCheckResult CheckMCOCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                                const std::string& offerId);
RequirementCheckResult MCOWelcomeSceneIsSeen(const PlayerProgress& progress);
RequirementCheckResult MCOWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult MCOWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);

}  // namespace RequirementChecks

class SpawnMCOCommand : public SpawnOfferCommand<MCOConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Fixes the collection rewards of the three caskets once, from the player's saved random source.
class MCOGenerateCollectionRewardsCommand : public BaseCommand {
public:
    MCOGenerateCollectionRewardsCommand(std::string offerId, std::shared_ptr<const MCOConfig> config)
        : _offerId(std::move(offerId)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _offerId;
    // Shared ownership keeps the config alive for as long as the command exists, and const keeps
    // the command from changing it.
    std::shared_ptr<const MCOConfig> _config;
};

/// The commands on one running casket offer that need it started.
class MCOStartedOfferCommand : public BaseCommand {
public:
    explicit MCOStartedOfferCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    // The commands that add an attempt, store a reward or save a seen look inherit this as it
    // stands, so a change here affects all of them.
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;

protected:
    MCOStateData& State(const CommandContext& context) const;

    std::string _offerId;

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }
};

class MCOAddLevelAttemptCommand : public MCOStartedOfferCommand {
public:
    MCOAddLevelAttemptCommand(std::string offerId, LevelInfo level)
        : MCOStartedOfferCommand(std::move(offerId)), _level(std::move(level)) {}
    void Execute(const CommandContext& context) const override;

private:
    // A copy, so the command does not depend on the caller's object still being there when it
    // executes.
    LevelInfo _level;
};

// Replaces the whole entry of the type, so changing a single reward means passing the full list
// again.
class MCOSetRewardCommand : public MCOStartedOfferCommand {
public:
    MCOSetRewardCommand(std::string offerId, MCOStateData::RewardInfo info)
        : MCOStartedOfferCommand(std::move(offerId)), _info(std::move(info)) {}
    void Execute(const CommandContext& context) const override;

private:
    MCOStateData::RewardInfo _info;
};

// Can run before the level's first start, and then creates its record with no attempts. The offer
// itself must already have started.
class MCOSetLastSeenStateCommand : public MCOStartedOfferCommand {
public:
    MCOSetLastSeenStateCommand(std::string offerId, LevelInfo level, MCOBriefRewardState state)
        : MCOStartedOfferCommand(std::move(offerId)), _level(std::move(level)), _state(state) {}
    void Execute(const CommandContext& context) const override;

private:
    LevelInfo _level;
    MCOBriefRewardState _state;
};

// Both scene commands derive from BaseCommand directly because they need the offer to be active
// but do not ask for it to be started.
class MCOWelcomeRepeatSceneSeenCommand : public BaseCommand {
public:
    explicit MCOWelcomeRepeatSceneSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _offerId;
};

class MCOWelcomeSceneSeenCommand : public BaseCommand {
public:
    explicit MCOWelcomeSceneSeenCommand(std::string offerId) : _offerId(std::move(offerId)) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    std::string _offerId;
};

}  // namespace Kavro
