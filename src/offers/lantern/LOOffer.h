// The lantern offer's data: what each lantern level grants, the saved lantern level of a running offer, and the
// commands that spawn the offer, mark its scenes seen and move the lantern up and down with the levels played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "gamedata/Reward.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "platform/base/Enum.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

namespace Match3 {
class BaseM3Context;
}

/// The saved level may also be -1: a level was started without a lantern. Readers take anything below Bronze as none.
KAVRO_ENUM(LOLevel, None, Bronze, Silver, Gold)

inline constexpr LOLevel NoLanternStarted = static_cast<LOLevel>(-1);

class LOLevelReward {
public:
    void Describe(JsonFields& fields);

    LOLevel Level() const { return _level; }
    int MovesAdded() const { return _movesAdded; }
    std::vector<Reward> GetBoosters() const;

    LOLevel _level = LOLevel::None;
    std::vector<std::string> _boosters;
    int _movesAdded = 0;
};

class LOConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// Each of the three lanterns needs its rewards, and each must read.
    std::string Problem(const GameData& gameData) const override;

    std::vector<RequirementBase> GetRequirements() const;
    /// Nothing below Bronze. A level without an entry is a broken configuration, and throws.
    std::optional<LOLevelReward> GetLevelReward(LOLevel level) const;
    const std::vector<LOLevelReward>& LevelRewards() const { return _levelRewards; }
    /// What a lantern adds to the one below it: more extra moves, or one new booster. A configuration whose lantern
    /// adds anything else throws.
    struct NewItem {
        int Moves = 0;
        std::optional<Reward> Booster;
    };
    NewItem GetNewItem(LOLevel level) const;

    std::vector<std::string> _requirements;
    std::vector<LOLevelReward> _levelRewards;
};

class LOStateData : public OfferStateBase {
public:
    LOStateData() = default;
    LOStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}

    void Describe(JsonFields& fields) override;

    bool WelcomeRepeatSceneSeen = false;
    LOLevel CurrentLOLevel = LOLevel::Bronze;
    LOLevel LastSeenInBriefingLOLevel = LOLevel::None;
};

using LORepository = BaseOfferRepository<LOConfig>;

namespace RequirementChecks {

RequirementCheckResult LOWelcomeSceneIsNotSeen(const PlayerProgress& progress);
RequirementCheckResult LOWelcomeSceneIsSeen(const PlayerProgress& progress);
RequirementCheckResult LOWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId);

}  // namespace RequirementChecks

class SpawnLOCommand : public SpawnOfferCommand<LOConfig, SpawnLog::Bare> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// The commands on one active lantern offer.
class LOOfferCommand : public BaseCommand {
public:
    explicit LOOfferCommand(std::string offerId) : _offerId(std::move(offerId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;

protected:
    LOStateData& State(const CommandContext& context) const;
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Logged(_offerId); }

    std::string _offerId;
};

class LOWelcomeSceneSeenCommand : public LOOfferCommand {
public:
    using LOOfferCommand::LOOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class LOWelcomeRepeatSceneSeenCommand : public LOOfferCommand {
public:
    using LOOfferCommand::LOOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Stores the level as given, -1 included.
class LOSetLastSeenLevelCommand : public LOOfferCommand {
public:
    LOSetLastSeenLevelCommand(std::string offerId, LOLevel level) : LOOfferCommand(std::move(offerId)), _level(level) {}
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override;

    LOLevel _level;
};

/// The level commands need a level whose context lets the lantern act.
class LOLevelCommand : public LOOfferCommand {
public:
    LOLevelCommand(std::string offerId, const Match3::BaseM3Context& context)
        : LOOfferCommand(std::move(offerId)), _context(context) {}
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId : {}").Tracked("offerId", _offerId); }

    const Match3::BaseM3Context& _context;
};

/// A start lowers the lantern by one; -1 is as low as it goes.
class LOMatch3StartedCommand : public LOLevelCommand {
public:
    using LOLevelCommand::LOLevelCommand;
    void Execute(const CommandContext& context) const override;
};

/// A win raises it by two from where the start left it, to Gold at most.
class LOMatch3WinCommand : public LOLevelCommand {
public:
    using LOLevelCommand::LOLevelCommand;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
