// What the progress keeps about levels: the places in the chains, statistics, recent wins, the prize piece and mates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/time/DateTime.h"
#include "gamedata/GameEnums.h"

namespace Kavro {

class JsonFields;

struct Match3LevelsState {
    int GetSagaLoopsFinishedForLegacySync() const { return std::max(SagaLoopsFinished, 0); }

    void Describe(JsonFields& fields);

    int NextLevelId = 0;
    int NextEasyLevelId = 0;

    /// The place in the current loop's order of the next level to hand out.
    int SagaLoopsLevelIndex = 0;
    /// The size of the main set when the current loop started.
    int SagaLoopsLevelsCount = 0;
    int SagaLoopsTotalLevelsFinished = 0;
    /// The number of the current loop; -1 before the first.
    int SagaLoopsFinished = -1;

    int StartedLevelsCount = 0;
    int FinishLevelsCount = 0;
    int SagaWinLevelsCount = 0;
    int WinLevelsCount = 0;
    int WinInRowCount = 0;
    int LoseInRowCount = 0;
};

struct M3WinsByDay {
    /// Midnight on the device's clock.
    DateTime Date;
    int WinsCount = 0;

    void Describe(JsonFields& fields);
};

class M3WinsState {
public:
    /// Shared with the M3WinsManager, which changes the records in place.
    using Wins = std::shared_ptr<std::vector<M3WinsByDay>>;

    /// Null until the first list is stored.
    const Wins& GetWins() const { return _wins; }
    void SetWins(Wins wins) { _wins = std::move(wins); }

    void Describe(JsonFields& fields);

private:
    Wins _wins;
};

struct PrizePieceState {
    bool NeverDropped() const { return LastDropTime == 0; }

    void Describe(JsonFields& fields);

    std::int64_t LastDropTime = 0;
    /// Levels finished since the last drop.
    int Attempts = 0;
};

struct MatesState {
    void Describe(JsonFields& fields);

    std::optional<MateId> SelectedMate;
    std::vector<MateId> Seen;
};

}  // namespace Kavro
