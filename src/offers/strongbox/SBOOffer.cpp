/*
 * Holds the strongbox's data, the checks on it and the commands that change it. A box is spawned
 * with the first cohort whose requirements the player meets, and it stores that cohort's id. Later
 * lookups go from the box's id through the manager's model to the config, so they fail softly when
 * any link is missing. Commands list their preconditions separately from Execute, which
 * dereferences results without testing them and so must run only after those checks pass. Won
 * levels raise CollectedCount up to the cohort's maximum, and its minimum decides whether the box
 * can be bought or get a last chance.
 */
#include "offers/strongbox/SBOOffer.h"

#include <algorithm>

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "gamedata/TextCells.h"
#include "offers/strongbox/SBOManager.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "shop/purchases/InAppPurchaseGameManager.h"

namespace Kavro {

namespace {

// Built during static initialization, it ties this name to the concrete type under OfferStateBase.
// Saved data may carry the name, so treat it as part of the format.
const JsonSubclass<SBOStateData, OfferStateBase> sboStateType("SBOStateData");

std::shared_ptr<SBOStateData> ActiveSBO(const PlayerProgress& progress, std::string_view offerId) {
    return progress.OffersState.GetActiveOffer<SBOStateData>(offerId);
}

// The cohort of an active box, through its model; null when either is missing.
const SBOCohortOfferData* CohortOf(const PlayerProgress& progress, const ManagersHub& managers,
                                   const std::string& sboId) {
    // The state is tested first because GetCohort needs its id and cohort id.
    const auto state = ActiveSBO(progress, sboId);
    return state ? SBOHelper::GetCohort(managers, *state) : nullptr;
}

}  // namespace

// The keys are the data's field names, underscore included; renaming one here means changing the
// data too.
void SBOCohortOfferData::Describe(JsonFields& fields) {
    fields.Add("_uid", _uid);
    fields.Add("_easyLevelRubies", _easyLevelRubies);
    fields.Add("_hardLevelRubies", _hardLevelRubies);
    fields.Add("_minRubiesToBuy", _minRubiesToBuy);
    fields.Add("_maxRubiesToBuy", _maxRubiesToBuy);
    fields.Add("_productId", _productId);
    fields.Add("_usd", _usd);
    fields.Add("_tier", _tier);
    // Kept in raw form and turned into requirement objects only by GetRequirements.
    fields.Add("_requirements", _requirements, JsonForm::Array);
}

std::vector<RequirementBase> SBOCohortOfferData::GetRequirements() const {
    // Parses anew on each call and can throw on bad data, which is why SBOConfig::Problem tries it
    // beforehand.
    return GameDataDeserializeHelper::DeserializeToListRequirements(_requirements);
}

void SBOConfig::Describe(JsonFields& fields) {
    OfferConfig::Describe(fields);
    fields.Add("_cohortOffers", _cohortOffers);
    fields.Add("_maxFullAnimationShowsCount", _maxFullAnimationShowsCount);
}

// Returns the first problem found, or an empty string if there is none.
std::string SBOConfig::Problem(const GameData& gameData) const {
    for (const SBOCohortOfferData& cohort : _cohortOffers) {
        try {
            // The result is dropped: the call is made only to see whether it throws, so a bad
            // requirement is reported with its cohort's id and not met later during selection.
            cohort.GetRequirements();
        } catch (const std::exception& e) {
            return fmt::format("the cohort {} has a requirement that does not read: {}", cohort.Uid(), e.what());
        }
        // The rubies a win puts in the box are given to the player when it is bought.
        if (std::string problem = CountsProblem(gameData, {{"_easyLevelRubies", cohort._easyLevelRubies},
                                                           {"_hardLevelRubies", cohort._hardLevelRubies},
                                                           {"_minRubiesToBuy", cohort._minRubiesToBuy},
                                                           {"_maxRubiesToBuy", cohort._maxRubiesToBuy}});
            !problem.empty())
            return fmt::format("the cohort {}: {}", cohort.Uid(), problem);
    }
    return {};
}

// The pointer leads into the config's own list, so it is valid only while the config lives and the
// list is unchanged. If two cohorts share an id, the first is found.
const SBOCohortOfferData* SBOConfig::GetCohort(std::string_view uid) const {
    const auto found = std::ranges::find(_cohortOffers, uid, &SBOCohortOfferData::Uid);
    return found == _cohortOffers.end() ? nullptr : &*found;
}

void SBOStateData::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("WelcomeSeen", WelcomeSeen);
    fields.Add("MaxRubiesCollectedSeen", MaxRubiesCollectedSeen);
    fields.Add("CollectedCount", CollectedCount);
    fields.Add("CohortId", CohortId);
    fields.Add("FullAnimationShowsCount", FullAnimationShowsCount);
}

