/*
 * Checks and changes the saved records of airship races through commands. GetPreconditionFuncs
 * binds checks from RequirementChecks to a command's arguments, and Execute then changes the
 * record those checks looked at. Several Execute bodies dereference the lookup result with no null
 * test, so they rely on their preconditions having passed just before. Joining sets
 * InitRewardTaken, which the expiry check reads later to tell a joined race from an ignored one.
 * The welcome and information commands share two flags in OffersState and one flag in the race's
 * own record.
 */
#include "tournaments/airships/TOACommands.h"

#include <algorithm>

#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/items/RewardHelper.h"
#include "tournaments/TOEvents.h"
#include "tournaments/airships/TOAManager.h"

namespace Kavro {

namespace RC = RequirementChecks;

// The cast gives null both when no active offer has this id and when the offer found is of another
// type, so one null test covers both cases. The pointer is non-owning and writable even though the
// progress comes in as const, which is how the commands below change the record.
TOAStateData* TOACommandsHelper::FindActiveTOA(const PlayerProgress& progress, std::string_view id) {
    return dynamic_cast<TOAStateData*>(progress.OffersState.FindActiveOffer(id).get());
}

using TOACommandsHelper::FindActiveTOA;

namespace RequirementChecks {

// The open airship choice is tested before any time, so it holds off both ways of expiring. With a
// results start of 800 and an expiry of 1000, a race not joined still counts as running at 800 and
// is expired at 801, while a joined one lasts until 1000.
RequirementCheckResult TOAIsExpired(const PlayerProgress& progress, std::string_view toId,
                                    std::int64_t resultsPeriodStart, bool choiceInFront) {
    const TOAStateData* state = FindActiveTOA(progress, toId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    if (choiceInFront) return RequirementCheckResult::OfferIsNotYetExpired;
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    if (now >= state->GetExpireTime()) return RequirementCheckResult::Ok;
    // InitRewardTaken stands for "joined" here, because JoinTOACommand sets it together with the
    // chosen airship.
    if (!state->InitRewardTaken && now > resultsPeriodStart) return RequirementCheckResult::Ok;
    return RequirementCheckResult::OfferIsNotYetExpired;
}

// The record is looked up with FindTOAOffer instead of FindActiveTOA, and a missing one is
// reported as not existing rather than not active. This check therefore does not itself demand a
// running race.
RequirementCheckResult TOAPersonalRewardIsNotTaken(const PlayerProgress& progress, std::string_view toId,
                                                   int rewardId) {
    const auto state = FindTOAOffer(progress.OffersState, toId);
    if (!state) return RequirementCheckResult::OfferNotExists;
    return state->IsPersonalRewardTaken(rewardId) ? RequirementCheckResult::TOAPersonalRewardWasAlreadyTaken
                                                  : RequirementCheckResult::Ok;
}

RequirementCheckResult TOAWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return progress.OffersState.TOAWelcomeSceneSeen ? RequirementCheckResult::WelcomeSceneIsAlreadySeen
                                                    : RequirementCheckResult::Ok;
}

RequirementCheckResult TOAWelcomeSceneIsSeen(const PlayerProgress& progress) {
    return progress.OffersState.TOAWelcomeSceneSeen ? RequirementCheckResult::Ok
                                                    : RequirementCheckResult::WelcomeSceneIsNotSeen;
}

// Reads the flag in the race's record, not the player-wide one, so the repeat welcome can be due
// again with each new race.
RequirementCheckResult TOAWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, std::string_view toId) {
    const TOAStateData* state = FindActiveTOA(progress, toId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    return state->IsWelcomeScreenSeen ? RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen
                                      : RequirementCheckResult::Ok;
}

RequirementCheckResult TOAInitialInfoIsNotSeen(const PlayerProgress& progress) {
    return progress.OffersState.TOAInitialInfoSeen ? RequirementCheckResult::TOAInitialInfoAlreadySeen
                                                   : RequirementCheckResult::Ok;
}

// A missing list, an empty list and a list whose steps hold no rewards all count as not generated.
// One filled step in either the personal or the final list is enough to refuse another draw.
RequirementCheckResult TOACollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId) {
    const TOAStateData* state = FindActiveTOA(progress, toId);
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    const auto holdsAny = [](const std::optional<std::vector<TOCollectionStateData>>& steps) {
        return steps && std::ranges::any_of(*steps, [](const auto& step) { return !step.Rewards.empty(); });
    };
    return holdsAny(state->CollectionPersonalRewards) || holdsAny(state->CollectionRewards)
               ? RequirementCheckResult::AlreadyGenerated
               : RequirementCheckResult::Ok;
}

}  // namespace RequirementChecks

