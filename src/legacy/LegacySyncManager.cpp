/*
 * Reports the player's progress to the sync server and holds an accepted reply until
 * ApplyPendingData hands it on to be merged. Events, a return to the foreground and direct callers
 * end in TrySync, which either sends a request or marks it as pending for the timer. The state
 * goes from WaitingForTrigger through SendingRequest, WaitingForApply and Applying back to the
 * start, and a failed or refused request returns there directly. TrySync must set the id flags
 * before BuildSyncData runs, because item deltas are measured by them. The snapshots taken while
 * building are what the later commands receive.
 */
#include "legacy/LegacySyncManager.h"

#include <fmt/format.h>

#include "battlepass/BPStateData.h"
#include "clans/events/ClanEvents.h"
#include "core/Constants.h"
#include "core/events/CoreEvents.h"
#include "core/log/GameLogger.h"
#include "core/random/Random.h"
#include "core/time/TimeHelper.h"
#include "core/utils/Saturating.h"
#include "events/Marathon.h"
#include "events/SEState.h"
#include "gamedata/GameData.h"
#include "gamedata/TemplatesData.h"
#include "gamedata/levels/LevelInfo.h"
#include "legacy/AirshipsHelper.h"
#include "legacy/LegacySyncCommand.h"
#include "progress/PlayerProgress.h"
#include "progress/checks/ReplyBounds.h"
#include "progress/items/ItemEvents.h"
#include "progress/player/AccountCommands.h"
#include "progress/save/PlayerProgressSaveLocalManager.h"
#include "progress/town/BuildingsHelper.h"
#include "server/client/GameServer.h"
#include "server/restore/PlayerProgressSaviourManager.h"
#include "session/GameSession.h"
#include "town/achievements/Achievements.h"
#include "ui/loading/GameLoadingUI.h"

