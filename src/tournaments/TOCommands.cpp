/*
 * Checks and carries out the changes to a tournament's saved record in the player's progress. Each
 * command pairs a list of preconditions, which read the progress and answer with a result code,
 * with an Execute that writes to it. Several Execute bodies use the active record without testing
 * for null, so the preconditions must have passed first. The record is looked up by id on each
 * call. Its flags and ids gate the order of steps: spawn, join, leaderboard ids, then completion,
 * while expiry can also end a record that was never joined. Analytics events are sent after the
 * fields are written, so they carry the new values.
 */
#include "tournaments/TOCommands.h"

#include <algorithm>

#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/managers/ManagersHub.h"
#include "core/time/TimeHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/collections/CollectionHelper.h"
#include "progress/items/ItemChangeReason.h"
#include "progress/items/RewardHelper.h"
#include "tournaments/TOEvents.h"
#include "tournaments/TOHelper.h"
#include "tournaments/TOStateDataBase.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

namespace RC = RequirementChecks;

namespace TOCommandsHelper {

// Null covers two cases: no active offer has this id, or the offer is of another kind and the cast
// fails. The raw pointer does not keep the record alive, so look it up again rather than store it.
TOStateDataBase* FindActiveTO(const PlayerProgress& progress, std::string_view toId) {
    return dynamic_cast<TOStateDataBase*>(progress.OffersState.FindActiveOffer(toId).get());
}

void SendEvent(std::string name, const AnalyticParams& parameters) {
    Analytics().SendEvent(AnalyticEventData(std::move(name), parameters), AnalyticsApiTypes::Standard);
}

}  // namespace TOCommandsHelper

using TOCommandsHelper::FindActiveTO;

namespace RequirementChecks {

namespace {

// The checks about a tournament record answer OfferIsNotActive while there is no active one.
template <class Test>
RequirementCheckResult WithActiveTO(const PlayerProgress& progress, std::string_view toId, Test test) {
    // The test runs only on a record that was found, so the lambdas below can take a reference and
    // need no null check.
    const TOStateDataBase* state = FindActiveTO(progress, toId);
    return state ? test(*state) : RequirementCheckResult::OfferIsNotActive;
}

}  // namespace

// Having joined is read from InitRewardTaken, the flag that JoinTOCommand sets when it pays the
// initial reward.
RequirementCheckResult CheckTOIsJoined(const PlayerProgress& progress, std::string_view toId) {
    return WithActiveTO(progress, toId, [](const TOStateDataBase& state) {
        return state.InitRewardTaken ? RequirementCheckResult::Ok : RequirementCheckResult::TOIsNotJoined;
    });
}

// Not the plain opposite of CheckTOIsJoined: with no active record both refuse, each with
// OfferIsNotActive.
RequirementCheckResult CheckTOIsNotJoined(const PlayerProgress& progress, std::string_view toId) {
    return WithActiveTO(progress, toId, [](const TOStateDataBase& state) {
        return state.InitRewardTaken ? RequirementCheckResult::TOIsAlreadyJoined : RequirementCheckResult::Ok;
    });
}

RequirementCheckResult CheckEnoughtScoreForJoiningTO(const PlayerProgress& progress, std::string_view toId,
                                                     int initRewardScore) {
    return WithActiveTO(progress, toId, [initRewardScore](const TOStateDataBase& state) {
        // The needed score itself is enough: with initRewardScore 10, a score of 10 joins and 9 is
        // refused.
        return state.Score < initRewardScore ? RequirementCheckResult::TONotEnoughtScoreForJoin
                                             : RequirementCheckResult::Ok;
    });
}

// Keeps the final reward from being paid twice, since CompleteTOCommand sets FinishRewardTaken.
RequirementCheckResult CheckTOResultRewardNotTaken(const PlayerProgress& progress, std::string_view toId) {
    return WithActiveTO(progress, toId, [](const TOStateDataBase& state) {
        return state.FinishRewardTaken ? RequirementCheckResult::TOFinishRewardAlreadyTaken
                                       : RequirementCheckResult::Ok;
    });
}

RequirementCheckResult CheckTOLeaderboardIDNotSet(const PlayerProgress& progress, std::string_view toId) {
    return WithActiveTO(progress, toId, [](const TOStateDataBase& state) {
        // One positive id is enough to count as set: user 0 with board 7 is refused. Only a record
        // with neither id above 0 can still be assigned.
        return state.InternalUserID > 0 || state.LeaderboardID >= 1 ? RequirementCheckResult::TOLeaderBoardIdAlreadySet
                                                                    : RequirementCheckResult::Ok;
    });
}

RequirementCheckResult TOCollectionRewardsAreNotGenerated(const PlayerProgress& progress, std::string_view toId) {
    return WithActiveTO(progress, toId, [](const TOStateDataBase& state) {
        // Tests whether the list exists, not whether it holds items, so a draw that gave nothing
        // still counts as done.
        return state.CollectionRewards ? RequirementCheckResult::AlreadyGenerated : RequirementCheckResult::Ok;
    });
}

// Ok here means that the record has expired and may be finished. With an expiry of 1000 and
// results from 900, a player who never joined is expired from 901, and one who joined from 1000.
RequirementCheckResult TOIsExpired(const PlayerProgress& progress, std::string_view toId,
                                   std::int64_t resultsPeriodStart) {
    return WithActiveTO(progress, toId, [resultsPeriodStart](const TOStateDataBase& state) {
        const std::int64_t now = TimeHelper::NowTotalSeconds();
        if (now >= state.GetExpireTime()) return RequirementCheckResult::Ok;
        // This bound is strict, unlike the one above: at the very second when the results period
        // starts, a tournament not joined is still open.
        if (!state.InitRewardTaken && now > resultsPeriodStart) return RequirementCheckResult::Ok;
        return RequirementCheckResult::OfferIsNotYetExpired;
    });
}

}  // namespace RequirementChecks

