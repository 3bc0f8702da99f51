/*
 * Carries the offer from its config to the final reward. SpawnBFCommand picks a variant for the
 * player and saves its uid in a new BFStateData; later lookups go through that uid, so state and
 * config have to agree on it. ValidateBFCommand repairs a state whose variant is gone and turns
 * old purchase positions into product ids, and IsValid then tells whether a model can be made from
 * the result. Once the offer is finished and FinalRewardState is Ready,
 * ApplyBFOfferFinalRewardCommand pays out and moves the state to Given.
 */
#include "offers/blackfriday/BFOffer.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/items/RewardHelper.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {
// Ties the name "BFStateData" to this subclass of OfferStateBase while statics are initialized.
// Changing the string would break the link with saves that carry the old name.
const JsonSubclass<BFStateData, OfferStateBase> bfStateType("BFStateData");
}  // namespace

// The quoted names are the JSON keys, so renaming one cuts the field off from existing data. This
// _uid is a string, while the variant's is an int.
void BFOfferReward::Describe(JsonFields& fields) {
    fields.Add("_uid", _uid);
    fields.Add("_discount", _discount);
    fields.Add("_productId", _productId);
}

void BFOfferVariant::Describe(JsonFields& fields) {
    fields.Add("_uid", _uid);
    fields.Add("_requirements", _requirements);
    fields.Add("_offerRewards", _offerRewards);
}

std::vector<RequirementBase> BFOfferVariant::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

void BFConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_offerVariants", _offerVariants);
    fields.Add("_finalRewards", _finalRewards);
    fields.Add("_requirements", _requirements);
}

// Returns the first problem found, or an empty string when there is none. Every variant is
// checked, not just the one a given player would get, because the player isn't known here.
std::string BFConfig::Problem(const GameData& gameData) const {
    if (_offerVariants.empty()) return "the config has no _offerVariants";
    for (const BFOfferVariant& variant : _offerVariants) {
        for (const BFOfferReward& pack : variant.OfferRewards()) {
            if (!gameData.Templates().InAppProductExists(pack.ProductId()))
                return "unknown product " + pack.ProductId();
        }
    }
    // Handed out when every pack has been bought.
    if (std::string problem = RewardCellsProblem(gameData, _finalRewards); !problem.empty())
        return "_finalRewards: " + problem;
    return {};
}

std::vector<Reward> BFConfig::GetFinalRewards() const {
    return GameDataDeserializeHelper::DeserializeToListReward(_finalRewards);
}

std::vector<RequirementBase> BFConfig::Requirements() const {
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

// The result points into _offerVariants, so it lasts only as long as this config and its unchanged
// list. It is null when the saved uid matches no variant, as after a config update that dropped
// it.
const BFOfferVariant* BFConfig::GetCurrentOfferVariant(const BFStateData& state) const {
    const auto found = std::ranges::find(_offerVariants, state.OfferVariantUid, &BFOfferVariant::Uid);
    return found == _offerVariants.end() ? nullptr : &*found;
}

// The base fields are described first, then the offer's own. AirPurchased stays among them so that
// positions from an old save can still be read and converted.
void BFStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("OfferVariantUid", OfferVariantUid);
    fields.Add("FinalRewardState", FinalRewardState);
    fields.Add("_purchasedOfferRewardsInAppIds", _purchasedOfferRewardsInAppIds);
    fields.Add("AirPurchased", AirPurchased);
}

bool BFStateData::IsOfferRewardInAppPurchased(const std::string& productId) const {
    return std::ranges::find(_purchasedOfferRewardsInAppIds, productId) != _purchasedOfferRewardsInAppIds.end();
}

// Marking the same product twice leaves a single entry, so repeated settlement or validation does
// no harm to the list.
void BFStateData::SetOfferRewardInAppPurchased(const std::string& productId) {
    if (!IsOfferRewardInAppPurchased(productId)) _purchasedOfferRewardsInAppIds.push_back(productId);
}

namespace BFOfferHelper {

// Order in the config is priority: if variants 2 and 3 both pass, 2 is taken. Null comes back only
// for an empty list, since a player who matches nothing still gets the first variant.
const BFOfferVariant* SelectOfferVariantForPlayer(const std::vector<BFOfferVariant>& offerVariants,
                                                  const GameData& /*gameData*/, const PlayerProgress& progress) {
    if (offerVariants.empty()) return nullptr;
    for (const BFOfferVariant& variant : offerVariants) {
        if (RequirementChecks::CheckRequirements(progress, variant.Requirements()) == RequirementCheckResult::Ok)
            return &variant;
    }
    GameLogger::LogError("Can't define BF cohort: ", LogTag::Trash);
    return &offerVariants.front();
}

// Compares by product id, so the order of purchases doesn't matter. A missing variant gives false,
// which keeps an unresolved state from counting as complete; a variant without packs gives true.
bool IsAllOfferRewardsPurchased(const BFConfig& config, const BFStateData& state) {
    const BFOfferVariant* variant = config.GetCurrentOfferVariant(state);
    return variant && std::ranges::all_of(variant->OfferRewards(), [&](const BFOfferReward& pack) {
               return state.IsOfferRewardInAppPurchased(pack.ProductId());
           });
}

}  // namespace BFOfferHelper

