// The black-friday offer's data and rules: the cohorts of its bundle, each selling several packs once, the final
// reward for buying them all, its saved state and its commands.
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

class ManagersHub;
class PlayerProgress;

KAVRO_ENUM(BFOfferFinalRewardState, NotReady, Ready, Given)

class BFOfferReward {
public:
    void Describe(JsonFields& fields);

    const std::string& ProductId() const { return _productId; }
    int Discount() const { return _discount; }

    std::string _uid;
    int _discount = 0;
    std::string _productId;
};

class BFOfferVariant {
public:
    void Describe(JsonFields& fields);

    int Uid() const { return _uid; }
    std::vector<RequirementBase> Requirements() const;
    const std::vector<BFOfferReward>& OfferRewards() const { return _offerRewards; }

    int _uid = 0;
    std::vector<std::string> _requirements;
    std::vector<BFOfferReward> _offerRewards;
};

class BFStateData;

class BFConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    /// No variants, or a pack product that the design data lacks.
    std::string Problem(const GameData& gameData) const override;

    std::vector<Reward> GetFinalRewards() const;
    std::vector<RequirementBase> Requirements() const;
    const BFOfferVariant* GetCurrentOfferVariant(const BFStateData& state) const;
    const std::vector<BFOfferVariant>& OfferVariants() const { return _offerVariants; }

    std::vector<BFOfferVariant> _offerVariants;
    std::vector<std::string> _finalRewards;
    std::vector<std::string> _requirements;
};

class BFStateData : public OfferStateBase {
public:
    BFStateData() = default;
    BFStateData(std::string id, bool lastChance, ManifestEntry manifest, int variantUid)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)), OfferVariantUid(variantUid) {}

    void Describe(JsonFields& fields) override;

    bool IsOfferRewardInAppPurchased(const std::string& productId) const;
    void SetOfferRewardInAppPurchased(const std::string& productId);

    int OfferVariantUid = 0;
    BFOfferFinalRewardState FinalRewardState = BFOfferFinalRewardState::NotReady;
    std::vector<std::string> _purchasedOfferRewardsInAppIds;
    /// 1-based places in the variant's list of packs bought in the older client, until validation takes them over.
    std::vector<int> AirPurchased;
};

using BFRepository = BaseOfferRepository<BFConfig>;

namespace BFOfferHelper {

/// The first variant whose requirements pass; with none passing, the first, and an error line.
const BFOfferVariant* SelectOfferVariantForPlayer(const std::vector<BFOfferVariant>& offerVariants,
                                                  const GameData& gameData, const PlayerProgress& progress);
bool IsAllOfferRewardsPurchased(const BFConfig& config, const BFStateData& state);

}  // namespace BFOfferHelper

namespace RequirementChecks {

/// Passes while the store is not ready; then each pack of the player's variant must be on sale.
RequirementCheckResult BFOfferInAppIsValid(const BFConfig& config, const GameData& gameData,
                                           const PlayerProgress& progress, const ManagersHub& managers);
RequirementCheckResult BFOfferHasVariantForPlayer(const BFConfig& config, const GameData& gameData,
                                                  const PlayerProgress& progress);
RequirementCheckResult CheckBFOfferFinalRewardReady(const PlayerProgress& progress, const std::string& offerId);

}  // namespace RequirementChecks

class SpawnBFCommand : public SpawnOfferCommand<BFConfig> {
public:
    using SpawnOfferCommand::SpawnOfferCommand;
    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;
};

/// Run before a model is made: the variant chosen again when the configuration lost it, and packs bought in the older
/// client carried over.
class ValidateBFCommand : public ValidateOfferCommand<BFStateData, BFConfig> {
public:
    using ValidateOfferCommand::ValidateOfferCommand;
    void Execute(const CommandContext& context) const override;
    static bool IsValid(const BFStateData& state, const BFConfig& config);
};

class ApplyBFOfferFinalRewardCommand : public BaseCommand {
public:
    ApplyBFOfferFinalRewardCommand(std::string offerId, std::shared_ptr<BFConfig> config)
        : _offerId(std::move(offerId)), _config(std::move(config)) {}

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

private:
    CommandInfo Describe() const override { return CommandInfo(" offerId: {}").Tracked("offerId", _offerId); }

    std::string _offerId;
    std::shared_ptr<BFConfig> _config;
};

}  // namespace Kavro