// The id check lets an entry spawn once. The offer's id also goes to the config's requirements as
// a parameter, so that they can be judged for this offer.
Preconditions SpawnTOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::CheckRequirements, context.Progress, _config->GetRequirements(),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

void SpawnTOCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<TOStateData>(_entry.Id(), _entry, context.Progress.League);
    context.Progress.OffersState.AddOffer(state, true);
    // A FIXED entry starts at once, after it has been added. With any other distribution type the
    // record is added here but not started.
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

// The not-joined check is what stops the initial reward from being paid a second time.
Preconditions JoinTOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::CheckTOIsNotJoined, context.Progress, _toId),
            Require(RC::CheckEnoughtScoreForJoiningTO, context.Progress, _toId, _initRewardScore)};
}

void JoinTOCommand::Execute(const CommandContext& context) const {
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _initRewards,
                               ItemChangeReason(ItemChangeReasonType::TO, _toId, "initial"));
    TOStateDataBase& state = *FindActiveTO(context.Progress, _toId);
    // From here on CheckTOIsJoined passes, which opens completion and the setting of the
    // leaderboard ids, while a second join and a change of the starting league are refused.
    state.InitRewardTaken = true;
    TOCommandsHelper::SendEvent(
        "tournamentEnter",
        {{"tournament", _toId}, {"league", state.LeagueStartedWith}, {"leaderboard", state.LeaderboardID}});
}

// No value means no limit: CompleteTOCommand then moves the league without clamping it. The two
// indexes are asked for only when the config has leagues to bound.
std::optional<TOLeagueBounds> LeagueLadder(const TOConfigBase& config) {
    if (!config.WithLeagues() || config.Leagues().empty()) return std::nullopt;
    return TOLeagueBounds{config.GetLowerLeagueIndex(), config.GetTopLeagueIndex()};
}

Preconditions CompleteTOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::CheckTOIsJoined, context.Progress, _toId),
            Require(RC::CheckTOResultRewardNotTaken, context.Progress, _toId)};
}

// A derived command can return another league field. Execute changes the league through this
// reference, so it must refer to the stored value and not to a copy.
int& CompleteTOCommand::League(PlayerProgress& progress) const {
    return progress.League;
}

