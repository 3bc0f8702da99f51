/*
 * Answers whether a step of an event may happen now, returning Ok or a reason that stands in its
 * way. The checks only read: an event's state comes from the active offers in the player's
 * progress, its configuration from the SEManager in the managers hub, and the time from
 * TimeHelper. Marathon checks that depend on a stage's length or level count first go through
 * Running, which makes sure that the current stage exists in the configuration; those that need
 * only the state look it up directly. Tests run in order, so the first one that fails decides
 * which reason the caller sees.
 */
#include "events/SEChecks.h"

#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "events/Marathon.h"
#include "events/SEManager.h"
#include "match3/screens/level/SagaM3Context.h"
#include "progress/PlayerProgress.h"

namespace Kavro {

using Result = RequirementCheckResult;

// Null means that no such offer is active, and the checks below test for it before reading. The
// shared pointer keeps the state alive for the length of a check.
std::shared_ptr<SEStateBase> FindActiveSE(const OffersState& offers, std::string_view id) {
    return offers.GetActiveOffer<SEStateBase>(id);
}

std::shared_ptr<SEStateMarathon> FindActiveMarathon(const OffersState& offers, std::string_view id) {
    return offers.GetActiveOffer<SEStateMarathon>(id);
}

namespace {

// Null covers three cases alike: no SEManager is registered, the manager has no model for the id,
// or the model is not an SEModel.
std::shared_ptr<SEModel> StagedModel(const ManagersHub& managers, std::string_view id) {
    const auto* manager = managers.TryGet<SEManager>();
    return manager ? std::dynamic_pointer_cast<SEModel>(manager->GetModel(id)) : nullptr;
}

// A missing model or configuration counts as not being of that kind, so the checks built on this
// refuse instead of reading through null.
bool HasStagedKind(const ManagersHub& managers, std::string_view id, StagedSEType kind) {
    const auto model = StagedModel(managers, id);
    return model && model->StagedConfig() && model->StagedConfig()->StagedSEType == kind;
}

// Holds references and owns nothing, so use it within a single check, while the progress and the
// manager still hold both objects.
struct RunningMarathon {
    const SEStateMarathon& State;
    const SEMarathonConfig& Config;

