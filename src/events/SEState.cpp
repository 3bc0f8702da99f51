/*
 * Saves an event's progress and merges in the progress that arrives from another client. In the
 * default and blockers states a number is taken over only when it is higher than the local one, so
 * syncing can't lose progress. The roll-back state can rightly go down, so there the later change
 * wins. Levels are merged first, since the scene flags are derived from them, and finishing comes
 * last.
 */
#include "events/SEState.h"

#include <fmt/format.h>

#include "core/json/JsonFields.h"
#include "core/json/JsonTypes.h"
#include "core/log/GameLogger.h"
#include "progress/offers/OffersState.h"

namespace Kavro {

namespace {
const JsonSubclass<SEStateDefault, SEStateBase, OfferStateBase> seDefaultType("SEStateDefault");
const JsonSubclass<SEStateBlockers, SEStateDefault, SEStateBase, OfferStateBase> seBlockersType("SEStateBlockers");
const JsonSubclass<SEStateRollBack, SEStateDefault, SEStateBase, OfferStateBase> seRollBackType("SEStateRollBack");
}  // namespace

void SECollectionState::Describe(JsonFields& fields) {
    fields.Add("Rewards", Rewards);
}

// Each derived Describe calls its base first, so a state carries the fields of its whole chain.
// The strings are the names in the saved JSON; changing one cuts existing saves off from that
// value.
void SEStateBase::Describe(JsonFields& fields) {
    OfferStateBase::Describe(fields);
    fields.Add("WelcomeSceneSeen", WelcomeSceneSeen);
    fields.Add("LevelsComplete", LevelsComplete);
    fields.Add("CustomTime", CustomTime);
}

void SEStateDefault::Describe(JsonFields& fields) {
    SEStateBase::Describe(fields);
    fields.Add("CollectionStates", CollectionStates);
}

void SEStateBlockers::Describe(JsonFields& fields) {
    SEStateDefault::Describe(fields);
    fields.Add("BlockerKeysCollected", BlockerKeysCollected);
    fields.Add("LastUnlockedStageInd", LastUnlockedStageInd);
    fields.Add("LastSeenIsEnoughKeys", LastSeenIsEnoughKeys);
}

void SEStateRollBack::Describe(JsonFields& fields) {
    SEStateDefault::Describe(fields);
    fields.Add("RollBackPending", RollBackPending);
    fields.Add("RollbackLoopId", RollbackLoopId);
    fields.Add("LevelFailedSceneSeen", LevelFailedSceneSeen);
    fields.Add("MapTutorialCompleted", MapTutorialCompleted);
    fields.Add("LastLevelChangeSeconds", LastLevelChangeSeconds);
    fields.Add("MaxLevelsComplete", MaxLevelsComplete);
}

namespace {

// Takes references, so it has to be called before the assignment; afterwards the old and new
// values would print the same.
template <class T>
void LogChange(const std::string& id, std::string_view field, const T& from, const T& to) {
    GameLogger::Log(fmt::format("{} {} {} -> {}", id, field, from, to), LogTag::LegacySyncManager);
}

}  // namespace

// Works one way: synced data can finish the event but not reopen it, and an event already finished
// keeps its reason and time.
void SEStateBase::TryFinishOnSync(const SESyncData& syncData, std::int64_t inGameTime) {
    if (!syncData.finished || IsFinished()) return;
    GameLogger::Log(Id + " Finishing by sync", LogTag::LegacySyncManager);
    Finish(OfferFinishReason::Synced, inGameTime);
}

// The synced level is the next one to play, so one less is complete. A level of 6 means 5
// complete: a local 3 becomes 5, while a local 5 or more stays.
void SEStateDefault::SyncLevels(const SESyncData& syncData, OffersState& offersState) {
    if (LevelsComplete >= syncData.level - 1) return;
    LogChange(Id, "LevelsComplete", LevelsComplete, syncData.level - 1);
    SetSELevelsComplete(offersState, *this, syncData.level - 1);
}

// A player with a level complete is taken to be past the welcome scene, so progress made elsewhere
// does not bring it up here.
void SEStateDefault::UpdateWelcomeScene() {
    if (LevelsComplete <= 0 || WelcomeSceneSeen) return;
    GameLogger::Log(Id + " WelcomeSceneSeen false -> true", LogTag::LegacySyncManager);
    WelcomeSceneSeen = true;
}

void SEStateDefault::Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) {
    SyncLevels(syncData, offersState);
    UpdateWelcomeScene();
    TryFinishOnSync(syncData, inGameTime);
}

