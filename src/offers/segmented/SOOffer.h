// The segmented offer's data and rules: the variants of its bundle by how much a player spends, the one a player
// gets, its saved state and its spawn command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"
#include "server/manifest/OfferVariants.h"

namespace Kavro {

class ManagersHub;
class PlayerProgress;

class SOConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// A variant with fewer than two packs.
    std::string Problem(const GameData& gameData) const override;

    std::vector<RequirementBase> Requirements() const;

    std::vector<std::string> _requirements;
    std::optional<std::vector<SOOfferVariant>> OfferVariants;
};

class SOStateData : public OfferStateBase {
public:
    SOStateData() = default;
    SOStateData(std::string id, bool lastChance, ManifestEntry manifest, SOOfferVariant variant)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)), OfferVariant(std::move(variant)) {}

    void Describe(JsonFields& fields) override;

    /// As it was at the spawn.
    SOOfferVariant OfferVariant;
};

using SORepository = BaseOfferRepository<SOConfig>;

namespace SOOfferHelper {

/// The richest variant whose bound the player's spending reaches; nothing when every bound lies above it.
std::optional<SOOfferVariant> SelectOfferVariantForPlayer(const std::vector<SOOfferVariant>& variants,
                                                          const PlayerProgress& playerProgress);

}  // namespace SOOfferHelper

namespace RequirementChecks {

RequirementCheckResult SOOfferInAppIsValid(const SOConfig& config, const PlayerProgress& playerProgress,
                                           const ManagersHub& managers);
RequirementCheckResult SOOfferHasVariantForPlayer(const SOConfig& config, const PlayerProgress& playerProgress);

}  // namespace RequirementChecks

class SpawnSOCommand : public SpawnOfferCommand<SOConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
