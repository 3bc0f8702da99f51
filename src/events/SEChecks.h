// The preconditions of the special events' and marathons' commands. A check changes nothing and logs nothing.
#pragma once

#include <memory>
#include <string_view>

#include "progress/commands/RequirementCheckResult.h"

namespace Kavro {

// Declares the questions that the event commands ask before they run, each answered with a
// RequirementCheckResult. The command classes bind them with their arguments through Require into
// the list that GetPreconditionFuncs returns. Execute then leans on the answers, often
// dereferencing a state it looks up again without a test of its own. A check that takes
// PlayerProgress can reach the saved offer states, and one that takes ManagersHub can reach the
// event's model and config.
class ManagersHub;
class OffersState;
class PlayerProgress;
class SEStateBase;
class SEStateMarathon;

namespace Match3 {
class BaseM3Context;
}

/// The first unfinished event state, or marathon state, of the id.
std::shared_ptr<SEStateBase> FindActiveSE(const OffersState& offers, std::string_view id);
// SpawnSeCommand makes an SEStateMarathon for an entry whose config is not an SEConfig, and stores
// it in the same OffersState as the staged events.
std::shared_ptr<SEStateMarathon> FindActiveMarathon(const OffersState& offers, std::string_view id);

namespace RequirementChecks {

// Staged events
RequirementCheckResult SEIsActive(const PlayerProgress& progress, std::string_view id);
RequirementCheckResult SEIsExpired(const PlayerProgress& progress, std::string_view id);
/// SEIsNotActive without an active roll-back event of the id; TutorialIsAlreadyCompleted once its map tutorial ran.
RequirementCheckResult SERollBackMapTutorialIsNotCompleted(const PlayerProgress& progress, std::string_view seId);
// CompleteSECommand needs this together with SEIsActive before it finishes an event as a success.
// FinishSeCommand asks for SEIsActive only, so it can end an event whose levels are still open.
RequirementCheckResult SEAllLevelsComplete(const PlayerProgress& progress, const ManagersHub& managers,
                                           std::string_view seId);
// FinishSEMatch3Command asks this for lost levels as well as won ones. On a win it stores the
// level's id as the completed count, so with 4 levels won an accepted level 7 would make the count
// jump to 7.
RequirementCheckResult CheckSeFinishedLevelIsNextAfterLastWon(const PlayerProgress& progress, std::string_view seId,
                                                              int level);
// SeWelcomeSceneSeenCommand lists it after SEIsActive, which vouches for the state whose
// WelcomeSceneSeen flag it then sets.
RequirementCheckResult WelcomeSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view seId);
// The only precondition of SeLevelFailedSceneSeenCommand, whose Execute dereferences the active
// SEStateRollBack directly. That command therefore depends on a failure here when there is no such
// state.
RequirementCheckResult LevelFailedSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view seId);
// SEFinishSagaMatch3Command lists it after its own test that the context is non-null and belongs
// to a saga game.
RequirementCheckResult CheckBuildingIsAssociatedWithSE(const Match3::BaseM3Context* context,
                                                       const ManagersHub& managers, std::string_view offerId);
RequirementCheckResult CheckSEHasBlockers(const ManagersHub& managers, std::string_view offerId);
RequirementCheckResult CheckSEHasRollback(const ManagersHub& managers, std::string_view offerId);
// A roll-back becomes pending when StartSEMatch3Command starts a level, and stops being so once
// FinishSEMatch3Command or RollBackSECommand has run.
RequirementCheckResult CheckSERollbackIsPending(const PlayerProgress& progress, std::string_view offerId);
RequirementCheckResult CheckSEEnoughLevelsCompletedToUnblockNext(const ManagersHub& managers, std::string_view offerId);
// SEUnblockNextCommand deducts no keys when it opens a stage, so BlockerKeysCollected is a running
// total there and not a balance.
RequirementCheckResult CheckSEEnoughKeysToUnblockNext(const ManagersHub& managers, std::string_view offerId);
// Keeps SEGenerateCollectionRewardsCommand from drawing twice, since a second run would replace
// the rewards of the first.
RequirementCheckResult CheckSECollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                               std::string_view offerId);

// Marathons; without an active marathon of the id (or its model) each fails with OfferIsNotActive unless said
RequirementCheckResult CheckNeedUpdateMararthonStage(const PlayerProgress& progress, const ManagersHub& managers,
                                                     std::string_view marathonId);
RequirementCheckResult CheckMararthonIsReadyForPreExpire(const PlayerProgress& progress, const ManagersHub& managers,
                                                         std::string_view marathonId);
RequirementCheckResult CheckMararthonIsReadyForPreComplete(const PlayerProgress& progress, const ManagersHub& managers,
                                                           std::string_view marathonId);
RequirementCheckResult CheckMararthonIsNotPreCompletedAlready(const PlayerProgress& progress,
                                                              std::string_view marathonId);
RequirementCheckResult CheckMararthonIsReadyForComplete(const PlayerProgress& progress, std::string_view marathonId);
RequirementCheckResult CheckAllMararthonRewardsTaken(const PlayerProgress& progress, const ManagersHub& managers,
                                                     std::string_view marathonId);
RequirementCheckResult MarathonOutroSceneIsNotSeen(const PlayerProgress& progress, std::string_view marathonId);
RequirementCheckResult MarathonOutroSceneIsAlreadySeen(const PlayerProgress& progress, std::string_view marathonId);
RequirementCheckResult CheckNeedUpdateLasrSeenMararthonStage(const PlayerProgress& progress,
                                                             std::string_view marathonId);
/// SEIsNotActive without an active marathon.
RequirementCheckResult MarathonStageWelcomeSceneIsAlreadySeen(const PlayerProgress& progress,
                                                              std::string_view marathonId, int stage);
RequirementCheckResult CheckMarathonFinishedLevelIsNextAfterLastWon(const PlayerProgress& progress,
                                                                    std::string_view seId, int level);
RequirementCheckResult CheckMarathonProgressRewardIsAvailable(const PlayerProgress& progress, std::string_view seId,
                                                              int rewardIndex);
RequirementCheckResult CheckMarathonSpecialRewardIsAvailable(const PlayerProgress& progress, std::string_view seId);
RequirementCheckResult CheckSEMarathonCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                                       std::string_view offerId);
/// A marathon taken over from the older client, whose stage is still to be found.
RequirementCheckResult CheckSEMarathonWasMigrated(const PlayerProgress& progress, std::string_view offerId);

}  // namespace RequirementChecks

}  // namespace Kavro
