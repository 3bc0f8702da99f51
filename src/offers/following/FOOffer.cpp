/*
 * Chooses which pack follows a purchase and spawns the offer itself. The payer type picks one of
 * two variant lists, the average spent picks a variant by its bounds, FindPack picks the pack by
 * the followed product, and PassesShowProbability can still turn it down by chance. FOModel runs
 * these steps at a click, and the requirement checks reuse the same variant choice.
 */
#include "offers/following/FOOffer.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {
const JsonSubclass<FOStateData, OfferStateBase> foStateType("FOStateData");
}  // namespace

void FOProbabilityData::Describe(JsonFields& fields) {
    fields.Add("MinLastPaymentTime", MinLastPaymentTime);
    fields.Add("ShowFOProbability", ShowFOProbability);
}

// The strings are the keys in the data, leading underscore included, so a renamed field must keep
// its old key.
void FOOfferVariantGroup::Describe(JsonFields& fields) {
    fields.Add("FollowedProductId", FollowedProductId);
    fields.Add("CohortId", CohortId);
    fields.Add("ProductId", ProductId);
    fields.Add("Discount", Discount);
    fields.Add("_addedRewards", _addedRewards);
}

// The rewards stay raw text cells until asked for and are parsed anew at each call. FindPack tests
// the cells first, so a pack it returned has passed that test.
std::vector<Reward> FOOfferVariantGroup::AddedRewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_addedRewards);
}

void FOOfferVariant::Describe(JsonFields& fields) {
    fields.Add("_lowerUSDBound", _lowerUSDBound);
    fields.Add("_upperUSDBound", _upperUSDBound);
    fields.Add("_variantGroups", _variantGroups);
}

void FOConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("AveragePayerVariants", AveragePayerVariants);
    fields.Add("HighPayerVariants", HighPayerVariants);
    fields.Add("MinPurchasesCountToShowFO", MinPurchasesCountToShowFO);
    fields.Add("ShowProbabilities", ShowProbabilities);
}

// Tries the variants from the highest lower bound down, on a sorted copy that leaves the config as
// it is. With lower bounds 0, 5 and 20 and 7 spent, 20 fails and 5 is taken if its upper bound is
// 0 or at least 7; otherwise 0 is tried. Both bounds are inclusive, so an amount on a shared bound
// goes to the higher variant.
std::optional<FOOfferVariant> FOConfig::SelectOfferVariantForPlayer(const PlayerProgress& playerProgress) const {
    const PaymentsState& payments = playerProgress.PaymentsState;
    std::vector<FOOfferVariant> ordered =
        payments.GetPayerTypeByLastPaymentTime() == PayerTypeByLastPaymentTime::HighPayer ? HighPayerVariants
                                                                                          : AveragePayerVariants;
    std::ranges::stable_sort(ordered, std::greater{}, &FOOfferVariant::LowerUSDBound);
    const float spent = payments.GetAverageRealSpentByPayerType();
    for (const FOOfferVariant& variant : ordered) {
        if (spent >= variant.LowerUSDBound() && (variant.UpperUSDBound() == 0 || spent <= variant.UpperUSDBound()))
            return variant;
    }
    return std::nullopt;
}

namespace FOOfferHelper {

bool PassesShowProbability(std::vector<FOProbabilityData> probabilities, std::int64_t lastPaymentSec,
                           std::int64_t nowSec, IRandom& random) {
    std::ranges::stable_sort(probabilities, std::greater{}, &FOProbabilityData::MinLastPaymentTime);
    for (const FOProbabilityData& entry : probabilities) {
        // The comparison is strict and the first match decides. With entries of 86400 and 3600
        // seconds and a payment 7200 seconds ago, the first is passed over and the second draws;
        // at exactly 3600 seconds it would not match. A failed draw does not fall through to
        // shorter times.
        if (lastPaymentSec < nowSec - entry.MinLastPaymentTime)
            return random.NextDouble() <= static_cast<double>(entry.ShowFOProbability);
    }
    return true;
}

// The result points into the given variant, so it is valid only as long as the caller keeps that
// variant; FOModel copies the pack out before returning.
const FOOfferVariantGroup* FindPack(const FOOfferVariant& variant, std::string_view productId,
                                    const GameData& gameData) {
    for (const FOOfferVariantGroup& pack : variant.VariantGroups()) {
        if (pack.FollowedProductId != productId) continue;
        // The added rewards are handed out with the pack as they stand.
        const std::string problem = RewardCellsProblem(gameData, pack._addedRewards);
        if (problem.empty()) return &pack;
        GameLogger::LogWarning(fmt::format("The following pack {} is left out: {}", pack.ProductId, problem),
                               LogTag::BaseOfferManager);
    }
    return nullptr;
}

}  // namespace FOOfferHelper

namespace RequirementChecks {

RequirementCheckResult FOOfferInAppIsValid(const std::string& offerId, const PlayerProgress& playerProgress,
                                           const ManagersHub& managers, const FOConfig& config) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    const auto variant = config.SelectOfferVariantForPlayer(playerProgress);
    if (!variant) return RequirementCheckResult::NoOfferVariantForPlayer;
    // Stricter than the choice at a click: one product that is not on sale fails the whole
    // variant, whichever pack would follow.
    for (const FOOfferVariantGroup& pack : variant->VariantGroups()) {
        const IInAppData* product = purchases->GetProductById(pack.ProductId);
        if (!product || !product->GetAvailableToPurchase()) {
            GameLogger::Log("InApp '" + pack.ProductId + "' for offer '" + offerId + "' is invalid");
            return RequirementCheckResult::OfferInAppInvalid;
        }
    }
    return RequirementCheckResult::Ok;
}

RequirementCheckResult FOOfferHasVariantForPlayer(const FOConfig& config, const PlayerProgress& playerProgress) {
    return config.SelectOfferVariantForPlayer(playerProgress) ? RequirementCheckResult::Ok
                                                              : RequirementCheckResult::NoOfferVariantForPlayer;
}

}  // namespace RequirementChecks

Preconditions SpawnFOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Payments and packs are not looked at here; those are judged at each click.
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till())};
}

void SpawnFOCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<FOStateData>(_entry.Id(), _entry);
    // The state joins the player's offers before it starts, so it is already among them when Start
    // runs.
    context.Progress.OffersState.AddOffer(state, true);
    state->Start();
}

}  // namespace Kavro
