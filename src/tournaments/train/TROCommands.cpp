/*
 * Guards and carries out the changes to a train race's saved state: each command lists its checks,
 * and Execute then edits the state on the strength of them. Tickets go into Score, after which
 * TROHelper::UpdatePendingStation runs, but only while no station reward is waiting. Taking the
 * waiting reward moves LastScoreSeenOnMap on to the next station and may begin a new lap, which
 * clears what belonged to the old one. RewardPendingForStation is -1 when nothing waits. Some
 * scene flags sit in the race itself, others in OffersState, where they are shared by all races.
 */
#include "tournaments/train/TROCommands.h"

#include "core/analytics/AnalyticsVar.h"
#include "core/analytics/IAnalyticsManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/time/TimeHelper.h"
#include "gamedata/GameData.h"
#include "gamedata/TextCells.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/OfferChecks.h"
#include "progress/checks/RequirementChecks.h"
#include "progress/checks/TownChecks.h"
#include "progress/items/RewardHelper.h"
#include "tournaments/train/TROManager.h"
#include "town/collections/CollectionsManager.h"

namespace Kavro {

namespace RC = RequirementChecks;

namespace {

// Comes back empty when no active race has this id. The checks below turn that into
// OfferIsNotActive, so they can be evaluated in any order with CheckOfferIsActive.
std::shared_ptr<TROStateData> Race(const PlayerProgress& progress, const std::string& id) {
    return FindActiveTRO(progress.OffersState, id);
}

// Dereferences the lookup without testing it, so a command that calls this has to list
// CheckOfferIsActive among its preconditions. The reference points into the saved state, so edits
// through it need no write-back.
TROStateData& ActiveRace(const CommandContext& context, const std::string& id) {
    return *Race(context.Progress, id);
}

void Send(std::string name, const AnalyticParams& params) {
    Analytics().SendEvent(AnalyticEventData(std::move(name), params), AnalyticsApiTypes::Standard);
}

}  // namespace

namespace RequirementChecks {

RequirementCheckResult TROWelcomeSceneIsSeen(const PlayerProgress& progress) {
    return progress.OffersState.TROWelcomeSceneSeen ? RequirementCheckResult::Ok
                                                    : RequirementCheckResult::WelcomeSceneIsNotSeen;
}

RequirementCheckResult TROWelcomeSceneIsNotSeen(const PlayerProgress& progress) {
    return progress.OffersState.TROWelcomeSceneSeen ? RequirementCheckResult::WelcomeSceneIsAlreadySeen
                                                    : RequirementCheckResult::Ok;
}

// Refuses when this race has had its repeat, or when three repeats have been counted over all
// races. The race's flag is also set by TROWelcomeSceneSeenCommand, so the first welcome is not
// followed by a repeat in the same race. With a count of 2 the scene may still play; its command
// then makes the count 3, and later races are refused.
RequirementCheckResult TROWelcomeRepeatSceneIsNotSeen(const PlayerProgress& progress, const std::string& offerId) {
    const auto race = Race(progress, offerId);
    if (!race) return RequirementCheckResult::OfferIsNotActive;
    return race->WelcomeRepeatSceneSeen || progress.OffersState.TROWelcomeRepeatSceneSeenCount >= 3
               ? RequirementCheckResult::WelcomeRepeatSceneIsAlreadySeen
               : RequirementCheckResult::Ok;
}

// The flag is kept for all races together, so the offer id plays no part and the scene is not
// offered again in a later race. The final station's check works the same way.
RequirementCheckResult TROFirstStationSceneIsNotSeen(const PlayerProgress& progress, const std::string& /*offerId*/) {
    return progress.OffersState.TROFirstStationSceneSeen ? RequirementCheckResult::FirstStationSceneIsAlreadySeen
                                                         : RequirementCheckResult::Ok;
}

RequirementCheckResult TROFinalStationSceneIsNotSeen(const PlayerProgress& progress, const std::string& /*offerId*/) {
    return progress.OffersState.TROFinalStationSceneSeen ? RequirementCheckResult::FinalStationSceneIsAlreadySeen
                                                         : RequirementCheckResult::Ok;
}

// Tells "no such race" apart from "race without a waiting reward"; -1 is the mark for the latter,
// so station index 0 counts as a real pending station.
RequirementCheckResult CheckTROHasPendingReward(const PlayerProgress& progress, const std::string& offerId) {
    const auto race = Race(progress, offerId);
    if (!race) return RequirementCheckResult::OfferIsNotActive;
    return race->RewardPendingForStation == -1 ? RequirementCheckResult::NoTROPendingReward
                                               : RequirementCheckResult::Ok;
}

// Asks the manager's live model, not the saved progress. A missing manager or a missing model
// gives the same NotInResultsPeriod answer as a race still under way.
RequirementCheckResult TROIsInResultsPeriod(const ManagersHub& managers, const std::string& offerId) {
    const auto* manager = managers.TryGet<TROManager>();
    const auto model = manager ? manager->GetModel(offerId) : nullptr;
    return model && model->IsResultsPeriod() ? RequirementCheckResult::Ok : RequirementCheckResult::NotInResultsPeriod;
}

// Passes as long as no station holds a reward: the list may be unset, or its stations may have
// unset or empty Rewards. One filled station is enough to refuse, which keeps a lap's draws from
// being added twice.
RequirementCheckResult CheckTROCollectionRewardsAreNotGenerated(const PlayerProgress& progress,
                                                                const std::string& offerId) {
    const auto race = Race(progress, offerId);
    if (!race) return RequirementCheckResult::OfferIsNotActive;
    if (!race->Collections) return RequirementCheckResult::Ok;
    for (const auto& station : *race->Collections) {
        if (station.Rewards && !station.Rewards->empty()) return RequirementCheckResult::AlreadyGenerated;
    }
    return RequirementCheckResult::Ok;
}

// Only zero is turned away, so a level that brought no tickets changes nothing and sends no
// analytics.
RequirementCheckResult CheckTROTicketsCollected(int ticketsCollected) {
    return ticketsCollected != 0 ? RequirementCheckResult::Ok : RequirementCheckResult::NotEnoughItems;
}

// There are two ways to count as expired. Either the expire time is reached, the exact second
// included (expiry at 1000 passes when now is 1000), or the race is in its extra time and its
// window has not been opened. A race whose window was opened keeps running until the expire time.
RequirementCheckResult TROIsExpired(const PlayerProgress& progress, const std::string& offerId) {
    const auto race = Race(progress, offerId);
    if (!race) return RequirementCheckResult::OfferIsNotActive;
    if (TimeHelper::NowTotalSeconds() >= race->GetExpireTime()) return RequirementCheckResult::Ok;
    // WindowWasOpened is cleared when a lap ends, so a lap that begins in extra time counts as
    // expired until the window is opened again.
    return race->IsInExtraTime() && !race->WindowWasOpened ? RequirementCheckResult::Ok
                                                           : RequirementCheckResult::OfferIsNotYetExpired;
}

}  // namespace RequirementChecks

// The requirements are parsed from the configuration each time the checks are requested, and the
// offer id is handed to them as a parameter.
Preconditions SpawnTROCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferHasNotBeenSpawnedBefore, context.Progress, _entry.Id()),
            Require(RC::DistributionTimeIsSuitable, _entry.From(), _entry.Till()),
            Require(RC::CheckRequirements, context.Progress,
                    GameDataDeserializeHelper::DeserializeToListRequirements(_config->_requirements),
                    RequirementParameters{{"offerId", _entry.Id()}})};
}

