/*
 * Checks and applies the changes to a medal tournament's saved record, from spawning and expiry to
 * drawing, showing and paying rewards. Each command that lists preconditions builds them from the
 * shared rules and the medal rules defined here, and its Execute then changes the record. Most
 * Execute methods that look the record up through FindActiveTOM use the result without a null
 * test, so they depend on those preconditions having passed first. The collection draw fills lists
 * that the score step payment later reads by position, so the two must agree on the order of the
 * steps.
 */
#include "tournaments/medals/TOMCommands.h"

#include <algorithm>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/items/RewardHelper.h"
#include "tournaments/TOEvents.h"
#include "tournaments/medals/TOMManager.h"

namespace Kavro {

namespace RC = RequirementChecks;

// Gives null both when no active offer has this id and when the active one is of another kind,
// because the cast fails. The pointer does not own the record; it stays with the player's
// progress.
TOMStateData* TOMCommandsHelper::FindActiveTOM(const PlayerProgress& progress, std::string_view id) {
    return dynamic_cast<TOMStateData*>(progress.OffersState.FindActiveOffer(id).get());
}

using TOMCommandsHelper::FindActiveTOM;

namespace RequirementChecks {

// Asks the manager's live model, not the saved record. A missing manager and a missing model give
// the same answer, OfferNotExists.
RequirementCheckResult CheckLevelNotCompleteBefore(const ManagersHub& managers, std::string_view offerId,
                                                   const LevelInfo& levelInfo) {
    const auto* manager = managers.TryGet<TOMManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    if (!model) return RequirementCheckResult::OfferNotExists;
    return model->IsLevelCompleteBefore(levelInfo) ? RequirementCheckResult::LevelCompleteBefore
                                                   : RequirementCheckResult::Ok;
}

// The flag belongs to the player, not to one tournament, so once it is set this check refuses the
// scene for every later tournament too.
RequirementCheckResult TOMWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return progress.OffersState.TOMWelcomeSceneSeen ? RequirementCheckResult::WelcomeSceneIsAlreadySeen
                                                    : RequirementCheckResult::Ok;
}

// Looks only at the record of taken steps. The config is not consulted, so an id without a step is
// caught by the throw in TakeTOMProgressRewardCommand::Execute.
RequirementCheckResult CheckTOMProgressRewardIsAvailable(const PlayerProgress& progress, std::string_view tomId,
                                                         int scoreRewardId) {
    const TOMStateData* state = FindActiveTOM(progress, tomId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    return state->IsScoreRewardTaken(scoreRewardId) ? RequirementCheckResult::TOProgressRewardWasAlreadyTaken
                                                    : RequirementCheckResult::Ok;
}

RequirementCheckResult TOMCollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId) {
    const TOMStateData* state = FindActiveTOM(progress, toId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    // Presence is tested, not size: one existing list, even an empty one, is enough to block a
    // second draw.
    return state->CollectionPersonalRewards || state->CollectionRewards ? RequirementCheckResult::AlreadyGenerated
                                                                        : RequirementCheckResult::Ok;
}

RequirementCheckResult TOMIsExpired(const PlayerProgress& progress, std::string_view toId,
                                    std::int64_t resultsPeriodStart) {
    // The medal lookup comes first, so an active offer of another kind is answered as not active
    // and never reaches the shared expiry rule.
    if (!FindActiveTOM(progress, toId)) return RequirementCheckResult::OfferIsNotActive;
    return TOIsExpired(progress, toId, resultsPeriodStart);
}

}  // namespace RequirementChecks

Preconditions FinishExpiredTOMCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOMIsExpired, context.Progress, _offerId, _resultsPeriodStart)};
}

void FinishExpiredTOMCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::Expired);
}

void SpawnTOMCommand::Execute(const CommandContext& context) const {
    // The record takes the player's medal league as it stands at this moment.
    auto state = std::make_shared<TOMStateData>(_entry.Id(), _entry, context.Progress.LeagueMedals);
    context.Progress.OffersState.AddOffer(state, true);
    // Only a FIXED entry starts right away; a record with another distribution type is left
    // unstarted by this command. The local pointer still refers to the record just added.
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

// Returns a reference, so the inherited completion code can change the medal league in place
// through it.
int& CompleteTOMCommand::League(PlayerProgress& progress) const {
    return progress.LeagueMedals;
}

Preconditions TOMGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::TOMCollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void TOMGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    // The dereference relies on the preconditions, whose last check finds the record with this
    // same lookup.
    TOMStateData& state = *FindActiveTOM(context.Progress, _offerId);
    GeneratePersonal(context, state);
    GenerateFinal(context, state, 5);
}

Preconditions TOMAddLevelAttemptCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStarted, context.Progress, _offerId),
            Require(RC::CheckLevelNotCompleteBefore, context.Managers, _offerId, _levelInfo)};
}

void TOMAddLevelAttemptCommand::Execute(const CommandContext& context) const {
    // Passes the address of the command's own copy of the level, which is valid only while the
    // command lives.
    FindActiveTOM(context.Progress, _offerId)->OnLevelStarted(&_levelInfo);
}

Preconditions TOMSetLastSeenStateCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStarted, context.Progress, _offerId),
            Require(RC::CheckLevelNotCompleteBefore, context.Managers, _offerId, _levelInfo)};
}

void TOMSetLastSeenStateCommand::Execute(const CommandContext& context) const {
    // TOMBriefingDecorator reads this value at the next briefing to decide whether the medal is
    // new.
    FindActiveTOM(context.Progress, _offerId)->SetLastBriefSeenState(_levelInfo, _state);
}

Preconditions TOMWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOMWelcomeSceneIsNotSeen, context.Progress)};
}

void TOMWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    // The player-wide flag is set first and does not depend on the record; the record's own mark
    // is set only if the lookup finds one.
    context.Progress.OffersState.TOMWelcomeSceneSeen = true;
    if (TOMStateData* state = FindActiveTOM(context.Progress, _offerId)) state->IsWelcomeScreenSeen = true;
}

Preconditions TakeTOMProgressRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsStarted, context.Progress, _tomId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _tomId),
            Require(RC::CheckTOMProgressRewardIsAvailable, context.Progress, _tomId, _scoreRewardId)};
}

// Pays the configured rewards of a step plus its drawn items. With step ids 11, 12 and 13,
// claiming 12 gives index 1: the second draw is added, the change reason reads "2_personal", the
// published event carries 1 and the sent event carries 2.
void TakeTOMProgressRewardCommand::Execute(const CommandContext& context) const {
    TOMStateData& record = *FindActiveTOM(context.Progress, _tomId);
    const auto& steps = _config->ScoreRewards();
    const auto step = std::ranges::find(steps, _scoreRewardId, &TournamentScoreReward::_id);
    // Thrown before anything is paid or recorded, so an unknown step leaves the progress
    // untouched.
    if (step == steps.end()) throw std::out_of_range("No score step " + std::to_string(_scoreRewardId));
    const int index = static_cast<int>(step - steps.begin());
    std::vector<Reward> rewards = step->GetRewardsWithReplacedPuzzles(context.GameData, context.Progress);
    // Draws are matched to steps by position, not by id. Without a draw, or when it is shorter
    // than the list of steps, the step pays its configured rewards alone.
    if (record.CollectionPersonalRewards && index < static_cast<int>(record.CollectionPersonalRewards->size())) {
        const auto& drawn = (*record.CollectionPersonalRewards)[static_cast<std::size_t>(index)].Rewards;
        rewards.insert(rewards.end(), drawn.begin(), drawn.end());
    }
    RewardHelper::ApplyRewards(
        context.Progress, context.GameData, rewards,
        ItemChangeReason(ItemChangeReasonType::TO, _tomId, std::to_string(index + 1) + "_personal"));
    // The list of taken steps does not exist until the first claim. The id stored in it is what
    // makes CheckTOMProgressRewardIsAvailable refuse a second claim.
    if (!record.ScoreRewardsTaken) record.ScoreRewardsTaken.emplace();
    record.ScoreRewardsTaken->push_back(_scoreRewardId);
    // Published after the step is recorded, so listeners that read the record already see it as
    // taken.
    GlobalEventManager::Publish(TOPersonalProgressRewardTakenEvent{_tomId, index});
    TOCommandsHelper::SendEvent("personalRewardGiven", {{"tournament", _tomId}, {"value", index + 1}});
}

}  // namespace Kavro