void CompleteTOCommand::Execute(const CommandContext& context) const {
    TOStateDataBase& state = *FindActiveTO(context.Progress, _toId);
    RewardHelper::ApplyRewards(context.Progress, context.GameData, _reward,
                               ItemChangeReason(ItemChangeReasonType::TO, _toId, TOHelper::GetPlaceString(_place)));
    // The later writes go through the reference taken at the top, so nothing after Finish has to
    // find the record among the active offers again.
    state.Finish(OfferFinishReason::Applied, context.Progress.SessionsState.InGameTime);
    state.FinishRewardTaken = true;
    state.Place = _place;

    // One step up or down the ladder; two tournaments that promote side by side never carry the player past its top.
    int& league = League(context.Progress);
    // With a ladder from 0 to 4, a promotion from 4 gives 5 and is clamped back to 4. The clamp
    // also pulls in a league that was already outside: a demotion from 7 gives 6, then 4.
    // std::clamp needs Lowest to be no greater than Top.
    const auto step = [&](int by) {
        league += by;
        if (_ladder) league = std::clamp(league, _ladder->Lowest, _ladder->Top);
    };
    // The events carry the league after clamping, so a promotion at the top is still sent, with
    // the value unchanged. Any other action leaves the league alone and sends neither event.
    if (_leagueAction == TOResultLeagueAction::PROMOTE) {
        step(1);
        TOCommandsHelper::SendEvent("tournamentPromotion", {{"tournament", _toId}, {"value", league}});
    } else if (_leagueAction == TOResultLeagueAction::DEMOTE) {
        step(-1);
        TOCommandsHelper::SendEvent("tournamentDemontion", {{"tournament", _toId}, {"value", league}});
    }
    // Published after the record and the league are written, so a handler that reads the progress
    // finds the final state.
    GlobalEventManager::Publish(TOCompletedEvent{_toId, _place});
    TOCommandsHelper::SendEvent("tournamentFinished",
                                {{"tournament", _toId}, {"place", state.Place}, {"score", state.Score}});
}

// There is no check for having joined, since a tournament that was never entered has to expire as
// well.
Preconditions FinishExpiredTOCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TOIsExpired, context.Progress, _offerId, _resultsPeriodStart)};
}

void FinishExpiredTOCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::Expired);
}

// The last check makes the draw happen once. Without it GenerateFinal would replace the items
// already drawn with new ones.
Preconditions TOGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::TOCollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

void TOGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    GenerateFinal(context, *FindActiveTO(context.Progress, _offerId), 5);
}

namespace {

// Adds up to two items to one entry, the ordinary one before the seasonal one. Either draw may
// give nothing, so an entry can hold two, one or no rewards, and a reader can't tell the kind of
// an item from its position.
void DrawStep(const CommandContext& context, const TOConfigBase& config, TOCollectionStateData& entry, int count,
              int seasonalCount) {
    if (auto item = CollectionHelper::GenerateOfferCollectionReward(context.GameData, context.Progress, count,
                                                                    config.CollectionItem()))
        entry.Rewards.push_back(*item);
    // Without a CollectionsManager the seasonal draw still runs, with an empty list of
    // collections.
    const auto* collections = context.Managers.TryGet<CollectionsManager>();
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};
    if (auto item = CollectionHelper::GenerateOfferSeasonalCollectionReward(seasonal, context.GameData,
                                                                            context.Progress, seasonalCount))
        entry.Rewards.push_back(*item);
}

}  // namespace

// Starts a new list, dropping any earlier one, and adds one entry for each score step in the
// config's order. A step that draws nothing keeps its empty entry, so entry i always belongs to
// step i.
void TOGenerateCollectionRewardsCommand::GeneratePersonal(const CommandContext& context, TOStateDataBase& state) const {
    state.CollectionPersonalRewards.emplace();
    for (const TournamentScoreReward& step : _config->ScoreRewards()) {
        DrawStep(context, *_config, state.CollectionPersonalRewards->emplace_back(), step.CollectionRewards(),
                 step.SeasonalCollectionRewards());
    }
}