// Puts a new race into the saved offers with no reward waiting. Only a FIXED entry starts its race
// here; with other distribution types the race is added without being started.
void SpawnTROCommand::Execute(const CommandContext& context) const {
    auto state = std::make_shared<TROStateData>(_entry.Id(), _entry, _config->_takeRewardSeconds);
    state->RewardPendingForStation = -1;
    context.Progress.OffersState.AddOffer(state, true);
    if (_entry.DistributionType() == ManifestEntry::FIXED) state->Start();
}

// Refreshes a loaded race from the current configuration. A station that is already pending is
// left as it is, so a reward the player has earned but not taken is not replaced.
void ValidateTROCommand::Execute(const CommandContext& /*context*/) const {
    if (_state->RewardPendingForStation == -1) TROHelper::UpdatePendingStation(*_state, *_config);
    // The state carries its own copy of this duration from the time it was spawned, so a changed
    // configuration reaches a running race only through this line.
    _state->TakeRewardSeconds = _config->_takeRewardSeconds;
}

Preconditions FinishExpiredTROCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROIsExpired, context.Progress, _offerId)};
}

void FinishExpiredTROCommand::Execute(const CommandContext& context) const {
    FinishActive(context, OfferFinishReason::Expired);
}

Preconditions TROAddTicketsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckTROTicketsCollected, _ticketsCollected)};
}

