// The saved records of the special events that the player has met: one per event in the offer list, of the class that
// the event's kind calls for, and the collection rewards drawn for its stages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/Reward.h"
#include "offers/news/ShowSEClickedEvent.h"
#include "platform/base/Enum.h"
#include "progress/offers/OfferStateBase.h"
#include "progress/offers/SESyncData.h"

namespace Kavro {

class OffersState;

/// The collection rewards drawn for one stage, paid with the stage's own reward.
struct SECollectionState {
    void Describe(JsonFields& fields);

    std::vector<Reward> Rewards;
};

/// The fields every event keeps, staged or marathon. LevelsComplete changes only through SetSELevelsComplete.
class SEStateBase : public OfferStateBase {
public:
    virtual SEType GetSEType() const = 0;
    /// Takes over what the other client has done beyond this one.
    virtual void Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) = 0;
    void TryFinishOnSync(const SESyncData& syncData, std::int64_t inGameTime);

    void Describe(JsonFields& fields) override;

    bool WelcomeSceneSeen = false;
    int LevelsComplete = 0;
    std::int64_t CustomTime = 0;

protected:
    SEStateBase() = default;
    SEStateBase(std::string id, ManifestEntry manifest) : OfferStateBase(std::move(id), false, std::move(manifest)) {}
};

/// A staged event of the plain kind, and the base of the two others.
class SEStateDefault : public SEStateBase {
public:
    SEStateDefault() = default;
    SEStateDefault(std::string id, ManifestEntry manifest) : SEStateBase(std::move(id), std::move(manifest)) {}

    SEType GetSEType() const override { return SEType::staged_default; }
    void Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) override;
    void Describe(JsonFields& fields) override;

    /// A lower or equal remote count never lowers the local one.
    void SyncLevels(const SESyncData& syncData, OffersState& offersState);
    void UpdateWelcomeScene();

    /// Null until they are drawn, once, when the event starts.
    std::optional<std::vector<SECollectionState>> CollectionStates;
};

/// Keys only grow; what was spent follows from the costs of the stages before LastUnlockedStageInd.
class SEStateBlockers : public SEStateDefault {
public:
    using SEStateDefault::SEStateDefault;

    void Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) override;
    void Describe(JsonFields& fields) override;
    void SyncKeys(const SESyncData& syncData);
    void SyncStage(const SESyncData& syncData);

    int BlockerKeysCollected = 0;
    int LastUnlockedStageInd = 0;
    bool LastSeenIsEnoughKeys = false;
};

class SEStateRollBack : public SEStateDefault {
public:
    using SEStateDefault::SEStateDefault;

    /// Takes the remote state as a whole, and only when it is newer.
    void Sync(const SESyncData& syncData, std::int64_t inGameTime, OffersState& offersState) override;
    void Describe(JsonFields& fields) override;
    void UpdateMaxLevelsComplete() { MaxLevelsComplete = std::max(LevelsComplete, MaxLevelsComplete); }

    /// A level was started and has not finished; found at the next town entry, the event rolls back.
    bool RollBackPending = false;
    int RollbackLoopId = 0;
    bool LevelFailedSceneSeen = false;
    bool MapTutorialCompleted = false;
    std::int64_t LastLevelChangeSeconds = 0;
    int MaxLevelsComplete = 0;
};

/// The one way to change an event's level count: the event's best progress rises with it.
void SetSELevelsComplete(OffersState& offers, SEStateBase& state, int levelsComplete);

}  // namespace Kavro
