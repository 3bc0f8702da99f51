/*
 * Picks the pack variant that fits the player's spending, checks that it can be offered, and
 * carries out the spawn and the sale for rubies. The choice made at spawn is saved in the state as
 * a product id, and GetOfferVariantByInAppId turns that id back into a variant later.
 * SpawnUPCommand selects in its preconditions and again in Execute, so Execute relies on those
 * checks having passed. The ruby sale instead takes the variant it is given and does not select at
 * all.
 */
#include "offers/uniquepack/UPOffer.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"
#include "progress/payments/OrangeHelper.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {
const JsonSubclass<UPStateData, OfferStateBase> upStateType("UPStateData");
}  // namespace

void UPConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("OfferVariants", OfferVariants);
    fields.Add("_requirements", _requirements);
}

// Returns the first fault found as text, and an empty string when the config can be used. Variants
// after the faulty one are not examined.
std::string UPConfig::Problem(const GameData& gameData) const {
    if (!OfferVariants || OfferVariants->empty()) return "the config has no OfferVariants";
    for (const InAppOfferVariant& variant : *OfferVariants) {
        if (variant.GetRealProductID().empty()) return "a variant has no _realProductID";
        if (!gameData.Templates().InAppProductExists(variant.GetRealProductID()))
            return "unknown product " + variant.GetRealProductID();
        // The pack's rewards are handed out and its price taken as they stand.
        std::string problem = RewardCellsProblem(gameData, variant.RewardCells());
        // The price is tested only when the reward cells are fine; otherwise its result would
        // overwrite the text of the first fault.
        if (problem.empty()) problem = CountsProblem(gameData, {{"_priceRubies", variant.GetPriceRubies()}});
        if (!problem.empty()) return fmt::format("the variant {}: {}", variant.GetRealProductID(), problem);
    }
    return {};
}

std::vector<RequirementBase> UPConfig::Requirements() const {
    // The strings are deserialized anew on each call and nothing is kept, so a change to
    // _requirements shows at the next call.
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

void UPStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("BaseInAppId", BaseInAppId);
}

namespace UPOfferHelper {

std::optional<InAppOfferVariant> SelectOfferVariantForPlayer(const PlayerProgress& playerProgress,
                                                             const UPConfig& config) {
    // This guard also protects the last return, since back() on an empty vector is undefined.
    if (!config.OfferVariants || config.OfferVariants->empty()) return std::nullopt;
    std::vector<InAppOfferVariant> ordered = *config.OfferVariants;
    // Highest bound first, so the first bound that the player reaches is the best one. With bounds
    // 0, 5 and 20 the order is 20, 5, 0, and an average of 7 skips 20 and takes 5. The sort is
    // stable, so of two equal bounds the one listed first in the config wins. It works on a copy
    // because VariantPosition depends on the config's own order.
    std::ranges::stable_sort(ordered, std::greater{}, &InAppOfferVariant::GetLowerUSDBound);

    const float spent = playerProgress.PaymentsState.GetAverageRealSpentByPayerType();
    for (const InAppOfferVariant& variant : ordered) {
        if (variant.GetLowerUSDBound() <= spent) return variant;
    }
    // Reached when the player is below every bound: with bounds 5 and 20 and an average of 2, the
    // variant at 5 is given. A config with variants therefore never leaves the player without one.
    return ordered.back();
}

std::optional<std::string> SelectVariantAndGetInAppId(const PlayerProgress& playerProgress, const UPConfig& config) {
    const auto variant = SelectOfferVariantForPlayer(playerProgress, config);
    if (!variant) return std::nullopt;
    return variant->GetRealProductID();
}

std::optional<InAppOfferVariant> GetOfferVariantByInAppId(const UPConfig& config, const std::string& baseInAppId) {
    if (!config.OfferVariants) return std::nullopt;
    for (const InAppOfferVariant& variant : *config.OfferVariants) {
        if (variant.GetRealProductID() == baseInAppId) return variant;
    }
    return std::nullopt;
}

std::string VariantPosition(const UPConfig* config, const InAppOfferVariant& variant) {
    if (!config || !config->OfferVariants) return "";
    const auto& variants = *config->OfferVariants;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        // Variants travel as copies, so the match goes by content and not by address. The product
        // alone is not enough, as two variants may share it and differ in view state; if both
        // values agree, the index of the first is returned.
        if (variants[i].GetRealProductID() == variant.GetRealProductID() &&
            variants[i].GetViewStateId() == variant.GetViewStateId())
            return std::to_string(i);
    }
    return "-1";
}

}  // namespace UPOfferHelper

