// The train race in a running level: it puts tickets on chips, counts the tickets that each hit destroyed, and hands
// the level's tickets to the race when the level is won.
#pragma once

#include <memory>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/hits/HitGroupInfo.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/level/Match3Events.h"
#include "ui/windows/UIEvents.h"

namespace Kavro {

class GameSession;
class TROManager;
class TROModel;

namespace Match3 {
class HitReasonBase;
class Match3GameStatistics;
class Match3ProcessManager;
}  // namespace Match3

class TROM3Manager : public Match3::LevelExtension,
                     public GlobalEventSubscriber,
                     public ISubscriber<Match3::Match3HitCellInitializedEvent>,
                     public ISubscriber<Match3::Match3HitCellDoneEvent>,
                     public ISubscriber<Match3WonEvent>,
                     public ISubscriber<Match3::Match3ChipBorningEvent>,
                     public ISubscriber<UIShowEvent> {
public:
    TROM3Manager(TROManager* troManager, Match3::Match3ProcessManager* processManager,
                 Match3::Match3GameStatistics* gameStatistics, GameSession& gameSession);

    // Makes one for each level that is played; the tournaments' own comes after it.
    static void PlugIn();

    void Init();
    void EnqueueWinPopups(int ticketsCollected);
    bool CanSpawnTickets() const;
    void OnGridStable() override;
    void Dispose() override;

    void OnEvent(const Match3::Match3HitCellInitializedEvent& e) override;
    void OnEvent(const Match3::Match3HitCellDoneEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;
    void OnEvent(const Match3::Match3ChipBorningEvent& e) override;
    void OnEvent(const UIShowEvent& e) override;

    int OpenHitGroups() const { return static_cast<int>(_hitGroups.size()); }

private:
    void HandleHitCellInitialized(const Match3::HitReasonBase& hitReason, const Match3::Cell& cell);
    void HandleHitCellDone(int hitReasonId, const Match3::Cell& cell, bool isChipDestroyed);
    Match3::HitGroupInfo& GetOrCreateHitGroup(int hitReasonId, Match3::IPoint pos);
    Match3::HitGroupInfo* GetHitGroup(int hitReasonId) const;
    void TryShowEffectForHitGroup(Match3::HitGroupInfo& hitGroupInfo);
    void DeleteHitGroup(Match3::HitGroupInfo& hitGroup);
    void ClearHitGroups();

    TROManager* _troManager;
    Match3::Match3ProcessManager* _processManager;
    Match3::Match3GameStatistics* _gameStatistics;
    GameSession& _gameSession;
    std::vector<std::unique_ptr<Match3::HitGroupInfo>> _hitGroups;
    std::shared_ptr<TROModel> _model;
};

}  // namespace Kavro
