// The following offer's data and rules: the packs that may follow a product the player has just bought, for whom each
// is meant, its saved state and its spawn command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/Reward.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "offers/OfferKindCommands.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class IRandom;
class ManagersHub;
class PlayerProgress;

struct FOProbabilityData {
    void Describe(JsonFields& fields);

    /// Seconds since the player's last real payment.
    std::int32_t MinLastPaymentTime = 0;
    float ShowFOProbability = 0;
};

/// One pack: sold as ProductId after the player bought FollowedProductId.
class FOOfferVariantGroup {
public:
    void Describe(JsonFields& fields);
    std::vector<Reward> AddedRewards() const;

    std::string FollowedProductId;
    std::string CohortId;
    std::string ProductId;
    std::int32_t Discount = 0;
    std::vector<std::string> _addedRewards;
};

class FOOfferVariant {
public:
    FOOfferVariant() = default;
    FOOfferVariant(float lowerUSDBound, float upperUSDBound)
        : _lowerUSDBound(lowerUSDBound), _upperUSDBound(upperUSDBound) {}

    void Describe(JsonFields& fields);

    float LowerUSDBound() const { return _lowerUSDBound; }
    /// 0 for no upper bound.
    float UpperUSDBound() const { return _upperUSDBound; }
    const std::vector<FOOfferVariantGroup>& VariantGroups() const { return _variantGroups; }

    float _lowerUSDBound = 0;
    float _upperUSDBound = 0;
    std::vector<FOOfferVariantGroup> _variantGroups;
};

class FOConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;

    std::optional<FOOfferVariant> SelectOfferVariantForPlayer(const PlayerProgress& playerProgress) const;

    std::vector<FOOfferVariant> AveragePayerVariants;
    std::vector<FOOfferVariant> HighPayerVariants;
    std::int32_t MinPurchasesCountToShowFO = 0;
    std::vector<FOProbabilityData> ShowProbabilities;
};

/// Adds nothing to the base; made without a last chance.
class FOStateData : public OfferStateBase {
public:
    FOStateData() = default;
    FOStateData(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}
};

using FORepository = BaseOfferRepository<FOConfig>;

namespace FOOfferHelper {

/// Whether the pack may follow now, by the time since the last real payment: the entry with the longest time that has
/// passed decides with one draw; with no such entry the pack goes on without a draw.
bool PassesShowProbability(std::vector<FOProbabilityData> probabilities, std::int64_t lastPaymentSec,
                           std::int64_t nowSec, IRandom& random);

/// The variant's first pack that follows the product, passing over a pack whose added rewards no reward can have: that
/// pack is never offered, and the others of its bundle still are. Null when none follows it.
const FOOfferVariantGroup* FindPack(const FOOfferVariant& variant, std::string_view productId,
                                    const GameData& gameData);

}  // namespace FOOfferHelper

namespace RequirementChecks {

/// Passes while the store is not ready; then every pack of the player's variant must be on sale.
RequirementCheckResult FOOfferInAppIsValid(const std::string& offerId, const PlayerProgress& playerProgress,
                                           const ManagersHub& managers, const FOConfig& config);
RequirementCheckResult FOOfferHasVariantForPlayer(const FOConfig& config, const PlayerProgress& playerProgress);

}  // namespace RequirementChecks

class SpawnFOCommand : public SpawnOfferCommand<FOConfig, SpawnLog::Bare> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

}  // namespace Kavro