namespace RequirementChecks {

RequirementCheckResult UPOfferInAppIsValid(const std::string& id, const UPConfig& config,
                                           const PlayerProgress& progress, const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    const std::string productId = UPOfferHelper::SelectVariantAndGetInAppId(progress, config).value_or("");
    const IInAppData* product = purchases->GetProductById(productId);
    if (product && product->GetAvailableToPurchase()) return RequirementCheckResult::Ok;
    GameLogger::Log("InApp '" + productId + "' for offer '" + id + "' is invalid");
    return RequirementCheckResult::OfferInAppInvalid;
}

RequirementCheckResult UPOfferHasVariantForPlayer(const UPConfig& config, const PlayerProgress& progress) {
    return UPOfferHelper::SelectOfferVariantForPlayer(progress, config)
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::NoOfferVariantForPlayer;
}

RequirementCheckResult CheckUPIsForRubies(const InAppOfferVariant& variant) {
    // For whole numbers this is the same limit as in IsUPForRubies, so the window's choice of
    // button and this check agree: 0 is not a ruby price, 1 is. Change both together.
    return variant.GetPriceRubies() >= 1 ? RequirementCheckResult::Ok : RequirementCheckResult::UPIsNotForRubies;
}

RequirementCheckResult CheckEnoughItemsForUPRubies(const PlayerProgress& progress, int priceRubies) {
    return CheckEnoughItems(progress, OrderedMap<std::string, int>{{"ruby", priceRubies}});
}

}  // namespace RequirementChecks

Preconditions SpawnUPCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // _config must not be null, as the product, variant and requirement checks use it;
    // TrySpawnUPOffers skips repositories without a config for that reason.
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::UPOfferInAppIsValid, _entry.Id(), *_config, context.Progress, context.Managers),
            Require(RC::UPOfferHasVariantForPlayer, *_config, context.Progress),
            Require(RC::CheckRequirements, context.Progress, _config->Requirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnUPCommand::Execute(const CommandContext& context) const {
    // value() throws when there is no variant. The UPOfferHasVariantForPlayer precondition rules
    // that out, so Execute must not be run without the checks.
    const std::string productId = UPOfferHelper::SelectVariantAndGetInAppId(context.Progress, *_config).value();
    auto state = std::make_shared<UPStateData>(_entry.Id(), _config->LastChanceMode, _entry, productId);
    context.Progress.OffersState.AddOffer(state, true);

    const std::string distribution = _entry.DistributionType();
    // A FIXED pack starts at spawn, a FLOAT one only if it also opens by itself. The others are
    // added unstarted, and StartOfferAndShowPopup tries to start them when their window is shown.
    if (distribution == ManifestEntry::FIXED || (_config->AutoOpenOnActive && distribution == ManifestEntry::FLOAT))
        state->Start();
}

Preconditions BuyUPForRubiesCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // CheckUPIsForRubies is needed beside the balance check: a pack with a ruby price of 0 costs
    // nothing here, so the balance check alone would not stop it from being handed out.
    return {Require(RC::CheckOfferIsActive, context.Progress, _upId), Require(RC::CheckUPIsForRubies, _offerVariant),
            Require(RC::CheckEnoughItemsForUPRubies, context.Progress, _offerVariant.GetPriceRubies())};
}

void BuyUPForRubiesCommand::Execute(const CommandContext& context) const {
    const std::string segmentation = UPOfferHelper::VariantPosition(_config.get(), _offerVariant);
    const int price = _offerVariant.GetPriceRubies();
    const std::vector<Reward> rewards = _offerVariant.GetRewards();

    // The economy statistics value the rewards before they arrive.
    OrangeHelper::ItemsPurchased(context.GameData, context.Progress, "ruby", price, rewards);
    // The price is taken as a reward with a negative count, so a price of 50 is applied as -50
    // rubies. Both this change and the rewards carry the same reason, offer id and segmentation.
    RewardHelper::ApplyReward(context.Progress, context.GameData, Reward(RewardType::Item, "ruby", -price),
                              ItemChangeReason(ItemChangeReasonType::UPForRubies, _upId, segmentation));
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards,
                               ItemChangeReason(ItemChangeReasonType::UPForRubies, _upId, segmentation));

    // The ruby sale ends the pack without asking CompleteOnSuccess, unlike SettleUPSale, and
    // records the reason Applied instead of Success. A pack that is no longer active is left as it
    // is.
    if (const auto state = context.Progress.OffersState.GetActiveOffer<UPStateData>(_upId))
        state->Finish(OfferFinishReason::Applied, context.Progress.SessionsState.InGameTime);
}

}  // namespace Kavro