namespace Kavro {
namespace {

// These are matched as whole strings against commandType, so a command renamed elsewhere but not
// here stops triggering without any error. What it changed still goes out with the next sync,
// since BuildSyncData reads the progress and not the command.
constexpr const char* TriggerCommands[] = {
    "CompleteCurrentBuildingQuestCommand",
    "FinishMatch3Command",
    "FinishSEMatch3Command",
    "FinishMarathonMatch3Command",
    "CompleteSECommand",
    "FinishSeCommand",
    "ExpireNotStartedMarathonCommand",
    "CompleteMarathonCommand",
    "TakeMarathonProgressRewardCommand",
    "BPTakeRewardCommand",
    "BPApplyTaskProgressCommand",
    "ProcessInAppReferrersCommand",
    "SetCollectionsTutorialCompletedCommand",
    "CompleteInAppPurchaseCommand",
    "UnlockPuzzlesCommand",
    "ActivateNextPuzzleCommand",
    "CompleteActivePuzzleCommand",
    "AssemblePiecesToActivePuzzleCommand",
    "UpdateSaviourSaveIDCommand",
};

// Indexed by the enum's numeric value, so the names must keep the order and number of
// LegacySyncState; a state without a name would read past the array.
std::string_view StateName(LegacySyncManager::LegacySyncState state) {
    constexpr std::string_view names[] = {"WaitingForTrigger", "SendingRequest", "WaitingForApply", "Applying"};
    return names[static_cast<int>(state)];
}

// The first entry with the id wins, and an absent id counts as 0, so FillConsumables can treat an
// empty baseline as nothing agreed yet.
int FindCount(const std::vector<ItemState>& items, std::string_view id) {
    for (const ItemState& item : items) {
        if (item.Id == id) return item.Count;
    }
    return 0;
}

}  // namespace

// The feature flag is read once, here, and a session without templates counts as having it off.
// There are then no subscriptions and no timer, and a call needs forceSync to send anything.
LegacySyncManager::LegacySyncManager(GameSession& session)
    : _gameSession(&session),
      _isFeatureAvailable(session.GameData.HasTemplates() &&
                          session.GameData.Templates().IsGameFeatureAvailable(GameFeatures::LegacySync)) {
    if (_isFeatureAvailable) {
        for (const char* name : TriggerCommands) _triggerCommands.insert(name);
        // Evaluated when the event arrives, not here, so it sees the SaveID of that moment; with a
        // SaveID of 2 the command starts no sync.
        _triggerCheckers["UpdateSaviourSaveIDCommand"] = [this] { return _gameSession->PlayerProgress().SaveID == 1; };
        SubscriberBase::Subscribe();
        MonoGameHelper::AddOnAppPauseListener(this, [this](bool paused) { OnAppPause(paused); });
        // TrySync only marks a request that it can't send yet. Without this tick the mark would
        // wait for the next trigger.
        _checkPendingRequestTimer =
            MonoGameHelper::AddTimer(this, 0, MinSyncDelaySeconds, [this] { CheckPendingRequest(); });
    }
    GameLoadingUI::ReportProgress(Constants::LegacySync_Progress_Start);
}

// TrySync, ApplyPendingData and ClearLegacySyncState return at once when the session is null. The
// pause listener and the timer run lambdas that capture this object, so both must be removed
// before it is destroyed.
void LegacySyncManager::Dispose() {
    _gameSession = nullptr;
    SubscriberBase::Unsubscribe();
    MonoGameHelper::RemoveAppPauseListener(this);
    _checkPendingRequestTimer.Dispose();
}

// The state is assigned nowhere else, so the log shows each transition in order.
void LegacySyncManager::SetState(LegacySyncState state) {
    _currentState = state;
    GameLogger::Log(fmt::format("state={}", StateName(state)), LogTag::LegacySyncManager);
}

// A listed command without a checker passes on its name alone; one with a checker must satisfy
// that too.
void LegacySyncManager::OnEvent(const PlayerProgressChangedEvent& e) {
    if (!e.commandType || !_triggerCommands.contains(*e.commandType)) return;
    const auto checker = _triggerCheckers.find(*e.commandType);
    if (checker != _triggerCheckers.end() && !checker->second()) return;
    TrySync(false);
}

// A completed sign-in can make GlobalSyncId choose another id, and TrySync then measures the
// report against that id.
void LegacySyncManager::OnEvent(const MobileSocialAuthCompleteEvent& e) {
    if (e.IsAuthenticated) TrySync(false);
}

void LegacySyncManager::OnEvent(const FBAuthCompleteEvent& e) {
    if (e.IsAuthenticated) TrySync(false);
}

// Changes made for StateSync are skipped, as merging the server's data could otherwise set off a
// report of itself. One syncable id is enough, because the report covers the other items anyway.
void LegacySyncManager::OnEvent(const RewardsAppliedEvent& e) {
    if (e.Reason.Reason == ItemChangeReasonType::StateSync || !_gameSession) return;
    for (const std::string& id : e.ChangedItemIds) {
        if (LegacySyncHelper::IsSyncableItem(_gameSession->GameData, id)) return TrySync(false);
    }
}

void LegacySyncManager::OnEvent(const ClanProfileUpdatedEvent& e) {
    if (!e.ProfileId.empty()) TrySync(false);
}

// Repeated notices of the same state are dropped, so one return to the foreground asks for one
// sync. The flag starts as false, so a first notice of "not paused" does nothing.
void LegacySyncManager::OnAppPause(bool paused) {
    if (paused == _isAppPaused) return;
    _isAppPaused = paused;
    if (!paused) TrySync(false);
}

// An ordinary pending request is tried on the next tick, while the retry after a lost record also
// waits for its backoff. TrySync checks its conditions again, so the request may stay pending
// after a tick.
void LegacySyncManager::CheckPendingRequest() {
    if (!_syncRequestIsPending) return;
    if (_isRecordLostRetry && !_recordLostRetry.IsDue(static_cast<double>(TimeHelper::NowTotalSeconds()))) return;
    TrySync(false);
}

// WaitingForApply is allowed so that newer progress can go out before the earlier reply is merged.
// SendingRequest and Applying are not, so TrySync can't overwrite the deltas and snapshots while a
// request is out or a merge runs.
bool LegacySyncManager::IsInStateForSyncRequest() const {
    return _currentState == LegacySyncState::WaitingForTrigger || _currentState == LegacySyncState::WaitingForApply;
}

// Takes the first id present, in the order Facebook, social, user; an empty Facebook or social id
// counts as absent. With an empty FacebookID, SocialID "s1" and UserID "u1" the result is "s1".
std::optional<std::string> LegacySyncManager::GlobalSyncId() const {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    if (progress.FacebookID && !progress.FacebookID->empty()) return progress.FacebookID;
    if (progress.SocialID && !progress.SocialID->empty()) return progress.SocialID;
    return progress.UserID;
}

// forceSync overrides the feature flag alone; the remaining conditions still apply. If one fails,
// nothing is sent and the request is only marked as pending.
void LegacySyncManager::TrySync(bool forceSync) {
    if (!_gameSession) return;
    // Asked for now, by a trigger or by the timer once the wait is over.
    _isRecordLostRetry = false;
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const std::int64_t now = TimeHelper::NowTotalSeconds();
    const auto* saviour = _gameSession->Managers.TryGet<PlayerProgressSaviourManager>();
    // A session without a saviour manager doesn't wait for one. The time test works in whole
    // seconds: after a request at 100, second 109 gives 9 and is refused, and second 110 gives 10
    // and passes.
    const bool allowed = (_isFeatureAvailable || forceSync) && (!saviour || saviour->SavedToServer()) &&
                         GlobalSyncId() && progress.TutorialsState.IntroTutorialCompleted &&
                         IsInStateForSyncRequest() && now - _lastSyncTime > MinSyncDelaySeconds - 1;
    if (!allowed) {
        _syncRequestIsPending = true;
        return;
    }

    _syncRequestIsPending = false;
    // Taken when sending rather than on the reply, so a request that fails keeps the same distance
    // to the next.
    _lastSyncTime = now;
    SetState(LegacySyncState::SendingRequest);

    // Kept for the whole exchange: OnReply and ApplyPendingData pass on this copy even if a
    // sign-in changes GlobalSyncId meanwhile.
    _syncedGlobalId = *GlobalSyncId();
    const Kavro::LegacySyncState& saved = progress.LegacySyncState;
    _syncFromNewSyncId = saved.PrevSyncGlobalID != _syncedGlobalId;
    // There are three cases. The id of the last agreed sync gets deltas from the agreed counts; a
    // new id that was already sent to gets the whole counts less what was sent; an id that matches
    // neither gets the whole counts.
    _ignoreNewDelta = _syncFromNewSyncId && saved.PrevSentSyncGlobalID != _syncedGlobalId;

    const ServerConfigData& config = GameServer::Config();
    const std::string data = BuildSyncData().Serialize();
    RequestParameters parameters{{"userId", _syncedGlobalId},
                                 {"data", data},
                                 {"from", progress.UserID},
                                 {"mobileClientVersion", progress.CurrentClientVersion.ToString()},
                                 {"appName", config.GetSyncAppName()}};
    // A report of changes names the record that they follow, so that a server without it refuses them rather than
    // count them from nothing; a report of the whole counts can begin a record.
    if (!(_syncFromNewSyncId && _ignoreNewDelta)) GameServerUtils::AddParam(parameters, "baseline", _syncedGlobalId);
    // BuildSyncData has just filled _lastSentDeltas, so this can't move above it. An unanswered
    // number keeps the request numbered even without deltas: if +3 went unanswered and the player
    // then spent those 3, the server may still have counted them.
    const bool numbered = !_lastSentDeltas.empty() || saved.UnansweredRequestNumber;
    if (numbered) {
        GameServerUtils::AddParam(parameters, "r", RequestNumber());
        std::optional<int>& sends = _gameSession->PlayerProgress().LegacySyncState.UnansweredRequestSends;
        // Counts the requests that carry this number: 1 for the first and 2 when it is sent again.
        // The attempts set below don't raise it.
        sends = sends.value_or(0) + 1;
        GameServerUtils::AddParam(parameters, "sends", std::to_string(*sends));
        // What the report counts is on the disk too: a game killed before it saved the changes that it reports would
        // otherwise get them once more from the server's record.
        if (auto* save = _gameSession->Managers.TryGet<PlayerProgressSaveLocalManager>()) save->SavePlayerProgress();
    }
    GameServer::CreateUrlRequest(std::move(parameters), false, "", numbered)
        .SetUri(config.LegacyStateSyncUrl())
        .SetAttempts(3)
        .SetSuccessCallback(this, [this](const ServerResponce& reply) { OnReply(reply.ToString()); })
        .SetErrorCallback(this, [this](const ServerErrorResponce& error) { OnFailure(error); })
        .SendPost("LegacySyncState");
}

// A report of item changes is numbered, and the number is on the disk before the report leaves (the caller saves): a
// game killed before it took the reply sends its changes again under the same number, which the server counts once.
// The time and the shared random source repeat when the clock comes back to a moment it has shown, and the server
// would then take other changes for a repeat of an earlier report and count only their difference; the count of
// numbered reports, saved with the number, never repeats.
std::string LegacySyncManager::RequestNumber() {
    Kavro::LegacySyncState& saved = _gameSession->PlayerProgress().LegacySyncState;
    std::optional<std::string>& number = saved.UnansweredRequestNumber;
    if (number) return *number;
    // A save from outside may hold any count; it stops at the end of its type rather than wrap round.
    const std::int64_t count = AddSaturated(saved.NumberedReports.value_or(0), 1);
    saved.NumberedReports = count;
    // The draw is padded to six digits: at second 1000, with a draw of 0.03125 and 7 reports
    // saved, the number is "1000031250.8".
    number = fmt::format("{}{:06}.{}", TimeHelper::NowTotalSeconds(),
                         static_cast<int>(GlobalRandom().NextDouble() * 1'000'000), count);
    return *number;
}

void LegacySyncManager::OnReply(const std::string& text) {
    LegacySyncData reply;
    try {
        reply = LegacySyncData::Deserialize(text);
    } catch (const std::exception& error) {
        // The server's view is unknown, so nothing counts as taken: the deltas go again with the next request.
        GameLogger::LogWarning(fmt::format("Unreadable sync reply: {}", error.what()), LogTag::LegacySyncManager);
        return SetState(LegacySyncState::WaitingForTrigger);
    }
    // A reply with a value that no play can reach is refused whole, like one that cannot be read: nothing of it is
    // merged, kept for the events and passes that start later, or counted as taken, so none of it is ever reported.
    ReplyBounds bounds(_gameSession->GameData, TimeHelper::NowTotalSeconds());
    if (!reply.IsBelievable(bounds, _gameSession->GameData, _gameSession->PlayerProgress())) {
        GameLogger::LogError("Sync reply refused: " + bounds.Reason(), LogTag::LegacySyncManager);
        return SetState(LegacySyncState::WaitingForTrigger);
    }
    _recordLostRetry.Succeeded();
    // Replaces an earlier reply even if that one was never applied, so the newest accepted view is
    // the one merged.
    _pendingSyncData = std::move(reply);
    // TrySync can't start another request while one is out, so these members still describe the
    // request being answered. The state changes only afterwards, so ApplyPendingData does nothing
    // until the command has run.
    _gameSession->CommandProcessor().TryExecute(
        LegacySyncRequestSuccessCommand(_syncedGlobalId, _syncFromNewSyncId, _lastSentDeltas, _ignoreNewDelta));
    SetState(LegacySyncState::WaitingForApply);
}

void LegacySyncManager::OnFailure(const ServerErrorResponce& error) {
    // The server lost the record (its data was cleared, or the player came from another server's folder): the counts
    // that this client agreed with it mean nothing now, and the next report, soon, carries the whole counts.
    const auto reported = ServerErrorResponce::FromReply(error.Status);
    if (_gameSession && reported && reported->Error == NoRecordError) {
        GameLogger::LogWarning("The sync server holds no record of the player: the next report counts everything",
                               LogTag::LegacySyncManager);
        _gameSession->CommandProcessor().TryExecute(LegacySyncRecordLostCommand());
        // This lets the timer retry without a new trigger. Other failures set no mark, so their
        // changes wait for the next trigger or for a mark made while the request was out.
        _syncRequestIsPending = true;
        _isRecordLostRetry = true;
        _recordLostRetry.Failed(static_cast<double>(TimeHelper::NowTotalSeconds()));
    }
    SetState(LegacySyncState::WaitingForTrigger);
}

// Does nothing unless an accepted reply is waiting. A trigger raised while the command runs finds
// the state Applying and is only marked for the timer. The reply is kept afterwards, so the
// lookups below still answer from it.
void LegacySyncManager::ApplyPendingData() {
    if (_currentState != LegacySyncState::WaitingForApply || !_gameSession) return;
    SetState(LegacySyncState::Applying);
    _gameSession->CommandProcessor().TryExecute(LegacySyncCommand(*_pendingSyncData, _ppConsumablesWhenLastSent,
                                                                  _prevSyncConsumablesWhenLastSent, _syncedGlobalId,
                                                                  _syncFromNewSyncId));
    SetState(LegacySyncState::WaitingForTrigger);
}

bool LegacySyncManager::HasSESyncData(std::string_view id) const {
    return _pendingSyncData && _pendingSyncData->specialEvents.contains(std::string(id));
}

bool LegacySyncManager::HasBPSyncData(std::string_view id) const {
    return _pendingSyncData && _pendingSyncData->battlePasses.contains(std::string(id));
}

// Call HasSESyncData first, because the optional is read unchecked here. The reference points into
// the stored reply, which the next accepted one replaces, so don't keep it.
const SESyncData& LegacySyncManager::GetLastReceivedSESyncData(std::string_view id) const {
    return _pendingSyncData->specialEvents.at(std::string(id));
}

const BPSyncData& LegacySyncManager::GetLastReceivedBPSyncData(std::string_view id) const {
    return _pendingSyncData->battlePasses.at(std::string(id));
}

// Sends in any state and without regard to the delay between syncs. The answer is only logged, and
// the counts saved on this side stay as they are.
void LegacySyncManager::ClearLegacySyncState() {
    const std::optional<std::string> id = _gameSession ? GlobalSyncId() : std::nullopt;
    if (!id) return;
    GameServer::CreateUrlRequest(RequestParameters{{"userId", *id}, {"action", "clearState"}, {"reqId", "ignore"}})
        .SetUri(GameServer::Config().LegacyStateSyncUrl())
        .SetSuccessCallback(this,
                            [](const ServerResponce& reply) {
                                GameLogger::Log("clear legacy sync server response: " + reply.ToString(),
                                                LogTag::LegacySyncManager);
                            })
        .SendGet("ClearLegacySyncState", true);
}

void LegacySyncManager::FillConsumables(LegacySyncData& data) {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const Kavro::LegacySyncState& saved = progress.LegacySyncState;
    _ppConsumablesWhenLastSent.clear();
    _prevSyncConsumablesWhenLastSent.clear();
    const std::vector<ItemState> baseline = _syncFromNewSyncId ? std::vector<ItemState>() : saved.PrevSyncMaterials;

    OrderedMap<std::string, int> materials;
    for (const ItemState& item : progress.Items.States) {
        if (!LegacySyncHelper::IsSyncableCountItem(_gameSession->GameData, item.Id)) continue;
        int delta = item.Count - FindCount(baseline, item.Id);
        // With 10 agreed, +2 reported since and 15 held, the delta is 15 - 10 - 2 = 3. For a new
        // id the baseline is empty: 15 - 2 = 13 if 2 was already sent to it, or the full 15 if
        // nothing was.
        if (!(_syncFromNewSyncId && _ignoreNewDelta))
            delta -= saved.GetSentDeltaSincePrevSync(item.Id, _syncFromNewSyncId);
        // The snapshot takes unchanged items too, while the report leaves out a delta of 0.
        _ppConsumablesWhenLastSent[item.Id] = item.Count;
        if (delta != 0) materials[item.Id] = delta;
    }
    // An unlimited item is counted by what the player holds beneath its unlimited time. An item that the player no
    // longer holds goes to 0 on the server too: minus the agreed count and minus what was reported since, which the
    // server has counted already.
    for (const ItemState& entry : baseline) {
        if (progress.Items.GetFiniteItemCount(entry.Id) == 0 && entry.Count > 0) {
            const int sent = _syncFromNewSyncId && _ignoreNewDelta
                                 ? 0
                                 : saved.GetSentDeltaSincePrevSync(entry.Id, _syncFromNewSyncId);
            // Replaces whatever the first loop stored for the item. With 10 agreed and +2 reported
            // since, it sends -12; with -10 reported since, the result is 0 and the entry is
            // dropped, as the server already has it.
            materials[entry.Id] = -entry.Count - sent;
            if (materials[entry.Id] == 0) materials.erase(entry.Id);
        }
        _prevSyncConsumablesWhenLastSent.push_back(entry);
    }
    // Copied before the move below empties the map; OnReply passes this copy on as what the server
    // has taken.
    _lastSentDeltas = materials;
    data.materials = std::move(materials);
}

// Levels are sent as completed plus one, so 4 completed gives level 5. The highest level stays 1
// unless the state can roll back; one that once completed 6 sends 7. The casts are independent, so
// each adds its own fields to the same record.
void LegacySyncManager::FillSpecialEventsData(LegacySyncData& data) {
    for (const auto& state : _gameSession->PlayerProgress().OffersState.GetOffersByType<SEStateBase>()) {
        SESyncData& record = data.specialEvents[state->Id];
        record.level = state->LevelsComplete + 1;
        record.maxLevel = 1;
        record.finished = state->IsFinished();
        if (const auto* rollBack = dynamic_cast<const SEStateRollBack*>(state.get())) {
            record.maxLevel = rollBack->MaxLevelsComplete + 1;
            record.customTime = rollBack->LastLevelChangeSeconds;
        }
        if (const auto* marathon = dynamic_cast<const SEStateMarathon*>(state.get())) {
            record.marathonLevels = marathon->GetCompletedLevelsForLegacySync();
            record.marathonRewards = marathon->GetRewardsTakenForLegacySync();
        }
        if (const auto* blockers = dynamic_cast<const SEStateBlockers*>(state.get())) {
            record.blockersKeys = blockers->BlockerKeysCollected;
            record.blockersStage = blockers->LastUnlockedStageInd;
        }
    }
}

void LegacySyncManager::FillBattlePassesData(LegacySyncData& data) {
    for (const auto& state : _gameSession->PlayerProgress().OffersState.GetOffersByType<BPStateData>()) {
        data.battlePasses[state->Id] = {.score = state->Score,
                                        .gold = state->GoldPassPurchased,
                                        .takenRewards = state->GetTakenRewardsForLegacySync()};
    }
}

// More than a read: FillConsumables replaces the snapshots and _lastSentDeltas, and it uses the id
// flags left by the last TrySync that sent. A call while a request is out therefore changes what
// OnReply passes on.
LegacySyncData LegacySyncManager::BuildSyncData() {
    const PlayerProgress& progress = _gameSession->PlayerProgress();
    const GameData& gameData = _gameSession->GameData;
    LegacySyncData data;

    for (const BuildingState& building : progress.Buildings.States) {
        const int done =
            progress.Quests.GetCompletedHouseQuestsCount(BuildingsHelper::GetAllBuildingQuests(gameData, building.Id));
        // Building "1" is sent as 0 whatever its quests. Others send the index of the last
        // completed quest, so 3 done gives 2, and a building with none done has no entry.
        if (building.Id == "1") {
            data.houseStage[building.Id] = 0;
        } else if (done > 0) {
            data.houseStage[building.Id] = done - 1;
        }
        if (building.State == BuildingsEnchantState::Disenchanted) data.houseLevel[building.Id] = building.LevelNumber;
        if (const auto& level = building.Match3LevelInfo()) {
            const std::string fullId = Match3LevelsHelper::ConvertLevelInfoToFullID(*level);
            // Outside a cycle, level 11 goes as the number 11 + 989 = 1000. In cycle 2 it goes as
            // the text "2_1000", and only for the "saga" group, while the full id is sent for any
            // group.
            if (!level->Cycle) {
                data.houseGame[building.Id] = level->LevelId + FlashSagaInitIndex;
                data.houseGameFullID[building.Id] = fullId;
            } else {
                if (level->LevelGroup == "saga")
                    data.houseLoopedGame[building.Id] =
                        fmt::format("{}_{}", *level->Cycle, level->LevelId + FlashSagaInitIndex);
                data.houseLoopedGameFullID[building.Id] = fullId;
            }
        }
    }

    FillConsumables(data);
    FillSpecialEventsData(data);
    FillBattlePassesData(data);

    // The loops walk the templates and not the player's items, so each booster and mate gets an
    // entry whatever time is left on it.
    OrderedMap<std::string, std::int64_t> infinite;
    infinite["live"] = progress.LivesState.GetInfiniteTimeEnd();
    for (const auto& booster : gameData.Templates().GetAllBoosterTemplates())
        infinite[booster.ItemId] = progress.Items.GetInfiniteTimeEnd(booster.ItemId);
    for (const auto& mate : gameData.Templates().GetAllMatesTemplates())
        infinite[mate.ItemId] = progress.Items.GetInfiniteTimeEnd(mate.ItemId);
    data.infiniteItems = std::move(infinite);

    // The level before the next one, in the older client's numbering: a NextLevelId of 12 gives 12
    // + 989 - 1 = 1000.
    data.lastAssignedLevel = progress.Match3Levels.NextLevelId + FlashSagaInitIndex - 1;
    data.lastAssignedSagaLoopLevelID = progress.Match3Levels.SagaLoopsLevelIndex;
    data.sagaLoopsFinished = progress.Match3Levels.GetSagaLoopsFinishedForLegacySync();
    // Uses the session before the current one, so the visit now in progress doesn't count as the
    // last.
    data.lastVisitActionDate = progress.SessionsState.GetLastSessionButCurrent().ToUniversalTime().SinceEpoch().count();

    if (progress.OffersState.AvailablePremiumAirships) {
        for (const std::string& id : *progress.OffersState.AvailablePremiumAirships)
            data.airships[AirshipsHelper::ConvertItemIdVelqorToAir(id)] = 1;
    }
    OrderedMap<std::string, int> collections;
    // A locked collection is left out instead of being sent with a count of 0.
    for (const CollectionState& collection : progress.CollectionsState.States) {
        if (collection.Unlocked) collections[collection.Id] = collection.CollectedTimes;
    }
    data.collections = std::move(collections);
    OrderedMap<std::string, float> paylogs;
    for (const PayLog& log : progress.PaymentsState.PayLogs) {
        if (log.IsCompleted()) paylogs[std::to_string(log.Timestamp)] = log.Usd;
    }
    data.paylogs = std::move(paylogs);

    if (progress.ClansState.HasProfile()) {
        data.clansProfileID = progress.ClansState.UserId;
        data.lastCommunityActivity = progress.ClansState.LastClanActivity;
    }
    for (const std::string& avatar : progress.AvatarsState.PremiumAvatars) data.avatars["avatar_" + avatar] = 1;

    const PuzzlesState& puzzles = progress.PuzzlesState;
    // While puzzles are locked, the whole block keeps its default values.
    if (puzzles.GetIsUnlocked()) {
        data.puzzlesData.enabled = true;
        data.puzzlesData.activeId = puzzles.ActivePuzzleId;
        data.puzzlesData.activeAssembled = puzzles.ActivePuzzleAssembledPiecesCount;
        data.puzzlesData.nextCycledPuzzleIndex = puzzles.NextCycledPuzzleIndex;
        for (const PuzzleState& puzzle : puzzles.GetPuzzlesStates()) {
            // A running maximum, since the list isn't assumed to be in order of time: offers at
            // 50, 80 and 60 leave 80.
            data.puzzlesData.lastOfferedSeconds =
                std::max(data.puzzlesData.lastOfferedSeconds, puzzle.OfferedTimestamp);
            data.puzzlesData.puzzles.push_back({puzzle.Id, puzzle.OfferedTimestamp, puzzle.OfferedTimes});
        }
    }
    data.collectionsTutorialPassed = progress.TutorialsState.CollectionsNewTutorialCompleted;
    return data;
}

}  // namespace Kavro