// The total of keys earned does not drop when a gate is opened, so the higher number is the
// further progress.
void SEStateBlockers::SyncKeys(const SESyncData& syncData) {
    if (BlockerKeysCollected >= syncData.blockersKeys) return;
    LogChange(Id, "BlockerKeysCollected", BlockerKeysCollected, syncData.blockersKeys);
    BlockerKeysCollected = syncData.blockersKeys;
}

void SEStateBlockers::SyncStage(const SESyncData& syncData) {
    if (LastUnlockedStageInd >= syncData.blockersStage) return;
    LogChange(Id, "LastUnlockedStageInd", LastUnlockedStageInd, syncData.blockersStage);
    LastUnlockedStageInd = syncData.blockersStage;
}

// Keys and stage are merged apart, each to its higher value: 12 keys at stage 1 and a synced 10
// keys at stage 2 become 12 keys at stage 2.
void SEStateBlockers::Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) {
    SyncLevels(syncData, offersState);
    UpdateWelcomeScene();
    SyncKeys(syncData);
    SyncStage(syncData);
    TryFinishOnSync(syncData, inGameTime);
}

void SEStateRollBack::Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) {
    // After a roll-back a lower level may be the newer one, so time decides. Data of the same age
    // is dropped whole, its finished flag included, so that repeated data can't count a roll-back
    // twice.
    if (LastLevelChangeSeconds >= syncData.customTime) return;

    // Kept because the next step overwrites LevelsComplete, and the test for a roll-back below
    // needs both values.
    const int old = LevelsComplete;
    LogChange(Id, "LevelsComplete", old, syncData.level - 1);
    SetSELevelsComplete(offersState, *this, syncData.level - 1);
    // The best result outlives a roll-back: with a best of 6 and a synced level of 1,
    // LevelsComplete becomes 0 and the best stays 6.
    const int best = std::max(syncData.level - 1, MaxLevelsComplete);
    LogChange(Id, "MaxLevelsComplete", MaxLevelsComplete, best);
    MaxLevelsComplete = best;
    LogChange(Id, "LastLevelChangeSeconds", LastLevelChangeSeconds, syncData.customTime);
    LastLevelChangeSeconds = syncData.customTime;
    if (LevelsComplete >= 1 && !MapTutorialCompleted) {
        GameLogger::Log(Id + " MapTutorialCompleted false -> true", LogTag::LegacySyncManager);
        MapTutorialCompleted = true;
    }
    // The other client rolled back.
    if (LevelsComplete < old) {
        LogChange(Id, "RollbackLoopId", RollbackLoopId, RollbackLoopId + 1);
        ++RollbackLoopId;
        if (!LevelFailedSceneSeen) {
            GameLogger::Log(Id + " LevelFailedSceneSeen false -> true", LogTag::LegacySyncManager);
            LevelFailedSceneSeen = true;
        }
    }
    // The pending roll-back belonged to the progress just replaced. Left set, it could be applied
    // to the synced levels at the next entry to the town.
    if (RollBackPending) {
        GameLogger::Log(Id + " RollBackPending true -> false", LogTag::LegacySyncManager);
        RollBackPending = false;
    }
    UpdateWelcomeScene();
    TryFinishOnSync(syncData, inGameTime);
}

// Keeps the count in the state and the copy that OffersState is told of in step; writing
// LevelsComplete directly would leave the second one behind.
void SetSELevelsComplete(OffersState& offers, SEStateBase& state, int levelsComplete) {
    state.LevelsComplete = levelsComplete;
    offers.UpdateSeProgress(state.Id, levelsComplete);
}

}  // namespace Kavro
