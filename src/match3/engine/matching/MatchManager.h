// Finds the board's matches and hands each to the step that resolves it. Other steps only ask for a check.
#pragma once

#include <vector>

#include "match3/engine/matching/MatchInfo.h"

namespace Kavro {
enum class AB_MatchMode;
}

namespace Kavro::Match3 {

class Grid;

class MatchManager {
public:
    // The mode says whether chips match as soon as their own group has landed, or only when nothing falls at all.
    MatchManager(const Grid& grid, AB_MatchMode mode);

    // Serves the requests, then drops them all, served or not.
    void Update();

    // Rows before columns. A vertical pair under a busy chip of its colour counts as a run.
    std::vector<MatchedLine> FindMatchedLines() const;

    std::vector<MatchInfo> GetAllMatchesOnGrid() const;

    // Only the runs through the cell take part.
    std::vector<MatchInfo> GetMatchesInPoint(IPoint pos) const;

    void HandleMatch(const MatchInfo& match);

    std::vector<MatchReasonBase> NeedCheckMatchReasons;

private:
    void HandleSwappedPoints();
    void HandleWholeBoard(bool checkGroups);
    void CountAndSoundMatch(const MatchInfo& match);

    std::vector<MatchedLine> FindLines(bool checkGroups) const;
    int CountRun(IPoint start, IPoint step, bool checkGroups) const;
    std::vector<MatchInfo> BuildMatches(std::vector<MatchedLine> groupedLines) const;

    const Grid& _grid;
    AB_MatchMode _mode;
    MatchReasonBase _realReason;
    int _lastAutoMatchesCount = 0;
    bool _wasAutoMatchIncrementedThisUpdate = false;
};

}  // namespace Kavro::Match3