// Adds the tickets first, so that the pending station, the event's subscribers and the analytics
// total all see the new score: with a score of 12 and 5 tickets collected, total_score is sent as
// 17.
void TROAddTicketsCommand::Execute(const CommandContext& context) const {
    TROStateData& race = ActiveRace(context, _offerId);
    race.Score += _ticketsCollected;
    // While a reward waits, the score still grows but the pending station stays put.
    // TROApplyPendingStationRewardCommand looks again once that reward is taken.
    if (race.RewardPendingForStation == -1) {
        if (const TROConfig* config = TROConfigOf(context.Managers, _offerId))
            TROHelper::UpdatePendingStation(race, *config);
    }
    GlobalEventManager::Publish(TROTicketsCollectedEvent{_ticketsCollected});
    // Without level statistics the extra score is reported as 0. It is only reported: Score grows
    // by _ticketsCollected alone.
    const int extra = _gameStatistics ? _gameStatistics->GameElementStatistics.TicketDestroyedAfterPreDefeat() : 0;
    Send("trainScore", {{"train_id", _offerId},
                        {"game_id", Analytics().GetVarInt(AnalyticsVar::GameId, 0)},
                        {"score", _ticketsCollected},
                        {"extra_score", extra},
                        {"total_score", race.Score},
                        {"loop_id", race.Iteration}});
}

Preconditions TROApplyPendingStationRewardCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckTROHasPendingReward, context.Progress, _offerId)};
}

// Grants the chosen variant, then moves the race past the station. If the segment at the last seen
// score ends at a station needing 20 tickets, LastScoreSeenOnMap becomes 20; a score of 30 with a
// variant worth 5 tickets becomes 35, and the pending station is worked out from these new values.
void TROApplyPendingStationRewardCommand::Execute(const CommandContext& context) const {
    TROStateData& race = ActiveRace(context, _offerId);
    const std::vector<Reward> rewards = _rewardVariant.GetRewards();
    RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards,
                               ItemChangeReason(ItemChangeReasonType::TRO, _offerId, "base"));
    if (const TROConfig* config = TROConfigOf(context.Managers, _offerId)) {
        // Has to be read before LastScoreSeenOnMap is overwritten below, since the old value is
        // what identifies the station being paid.
        const auto taken = TROHelper::GetWaySegmentDataForTickets(*config, race.LastScoreSeenOnMap);
        race.RewardPendingForStation = -1;
        race.LastScoreSeenOnMap = taken.nextStationConfig.ticketsNeededTotal;
        race.Score += _rewardVariant._ticketsReward;
        // Comes after the mark is cleared and the bonus tickets are added. Run earlier, it would
        // miss those tickets, and the reset to -1 would wipe out its result.
        TROHelper::UpdatePendingStation(race, *config);
        // The lap is judged by the map position, not by Score, so it ends when its last station's
        // reward is taken, even if the tickets already reach further. Iteration goes up by one per
        // reward taken.
        if (TROHelper::GetIterationNumForTickets(*config, race.LastScoreSeenOnMap) > race.Iteration) {
            race.NextIterationPopupPending = true;
            ++race.Iteration;
            race.WindowWasOpened = false;
            // Dropping the old lap's draws lets CheckTROCollectionRewardsAreNotGenerated pass
            // again, so the new lap can get its own.
            race.Collections.reset();
        }
    } else {
        // With no configuration there is no station to move to: the reward is closed and its
        // tickets counted, while the map position and the lap stay unchanged.
        race.RewardPendingForStation = -1;
        race.Score += _rewardVariant._ticketsReward;
    }
    GlobalEventManager::Publish(TROTicketsCollectedEvent{_rewardVariant._ticketsReward});
}

Preconditions TROApplyConsolationReward::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROIsInResultsPeriod, context.Managers, _offerId)};
}

// Pays the rewards and closes the race in one step, with the same finish reason as
// FinishExpiredTROCommand. The item change reason records whether the player got as far as the
// first station.
void TROApplyConsolationReward::Execute(const CommandContext& context) const {
    RewardHelper::ApplyRewards(
        context.Progress, context.GameData, _rewards,
        ItemChangeReason(ItemChangeReasonType::TRO, _offerId, _firstStationReached ? "advanced" : "started"));
    FinishActive(context, OfferFinishReason::Expired);
}

Preconditions TROGenerateCollectionRewardsCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CollectionsAreUnlocked, context.GameData, context.Progress),
            Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::CheckOfferIsStartedAndNotFinished, context.Progress, _offerId),
            Require(RC::CheckTROCollectionRewardsAreNotGenerated, context.Progress, _offerId)};
}

