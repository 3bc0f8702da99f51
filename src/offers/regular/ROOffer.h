// The regular offer's data and rules: the blocks of groups of variants in its bundle, the variant that a player gets,
// its saved state and its spawn command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/Requirements.h"
#include "offers/BaseOfferRepository.h"
#include "offers/OfferConfigs.h"
#include "platform/base/Enum.h"
#include "progress/commands/BaseCommand.h"
#include "progress/offers/ManifestEntry.h"
#include "progress/offers/OfferStateBase.h"

namespace Kavro {

class ManagersHub;
class PlayerProgress;

KAVRO_ENUM(ROOrderType, Series, Random)

class ROOffersGroup {
public:
    void Describe(JsonFields& fields);
    std::vector<RequirementBase> Requirements() const;

    std::string _id;
    std::vector<std::string> _requirements;
    ROOrderType _order = ROOrderType::Series;
    std::vector<std::string> _offersIDs;
};

class ROOffersBlock {
public:
    void Describe(JsonFields& fields);
    const ROOffersGroup* GetGroup(std::string_view id) const;

    std::string _id;
    std::vector<ROOffersGroup> _groups;
};

/// The rewards are what buying the new product gives in this offer.
class ROOfferVariant : public OfferReward {
public:
    void Describe(JsonFields& fields) override;

    int Discount() const { return _discount; }
    const std::string& NewProductId() const { return _newProductId; }
    const std::string& OldProductId() const { return _oldProductId; }

    std::string _id;
    int _discount = 0;
    std::string _newProductId;
    std::string _oldProductId;
};

class ROConfig : public OfferConfig {
public:
    void Describe(JsonFields& fields) override;
    std::string Problem(const GameData& gameData) const override;

    const ROOffersBlock* GetBlock(std::string_view id) const;
    const ROOfferVariant* GetOffer(std::string_view id) const;

    std::optional<std::vector<ROOffersBlock>> _blocks;
    std::vector<ROOfferVariant> _offers;
};

class ROStateData : public OfferStateBase {
public:
    ROStateData() = default;
    ROStateData(std::string id, bool lastChance, ManifestEntry manifest)
        : OfferStateBase(std::move(id), lastChance, std::move(manifest)) {}

    void Describe(JsonFields& fields) override;

    std::string BlockID;
    std::string GroupID;
    std::string OfferID;
};

using RORepository = BaseOfferRepository<ROConfig>;

namespace RequirementChecks {

RequirementCheckResult ROOfferHasVariantForPlayer(const std::string& blockID, const std::string& groupID,
                                                  const std::string& offerID, const ROConfig& config);
/// Passes while the store is not ready; then the old product and the new one must be on sale.
RequirementCheckResult ROOfferInAppIsValid(const std::string& blockID, const std::string& groupID,
                                           const std::string& offerID, const ROConfig& config,
                                           const ManagersHub& managers);

}  // namespace RequirementChecks

class SpawnROCommand : public BaseCommand {
public:
    /// Chooses the block, the group and the variant at once, which may draw from the player's random source.
    SpawnROCommand(ManifestEntry entry, std::shared_ptr<ROConfig> config, const GameData& gameData,
                   PlayerProgress& playerProgress);

    Preconditions GetPreconditionFuncs(const CommandContext& context) const override;
    void Execute(const CommandContext& context) const override;

    const std::string& BlockID() const { return _blockId; }
    const std::string& GroupID() const { return _groupId; }
    const std::string& OfferID() const { return _offerId; }

private:
    CommandInfo Describe() const override { return CommandInfo(", "); }
    void SelectOffer(const GameData& gameData, PlayerProgress& playerProgress);

    ManifestEntry _entry;
    std::shared_ptr<ROConfig> _config;
    std::string _blockId, _groupId, _offerId;
};

}  // namespace Kavro