// Fills one entry for each reward kind from 1 to `kinds`, so kind 3 is at index 2. The caller
// chooses how many kinds there are; the command's own Execute asks for 5.
void TOGenerateCollectionRewardsCommand::GenerateFinal(const CommandContext& context, TOStateDataBase& state,
                                                       int kinds) const {
    state.CollectionRewards.emplace();
    // The rewards come from the league stored in the record, not from the player's present league,
    // which may have moved since.
    const TournamentLeagueParams* league = _config->GetLeagueParams(state.LeagueStartedWith);
    if (!league) throw std::runtime_error("No league " + std::to_string(state.LeagueStartedWith) + " in " + _offerId);
    for (int kind = 1; kind <= kinds; ++kind) {
        // The entry is added before its reward is looked for, so a kind that the league does not
        // offer leaves an empty entry and the later kinds keep their positions.
        TOCollectionStateData& entry = state.CollectionRewards->emplace_back();
        // Matched by id, so the order of the rewards in the config does not matter.
        const auto found =
            std::ranges::find(league->Rewards(), static_cast<TournamentRewardTypes>(kind), &TournamentReward::_id);
        if (found != league->Rewards().end())
            DrawStep(context, *_config, entry, found->CollectionRewards(), found->SeasonalCollectionRewards());
    }
}

// The player must have joined first, and once either id is above 0 a second assignment is refused.
Preconditions SetToLeaderboardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::CheckTOIsJoined, context.Progress, _toId),
            Require(RC::CheckTOLeaderboardIDNotSet, context.Progress, _toId)};
}

void SetToLeaderboardCommand::Execute(const CommandContext& context) const {
    TOStateDataBase& state = *FindActiveTO(context.Progress, _toId);
    state.InternalUserID = _internalUserId;
    state.LeaderboardID = _leaderboardId;
    // The level and payer types go into the event alone; of the server's answer this command
    // stores just the two ids.
    TOCommandsHelper::SendEvent("leaderboardAssigned", {{"tournament", _toId},
                                                        {"leaderboard_id", _leaderboardId},
                                                        {"league", state.LeagueStartedWith},
                                                        {"leaderboard_level_win_type", _levelWinType},
                                                        {"leaderboard_payer_type", _payerType},
                                                        {"user_level_win_type", _userLevelWinType},
                                                        {"user_payer_type", _userPayerType}});
}

// Needs an active offer with this id, because the pointer is used untested; the commands built on
// it therefore require CheckOfferIsActive. For an active offer of another kind the cast to a
// reference throws std::bad_cast, where FindActiveTO would give null.
TOStateDataBase& TORecordCommand::Record(const CommandContext& context) const {
    return dynamic_cast<TOStateDataBase&>(*context.Progress.OffersState.FindActiveOffer(_toId));
}

Preconditions TOSetGlobalBoardPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId)};
}

void TOSetGlobalBoardPlaceCommand::Execute(const CommandContext& context) const {
    // The same field receives the final place when CompleteTOCommand runs.
    Record(context).Place = _place;
}

Preconditions TOSetFriendsBoardPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId)};
}

void TOSetFriendsBoardPlaceCommand::Execute(const CommandContext& context) const {
    Record(context).FriendsBoardPlace = _place;
}

namespace RequirementChecks {

namespace {

// Score and place are compared as a pair, and a change in either is enough. If 120 points at place
// 3 were last seen, 120 at place 2 gives Ok, and 120 at place 3 gives ScoreDidNotChanged.
// `friends` chooses which of the two stored pairs is compared.
RequirementCheckResult SeenPairChanged(const PlayerProgress& progress, std::string_view toId, int score, int place,
                                       bool friends) {
    const auto* state = dynamic_cast<const TOStateDataBase*>(progress.OffersState.FindActiveOffer(toId).get());
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    const bool same = friends ? score == state->SeenFriendsBoardScore && place == state->SeenFriendsBoardPlace
                              : score == state->SeenScore && place == state->SeenPlace;
    return same ? RequirementCheckResult::ScoreDidNotChanged : RequirementCheckResult::Ok;
}

}  // namespace

RequirementCheckResult TOLastSeenGlobalBoardScoreOrPlaceUpdated(const PlayerProgress& progress, std::string_view toId,
                                                                int score, int place) {
    return SeenPairChanged(progress, toId, score, place, false);
}

RequirementCheckResult TOLastSeenFriendsBoardScoreOrPlaceUpdated(const PlayerProgress& progress, std::string_view toId,
                                                                 int score, int place) {
    return SeenPairChanged(progress, toId, score, place, true);
}

RequirementCheckResult TOProfileIsNotSeen(const PlayerProgress& progress, std::string_view toId) {
    const auto* state = dynamic_cast<const TOStateDataBase*>(progress.OffersState.FindActiveOffer(toId).get());
    if (!state) return RequirementCheckResult::OfferIsNotActive;
    return state->IsProfileScreenSeen ? RequirementCheckResult::ProfileIsAlreadySeen : RequirementCheckResult::Ok;
}

}  // namespace RequirementChecks

