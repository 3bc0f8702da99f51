// The prize piece: now and then a gift lands on one chip of a level. Destroying that chip collects it, and winning the
// level then pays extra rewards (match3/screens/level/PrizePieceRewards.h). Every draw comes from the level's seed,
// not from the level's own random source.
#pragma once

#include <optional>

#include "gamedata/Reward.h"
#include "match3/engine/level/LevelServices.h"
#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;

namespace PrizePieceHelper {

// Each is null when no chip will do.
Chip* FindChipInitial();  // The very middle of the board.
Chip* FindChipEasy();     // Part of a possible match, near the middle.
Chip* FindChipHard();     // An obstacle.

}  // namespace PrizePieceHelper

class PrizePieceManager {
public:
    explicit PrizePieceManager(const PrizePieceOdds& odds) : _odds(odds) {}

    // Decides whether the piece drops, and onto which chip.
    void OnLevelLoaded();

    // Has the screen queue the piece's arrival, if it drops.
    void OnGameStart();

    Chip* TargetChip() const { return _targetChip; }
    bool IsPrizeChip(const Chip* chip) const { return chip && chip == _targetChip; }
    bool IsDroppedInGame() const { return _targetChip != nullptr; }

    // On the board, or collected already.
    bool PrizePieceDropped() const;

    void CollectPrizePiece();

    std::optional<Reward> AdditionalReward;  // The building material among the prize's rewards, once they are drawn.

private:
    bool IsFeatureAllowed() const;
    bool IsLevelStructureAllowed() const;
    Chip* GeneratePrizeChip() const;

    PrizePieceOdds _odds;
    Chip* _targetChip = nullptr;
};

// Holds the chip still while the piece flies to it.
class ActivatePrizePiece_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit ActivatePrizePiece_LogicProcess(Chip* targetChip);

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _targetChip;
};

class CollectPrizePiece_LogicProcess final : public LogicProcessTimedBase {
public:
    explicit CollectPrizePiece_LogicProcess(Chip* chip);

private:
    void DoOnEnter() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _chip;
};

}  // namespace Kavro::Match3
