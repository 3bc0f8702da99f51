/*
 * Merges a server reply into the player's current progress, area by area. Execute runs the merges
 * in a fixed order on the shared context: quests and levels come before the tutorials, which read
 * their results, and house games are assigned before duplicates among them are removed. The item
 * merge works from the counts that were last sent, so that what the player gained or spent while
 * waiting is kept. Many of the other merges only raise values or add entries, so an older reply
 * does not undo newer progress there. Optional parts that the reply leaves out change nothing.
 */
#include "legacy/LegacySyncCommand.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "battlepass/BPManager.h"
#include "core/events/GlobalEventManager.h"
#include "core/log/GameLogger.h"
#include "core/time/TimeHelper.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/Parsing.h"
#include "events/SEState.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/LevelInfo.h"
#include "gamedata/levels/Match3LevelsData.h"
#include "gamedata/templates/TownTemplates.h"
#include "legacy/AirshipsHelper.h"
#include "progress/PlayerProgress.h"
#include "progress/analytics/AnalyticsHelper.h"
#include "progress/items/BoosterHelper.h"
#include "progress/items/Consumables.h"
#include "progress/items/ItemEvents.h"
#include "progress/items/RewardHelper.h"
#include "progress/town/BuildingsHelper.h"
#include "progress/town/QuestsHelper.h"
#include "social/sessions/SessionsManager.h"
#include "town/returnvisit/ReturnVisitCommands.h"
#include "town/returnvisit/ReturnVisitManager.h"