namespace SBOHelper {

// Order in the config matters: if the player suits both the first and second cohort, the first is
// taken. Put narrower requirements ahead of wider ones.
const SBOCohortOfferData* SelectCohort(const GameData& gameData, const PlayerProgress& playerProgress,
                                       const SBOConfig& config) {
    for (const SBOCohortOfferData& cohort : config.CohortOffers()) {
        if (IsCohortSuitable(gameData, playerProgress, cohort)) return &cohort;
    }
    GameLogger::LogError("Can't undentify cohort!", LogTag::Trash);
    // Callers have to handle null, which is also the answer for a config without cohorts.
    return nullptr;
}

bool IsCohortSuitable(const GameData& /*gameData*/, const PlayerProgress& playerProgress,
                      const SBOCohortOfferData& cohort) {
    // The empty last argument means that no extra input goes into the check beyond progress and
    // the cohort's requirements.
    return RequirementChecks::CheckRequirements(playerProgress, cohort.GetRequirements(), {}) ==
           RequirementCheckResult::Ok;
}

// Uses the id stored in the box and doesn't select again, so a player who progresses keeps the
// cohort the box was made with.
const SBOCohortOfferData* GetCohort(const ManagersHub& managers, const SBOStateData& sboState) {
    const auto* manager = managers.TryGet<SBOManager>();
    const auto model = manager ? manager->GetModel(sboState.Id) : nullptr;
    // The pointer stays usable after the temporary shared pointer is gone, because the model still
    // holds the config.
    return model ? model->TypedConfig()->GetCohort(sboState.CohortId) : nullptr;
}

int GetSBORewardRubiesForWinLevel(const ManagersHub& managers, const SBOStateData& sboState, bool hardLevel) {
    const SBOCohortOfferData* cohort = GetCohort(managers, sboState);
    // Without a cohort the win is worth nothing, so the caller can add the result without a test.
    if (!cohort) return 0;
    return hardLevel ? cohort->HardLevelRubies() : cohort->EasyLevelRubies();
}

}  // namespace SBOHelper

