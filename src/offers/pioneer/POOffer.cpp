/*
 * Decides when a pioneer offer may be spawned and shown, and which variant a player gets. The
 * configuration picks the variant by average spending, and the checks hold the saved state against
 * the configuration's limits. The commands gather these checks as preconditions and, when
 * executed, write the counters and times that the checks read on the next attempt. A shown window
 * counts as refused until a purchase sets the count back to zero.
 */
#include "offers/pioneer/POOffer.h"

#include <algorithm>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/town/BuildingsHelper.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {

const JsonSubclass<POStateData, OfferStateBase> poStateType("POStateData");

// The manifest types of the kinds that a pioneer offer can wait for.
std::vector<std::string_view> ManifestTypesOf(OfferType type) {
    switch (type) {
        case OfferType::UP: return {"unique_pack_offer"};
        case OfferType::SO: return {"segmented_offer"};
        case OfferType::RO: return {"regular_offer"};
        // One kind can cover several manifest types, and an offer of any of them blocks.
        case OfferType::TO: return {"tournament_offer", "tournament_offer_colors", "tournament_offer_bonuses"};
        case OfferType::TRO: return {"train_offer"};
        case OfferType::CO: return {"cryptex_offer"};
        case OfferType::MCO: return {"casket_offer"};
        case OfferType::SBO: return {"strongbox_offer"};
        case OfferType::LO: return {"lantern_offer"};
        case OfferType::BF: return {"black_friday"};
        // An empty list means that the kind cannot be waited for; the period check then passes.
        default: return {};
    }
}

}  // namespace

void RestrictedOfferRequirementData::Describe(JsonFields& fields) {
    fields.Add("RestrictedOfferType", RestrictedOfferType);
    fields.Add("MinTimeAfterRestrictedOfferFinishedSec", MinTimeAfterRestrictedOfferFinishedSec);
}

// The strings are the configuration's keys. A member can be renamed freely, but a changed string
// would no longer match existing configurations.
void POConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("OfferVariants", OfferVariants);
    fields.Add("MinDisenchantedHouseId", MinDisenchantedHouseId);
    fields.Add("MinTimeAfterLastPurchaseSec", MinTimeAfterLastPurchaseSec);
    fields.Add("MaxRefusedShowsInARow", MaxRefusedShowsInARow);
    fields.Add("MinTimeAfterLastShowSec", MinTimeAfterLastShowSec);
    fields.Add("restrictedOffers", restrictedOffers);
    fields.Add("ShowOnSagaLevelFail", ShowOnSagaLevelFail);
    fields.Add("ShowOnSELevelFail", ShowOnSELevelFail);
    fields.Add("ShowOncePerBuilding", ShowOncePerBuilding);
}

std::optional<POOfferVariant> POConfig::SelectOfferVariantForPlayer(const PlayerProgress& playerProgress) const {
    std::vector<POOfferVariant> ordered = OfferVariants;
    // The highest lower bound comes first, so it wins where ranges overlap: with 0 to 10 and 5 to
    // 20, a spending of 7 gets the second. Variants with equal bounds keep their configured order.
    // The sort works on a copy, as the configuration is shared and const.
    std::ranges::stable_sort(ordered, std::greater{}, &POOfferVariant::AvgPaymentGreaterThan);
    const float spent = playerProgress.PaymentsState.GetAverageRealSpentByPayerType();
    for (const POOfferVariant& variant : ordered) {
        // The lower bound is exclusive and the upper one inclusive, so neighbouring ranges do not
        // compete: with 0 to 5 and 5 to 20, exactly 5 gets the first. A spending of 0 needs a
        // variant whose lower bound is negative.
        if (variant.AvgPaymentGreaterThan() < spent && spent <= variant.AvgPaymentLessOrEqual()) return variant;
    }
    return std::nullopt;
}

void POStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("RefusesInARowCount", RefusesInARowCount);
    fields.Add("LastPopupShownTime", LastPopupShownTime);
    fields.Add("LastDisenchantedBuildingsCount", LastDisenchantedBuildingsCount);
}