    // Needs a current stage that exists in the configuration, as Running ensures. A stage started
    // at 1000 with a DurationSec of 600 ends at 1600.
    std::int64_t StageEnd() const {
        return State.CurrentStageStartTime +
               Config.MarathonStages[static_cast<std::size_t>(State.CurrentStage)].DurationSec;
    }
    // Adds the lengths of the current stage and those after it; earlier stages are left out
    // because the count begins at the current stage's own start. Started at 1000 with 600 and 300
    // seconds left to run, it gives 1900. At the last stage it equals StageEnd.
    std::int64_t MarathonEnd() const {
        std::int64_t end = State.CurrentStageStartTime;
        for (std::size_t stage = static_cast<std::size_t>(State.CurrentStage); stage < Config.MarathonStages.size();
             ++stage)
            end += Config.MarathonStages[stage].DurationSec;
        return end;
    }
    // With three stages, index 2 is the last, since 2 + 1 reaches 3.
    bool IsAtLastStage() const { return State.CurrentStage + 1 >= static_cast<int>(Config.MarathonStages.size()); }
    // Counts the levels of the current stage alone, not of the whole marathon. A stage with no
    // levels is complete from the start.
    bool IsStageComplete() const {
        return State.GetStageCompletedLevels(State.CurrentStage) >= Config.GetTotalLevelsCount(State.CurrentStage);
    }
};

// The active marathon with its configuration, at whatever stage it is.
std::optional<RunningMarathon> WithConfig(const PlayerProgress& progress, const ManagersHub& managers,
                                          std::string_view id) {
    const auto state = FindActiveMarathon(progress.OffersState, id);
    const auto* manager = managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetMarathonModel(id) : nullptr;
    // All of these must be present, because the next line dereferences both the state and the
    // configuration.
    if (!state || !model || !model->MarathonConfig()) return std::nullopt;
    return RunningMarathon{*state, *model->MarathonConfig()};
}

// The active marathon at a stage that its configuration has.
std::optional<RunningMarathon> Running(const PlayerProgress& progress, const ManagersHub& managers,
                                       std::string_view id) {
    auto marathon = WithConfig(progress, managers, id);
    // Rejects a stage below zero, such as the -1 that CheckSEMarathonWasMigrated looks for, before
    // it can be cast to a huge unsigned index. With three stages, 0 to 2 pass and 3 does not. The
    // size is cast to int so that the comparison stays signed.
    if (!marathon || marathon->State.CurrentStage < 0 ||
        marathon->State.CurrentStage >= static_cast<int>(marathon->Config.MarathonStages.size()))
        return std::nullopt;
    return marathon;
}

}  // namespace

namespace RequirementChecks {

Result SEIsActive(const PlayerProgress& progress, std::string_view id) {
    return OkIf(FindActiveSE(progress.OffersState, id) != nullptr, Result::SEIsNotActive);
}

Result SERollBackMapTutorialIsNotCompleted(const PlayerProgress& progress, std::string_view seId) {
    // An active event of another kind fails the cast and is reported as not active, the same as no
    // event at all.
    const auto state = std::dynamic_pointer_cast<SEStateRollBack>(FindActiveSE(progress.OffersState, seId));
    if (!state) return Result::SEIsNotActive;
    return OkIf(!state->MapTutorialCompleted, Result::TutorialIsAlreadyCompleted);
}

Result SEIsExpired(const PlayerProgress& progress, std::string_view id) {
    const auto state = FindActiveSE(progress.OffersState, id);
    // The second of expiry already counts as expired. With no active event the answer is
    // SEIsNotYetExpired, so this result alone does not prove that the event is running.
    return OkIf(state && TimeHelper::NowTotalSeconds() >= state->GetExpireTime(), Result::SEIsNotYetExpired);
}

Result SEAllLevelsComplete(const PlayerProgress& progress, const ManagersHub& managers, std::string_view seId) {
    const auto state = FindActiveSE(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    const auto* manager = managers.TryGet<SEManager>();
    const auto model = manager ? manager->GetModel(seId) : nullptr;
    // A missing model gives the same answer as unfinished levels.
    return OkIf(model && state->LevelsComplete == model->GetTotalLevelsCount(), Result::SENotAllLevelsCompleted);
}

Result CheckSeFinishedLevelIsNextAfterLastWon(const PlayerProgress& progress, std::string_view seId, int level) {
    const auto state = FindActiveSE(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    // With 4 levels complete only level 5 passes; replaying level 4 or jumping to 6 is refused, so
    // the count can grow only one step at a time.
    return OkIf(level == state->LevelsComplete + 1, Result::FinishedLevelIsNotNextAfterLastWon);
}

// Ok means the scene is still to be shown; the function bears the name of the result given once it
// has been seen. LevelFailedSceneIsAlreadySeen and MarathonStageWelcomeSceneIsAlreadySeen work the
// same way round.
Result WelcomeSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view seId) {
    const auto state = FindActiveSE(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    return OkIf(!state->WelcomeSceneSeen, Result::WelcomeSceneIsAlreadySeen);
}

Result LevelFailedSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view seId) {
    const auto state = progress.OffersState.GetActiveOffer<SEStateRollBack>(seId);
    if (!state) return Result::SEIsNotActive;
    return OkIf(!state->LevelFailedSceneSeen, Result::LevelFailedSceneIsAlreadySeen);
}

Result CheckBuildingIsAssociatedWithSE(const Match3::BaseM3Context* context, const ManagersHub& managers,
                                       std::string_view offerId) {
    // The cast of a null context is null too, so having no context is answered like having one of
    // another type.
    const auto* saga = dynamic_cast<const Match3::SagaM3Context*>(context);
    if (!saga) return Result::ContextIsNotSaga;
    const auto model = StagedModel(managers, offerId);
    return OkIf(model && saga->GetLevelBuildingId() == model->StagedConfig()->AssociatedHouseId,
                Result::BuildingNotAssociatedWithSE);
}

Result CheckSEHasBlockers(const ManagersHub& managers, std::string_view offerId) {
    return OkIf(HasStagedKind(managers, offerId, StagedSEType::Blockers), Result::SEDoesntHaveBlockers);
}

Result CheckSEHasRollback(const ManagersHub& managers, std::string_view offerId) {
    return OkIf(HasStagedKind(managers, offerId, StagedSEType::Rollback), Result::SEDoesntHaveRollback);
}

Result CheckSERollbackIsPending(const PlayerProgress& progress, std::string_view offerId) {
    const auto state = progress.OffersState.GetActiveOffer<SEStateRollBack>(offerId);
    return OkIf(state && state->RollBackPending, Result::SERollbackIsntPending);
}

Result CheckSEEnoughLevelsCompletedToUnblockNext(const ManagersHub& managers, std::string_view offerId) {
    const auto model = StagedModel(managers, offerId);
    const SEStateBlockers* state = model ? model->BlockersState() : nullptr;
    // A staged model without a blockers state has nothing to hold the player back, so it passes; a
    // missing model does not.
    return OkIf(model && (!state || state->LevelsComplete >= model->GetLevelBeforeNextBlocker()),
                Result::SENotEnoughLevelsCompletedToUnblockNext);
}

Result CheckSEEnoughKeysToUnblockNext(const ManagersHub& managers, std::string_view offerId) {
    const auto model = StagedModel(managers, offerId);
    // Without a staged model no keys are asked for, so the answer is Ok, the reverse of the level
    // check above.
    return OkIf(!model || model->IsEnoughKeysToUnblockNext(), Result::SENotEnoughKeysToUnblock);
}

Result CheckSECollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view offerId) {
    const auto state = progress.OffersState.GetActiveOffer<SEStateDefault>(offerId);
    // AlreadyGenerated is also the answer when there is no active state, so rewards are generated
    // only for a running event that has none yet.
    return OkIf(state && !state->CollectionStates, Result::AlreadyGenerated);
}

Result CheckNeedUpdateMararthonStage(const PlayerProgress& progress, const ManagersHub& managers,
                                     std::string_view marathonId) {
    const auto marathon = Running(progress, managers, marathonId);
    if (!marathon) return Result::OfferIsNotActive;
    // The last stage has no next one to move to, so this comes before the clock is looked at.
    if (marathon->IsAtLastStage()) return Result::MarathonIsAtLastStage;
    return OkIf(TimeHelper::NowTotalSeconds() >= marathon->StageEnd(), Result::MarathonStageTimeIsNotEnded);
}

Result CheckMararthonIsReadyForPreExpire(const PlayerProgress& progress, const ManagersHub& managers,
                                         std::string_view marathonId) {
    const auto marathon = Running(progress, managers, marathonId);
    if (!marathon) return Result::OfferIsNotActive;
    // Compares with the end of all remaining stages, not just the current one, so an overdue stage
    // alone does not let the marathon expire.
    if (TimeHelper::NowTotalSeconds() < marathon->MarathonEnd()) return Result::MarathonStageTimeIsNotEnded;
    // A completed stage is turned away here, while CheckMararthonIsReadyForPreComplete requires
    // one, so the two cannot both be Ok for the same state.
    return OkIf(!marathon->IsStageComplete(), Result::MarathonAllLevelsComplete);
}

Result CheckMararthonIsReadyForPreComplete(const PlayerProgress& progress, const ManagersHub& managers,
                                           std::string_view marathonId) {
    const auto marathon = Running(progress, managers, marathonId);
    if (!marathon) return Result::OfferIsNotActive;
    // No time is compared in this check: a player who finishes the last stage early need not wait
    // for its end.
    if (!marathon->IsAtLastStage()) return Result::MarathonIsNotAtLastStage;
    if (!marathon->IsStageComplete()) return Result::MarathonNotAllLevelsComplete;
    return OkIf(marathon->State.WelcomeSceneSeen, Result::MarathonWelcomeScreenIsNotSeen);
}

Result CheckMararthonIsNotPreCompletedAlready(const PlayerProgress& progress, std::string_view marathonId) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::OfferIsNotActive;
    return OkIf(!state->IsPreCompleted(), Result::MarathonIsPreCompleted);
}

Result CheckMararthonIsReadyForComplete(const PlayerProgress& progress, std::string_view marathonId) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::OfferIsNotActive;
    // The mirror of CheckMararthonIsNotPreCompletedAlready: pre-completion has to come first, and
    // completion is allowed only after it.
    return OkIf(state->IsPreCompleted(), Result::MarathonIsNotPreCompleted);
}