namespace RequirementChecks {

// Reaching the minimum exactly is enough: with a minimum of 50, 49 fails and 50 passes. A missing
// box, model or cohort gives the same answer as too few rubies.
RequirementCheckResult CheckSBOEnoughRubiesCollected(const PlayerProgress& progress, const ManagersHub& managers,
                                                     const std::string& sboId) {
    const SBOCohortOfferData* cohort = CohortOf(progress, managers, sboId);
    // The state needs no test of its own here, as CohortOf returns a cohort only when the active
    // box was found.
    return cohort && ActiveSBO(progress, sboId)->CollectedCount >= cohort->MinRubiesToBuy()
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::SBONotEnoughRubiesCollected;
}

RequirementCheckResult CheckSBOMaxRubiesCollected(const PlayerProgress& progress, const ManagersHub& managers,
                                                  const std::string& sboId) {
    const SBOCohortOfferData* cohort = CohortOf(progress, managers, sboId);
    // Uses >= and not ==, so a count above a maximum that was lowered in the config still counts
    // as full.
    return cohort && ActiveSBO(progress, sboId)->CollectedCount >= cohort->MaxRubiesToBuy()
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::SBOMaxRubiesNotCollected;
}

RequirementCheckResult CheckSBOMaxRubiesCollectedNotSeen(const PlayerProgress& progress, const std::string& sboId) {
    const auto state = ActiveSBO(progress, sboId);
    // A missing box is reported as already seen, so nothing is shown for it.
    return state && !state->MaxRubiesCollectedSeen ? RequirementCheckResult::Ok
                                                   : RequirementCheckResult::SBOMaxRubiesCollectedSeen;
}

RequirementCheckResult CheckSBOWelcomeNotSeen(const PlayerProgress& progress, const std::string& sboId) {
    const auto state = ActiveSBO(progress, sboId);
    return state && !state->WelcomeSeen ? RequirementCheckResult::Ok : RequirementCheckResult::SBOWelcomeSceneSeen;
}

RequirementCheckResult SBOCanShowFullAnimation(const PlayerProgress& progress, const ManagersHub& managers,
                                               const std::string& offerId) {
    const auto state = ActiveSBO(progress, offerId);
    const auto* manager = managers.TryGet<SBOManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    // The limit itself is excluded: with a limit of 3, counts 0, 1 and 2 pass and 3 fails. A limit
    // of 0 turns the animation off.
    return state && model && state->FullAnimationShowsCount < model->TypedConfig()->MaxFullAnimationShowsCount()
               ? RequirementCheckResult::Ok
               : RequirementCheckResult::SBOCantShowFullAnimation;
}

// Takes the config as an argument instead of finding it through the model, and tells a missing
// offer apart from a cohort that the config doesn't have.
RequirementCheckResult CheckCohortValid(const PlayerProgress& progress, const SBOConfig& config,
                                        const std::string& sboId) {
    const auto state = progress.OffersState.GetOffer<SBOStateData>(sboId);
    if (!state) return RequirementCheckResult::OfferNotExists;
    return config.GetCohort(state->CohortId) ? RequirementCheckResult::Ok
                                             : RequirementCheckResult::SBOCohortConfigNotFound;
}

RequirementCheckResult AnyCohortIsSuitable(const GameData& gameData, const PlayerProgress& progress,
                                           const SBOConfig& config) {
    // Runs the same selection that SpawnSBOCommand::Execute repeats, so a pass here means that
    // Execute will find a cohort.
    return SBOHelper::SelectCohort(gameData, progress, config) ? RequirementCheckResult::Ok
                                                               : RequirementCheckResult::SBOCantIdentifyCohort;
}

RequirementCheckResult SBOInAppIsValid(const GameData& gameData, const std::string& /*sboId*/, const SBOConfig& config,
                                       const PlayerProgress& progress, const ManagersHub& managers) {
    const auto* purchases = managers.TryGet<InAppPurchaseGameManager>();
    // Ok here means "can't tell yet", so a box can spawn before the shop is ready. Code that needs
    // a real product must test IsInited itself, as SBOModel::CheckIfCanOpenWindow does.
    if (!purchases || !purchases->IsInited()) return RequirementCheckResult::Ok;
    // Judges the cohort that suits the player now, since at spawning no box exists yet to hold a
    // stored one.
    const SBOCohortOfferData* cohort = SBOHelper::SelectCohort(gameData, progress, config);
    if (!cohort) return RequirementCheckResult::SBOCantIdentifyCohort;
    const IInAppData* product = purchases->GetProductById(cohort->ProductId());
    return product && product->GetAvailableToPurchase() ? RequirementCheckResult::Ok
                                                        : RequirementCheckResult::OfferInAppInvalid;
}

// Ok means that nothing keeps an expired box alive. That is so if the offer has no last chance, or
// if it has one but holds too few rubies to buy: with a minimum of 50, a box with 30 may finish
// and one with 60 may not.
RequirementCheckResult SBODoesntHaveLastChance(const PlayerProgress& progress, const ManagersHub& managers,
                                               const std::string& offerId) {
    if (OfferDoesntHaveLastChance(progress, offerId) == RequirementCheckResult::Ok) return RequirementCheckResult::Ok;
    if (CheckSBOEnoughRubiesCollected(progress, managers, offerId) != RequirementCheckResult::Ok)
        return RequirementCheckResult::Ok;
    return RequirementCheckResult::OfferHasLastChance;
}

}  // namespace RequirementChecks

