// The unique pack offer's data and rules: the pack variants of its bundle, the variant a player gets, its saved state
// and the commands that spawn it and sell it for rubies.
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

class UPConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// No variants, a variant without a product, or a product that the design data lacks.
    std::string Problem(const GameData& gameData) const override;

    std::vector<RequirementBase> Requirements() const;

    std::optional<std::vector<InAppOfferVariant>> OfferVariants;
    std::vector<std::string> _requirements;
};

class UPStateData : public OfferStateBase {
public:
    UPStateData() = default;
    UPStateData(std::string id, bool lastChance, ManifestEntry manifest, std::string baseInAppId)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)), BaseInAppId(std::move(baseInAppId)) {}

    void Describe(JsonFields& fields) override;

    std::string BaseInAppId;
};

using UPRepository = BaseOfferRepository<UPConfig>;

namespace UPOfferHelper {

/// The richest variant whose lower bound the player's average spending reaches, else the one with the lowest bound.
std::optional<InAppOfferVariant> SelectOfferVariantForPlayer(const PlayerProgress& playerProgress,
                                                             const UPConfig& config);
std::optional<std::string> SelectVariantAndGetInAppId(const PlayerProgress& playerProgress, const UPConfig& config);
inline bool IsUPForRubies(const InAppOfferVariant& variant) {
    return variant.GetPriceRubies() > 0;
}
/// The first variant with that product; nothing when none has it.
std::optional<InAppOfferVariant> GetOfferVariantByInAppId(const UPConfig& config, const std::string& baseInAppId);
/// The variant's place in the configuration as text, "-1" when it is not there, empty without a configuration.
std::string VariantPosition(const UPConfig* config, const InAppOfferVariant& variant);

}  // namespace UPOfferHelper

namespace RequirementChecks {

/// Passes while the store is not ready; then the product of the variant the player would get now must be on sale.
RequirementCheckResult UPOfferInAppIsValid(const std::string& id, const UPConfig& config,
                                           const PlayerProgress& progress, const ManagersHub& managers);
RequirementCheckResult UPOfferHasVariantForPlayer(const UPConfig& config, const PlayerProgress& progress);
RequirementCheckResult CheckUPIsForRubies(const InAppOfferVariant& variant);
RequirementCheckResult CheckEnoughItemsForUPRubies(const PlayerProgress& progress, int priceRubies);

}  // namespace RequirementChecks

class SpawnUPCommand : public SpawnOfferCommand<UPConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

class BuyUPForRubiesCommand : public BaseCommand {
public:
    /// `config` gives the variant's place for the analytics; it may be null.
    BuyUPForRubiesCommand(std::string upId, InAppOfferVariant offerVariant, std::shared_ptr<UPConfig> config = {})
        : _upId(std::move(upId)), _offerVariant(std::move(offerVariant)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(", offerId: {}").Logged(_upId); }

    std::string _upId;
    InAppOfferVariant _offerVariant;
    std::shared_ptr<UPConfig> _config;
};

}  // namespace Kavro
