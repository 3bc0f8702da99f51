// Applies the result of a level of the main or the easy chain to the whole progress, and announces it.
#pragma once

#include <vector>

#include "gamedata/Reward.h"
#include "gamedata/levels/LevelInfo.h"
#include "platform/base/Callback.h"
#include "progress/commands/BaseCommand.h"
#include "progress/levels/LevelEvents.h"

namespace Kavro {

/// A won level, as the live features hear of it.
struct WonLevel {
    const Kavro::LevelInfo& LevelInfo;
    const Match3::Match3GameStatistics& GameStatistics;
    const Match3::BaseM3Context* Context;
};

/// Where the live features take their share of a win, in the order in which they are called. They run inside the
/// command that finishes the level, so what they change is saved with it.
struct LevelWinHooks {
    using Hook = Signal<const CommandContext&, const WonLevel&>;

    /// After the level's own rewards.
    Hook Tournaments;
    Hook BattlePass;
    /// After the puzzle pieces and the prize piece.
    Hook CasketOffers;
    Hook MedalTournaments;

    static LevelWinHooks& Instance();
};

/// Run once for each level: at the win, or when a lost or abandoned level is left.
class FinishMatch3Command : public BaseCommand {
public:
    /// `isPrizePieceOnBoard` says that one was dropped and is still uncollected. `rewards` is what a win pays.
    FinishMatch3Command(LevelInfo levelInfo, const Match3::Match3GameStatistics& stats,
                        const Match3::BaseM3Context* context, bool isPrizePieceOnBoard, std::vector<Reward> rewards)
        : _levelInfo(std::move(levelInfo)),
          _gameStatistics(stats),
          _context(context),
          _isPrizePieceOnBoard(isPrizePieceOnBoard),
          _rewards(std::move(rewards)) {}

    void Execute(const CommandContext& context) const override;

private:
    void ApplyWin(const CommandContext& context) const;
    void ApplyLoss(PlayerProgress& progress) const;
    void ApplyHardLevelReward(const CommandContext& context) const;

    LevelInfo _levelInfo;
    const Match3::Match3GameStatistics& _gameStatistics;
    const Match3::BaseM3Context* _context;
    bool _isPrizePieceOnBoard;
    std::vector<Reward> _rewards;
};

}  // namespace Kavro