void SpawnTOACommand::Execute(const CommandContext& context) const {
    // The record takes the league the player holds at this moment. The local pointer is kept
    // because the same record may still have to be started after it has been added.
    auto state = std::make_shared<TOAStateData>(_entry.Id(), _entry, context.Progress.LeagueAirships);
    context.Progress.OffersState.AddOffer(state, true);
    // A FIXED entry starts as soon as it is spawned; with other distribution types this command
    // leaves the record unstarted.
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

Preconditions JoinTOACommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::CheckTOIsNotJoined, context.Progress, _toId)};
}

// The dereference relies on CheckOfferIsActive. All fields are written before the events go out,
// so a listener that reads the record finds the race already joined.
void JoinTOACommand::Execute(const CommandContext& context) const {
    TOAStateData& state = *FindActiveTOA(context.Progress, _toId);
    state.SelectedAirship = _airship;
    state.SelectedAirshipNameKey = _airshipNameKey;
    state.IsPremiumAirshipSelected = _isPremiumAirship;
    state.InitRewardTaken = true;
    TOCommandsHelper::SendEvent("airshipSelected", {{"tournament", _toId}, {"value", _airship}});
    TOCommandsHelper::SendEvent(
        "tournamentEnter",
        {{"tournament", _toId}, {"league", state.LeagueStartedWith}, {"leaderboard", state.LeaderboardID}});
}

// Returns a reference, not a value, so that the shared completion code can write the new league
// straight into the airship progress.
int& CompleteTOACommand::League(PlayerProgress& progress) const {
    return progress.LeagueAirships;
}

// The results start and the state of the choice window are those handed over when the command was
// built; the current time is read when the check runs.
Preconditions FinishExpiredTOACommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOAIsExpired, context.Progress, _offerId, _resultsPeriodStart, _choiceInFront)};
}

void FinishExpiredTOACommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::Expired);
}

// The last check is what keeps a second run from replacing items that were already drawn.
Preconditions TOAGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::TOACollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void TOAGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    TOAStateData& state = *FindActiveTOA(context.Progress, _offerId);
    GeneratePersonal(context, state);
    // The 3 covers the gold, silver and bronze rewards.
    GenerateFinal(context, state, 3);
}

// The taken mark is the sole condition, with no demand for an active race, so a step earned
// earlier can still be claimed once the race has ended.
Preconditions TOAApplyPersonalRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::TOAPersonalRewardIsNotTaken, context.Progress, _toId, _rewardId)};
}

void TOAApplyPersonalRewardCommand::Execute(const CommandContext& context) const {
    TOAStateData& record = *FindTOAOffer(context.Progress.OffersState, _toId);
    // Marked before the payout, so anything that reacts to the rewards or to the event already
    // sees the step as taken, and the precondition refuses a second claim.
    record.SetPersonalRewardTaken(_rewardId);
    const auto& steps = _config->ScoreRewards();
    const auto step = std::ranges::find(steps, _rewardId, &TournamentScoreReward::_id);
    // The position is counted from zero for the event and from one for the reason text: the third
    // step gives index 2 and "3_personal". An id absent from the configuration gives -1 and
    // "0_personal", and the rewards are still paid because they come from the command, not from
    // the configuration.
    const int index = step == steps.end() ? -1 : static_cast<int>(step - steps.begin());
    RewardHelper::ApplyRewards(
        context.Progress, context.GameData, _rewards,
        ItemChangeReason(ItemChangeReasonType::TO, record.Id, std::to_string(index + 1) + "_personal"));
    GlobalEventManager::Publish(TOPersonalProgressRewardTakenEvent{record.Id, index});
}

Preconditions TOASelectAirshipForNotUserCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId)};
}

void TOASelectAirshipForNotUserCommand::Execute(const CommandContext& context) const {
    TOAStateData& state = *FindActiveTOA(context.Progress, _toId);
    // The list is optional and comes into being with the first opponent who needs an airship.
    if (!state.Opponents) state.Opponents.emplace();
    std::vector<int> candidates;
    // The upper bound is exclusive. With bounds 0 and 5, the player on 2 and opponents on 0 and 4,
    // the candidates are 1 and 3.
    for (int i = _minInd; i < _maxInd; ++i) {
        if (i == state.SelectedAirship) continue;
        if (std::ranges::find(*state.Opponents, i, &TOAStateData::OpponentInfo::AirshipInd) != state.Opponents->end())
            continue;
        candidates.push_back(i);
    }
    // With every airship taken, one is shared.
    if (candidates.empty()) candidates.push_back(GlobalRandom().NextRange(_minInd, _maxInd));
    // The list holds at least one entry by now, so the range is not empty. After the fallback
    // above it holds exactly one, and this draw can do no more than pick it.
    const int chosen = candidates[static_cast<std::size_t>(
        context.Progress.Random->NextRange(0, static_cast<int>(candidates.size())))];
    state.Opponents->push_back({_internalUserId, chosen, 0});
}

Preconditions TOASetSeenScoreCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId)};
}

void TOASetSeenScoreCommand::Execute(const CommandContext& context) const {
    TOAStateData& state = *FindActiveTOA(context.Progress, _toId);
    // The record keeps the player's id as a number while the command carries text, hence the
    // conversion. A match writes the player's own seen score; other ids go to the opponents'
    // entries.
    if (_internalUserId == std::to_string(state.InternalUserID))
        state.SeenScore = _score;
    else
        state.SetOpponentSeenScore(_internalUserId, _score);
}

Preconditions TOAUpdateEarlyCompletionExpireTimeCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

// Without a manager or a model there is no configuration to compute from, so the expiry time stays
// as it was. The record itself is taken for granted after the precondition.
void TOAUpdateEarlyCompletionExpireTimeCommand::Execute(const CommandContext& context) const {
    const auto* manager = context.Managers.TryGet<TOAManager>();
    const auto model = manager ? manager->GetModel(_offerId) : nullptr;
    if (!model) return;
    FindActiveTOA(context.Progress, _offerId)->UpdateEarlyCompletionExpireTime(model->TypedConfig());
}

Preconditions TOAWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOAWelcomeSceneIsNotSeen, context.Progress)};
}

// Sets the player-wide flag and the one in this race's record. The second makes the repeat
// welcome's check fail for the same race, so a player who has just seen the full welcome is not
// due the short one as well.
void TOAWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.TOAWelcomeSceneSeen = true;
    if (TOAStateData* state = FindActiveTOA(context.Progress, _offerId)) state->IsWelcomeScreenSeen = true;
}

// The full welcome must have been seen at some time, and the short one not yet in this race. These
// conditions keep the two scenes from being due together.
Preconditions TOAWelcomeRepeatSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOAWelcomeSceneIsSeen, context.Progress),
            Require(RC::TOAWelcomeRepeatSceneIsNotSeen, context.Progress, _offerId)};
}

void TOAWelcomeRepeatSceneSeenCommand::Execute(const CommandContext& context) const {
    FindActiveTOA(context.Progress, _offerId)->IsWelcomeScreenSeen = true;
}

Preconditions TOAInitialInfoSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOAInitialInfoIsNotSeen, context.Progress)};
}

// The information window also counts as this race's welcome, so the repeat scene is refused
// afterwards until a record with the flag unset comes along.
void TOAInitialInfoSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.TOAInitialInfoSeen = true;
    if (TOAStateData* state = FindActiveTOA(context.Progress, _offerId)) state->IsWelcomeScreenSeen = true;
}

}  // namespace Kavro
