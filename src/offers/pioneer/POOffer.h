// The pioneer offer's data and rules: the discounted packs of its bundle by what a player spends, how often a lost
// level may bring its window, its saved state, and its commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
class POModel;

struct RestrictedOfferRequirementData {
    void Describe(JsonFields& fields);

    OfferType RestrictedOfferType = OfferType::SE;
    std::int64_t MinTimeAfterRestrictedOfferFinishedSec = 0;
};

class POConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;

    std::optional<POOfferVariant> SelectOfferVariantForPlayer(const PlayerProgress& playerProgress) const;

    std::vector<POOfferVariant> OfferVariants;
    std::string MinDisenchantedHouseId;
    std::int64_t MinTimeAfterLastPurchaseSec = 0;
    std::int32_t MaxRefusedShowsInARow = 0;
    std::int64_t MinTimeAfterLastShowSec = 0;
    std::vector<RestrictedOfferRequirementData> restrictedOffers;
    bool ShowOnSagaLevelFail = false;
    bool ShowOnSELevelFail = false;
    bool ShowOncePerBuilding = false;
};

/// Made without a last chance.
class POStateData : public OfferStateBase {
public:
    POStateData() = default;
    POStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}

    void Describe(JsonFields& fields) override;

    /// Shows since the last purchase from this offer.
    std::int32_t RefusesInARowCount = 0;
    std::int64_t LastPopupShownTime = 0;
    std::int32_t LastDisenchantedBuildingsCount = 0;
};

using PORepository = BaseOfferRepository<POConfig>;

namespace RequirementChecks {

RequirementCheckResult POOfferRefusesInARowCount(const PlayerProgress& progress, const std::string& offerId,
                                                 int maxRefuses);
/// Strict: a show exactly the period ago is still within it.
RequirementCheckResult POPopupNotShownDuringPeriod(const PlayerProgress& progress, const std::string& offerId,
                                                   std::int64_t periodSec);
RequirementCheckResult POOfferInAppIsValid(const std::string& offerId, const POConfig& config,
                                           const PlayerProgress& progress, const ManagersHub& managers);
RequirementCheckResult POOfferHasVariantForPlayer(const POConfig& config, const PlayerProgress& progress);
RequirementCheckResult POPopupNotShownForCurrentBuilding(const PlayerProgress& progress, const std::string& offerId);
/// No offer of the kind unfinished, or finished within the period; kinds without offers of their own pass.
RequirementCheckResult NoOfferOfTypeWasActiveDuringPeriodSec(const PlayerProgress& progress, OfferType type,
                                                             std::int64_t periodSec);

}  // namespace RequirementChecks

class SpawnPOCommand : public SpawnOfferCommand<POConfig, SpawnLog::Bare> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Records a show of the window.
class SetPOPopupShownCommand : public BaseCommand {
public:
    SetPOPopupShownCommand(std::string offerId, std::shared_ptr<POConfig> config, std::string productId)
        : _offerId(std::move(offerId)), _config(std::move(config)), _productId(std::move(productId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _offerId;
    std::shared_ptr<POConfig> _config;
    std::string _productId;
};

/// A purchase from the offer: the count of refusals starts again.
class SetPOPurchasedCommand : public BaseCommand {
public:
    explicit SetPOPurchasedCommand(std::string poId) : _poId(std::move(poId)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(""); }

    std::string _poId;
};

}  // namespace Kavro