namespace Kavro {
namespace {

void Note(std::string_view line) {
    GameLogger::Log(line, LogTag::LegacySyncCommand);
}

int FindCount(const std::vector<ItemState>& items, std::string_view id) {
    for (const ItemState& item : items) {
        if (item.Id == id) return item.Count;
    }
    return 0;
}

std::string LevelText(const std::shared_ptr<LevelInfo>& level) {
    if (!level) return "";
    return fmt::format("<LevelGroup={0} LevelId={1} Cycle={2}>", level->LevelGroup, level->LevelId,
                       level->Cycle ? std::to_string(*level->Cycle) : "");
}

// Sets each flag and logs what they were, when any of them is still false.
void RaiseAll(std::string_view why, std::initializer_list<std::pair<std::string_view, bool*>> flags) {
    if (std::ranges::all_of(flags, [](const auto& flag) { return *flag.second; })) return;
    std::string line(why);
    // The old values have to be read before the loop below overwrites them.
    for (const auto& [name, value] : flags) line += fmt::format("\n{} {}", name, *value);
    Note(line);
    for (const auto& flag : flags) *flag.second = true;
}

}  // namespace

// Changes the context's progress and not the command itself. UpdateTutorials counts the
// disenchanted buildings and reads NextLevelId, so it stays behind UpdateQuests and
// UpdateLastAssignedLevel; RemoveGameDuplicates needs the games that
// UpdateHouseLevelsAndAssignedGames has just set.
void LegacySyncCommand::Execute(const CommandContext& context) const {
    UpdateConsumables(context);
    UpdateInfiniteItems(context);
    UpdateSagaLoop(context);
    UpdateQuests(context);
    UpdateHouseLevelsAndAssignedGames(context);
    RemoveGameDuplicates(context);
    UpdateSpecialEvents(context);
    UpdateBattlePasses(context);
    UpdateAirships(context);
    UpdateCollections(context);
    UpdateLastAssignedLevel(context);
    UpdateLastVisitActionDate(context);
    UpdatePayLogs(context);
    UpdateClanProfile(context);
    UpdatePuzzles(context);
    UpdateTutorials(context);
    UpdateAvatars(context);
}

// Applies the server's decision as a change to what was reported, not as a new count, so that what
// happened since the report survives. Reported 10, agreed 7 and 12 now gives min(12, 10 - 7) = 3
// taken, leaving 9; agreed 15 gives -5, leaving 17. With 1 left now and agreed 4, min(1, 6) takes
// 1 and the count stops at 0.
void LegacySyncCommand::UpdateConsumables(const CommandContext& context) const {
    // A reply without items tells nothing of them: reading it as "none left" would take everything away.
    if (!_data.materials) return;
    PlayerProgress& progress = context.Progress;
    OrderedMap<std::string, int> materials = *_data.materials;
    // An item that was reported with a count but is absent from the reply counts as agreed at 0,
    // so it is taken away. The copy above exists for these additions; the reply itself stays as it
    // came.
    for (const auto& [id, count] : _ppConsumablesWhenLastSent) {
        if (count >= 1 && !materials.contains(id)) materials[id] = 0;
    }

    std::vector<Reward> rewards;
    // What the merge took from the player, item by item in the order of the reply.
    std::vector<std::pair<std::string, int>> spent;
    std::vector<ItemState> baseline;
    for (const auto& [id, agreed] : materials) {
        if (!LegacySyncHelper::IsSyncableCountItem(context.GameData, id)) continue;
        const auto reportedEntry = _ppConsumablesWhenLastSent.find(id);
        const int reported = reportedEntry == _ppConsumablesWhenLastSent.end() ? 0 : reportedEntry->second;
        // An unlimited item moves by the count it holds beneath its unlimited time, the count that was reported.
        const int current = progress.Items.GetFiniteItemCount(id);
        // Read now, because both sets of sent deltas are cleared after the loop.
        const int sent = progress.LegacySyncState.GetSentDeltaSincePrevSync(id, _syncFromNewSyncId);
        // In wide numbers, and so that no count passes its limit, whatever the server agreed.
        const std::int64_t wideChange =
            std::max(std::min<std::int64_t>(current, std::int64_t{reported} - std::max(agreed, 0)),
                     std::int64_t{current} - std::numeric_limits<int>::max());
        // The bounds make the cast exact: with a current count of 0 or more, the change lies
        // between minus the int maximum and the current count, and current - change cannot exceed
        // the int maximum.
        const int change = static_cast<int>(wideChange);
        if (change != 0) {
            Note(fmt::format("Items update item={0} {1} -> {2}", id, current, current - change));
            if (progress.Items.IsInfinite(id)) {
                // An unlimited item is never spent by a reward, yet the count beneath its unlimited time follows the
                // server: it moves here and goes on the bus like any other change of the player's items.
                ItemState& state = progress.Items.GetItemState(id);
                state.Count = std::max(0, current - change);
                GlobalEventManager::Publish(ItemCountChangedEvent{state.Id, state.Count - current,
                                                                  ItemChangeReason(ItemChangeReasonType::StateSync),
                                                                  &progress.Items});
            } else {
                rewards.emplace_back(id == "puzzlePiece" ? RewardType::PuzzlePiece : RewardType::Item, id, -change);
            }
            if (change > 0) spent.emplace_back(id, change);
        }
        // The item's entry in PrevSyncMaterials, from which the next sync starts. A previous 5, 2
        // sent since and a change of 3 give 5 + 2 - 3 = 4. The sum before the change does not go
        // below 0, and the result is clamped to the int range.
        const std::int64_t agreedBaseline =
            std::max<std::int64_t>(0, std::int64_t{sent} + FindCount(_prevSyncConsumablesWhenLastSent, id)) - change;
        baseline.push_back(
            {id, static_cast<int>(std::clamp<std::int64_t>(agreedBaseline, 0, std::numeric_limits<int>::max()))});
    }
    // Applied after the loop, so each item's current count was read before any of these rewards
    // took effect.
    RewardHelper::ApplyRewards(progress, context.GameData, rewards, ItemChangeReason(ItemChangeReasonType::StateSync));

    progress.LegacySyncState.ClearSentDeltasSincePrevSync(false);
    progress.LegacySyncState.ClearSentDeltasSincePrevSync(true);
    // Replaces the old baseline as a whole and is stored together with the id of the sync it
    // belongs to.
    progress.LegacySyncState.PrevSyncMaterials = std::move(baseline);
    progress.LegacySyncState.PrevSyncGlobalID = _syncedGlobalId;
    for (const auto& [id, amount] : spent) AnalyticsHelper::OnSyncItemSpent(id, amount);
}

void LegacySyncCommand::UpdateInfiniteItems(const CommandContext& context) const {
    if (!_data.infiniteItems) return;
    for (const auto& [id, end] : *_data.infiniteItems) {
        // Lives keep their unlimited time in their own state. An id that is neither a booster nor
        // a mate is passed over.
        if (id == "live") {
            context.Progress.LivesState.Sync(end);
        } else if (BoosterHelper::IsBooster(id) || MateHelper::IsMate(id)) {
            context.Progress.Items.SyncItem(id, end);
        }
    }
}

// The number of finished loops decides before the level does. With 2 loops at level 30 here, a
// reply of 2 loops at 25 leaves 30, while 3 loops at 4 are taken as 3 and 4, since the lower level
// belongs to a later loop. A reply with fewer loops changes nothing.
void LegacySyncCommand::UpdateSagaLoop(const CommandContext& context) const {
    Match3LevelsState& levels = context.Progress.Match3Levels;
    const int localFinished = levels.GetSagaLoopsFinishedForLegacySync();
    const int sagaLevels = static_cast<int>(context.GameData.Match3Levels().Levels.size());
    const auto setLevelsCount = [&] {
        Note(fmt::format("Match3Levels.SagaLoopsLevelsCount {0} -> {1}", levels.SagaLoopsLevelsCount, sagaLevels));
        levels.SagaLoopsLevelsCount = sagaLevels;
    };
    if (_data.sagaLoopsFinished == localFinished) {
        const int index = std::max(levels.SagaLoopsLevelIndex, _data.lastAssignedSagaLoopLevelID);
        if (index != levels.SagaLoopsLevelIndex) {
            Note(fmt::format("Match3Levels.SagaLoopsLevelIndex {0} -> {1}", levels.SagaLoopsLevelIndex, index));
            levels.SagaLoopsLevelIndex = index;
        }
        if (levels.SagaLoopsFinished < 0) {
            Note(fmt::format("Match3Levels.SagaLoopsFinished {0} -> 0", levels.SagaLoopsFinished));
            levels.SagaLoopsFinished = 0;
            setLevelsCount();
        }
    } else if (_data.sagaLoopsFinished > localFinished) {
        Note(fmt::format("Match3Levels.SagaLoopsLevelIndex {0} -> {1}", levels.SagaLoopsLevelIndex,
                         _data.lastAssignedSagaLoopLevelID));
        Note(fmt::format("Match3Levels.SagaLoopsFinished {0} -> {1}", levels.SagaLoopsFinished,
                         _data.sagaLoopsFinished));
        levels.SagaLoopsFinished = _data.sagaLoopsFinished;
        levels.SagaLoopsLevelIndex = _data.lastAssignedSagaLoopLevelID;
        if (levels.SagaLoopsLevelsCount == 0) setLevelsCount();
    }
}

// Completes quests one at a time until as many are done as the server's stage implies, instead of
// writing a number. A house that is further along here keeps its quests as they are.
void LegacySyncCommand::UpdateQuests(const CommandContext& context) const {
    std::vector<std::pair<std::string, int>> stages(_data.houseStage.begin(), _data.houseStage.end());
    std::ranges::stable_sort(stages, [](const auto& a, const auto& b) {
        return HouseIdComparer()(std::optional(a.first), std::optional(b.first));
    });
    for (const auto& [id, stage] : stages) {
        const BuildingTemplate* building = nullptr;
        for (const BuildingTemplate& candidate : context.GameData.Templates().GetAllBuildingsTemplates()) {
            if (candidate.Id == id) building = &candidate;
        }
        // A building that this client does not know is skipped, and the merge goes on.
        if (!building) {
            GameLogger::LogWarning(fmt::format("Updating quests. Unknown house={0}", id), LogTag::LegacySyncCommand);
            continue;
        }
        const auto doneCount = [&] {
            return context.Progress.Quests.GetCompletedHouseQuestsCount(building->QuestsToDisenchant);
        };
        int done = doneCount();
        // Stage 2 means three completed quests, since stage + 1 is the target; the wide type keeps
        // the addition from overflowing. House 1 gets the target 0, so its loop never runs.
        const std::int64_t target = id == "1" ? 0 : std::max<std::int64_t>(done, std::int64_t{stage} + 1);
        while (done < target) {
            const std::optional<std::string> quest =
                BuildingsHelper::GetCurrentBuildingQuest(context.GameData, context.Progress, id);
            // Without a next quest the count cannot rise, and the break keeps the loop from
            // running forever.
            if (!quest) {
                Note(
                    fmt::format("Updating quests. Smth went wrong, no quest for house={0} completed={1} "
                                "expectedFromServer={2}",
                                id, done, target));
                break;
            }
            QuestsHelper::UpdateProgressOnQuestComplete(context.GameData, context.Progress, *building, *quest,
                                                        QuestStateChangeReason::LegacySync);
            done = doneCount();
            Note(fmt::format("Updating quests. house={0} completed={1}", id, done));
        }
    }
}

// A house is touched only when the server's level is higher, and its assigned game is replaced in
// the same move. A house at an equal or higher level here keeps its game even when the reply names
// another.
void LegacySyncCommand::UpdateHouseLevelsAndAssignedGames(const CommandContext& context) const {
    for (const auto& [id, level] : _data.houseLevel) {
        BuildingState* building = context.Progress.Buildings.FindBuildingState(id);
        if (!building) {
            GameLogger::LogWarning(fmt::format("Building update: unknown house={0}", id), LogTag::LegacySyncCommand);
            continue;
        }
        if (building->LevelNumber >= level) continue;
        Note(fmt::format("Building update house={0} {1} -> {2}", id, building->LevelNumber, level));
        building->LevelNumber = level;

        const std::optional<LevelInfo> resolved = _data.AssignedLevel(id);
        const std::shared_ptr<LevelInfo>& current = building->Match3LevelInfo();
        // Equal data keeps the present object. If the reply names no game while the house has one,
        // the game is cleared.
        if (current && resolved && current->HasEqualDataWith(*resolved)) continue;
        if (!current && !resolved) continue;
        auto next = resolved ? std::make_shared<LevelInfo>(*resolved) : nullptr;
        Note("Building level update house=" + id + " " + LevelText(current) + " -> " + LevelText(next));
        building->SetMatch3LevelInfoSilently(std::move(next));
    }
}

// The first house in the order of the states keeps a game, and later ones with the same game lose
// theirs. Games are compared by their data, because the merge above makes separate objects for
// them.
void LegacySyncCommand::RemoveGameDuplicates(const CommandContext& context) const {
    std::vector<LevelInfo> seen;
    for (BuildingState& building : context.Progress.Buildings.States) {
        const std::shared_ptr<LevelInfo>& level = building.Match3LevelInfo();
        if (!level) continue;
        if (std::ranges::any_of(seen, [&](const LevelInfo& other) { return other.HasEqualDataWith(*level); })) {
            Note("Duplicate game removed house=" + building.Id);
            building.SetMatch3LevelInfoSilently(nullptr);
        } else {
            seen.push_back(*level);
        }
    }
}

void LegacySyncCommand::UpdateSpecialEvents(const CommandContext& context) const {
    OffersState& offers = context.Progress.OffersState;
    // The level less one goes to the offers for each record, whether the event has a state here or
    // not and also after its merge failed: level 4 gives 3.
    for (const auto& [id, record] : _data.specialEvents) {
        if (const auto state = offers.GetOffer<SEStateBase>(id)) {
            Note("SE Sync. Update on server sync " + id);
            // One record the event can't read costs that event's merge, not the others' nor the rest of the sync.
            try {
                state->Sync(record, context.Progress.SessionsState.InGameTime, offers);
            } catch (const std::exception& e) {
                GameLogger::LogWarning(fmt::format("SE Sync. {} not merged: {}", id, e.what()),
                                       LogTag::LegacySyncManager);
            }
        }
        // An event not yet known here starts from this progress.
        offers.UpdateSeProgress(id, record.level - 1);
    }
}

void LegacySyncCommand::UpdateBattlePasses(const CommandContext& context) const {
    for (const auto& [id, record] : _data.battlePasses) {
        // Gold, a score or one taken reward is enough to show that the pass was played, which
        // settles its tutorial.
        const bool progressed = record.gold || record.score >= 1 || !record.takenRewards.empty();
        if (progressed && !context.Progress.TutorialsState.BPTutorialCompleted) {
            Note("TutorialsState.BPTutorialCompleted false -> true");
            context.Progress.TutorialsState.BPTutorialCompleted = true;
        }

        const BPLegacyData legacy{.Score = record.score, .Gold = record.gold, .TakenRewards = record.takenRewards};
        const auto* manager = context.Managers.TryGet<BPManager>();
        // With a running model, the rewards still due are worked out before the model receives the
        // same record. Without one the record goes to the stored state and no reward is granted;
        // with neither it has no further effect.
        if (const auto model = manager ? manager->GetModel(id) : nullptr) {
            // Items that travel in the sync's own item lists are not granted twice.
            std::vector<Reward> rewards = model->FindNotTakenRewardsFromSync(record.takenRewards);
            std::erase_if(rewards, [&](const Reward& reward) {
                return LegacySyncHelper::IsSyncableItem(context.GameData, reward.Id);
            });
            RewardHelper::ApplyRewards(context.Progress, context.GameData, rewards,
                                       ItemChangeReason(ItemChangeReasonType::StateSync));
            Note("BP Sync. Update on server sync " + id);
            model->Sync(legacy);
        } else if (const auto state = context.Progress.OffersState.GetOffer<BPStateData>(id)) {
            Note("BP Sync. Update on server sync " + id);
            state->Sync(legacy);
        }
    }
}

void LegacySyncCommand::UpdateAirships(const CommandContext& context) const {
    if (_data.airships.empty()) return;
    auto& airships = context.Progress.OffersState.AvailablePremiumAirships;
    if (!airships) airships.emplace();
    for (const auto& [key, value] : _data.airships) {
        // The reply uses the older client's names: premium_airship_x becomes premium_x before the
        // lookup, so an airship already listed under the new name is found.
        const std::string id = AirshipsHelper::ConvertItemIdAirToVelqor(key);
        if (std::ranges::find(*airships, id) == airships->end()) airships->push_back(id);
    }
}

void LegacySyncCommand::UpdateCollections(const CommandContext& context) const {
    if (_data.collections) {
        for (const auto& [id, times] : *_data.collections) {
            // A collection named in the reply is unlocked and marked as seen even with a count of
            // 0, and its count can only rise.
            CollectionState& state = context.Progress.CollectionsState.GetCollectionState(id);
            if (!state.Unlocked) {
                Note("Collections update collection=" + id + " Unlocked false -> true, CollectionSeen false -> true");
                Note("Collections update collection=" + id + " Unlocked false -> true");
                state.Unlocked = true;
                state.CollectionSeen = true;
            }
            if (state.CollectedTimes < times) {
                Note(fmt::format("Collections update collection={0} CollectedTimes {1} -> {2}", id,
                                 state.CollectedTimes, times));
                state.CollectedTimes = times;
            }
        }
    }
    if (_data.collectionsTutorialPassed && !context.Progress.TutorialsState.CollectionsNewTutorialCompleted) {
        Note("TutorialsState.CollectionsNewTutorialCompleted tutorial changing to true");
        context.Progress.TutorialsState.CollectionsNewTutorialCompleted = true;
    }
}

void LegacySyncCommand::UpdateLastAssignedLevel(const CommandContext& context) const {
    int& next = context.Progress.Match3Levels.NextLevelId;
    // The reply's number is 988 above NextLevelId: 1028 means 40. The subtraction is done in wide
    // numbers so that a very low reply cannot overflow, and a result that is not higher than the
    // present level is ignored.
    const std::int64_t reply = std::int64_t{_data.lastAssignedLevel} - 988;
    if (reply <= next) return;
    Note(fmt::format("Match3Levels.NextLevelId {0} -> {1}", next, reply));
    next = static_cast<int>(reply);
}

// Enters the visit that the reply reports when it is later than the last session before the
// current one. The reply counts in milliseconds, so it is compared as such and then divided by
// 1000 for the date: 5999 becomes second 5.
void LegacySyncCommand::UpdateLastVisitActionDate(const CommandContext& context) const {
    SessionsState& sessions = context.Progress.SessionsState;
    const std::int64_t lastMillis = TimeHelper::GetTimestampMillis(sessions.GetLastSessionButCurrent());
    if (_data.lastVisitActionDate <= lastMillis) return;

    const DateTime date =
        TimeHelper::ConvertEpochTotalSecondsToDateTime(_data.lastVisitActionDate / 1000).ToLocalTime();
    if (auto* manager = context.Managers.TryGet<SessionsManager>()) manager->ForceAddSession(date);
    std::vector<DateTime> dates = sessions.GetLastSessions();
    // The current session stays last: a visit at 11 goes into 9, 12 as 9, 11, 12. A visit later
    // than the last date, or the first of all, goes to the end.
    if (dates.empty() || dates.back() < date) {
        dates.push_back(date);
    } else {
        dates.insert(dates.end() - 1, date);
    }
    Note(fmt::format("SessionsState.Adding date {0}", date.ToString()));
    sessions.SetSessionDates(dates);
    UpdateReturnVisitState(context);
}

// The visit may have changed which return reward is due.
void LegacySyncCommand::UpdateReturnVisitState(const CommandContext& context) const {
    ReturnVisitState& returnVisit = context.Progress.ReturnVisitState;
    // Both the reward and the eased levels must still be pending; otherwise nothing is changed.
    if (!returnVisit.HasPendingReward() || !returnVisit.HasPendingLevelsEasing()) return;
    const ReturnVisitTemplate* now = ReturnVisitHelper::GetReturnVisitTemplate(context);
    const std::string old = returnVisit.PendingReturnVisitTemplateId().value_or("");
    if (now && now->Id == old) {
        // Unchanged; the gift's window still goes from the queue, and the next entry into the town queues it again.
    } else if (now) {
        Note("ReturnVisitState.PendingReturnVisitTemplateId " + old + " -> " + now->Id);
        returnVisit.SetPendingReturnVisit(now->Id);
    } else {
        Note("ReturnVisitState.PendingReturnVisitTemplateId " + old + " -> null");
        returnVisit.ClearPendingReturnVisit();
    }
    if (auto* manager = context.Managers.TryGet<ReturnVisitManager>()) manager->ClearEnqueuedAction();
}

void LegacySyncCommand::UpdatePayLogs(const CommandContext& context) const {
    if (!_data.paylogs) return;
    PaymentsState& payments = context.Progress.PaymentsState;
    // The timestamp serves as the identity of a payment: a key that is unreadable, not positive or
    // already logged is skipped, so a repeated sync adds nothing. The entry has no product and no
    // store id, for the reply carries just the time and the sum.
    for (const auto& [key, usd] : *_data.paylogs) {
        const std::int64_t timestamp = Parsing::TryLong(key).value_or(0);
        if (timestamp <= 0 ||
            std::ranges::any_of(payments.PayLogs, [&](const PayLog& log) { return log.Timestamp == timestamp; }))
            continue;
        payments.AddPayLog(PayLog(std::nullopt, std::nullopt, usd, timestamp, PayLogStatus::CompletedFromSync));
        Note(fmt::format("PaymentsState.AddPayLog timestamp={0} usd={1}", timestamp, usd));
    }
}

void LegacySyncCommand::UpdateClanProfile(const CommandContext& context) const {
    if (!_data.clansProfileID || _data.clansProfileID->empty()) return;
    ClansState& clans = context.Progress.ClansState;
    // Another profile wins when its activity is at least as recent: with 100 here, a reply of 100
    // takes over and 99 is ignored. For the same profile the activity time can only rise.
    if (clans.UserId != _data.clansProfileID) {
        if (_data.lastCommunityActivity < clans.LastClanActivity) return;
        clans.UserId = _data.clansProfileID;
        clans.LastClanActivity = _data.lastCommunityActivity;
    } else if (_data.lastCommunityActivity > clans.LastClanActivity) {
        clans.LastClanActivity = _data.lastCommunityActivity;
    }
}

void LegacySyncCommand::UpdatePuzzles(const CommandContext& context) const {
    const PuzzlesSyncData& reply = _data.puzzlesData;
    // A reply that has puzzles disabled does not lock them here.
    if (!reply.enabled) return;
    PuzzlesState& puzzles = context.Progress.PuzzlesState;
    if (!puzzles.GetIsUnlocked()) {
        Note("PuzzlesState.IsUnlocked false -> true");
        puzzles.SetIsUnlocked(true);
    }
    // Stays 0 without puzzles, so a reply with an offer time above 0 wins.
    std::int64_t local = 0;
    for (const PuzzleState& puzzle : puzzles.GetPuzzlesStates()) local = std::max(local, puzzle.OfferedTimestamp);

    // A later offer on the server replaces the local state even when fewer pieces are assembled
    // there. The list, the active puzzle, its pieces and the cycle index are taken together, so
    // that they match each other.
    if (reply.lastOfferedSeconds > local) {
        Note("PuzzlesState.Puzzles updating from server because lastOfferedSeconds greater");
        std::vector<PuzzleState> list;
        for (const PuzzleSyncData& puzzle : reply.puzzles)
            list.push_back({puzzle.id, puzzle.offeredTimestamp, puzzle.offeredCount});
        puzzles.SetPuzzlesStates(std::move(list));
        Note("PuzzlesState.ActivePuzzleId " + puzzles.ActivePuzzleId.value_or("") + " -> " +
             reply.activeId.value_or(""));
        Note(fmt::format("PuzzlesState.ActivePuzzleAssembledPiecesCount {0} -> {1}",
                         puzzles.ActivePuzzleAssembledPiecesCount, reply.activeAssembled));
        Note(fmt::format("PuzzlesState.NextCycledPuzzleIndex {0} -> {1}", puzzles.NextCycledPuzzleIndex,
                         reply.nextCycledPuzzleIndex));
        puzzles.ActivePuzzleId = reply.activeId;
        puzzles.ActivePuzzleAssembledPiecesCount = reply.activeAssembled;
        puzzles.NextCycledPuzzleIndex = reply.nextCycledPuzzleIndex;
    } else if (reply.lastOfferedSeconds == local && puzzles.ActivePuzzleId) {
        // Both sides know the same last offer. No active puzzle in the reply ends the local one;
        // for the same puzzle the higher count stays, so 3 here and 5 there give 5. If the ids
        // differ, or the reply's offer is older, the local state is kept.
        if (!reply.activeId) {
            Note("PuzzlesState.ActivePuzzleId " + *puzzles.ActivePuzzleId + " -> null");
            Note(fmt::format("PuzzlesState.ActivePuzzleAssembledPiecesCount {0} -> 0",
                             puzzles.ActivePuzzleAssembledPiecesCount));
            puzzles.ActivePuzzleId.reset();
            puzzles.ActivePuzzleAssembledPiecesCount = 0;
        } else if (reply.activeId == puzzles.ActivePuzzleId &&
                   reply.activeAssembled > puzzles.ActivePuzzleAssembledPiecesCount) {
            Note(fmt::format("PuzzlesState.ActivePuzzleAssembledPiecesCount {0} -> {1}",
                             puzzles.ActivePuzzleAssembledPiecesCount, reply.activeAssembled));
            puzzles.ActivePuzzleAssembledPiecesCount = reply.activeAssembled;
        }
    }
}

void LegacySyncCommand::UpdateTutorials(const CommandContext& context) const {
    TutorialsState& t = context.Progress.TutorialsState;
    const int restored = BuildingsHelper::GetDisenchantedBuildingsCount(context.Progress);
    const int nextLevel = context.Progress.Match3Levels.NextLevelId;
    RaiseAll("hard tutorials changing to true. Previous values:",
             {{"IntroTutorialLevelCompleted", &t.IntroTutorialLevelCompleted},
              {"IntroTutorialLevelCutsceneSeen", &t.IntroTutorialLevelCutsceneSeen},
              {"IntroTutorialDisenchantCompleted", &t.IntroTutorialDisenchantCompleted},
              {"IntroTutorialCompleted", &t.IntroTutorialCompleted}});
    if (restored >= 3)
        RaiseAll("beginner tutorials changing to true due to house progress. Previous values:",
                 {{"IntroShowQuestTutorialCompleted", &t.IntroShowQuestTutorialCompleted},
                  {"IntroCollectMaterialTutorialCompleted", &t.IntroCollectMaterialTutorialCompleted},
                  {"IntroFindMaterialTutorialCompleted", &t.IntroFindMaterialTutorialCompleted},
                  {"IntroBriefingTutorialCompleted", &t.IntroBriefingTutorialCompleted}});
    // From level 40 on, all three booster tutorials are settled by the level alone; below it each
    // depends on the restored houses.
    if (nextLevel >= 40) {
        RaiseAll("boosters tutorials changing to true due to level progress. Previous values:",
                 {{"UnlockBlastTutorialCompleted", &t.UnlockBlastTutorialCompleted},
                  {"UnlockStarTutorialCompleted", &t.UnlockStarTutorialCompleted},
                  {"UnlockLightningTutorialCompleted", &t.UnlockLightningTutorialCompleted}});
    } else {
        const std::tuple<BoosterId, std::string_view, bool*> boosters[] = {
            {BoosterId::BLAST, "Blast", &t.UnlockBlastTutorialCompleted},
            {BoosterId::STAR, "Star", &t.UnlockStarTutorialCompleted},
            {BoosterId::LIGHTNING, "Lightning", &t.UnlockLightningTutorialCompleted}};
        for (const auto& [booster, name, flag] : boosters) {
            const BoosterTemplate* templ = context.GameData.Templates().GetBoosterTemplate(booster);
            // A booster whose RequiresBuilding is 4 needs 5 restored houses. Without a template
            // the flag stays as it is.
            if (*flag || !templ || restored < templ->RequiresBuilding + 1) continue;
            Note(fmt::format(
                "TutorialsState.Unlock{}TutorialCompleted tutorial changing to true due to house progress.", name));
            *flag = true;
        }
    }
    // Not tied to the branch above: at level 40 the booster flags are set and these are not yet,
    // at 41 both are.
    if (nextLevel >= 41)
        RaiseAll("tricks tutorials changing to true due to level progress. Previous values:",
                 {{"TrickHummerTutorialCompleted", &t.TrickHummerTutorialCompleted},
                  {"TrickBombTutorialCompleted", &t.TrickBombTutorialCompleted},
                  {"TrickColorTutorialCompleted", &t.TrickColorTutorialCompleted},
                  {"TrickGloveTutorialCompleted", &t.TrickGloveTutorialCompleted}});
}

// Adds avatars and never removes any: a value below 1 is skipped and does not take an owned avatar
// away, and a key that yields no id is passed over.
void LegacySyncCommand::UpdateAvatars(const CommandContext& context) const {
    std::vector<std::string>& avatars = context.Progress.AvatarsState.PremiumAvatars;
    for (const auto& [key, value] : _data.avatars) {
        if (value < 1) continue;
        const std::string id = LegacySyncHelper::AvatarId(key);
        if (id.empty() || std::ranges::find(avatars, id) != avatars.end()) continue;
        avatars.push_back(id);
        Note("AvatarsState.PremiumAvatars added " + id);
    }
}

}  // namespace Kavro
