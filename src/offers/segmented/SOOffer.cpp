#include "offers/segmented/SOOffer.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {
const JsonSubclass<SOStateData, OfferStateBase> soStateType("SOStateData");
}  // namespace

void SOConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_requirements", _requirements);
    fields.Add("OfferVariants", OfferVariants);
}

// Variants and products are checked for the player at the spawn; only a variant that the window cannot lay out is
// refused here.
std::string SOConfig::Problem(const GameData& gameData) const {
    if (!OfferVariants) return {};
    for (const SOOfferVariant& variant : *OfferVariants) {
        // The window shows two packs side by side.
        if (variant.OfferInApps().size() < 2) return "a variant has fewer than two packs";
        for (const SOOfferInApp& pack : variant.OfferInApps()) {
            if (std::string problem = RewardCellsProblem(gameData, pack.Rewards); !problem.empty())
                return "the pack " + pack.InAppId + ": " + problem;
        }
    }
    return {};
}

std::vector<RequirementBase> SOConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

void SOStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("OfferVariant", OfferVariant);
}

namespace SOOfferHelper {

std::optional<SOOfferVariant> SelectOfferVariantForPlayer(const std::vector<SOOfferVariant>& variants,
                                                          const PlayerProgress& playerProgress) {
    std::vector<SOOfferVariant> ordered = variants;
    std::ranges::stable_sort(ordered, std::greater{}, &SOOfferVariant::LowerUSDBound);
    const float spent = playerProgress.PaymentsState.GetAverageRealSpentByPayerType();
    for (const SOOfferVariant& variant : ordered) {
        if (variant.LowerUSDBound() <= spent) return variant;
    }
    return std::nullopt;
}

}  // namespace SOOfferHelper

namespace RequirementChecks {

RequirementCheckResult SOOfferInAppIsValid(const SOConfig& config, const PlayerProgress& playerProgress,
                                           const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    if (!purchases || !purchases->IsInited() || !config.OfferVariants) return RequirementCheckResult::Ok;
    // With no variant for the player's spending there is no pack to test; the variant check refuses the spawn.
    const auto variant = SOOfferHelper::SelectOfferVariantForPlayer(*config.OfferVariants, playerProgress);
    if (!variant) return RequirementCheckResult::Ok;
    for (const SOOfferInApp& pack : variant->OfferInApps()) {
        const IInAppData* product = purchases->GetProductById(pack.InAppId);
        if (!product || !product->GetAvailableToPurchase()) return RequirementCheckResult::OfferInAppInvalid;
    }
    return RequirementCheckResult::Ok;
}

RequirementCheckResult SOOfferHasVariantForPlayer(const SOConfig& config, const PlayerProgress& playerProgress) {
    return config.OfferVariants && SOOfferHelper::SelectOfferVariantForPlayer(*config.OfferVariants, playerProgress)
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::NoOfferVariantForPlayer;
}

}  // namespace RequirementChecks

Preconditions SpawnSOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::SOOfferInAppIsValid, *_config, context.Progress, context.Managers),
            Require(RC::SOOfferHasVariantForPlayer, *_config, context.Progress),
            Require(RC::CheckRequirements, context.Progress, _config->Requirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnSOCommand::Execute(const CommandContext& context) const {
    const auto variant = SOOfferHelper::SelectOfferVariantForPlayer(*_config->OfferVariants, context.Progress);
    auto state = std::make_shared<SOStateData>(_entry.Id(), _config->LastChanceMode, _entry, *variant);
    context.Progress.OffersState.AddOffer(state, true);
    const std::string distribution = _entry.DistributionType();
    if (distribution == ManifestEntry::FIXED || (_config->AutoOpenOnActive && distribution == ManifestEntry::FLOAT))
        state->Start();
}

}  // namespace Kavro