Preconditions SpawnSBOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Keeps the command harmless on repeated town entries: an entry that was spawned once is
    // refused from then on.
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::AnyCohortIsSuitable, context.GameData, context.Progress, *_config),
            Require(RC::SBOInAppIsValid, context.GameData, _entry.Id(), *_config, context.Progress, context.Managers)};
}

void SpawnSBOCommand::Execute(const CommandContext& context) const {
    // Not tested for null because AnyCohortIsSuitable has already made the same selection.
    // Dropping that precondition would make the dereference below invalid.
    const SBOCohortOfferData* cohort = SBOHelper::SelectCohort(context.GameData, context.Progress, *_config);
    auto state = std::make_shared<SBOStateData>(_entry.Id(), _config->LastChanceMode, _entry, cohort->Uid());
    context.Progress.OffersState.AddOffer(state, true);
    // Other distribution types stay unstarted until StartOfferCommand runs when the window is
    // shown, and an unstarted box gets no rubies. Starting after AddOffer works because progress
    // shares this same object.
    if (_entry.DistributionType() == "fixed") state->Start();
}

void ValidateSBOCommand::Execute(const CommandContext& context) const {
    // A cohort that still exists is kept, so only a box whose cohort was removed from the config
    // moves to another.
    if (_config->GetCohort(_state->CohortId)) return;
    // If no cohort suits the player, the old id stays in place and IsValid then rejects the box.
    if (const SBOCohortOfferData* cohort = SBOHelper::SelectCohort(context.GameData, context.Progress, *_config))
        _state->CohortId = cohort->Uid();
}

bool ValidateSBOCommand::IsValid(const SBOStateData& state, const SBOConfig& config) {
    if (config.GetCohort(state.CohortId)) return true;
    GameLogger::LogError("Can't create SBO model cause selected cohort doesn't exist in config", LogTag::Trash);
    return false;
}

Preconditions ApplySBORewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    const auto* manager = context.Managers.TryGet<SBOManager>();
    const auto model = manager ? manager->GetModel(_offerId) : nullptr;
    // Gives the cohort check something to search when there is no model, so a missing model ends
    // as a refusal and not a null dereference. Being static, it outlives this call along with the
    // returned checks.
    static const SBOConfig none;
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckCohortValid, context.Progress, model ? *model->TypedConfig() : none, _offerId)};
}

void ApplySBORewardCommand::Execute(const CommandContext& context) const {
    SBOStateData& state = *ActiveSBO(context.Progress, _offerId);
    // Taken before the addition, both for the event's starting value and to tell whether the box
    // was already full.
    const int from = state.CollectedCount;
    const int added = SBOHelper::GetSBORewardRubiesForWinLevel(context.Managers, state, _hardLevel);
    state.CollectedCount += added;
    const SBOCohortOfferData& cohort = *SBOHelper::GetCohort(context.Managers, state);
    // Caps the total: 95 plus 10 with a maximum of 100 becomes 100. SBOModel reads the capped
    // value to work out how much to show.
    state.CollectedCount = std::min(state.CollectedCount, cohort.MaxRubiesToBuy());
    // A box that was full before the win sends no event and no analytics. The test uses the old
    // count, so the win that fills the box is still reported.
    if (from >= cohort.MaxRubiesToBuy()) return;

    // Published after the state is final, so subscribers that read the box see the same total as
    // the event carries.
    GlobalEventManager::Publish(SBORubiesCollectedEvent{_offerId, from, state.CollectedCount, cohort.MaxRubiesToBuy()});
    IAnalyticsManager& analytics = Analytics();
    analytics.SendEvent({"addRubySbo",
                         {{"offer_id", _offerId},
                          {"game_id", analytics.GetVarInt(AnalyticsVar::GameId, 0)},
                          {"group_id", analytics.GetVarString(AnalyticsVar::LevelGroup)},
                          {"level_id", analytics.GetVarInt(AnalyticsVar::LevelNumber, 0)},
                          {"version", analytics.GetVarInt(AnalyticsVar::LevelVersion, 0)},
                          {"offer_cohort", cohort.Uid()},
                          {"rubies", added},
                          {"total_rubies", state.CollectedCount}}},
                        AnalyticsApiTypes::Standard);
}