Result CheckAllMararthonRewardsTaken(const PlayerProgress& progress, const ManagersHub& managers,
                                     std::string_view marathonId) {
    // The rewards are counted on the levels of all stages, so a stage the configuration no longer has stops nothing.
    const auto marathon = WithConfig(progress, managers, marathonId);
    if (!marathon) return Result::OfferIsNotActive;
    // A reward is marked as taken by its place in this sorted order, so the index passed to
    // IsProgressRewardTaken must come from the same sorting.
    const auto sorted = marathon->Config.SortedRewards();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Only rewards already reached must be taken. With rewards at levels 5, 10 and 20 and 12
        // levels won, the first two count and the third holds nothing up.
        if (sorted[i]->LevelIndex() <= marathon->State.GetLevelsComplete() &&
            !marathon->State.IsProgressRewardTaken(static_cast<int>(i)))
            return Result::NotAllLevelsRewardsTaken;
    }
    // The flag is set while the special reward waits to be taken, so a marathon in which it is not
    // available passes as well.
    return OkIf(!marathon->State.IsSpecialRewardAvailable, Result::SpecialRewardIsNotTaken);
}

Result MarathonOutroSceneIsNotSeen(const PlayerProgress& progress, std::string_view marathonId) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::OfferIsNotActive;
    return OkIf(!state->IsOutroCutsceneSeen, Result::MarathonOutroSceneIsAlreadySeen);
}

