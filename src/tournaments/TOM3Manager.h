// The tournaments' part in a running level: it shows on the board where their points are earned, a number at each
// group of chips of a colour tournament's colour and at each bonus of a bonus tournament's kind, and after a won
// level it queues, in a fixed order, the "+N" of each tournament that the level brought points.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventManager.h"
#include "gamedata/levels/LevelOutcome.h"
#include "match3/engine/grid/IPoint.h"
#include "match3/engine/hits/HitGroupInfo.h"
#include "match3/engine/level/LevelExtension.h"
#include "match3/engine/level/Match3Events.h"
#include "match3/engine/processes/LogicProcess.h"
#include "platform/base/Owner.h"
#include "tournaments/TOConfig.h"

namespace Kavro {

class GameSession;
class TOModel;
class TOModelBase;
class TOAModel;
class TOM3PropellersManager;

namespace Match3 {
class Match3GameStatistics;
class ChipModelBase;
}  // namespace Match3

class TOM3Manager : public Match3::LevelExtension,
                    public ISubscriber<Match3::Match3ChipBonusCreatedEvent>,
                    public ISubscriber<Match3::Match3HitCellInitializedEvent>,
                    public ISubscriber<Match3::Match3HitCellDoneEvent>,
                    public ISubscriber<Match3WonEvent> {
public:
    TOM3Manager(Match3::Match3GameStatistics* gameStatistics, GameSession& gameSession);
    ~TOM3Manager() override;

    /// Makes one for every level whose context counts the tournaments.
    static void PlugIn();

    void OnEvent(const Match3::Match3ChipBonusCreatedEvent& e) override;
    void OnEvent(const Match3::Match3HitCellInitializedEvent& e) override;
    void OnEvent(const Match3::Match3HitCellDoneEvent& e) override;
    void OnEvent(const Match3WonEvent& e) override;
    void EnqueueWinPopups();
    void OnGridStable() override { ClearHitGroups(); }
    void Dispose() override;

    /// Whether a bonus of the board counts for a bonus tournament of that kind.
    static bool IsBonusType(TOBonusType kind, BonusType bonusType);

    /// Spreads the airship race's propellers over the board; made at start-up.
    std::unique_ptr<TOM3PropellersManager> PropellersManager;

private:
    // The bonus tournaments followed by the colour tournaments.
    std::vector<std::shared_ptr<TOModel>> AllRegularTournaments() const;
    // The colour tournaments followed by the airship races: the ones that count what each hit destroys.
    const std::vector<std::shared_ptr<TOModelBase>>& HandleCellHitTournaments() const { return _cellHitTournaments; }

    void Init();
    void OnBonusCreated(const TOModel& toModel, Match3::ChipModelBase& chipModel);
    void HandleHitCellInitialized(const TOModelBase* toModel, const Match3::HitReasonBase& hitReason,
                                  const Match3::Cell& cell);
    void HandleHitCellDone(const TOModelBase* toModel, int hitReasonId, const Match3::Cell& cell, bool isChipDestroyed);
    Match3::HitGroupInfo* GetHitGroup(const TOModelBase* toModel, int hitReasonId);
    void TryShowEffectForHitGroup(const TOModelBase* toModel, Match3::HitGroupInfo* hitGroupInfo);
    static int GetTargetChipsCount(const TOModelBase* toModel, const Match3::HitGroupInfo& hitGroupInfo);
    static std::string GetChipDestroyEffect(const TOModelBase* toModel);
    void DeleteHitGroup(const TOModelBase* toModel, Match3::HitGroupInfo* hitGroup);
    void ClearHitGroups();

    Match3::Match3GameStatistics* _gameStatistics;
    GameSession& _gameSession;
    std::vector<std::shared_ptr<TOModel>> _bonusTournaments;
    std::vector<std::shared_ptr<TOModel>> _colorTournaments;
    std::vector<std::shared_ptr<TOAModel>> _airshipTournaments;
    std::vector<std::shared_ptr<TOModelBase>> _cellHitTournaments;
    std::map<const TOModelBase*, std::vector<std::unique_ptr<Match3::HitGroupInfo>>> _hitGroupsByModel;
    Owner _owner;
};

}  // namespace Kavro