namespace RequirementChecks {

RequirementCheckResult POOfferRefusesInARowCount(const PlayerProgress& progress, const std::string& offerId,
                                                 int maxRefuses) {
    const auto state = progress.OffersState.GetActiveOffer<POStateData>(offerId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    // With a limit of 3, counts of 0, 1 and 2 pass and 3 is refused. A limit of 0 refuses from the
    // start.
    return state->RefusesInARowCount < maxRefuses ? RequirementCheckResult::Ok
                                                  : RequirementCheckResult::POOfferMaxRefusesInARowReached;
}

RequirementCheckResult POPopupNotShownDuringPeriod(const PlayerProgress& progress, const std::string& offerId,
                                                   std::int64_t periodSec) {
    const auto state = progress.OffersState.GetActiveOffer<POStateData>(offerId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    // The comparison is strict: at 1000 with a period of 300, a popup last shown at 699 may be
    // shown again, one shown at 700 may not.
    return state->LastPopupShownTime < TimeHelper::NowTotalSeconds() - periodSec
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::POPopupWasSHownDuringPeriod;
}

RequirementCheckResult POOfferInAppIsValid(const std::string& offerId, const POConfig& config,
                                           const PlayerProgress& progress, const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    // A store that is not ready does not fail this check. POModel::CanOpenWindow tests for that
    // itself before it asks the command.
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    const auto variant = config.SelectOfferVariantForPlayer(progress);
    if (!variant) return RequirementCheckResult::NoOfferVariantForPlayer;
    // Both products of the variant have to be known and available; the first that is not fails the
    // whole offer.
    for (const std::string& productId : {variant->ProductId(), variant->OldProductId()}) {
        const IInAppData* product = purchases->GetProductById(productId);
        if (!product || !product->GetAvailableToPurchase()) {
            GameLogger::Log("InApp '" + productId + "' for offer '" + offerId + "' is invalid");
            return RequirementCheckResult::OfferInAppInvalid;
        }
    }
    return RequirementCheckResult::Ok;
}

RequirementCheckResult POOfferHasVariantForPlayer(const POConfig& config, const PlayerProgress& progress) {
    return config.SelectOfferVariantForPlayer(progress) ? RequirementCheckResult::Ok
                                                        : RequirementCheckResult::NoOfferVariantForPlayer;
}

RequirementCheckResult POPopupNotShownForCurrentBuilding(const PlayerProgress& progress, const std::string& offerId) {
    const auto state = progress.OffersState.GetActiveOffer<POStateData>(offerId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    // The count has to have grown since the last show: a popup shown with 4 buildings done waits
    // for the fifth.
    return state->LastDisenchantedBuildingsCount < BuildingsHelper::GetDisenchantedBuildingsCount(progress)
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::POPopupShownForCurrentBuilding;
}

RequirementCheckResult NoOfferOfTypeWasActiveDuringPeriodSec(const PlayerProgress& progress, OfferType type,
                                                             std::int64_t periodSec) {
    const std::vector<std::string_view> types = ManifestTypesOf(type);
    if (types.empty()) return RequirementCheckResult::Ok;
    const std::int64_t bound = TimeHelper::NowTotalSeconds() - periodSec;
    const auto blocking = progress.OffersState.FindOffers([&](const OfferStateBase& state) {
        // An unfinished offer blocks whatever the period, and a finished one blocks up to and
        // including the bound. At 1000 with a period of 300, an offer finished at 700 still blocks
        // and one finished at 699 does not.
        return std::ranges::find(types, state.Manifest.Type()) != types.end() &&
               (!state.IsFinished() || state.FinishedSec >= bound);
    });
    return blocking.empty() ? RequirementCheckResult::Ok : RequirementCheckResult::OfferWasActiveDuringPeriod;
}

}  // namespace RequirementChecks

Preconditions SpawnPOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Unlike a town, a pioneer offer also has to be inside its distribution window to be spawned.
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till())};
}

void SpawnPOCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<POStateData>(_entry.Id(), _entry);
    context.Progress.OffersState.AddOffer(state, true);
    state->Start();
}

Preconditions SetPOPopupShownCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    const POConfig& config = *_config;
    // These apply to every show, and all have to hold. The checks that read the saved state also
    // refuse an offer that is not active, which Execute relies on.
    Preconditions checks = {
        Require(RC::BuildingIsDisenchanted, context.Progress, config.MinDisenchantedHouseId),
        Require(RC::NoRealPaymentsDuringPeriod, context.Progress, config.MinTimeAfterLastPurchaseSec),
        Require(RC::POOfferRefusesInARowCount, context.Progress, _offerId, config.MaxRefusedShowsInARow),
        Require(RC::POPopupNotShownDuringPeriod, context.Progress, _offerId, config.MinTimeAfterLastShowSec),
        Require(RC::POOfferInAppIsValid, _offerId, config, context.Progress, context.Managers),
        Require(RC::POOfferHasVariantForPlayer, config, context.Progress)};
    if (config.ShowOncePerBuilding)
        checks.push_back(Require(RC::POPopupNotShownForCurrentBuilding, context.Progress, _offerId));
    // Each restricted kind adds its own requirement with its own waiting time, so one recent offer
    // of a single kind is enough to keep the window closed.
    for (const RestrictedOfferRequirementData& restricted : config.restrictedOffers)
        checks.push_back(Require(RC::NoOfferOfTypeWasActiveDuringPeriodSec, context.Progress,
                                 restricted.RestrictedOfferType, restricted.MinTimeAfterRestrictedOfferFinishedSec));
    return checks;
}

void SetPOPopupShownCommand::Execute(const CommandContext& context) const {
    // Used without a null test, because the preconditions have already refused an offer that is
    // not active.
    const auto state = context.Progress.OffersState.GetActiveOffer<POStateData>(_offerId);
    // The current count is stored even when ShowOncePerBuilding is off, so the limit has a value
    // to compare with if the configuration turns it on later.
    state->LastDisenchantedBuildingsCount = BuildingsHelper::GetDisenchantedBuildingsCount(context.Progress);
    state->LastPopupShownTime = TimeHelper::NowTotalSeconds();
    // Counted as a refusal at the moment of showing, since closing the window reports nothing
    // here. SetPOPurchasedCommand resets it.
    ++state->RefusesInARowCount;
}

Preconditions SetPOPurchasedCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RequirementChecks::CheckOfferIsActive, context.Progress, _poId)};
}

void SetPOPurchasedCommand::Execute(const CommandContext& context) const {
    // Only the run of refusals is cleared. The time and building count of the last show stay, so
    // those limits still hold after a purchase.
    if (const auto state = context.Progress.OffersState.GetActiveOffer<POStateData>(_poId))
        state->RefusesInARowCount = 0;
}

}  // namespace Kavro
