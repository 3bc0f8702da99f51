// Keeps this client's progress in step with the older client's server: sends what changed, in item deltas, at most
// once every ten seconds, and holds the server's merged view until the game reaches a point where it may be applied.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "core/scheduling/MonoGameHelper.h"
#include "core/scheduling/RetryBackoff.h"
#include "core/utils/OrderedMap.h"
#include "legacy/LegacySyncData.h"
#include "progress/items/ItemsState.h"
#include "ui/loading/CurtainSequence.h"

namespace Kavro {

class GameSession;
struct ClanProfileUpdatedEvent;
struct FBAuthCompleteEvent;
struct MobileSocialAuthCompleteEvent;
struct PlayerProgressChangedEvent;
struct RewardsAppliedEvent;
struct ServerErrorResponce;

class LegacySyncManager : public IPendingSyncData,
                          public ISubscriber<PlayerProgressChangedEvent>,
                          public ISubscriber<MobileSocialAuthCompleteEvent>,
                          public ISubscriber<FBAuthCompleteEvent>,
                          public ISubscriber<RewardsAppliedEvent>,
                          public ISubscriber<ClanProfileUpdatedEvent> {
public:
    static constexpr int MinSyncDelaySeconds = 10;
    // This client's saga level ids are the older client's less this.
    static constexpr int FlashSagaInitIndex = 989;
    // The server's answer to a report of changes when it holds no record that they could follow.
    static constexpr std::string_view NoRecordError = "no record of the player";

    enum class LegacySyncState { WaitingForTrigger, SendingRequest, WaitingForApply, Applying };

    explicit LegacySyncManager(GameSession& session);

    void Initialize() { TrySync(false); }
    void TrySync(bool forceSync);
    void ApplyPendingData() override;

    bool HasSESyncData(std::string_view id) const;
    bool HasBPSyncData(std::string_view id) const;
    const SESyncData& GetLastReceivedSESyncData(std::string_view id) const;
    const BPSyncData& GetLastReceivedBPSyncData(std::string_view id) const;
    bool IsInStateForSyncRequest() const;
    LegacySyncState State() const { return _currentState; }
    // Asks the server to forget this player's record. Nothing in the game asks for it.
    void ClearLegacySyncState();

    void Dispose() override;

    void OnEvent(const PlayerProgressChangedEvent& e) override;
    void OnEvent(const MobileSocialAuthCompleteEvent& e) override;
    void OnEvent(const FBAuthCompleteEvent& e) override;
    void OnEvent(const RewardsAppliedEvent& e) override;
    void OnEvent(const ClanProfileUpdatedEvent& e) override;

    // The request as it would go now, for the state the player is in.
    LegacySyncData BuildSyncData();

private:
    void SetState(LegacySyncState state);
    void OnAppPause(bool paused);
    void CheckPendingRequest();
    std::optional<std::string> GlobalSyncId() const;
    void OnReply(const std::string& text);
    void OnFailure(const ServerErrorResponce& error);
    void FillConsumables(LegacySyncData& data);
    // What the player has done in each event and pass met here, for the older client.
    void FillSpecialEventsData(LegacySyncData& data);
    void FillBattlePassesData(LegacySyncData& data);
    std::string RequestNumber();

    std::set<std::string, std::less<>> _triggerCommands;
    std::map<std::string, std::function<bool()>, std::less<>> _triggerCheckers;
    GameSession* _gameSession;
    bool _isFeatureAvailable = false;
    LegacySyncState _currentState = LegacySyncState::WaitingForTrigger;
    bool _syncRequestIsPending = false;
    std::int64_t _lastSyncTime = 0;
    std::string _syncedGlobalId;
    bool _syncFromNewSyncId = false;
    bool _ignoreNewDelta = false;
    OrderedMap<std::string, int> _ppConsumablesWhenLastSent;
    std::vector<ItemState> _prevSyncConsumablesWhenLastSent;
    OrderedMap<std::string, int> _lastSentDeltas;
    std::optional<LegacySyncData> _pendingSyncData;
    bool _isAppPaused = false;
    TimerHandle _checkPendingRequestTimer;
    // The report that follows a server which lost the record goes with nobody asking: after the ten seconds, and then
    // twice as long each time the server has lost it again, so that one that keeps losing it is not asked back to
    // back. In whole seconds of the clock that times the requests.
    RetryBackoff _recordLostRetry{MinSyncDelaySeconds, MinSyncDelaySeconds * 8};
    // The pending report is that one alone: a trigger since then goes with the next tick, as any other.
    bool _isRecordLostRetry = false;
};

}  // namespace Kavro