// Showing the same numbers again fails the second check, so nothing is written for them.
Preconditions TOSetSeenGlobalScoreAndPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::TOLastSeenGlobalBoardScoreOrPlaceUpdated, context.Progress, _toId, _score, _place)};
}

void TOSetSeenGlobalScoreAndPlaceCommand::Execute(const CommandContext& context) const {
    TOStateDataBase& state = Record(context);
    state.SeenScore = _score;
    state.SeenPlace = _place;
}

Preconditions TOSetSeenFriendsBoardScoreAndPlaceCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::TOLastSeenFriendsBoardScoreOrPlaceUpdated, context.Progress, _toId, _score, _place)};
}

// Both fields are written together, since the check compares them as a pair; the pair of the
// global board is left as it was.
void TOSetSeenFriendsBoardScoreAndPlaceCommand::Execute(const CommandContext& context) const {
    TOStateDataBase& state = Record(context);
    state.SeenFriendsBoardScore = _score;
    state.SeenFriendsBoardPlace = _place;
}

Preconditions TOSetProfileSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::TOProfileIsNotSeen, context.Progress, _toId)};
}

void TOSetProfileSeenCommand::Execute(const CommandContext& context) const {
    Record(context).IsProfileScreenSeen = true;
}

// A joined tournament keeps the league it was entered in, because GenerateFinal picks the rewards
// by it.
Preconditions ChangeTOLeagueStartedWithCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toId),
            Require(RC::CheckTOIsNotJoined, context.Progress, _toId)};
}

void ChangeTOLeagueStartedWithCommand::Execute(const CommandContext& context) const {
    FindActiveTO(context.Progress, _toId)->LeagueStartedWith = _newLeague;
}

Preconditions MendTOLeaguesCommand::GetPreconditionFuncs(const CommandContext& context) const {
    const PlayerProgress& progress = context.Progress;
    // Worked out when the preconditions are built and captured by value, so the check reports the
    // state at that moment. One league out of bounds is enough, the player's or a tournament's; a
    // listed tournament without an active record does not count. If all are within bounds, the
    // answer is IsAlreadyCompleted.
    const bool outside = !_player.Holds(progress.*_league) || std::ranges::any_of(_tournaments, [&](const auto& entry) {
        const TOStateDataBase* state = FindActiveTO(progress, entry.first);
        return state && !entry.second.Holds(state->LeagueStartedWith);
    });
    return {Require([outside] { return OkIf(outside, RequirementCheckResult::IsAlreadyCompleted); })};
}

void MendTOLeaguesCommand::Execute(const CommandContext& context) const {
    // The member pointer selects which of the player's league fields is mended, so one command
    // serves each kind.
    int& league = context.Progress.*_league;
    // With bounds 0 to 4, a league of 6 becomes 4 and one of -1 becomes 0. A value within the
    // bounds is unchanged, so it does no harm to clamp those that were already right.
    league = std::clamp(league, _player.Lowest, _player.Top);
    for (const auto& [id, bounds] : _tournaments) {
        // Each tournament is clamped to its own config's bounds, which may differ from the
        // player's. One with no active record is skipped.
        if (TOStateDataBase* state = FindActiveTO(context.Progress, id))
            state->LeagueStartedWith = std::clamp(state->LeagueStartedWith, bounds.Lowest, bounds.Top);
    }
}

// There is no check for a screen already seen, so a repeat passes and writes the same value again.
Preconditions SetTOWelcomeScreenSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _toOfferId)};
}

void SetTOWelcomeScreenSeenCommand::Execute(const CommandContext& context) const {
    // An active offer of another kind passes the precondition but gives null here, and then
    // nothing is written.
    if (TOStateDataBase* state = FindActiveTO(context.Progress, _toOfferId)) state->IsWelcomeScreenSeen = true;
}

}  // namespace Kavro