// Unlike the welcome scene checks, Ok here means that the scene has been seen; it is the opposite
// of MarathonOutroSceneIsNotSeen for an active marathon.
Result MarathonOutroSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view marathonId) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::OfferIsNotActive;
    return OkIf(state->IsOutroCutsceneSeen, Result::MarathonOutroSceneIsNotSeen);
}

Result CheckNeedUpdateLasrSeenMararthonStage(const PlayerProgress& progress, std::string_view marathonId) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::OfferIsNotActive;
    // Any difference calls for an update, whichever of the two is greater.
    return OkIf(state->LastSeenStage != state->CurrentStage, Result::MarathonIsAtLastSeenStage);
}

Result MarathonStageWelcomeSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view marathonId, int stage) {
    const auto state = FindActiveMarathon(progress.OffersState, marathonId);
    if (!state) return Result::SEIsNotActive;
    return OkIf(!state->IsStageWelcomeCutsceneSeen(stage), Result::WelcomeSceneIsAlreadySeen);
}

Result CheckMarathonFinishedLevelIsNextAfterLastWon(const PlayerProgress& progress, std::string_view seId, int level) {
    const auto state = FindActiveMarathon(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    // Levels are counted within the current stage, so numbering starts again at 1 with each stage:
    // after 3 wins in this stage only level 4 passes, however many were won before.
    return OkIf(level == state->GetStageCompletedLevels(state->CurrentStage) + 1,
                Result::FinishedLevelIsNotNextAfterLastWon);
}

// The index is a place in the order of SortedRewards, as in CheckAllMararthonRewardsTaken, not a
// level number.
Result CheckMarathonProgressRewardIsAvailable(const PlayerProgress& progress, std::string_view seId, int rewardIndex) {
    const auto state = FindActiveMarathon(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    return OkIf(!state->IsProgressRewardTaken(rewardIndex), Result::MarathonProgressRewardWasAlreadyTaken);
}

Result CheckMarathonSpecialRewardIsAvailable(const PlayerProgress& progress, std::string_view seId) {
    const auto state = FindActiveMarathon(progress.OffersState, seId);
    if (!state) return Result::SEIsNotActive;
    return OkIf(state->IsSpecialRewardAvailable, Result::MarathonSpecialRewardIsNotAvailable);
}

Result CheckSEMarathonCollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view offerId) {
    const auto state = FindActiveMarathon(progress.OffersState, offerId);
    if (!state) return Result::OfferIsNotActive;
    // Both collections must be absent; having either one already counts as generated.
    return OkIf(!state->StageCollections && !state->LevelsCollections, Result::AlreadyGenerated);
}

// Ok means that the current stage is -1, a value Running refuses, so the state is looked up
// directly. No active marathon gives the same answer as any other stage.
RequirementCheckResult CheckSEMarathonWasMigrated(const PlayerProgress& progress, std::string_view offerId) {
    const auto marathon = std::dynamic_pointer_cast<SEStateMarathon>(FindActiveSE(progress.OffersState, offerId));
    return marathon && marathon->CurrentStage == -1 ? RequirementCheckResult::Ok
                                                    : RequirementCheckResult::MarathonStateNotMigrated;
}

}  // namespace RequirementChecks

}  // namespace Kavro