// The shared base for commands on an active box: a subclass supplies only OwnChecks, and the
// active and type checks are always put in front.
Preconditions SBOOfferCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    Preconditions checks{Require(RC::CheckOfferIsActive, context.Progress, _offerId),
                         Require(RC::CheckOfferIsOfType<SBOStateData>, context.Progress, _offerId)};
    // OwnChecks returns a temporary list, so its checks are moved and not copied.
    for (auto& check : OwnChecks(context)) checks.push_back(std::move(check));
    return checks;
}

SBOStateData& SBOOfferCommand::State(const CommandContext& context) const {
    // Dereferences without a test, so it is for Execute only, after the active check has passed.
    return *ActiveSBO(context.Progress, _offerId);
}

Preconditions SBOWelcomeSeenCommand::OwnChecks(const CommandContext& context) const {
    // Makes the welcome a one-time step: a second run is refused instead of setting the flag
    // again.
    return {Require(RequirementChecks::CheckSBOWelcomeNotSeen, context.Progress, _offerId)};
}

Preconditions SBOMaxRubiesCollectedSeenCommand::OwnChecks(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Passes once per box, and only when it is full. SBOModel uses this through CheckFast as the
    // sign that a full box has yet to be shown.
    return {Require(RC::CheckSBOMaxRubiesCollectedNotSeen, context.Progress, _offerId),
            Require(RC::CheckSBOMaxRubiesCollected, context.Progress, context.Managers, _offerId)};
}

Preconditions SBOEnoughRubiesCollectedSeenCommand::OwnChecks(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // Shares its "seen" flag with the maximum command but asks only for the minimum. With 60
    // rubies, a minimum of 50 and a maximum of 100, this passes where the other is refused.
    return {Require(RC::CheckSBOMaxRubiesCollectedNotSeen, context.Progress, _offerId),
            Require(RC::CheckSBOEnoughRubiesCollected, context.Progress, context.Managers, _offerId)};
}

Preconditions SBOIncreaseFullAnimationShowsCountCommand::OwnChecks(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // The second check also bounds the counter: it can't grow past the config's limit through this
    // command.
    return {Require(RC::CheckSBOMaxRubiesCollected, context.Progress, context.Managers, _offerId),
            Require(RC::SBOCanShowFullAnimation, context.Progress, context.Managers, _offerId)};
}

Preconditions ActivateSBOLastChanceMode::GetPreconditionFuncs(const CommandContext& context) const {
    // Keeps the general last-chance conditions and adds one: a box that can't be bought yet gets
    // no last chance.
    Preconditions checks = ActivateOfferLastChanceMode::GetPreconditionFuncs(context);
    checks.push_back(
        Require(RequirementChecks::CheckSBOEnoughRubiesCollected, context.Progress, context.Managers, _offerId));
    return checks;
}

Preconditions FinishExpiredSBOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    namespace RC = RequirementChecks;
    // SBOManager::UpdateOffers tries this on each active box and takes a refusal as "still
    // running", so these checks alone decide when a box ends.
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::OfferIsExpired, context.Progress, _offerId),
            Require(RC::SBODoesntHaveLastChance, context.Progress, context.Managers, _offerId)};
}

}  // namespace Kavro