// Draws the collection rewards for every station of the current lap at once and stores them in the
// race, at the same index as the station in the configuration. Without a configuration it leaves
// the state untouched.
void TROGenerateCollectionRewardsCommand::Execute(const CommandContext& context) const {
    const TROConfig* config = TROConfigOf(context.Managers, _offerId);
    if (!config) return;
    TROStateData& race = ActiveRace(context, _offerId);
    // Laps beyond the configured ones repeat the last: with 3 preset laps, Iteration 1 uses index
    // 1, while Iteration 5 uses index 2.
    const int lap = std::min(race.Iteration, static_cast<int>(config->_presetIterations.size()) - 1);
    const auto& stations = config->_presetIterations[static_cast<std::size_t>(lap)]._stations;
    const auto* collections = context.Managers.TryGet<CollectionsManager>();
    const std::vector<std::string> seasonal =
        collections ? collections->SeasonalCollections() : std::vector<std::string>{};
    if (!race.Collections) race.Collections.emplace();
    for (std::size_t i = 0; i < stations.size(); ++i) {
        // Grows the list only when it is too short, so entries already there are kept.
        if (race.Collections->size() <= i) race.Collections->resize(i + 1);
        auto& rewards = (*race.Collections)[i].Rewards;
        if (!rewards) rewards.emplace();
        // A draw may yield nothing, so a station can end up with zero, one or two rewards. If all
        // stations stay empty, the precondition still lets the command run again.
        if (auto drawn = CollectionHelper::GenerateOfferCollectionReward(
                context.GameData, context.Progress, stations[i]._collectionRewards, config->_collectionItem))
            rewards->push_back(*drawn);
        if (auto drawn = CollectionHelper::GenerateOfferSeasonalCollectionReward(
                seasonal, context.GameData, context.Progress, stations[i]._seasonalCollectionRewards))
            rewards->push_back(*drawn);
    }
}

Preconditions TROSetLastTicketsSeenOnMapCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

// Overwrites the position with an absolute ticket count; it does not add to it. The pending reward
// command uses this value to find the station it pays, so it affects more than the drawing of the
// map.
void TROSetLastTicketsSeenOnMapCommand::Execute(const CommandContext& context) const {
    ActiveRace(context, _offerId).LastScoreSeenOnMap = _ticketsLastSeen;
}

Preconditions TROSetNextIterationPopupSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

void TROSetNextIterationPopupSeenCommand::Execute(const CommandContext& context) const {
    ActiveRace(context, _offerId).NextIterationPopupPending = false;
}

Preconditions TROSetSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId)};
}

void TROSetSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveRace(context, _offerId).TrainSceneSeen = true;
}

Preconditions TROWelcomeSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROWelcomeSceneIsNotSeen, context.Progress)};
}

// Sets the shared flag, and also the race's own repeat flag without raising the repeat count, so
// the first welcome uses up none of the three repeats.
void TROWelcomeSceneSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.TROWelcomeSceneSeen = true;
    ActiveRace(context, _offerId).WelcomeRepeatSceneSeen = true;
}

Preconditions TROWelcomeRepeatSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROWelcomeSceneIsSeen, context.Progress),
            Require(RC::TROWelcomeRepeatSceneIsNotSeen, context.Progress, _offerId)};
}

// Both marks are needed: the flag stops a second repeat in this race, the count limits repeats
// over all races.
void TROWelcomeRepeatSceneSeenCommand::Execute(const CommandContext& context) const {
    ActiveRace(context, _offerId).WelcomeRepeatSceneSeen = true;
    ++context.Progress.OffersState.TROWelcomeRepeatSceneSeenCount;
}

Preconditions TROFirstStationSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROFirstStationSceneIsNotSeen, context.Progress, _offerId)};
}

// Marks the welcome scene as seen too, so once the station scene has played,
// TROWelcomeSceneSeenCommand is refused.
void TROFirstStationSceneSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.TROWelcomeSceneSeen = true;
    context.Progress.OffersState.TROFirstStationSceneSeen = true;
}

Preconditions TROFinalStationSceneSeenCommand::GetPreconditionFuncs(const CommandContext& context) const {
    return {Require(RC::CheckOfferIsActive, context.Progress, _offerId),
            Require(RC::TROFinalStationSceneIsNotSeen, context.Progress, _offerId)};
}

void TROFinalStationSceneSeenCommand::Execute(const CommandContext& context) const {
    context.Progress.OffersState.TROWelcomeSceneSeen = true;
    context.Progress.OffersState.TROFinalStationSceneSeen = true;
}

}  // namespace Kavro