namespace RequirementChecks {

RequirementCheckResult BFOfferInAppIsValid(const BFConfig& config, const GameData& gameData,
                                           const PlayerProgress& progress, const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    // Product availability can't be judged before the store is initialized, so the check lets the
    // offer through instead of blocking it.
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    const BFOfferVariant* variant =
        BFOfferHelper::SelectOfferVariantForPlayer(config.OfferVariants(), gameData, progress);
    // An absent variant is left to BFOfferHasVariantForPlayer, which reports it with its own
    // result.
    if (!variant) return RequirementCheckResult::Ok;
    for (const BFOfferReward& pack : variant->OfferRewards()) {
        const IInAppData* product = purchases->GetProductById(pack.ProductId());
        // One missing or unavailable pack rejects the whole offer, because the final reward needs
        // all of them bought.
        if (!product || !product->GetAvailableToPurchase()) return RequirementCheckResult::OfferInAppInvalid;
    }
    return RequirementCheckResult::Ok;
}

// Given the fallback to the first variant, this fails only when the config has no variants at all.
RequirementCheckResult BFOfferHasVariantForPlayer(const BFConfig& config, const GameData& gameData,
                                                  const PlayerProgress& progress) {
    return BFOfferHelper::SelectOfferVariantForPlayer(config.OfferVariants(), gameData, progress)
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::NoOfferVariantForPlayer;
}

RequirementCheckResult CheckBFOfferFinalRewardReady(const PlayerProgress& progress, const std::string& offerId) {
    const auto state = progress.OffersState.GetOffer<BFStateData>(offerId);
    return state && state->FinalRewardState == BFOfferFinalRewardState::Ready
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::BFOfferFinalRewardNotReady;
}

}  // namespace RequirementChecks

// BFOfferHasVariantForPlayer guards the dereference of the chosen variant in Execute, so it has to
// stay in this list. The offer id goes along as a parameter for the config's own requirements.
Preconditions SpawnBFCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::BFOfferInAppIsValid, *_config, context.GameData, context.Progress, context.Managers),
            Require(RC::BFOfferHasVariantForPlayer, *_config, context.GameData, context.Progress),
            Require(RC::CheckRequirements, context.Progress, _config->Requirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnBFCommand::Execute(const CommandContext& context) const {
    const BFOfferVariant* variant =
        BFOfferHelper::SelectOfferVariantForPlayer(_config->OfferVariants(), context.GameData, context.Progress);
    auto state = std::make_shared<BFStateData>(_entry.Id(), _config->LastChanceMode, _entry, variant->Uid());
    context.Progress.OffersState.AddOffer(state, true);
    // A FIXED entry starts as soon as it is spawned. Other distribution types are added without
    // being started here.
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

// The variant is settled first because AirPurchased holds positions within its pack list. If no
// variant can be found, the positions are kept, and IsValid then refuses the state.
void ValidateBFCommand::Execute(const CommandContext& context) const {
    BFStateData& state = *_state;
    if (!_config->GetCurrentOfferVariant(state)) {
        if (const BFOfferVariant* variant = BFOfferHelper::SelectOfferVariantForPlayer(
                _config->OfferVariants(), context.GameData, context.Progress))
            state.OfferVariantUid = variant->Uid();
    }
    if (state.AirPurchased.empty()) return;
    const BFOfferVariant* variant = _config->GetCurrentOfferVariant(state);
    if (!variant) return;
    const auto& packs = variant->OfferRewards();
    // Takes positions from the back until none are left. With two packs and [1, 3], 3 is out of
    // range and dropped, then 1 marks packs[0], and the list ends empty.
    while (!state.AirPurchased.empty()) {
        const int position = state.AirPurchased.back();
        if (position >= 1 && position <= static_cast<int>(packs.size()))
            state.SetOfferRewardInAppPurchased(packs[position - 1].ProductId());
        state.AirPurchased.pop_back();
    }
}

// Checks what Execute should have achieved: a variant that exists in the config and no positions
// left to convert. It changes nothing itself.
bool ValidateBFCommand::IsValid(const BFStateData& state, const BFConfig& config) {
    if (!config.GetCurrentOfferVariant(state)) {
        GameLogger::LogError("Can't create BF model cause selected cohort doesn't exist in config");
        return false;
    }
    if (!state.AirPurchased.empty()) {
        GameLogger::LogError("Can't create BF model cause air purchased not empty");
        return false;
    }
    return true;
}

Preconditions ApplyBFOfferFinalRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Both conditions are needed: the offer has finished and its reward is Ready. The second also
    // fails for an unknown offer id, which is what lets Execute use the state without a null
    // check.
    return {Require(RC::CheckOfferIsFinished, context.Progress, _offerId),
            Require(RC::CheckBFOfferFinalRewardReady, context.Progress, _offerId)};
}

void ApplyBFOfferFinalRewardCommand::Execute(const CommandContext& context) const {
    const auto state = context.Progress.OffersState.GetOffer<BFStateData>(_offerId);
    ItemChangeReason reason(ItemChangeReasonType::BF, _offerId);
    reason.Source = _offerId;
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _config->GetFinalRewards(), reason);
    // Given is no longer Ready, so running the command again fails its precondition and the reward
    // isn't paid twice.
    state->FinalRewardState = BFOfferFinalRewardState::Given;
}

}  // namespace Kavro
