/*
 * Turns requests for a check into matches and starts the step that resolves each one. Update picks
 * the first request that may be served, then searches the swapped cells, the whole board or both,
 * as the mode demands. A search collects straight runs, joins the crossing ones into groups and
 * makes one match of each group, unless a chip is still awaited. HandleMatch then starts the step,
 * and for matches that are not violet also reports to the goals, the statistics and the sound. The
 * public searches take the same path but handle nothing.
 */
#include "match3/engine/matching/MatchManager.h"

#include <algorithm>

#include "core/sound/SoundIds.h"
#include "match3/engine/chips/Chip.h"
#include "match3/engine/goals/LevelTasksProgress.h"
#include "match3/engine/grid/ElementCodes.h"
#include "match3/engine/grid/Grid.h"
#include "match3/engine/level/M3Core.h"
#include "match3/engine/level/Match3GameStatistics.h"
#include "match3/engine/matching/MatchMode.h"
#include "match3/engine/matching/MatchSteps.h"
#include "match3/engine/processes/Match3ProcessManager.h"
#include "match3/engine/view/BoardEffects.h"
#include "match3/mechanics/bonuses/VioletExplosion.h"
#include "match3/mechanics/falling/BornManager.h"
#include "match3/mechanics/falling/FallManager.h"

namespace Kavro::Match3 {
namespace {

constexpr int ShortestMatch = 3;

// By the number of chips from three up, and by the number of the cascade from one up.
constexpr SoundIds ManualSounds[] = {SoundIds::Match1, SoundIds::Match2, SoundIds::Match3, SoundIds::Match4};
constexpr SoundIds CascadeSounds[] = {SoundIds::MatchMore2, SoundIds::MatchMore3, SoundIds::MatchMore4,
                                      SoundIds::MatchMore5, SoundIds::MatchMore6};

// Steps outside the scale take its nearest end: 8 chips give step 5, which plays the last of the
// four manual sounds.
void PlayRisingSound(std::span<const SoundIds> scale, int step) {
    PlayBoardSound(scale[std::clamp(step, 0, static_cast<int>(scale.size()) - 1)]);
}

// Spreads one group number over all lines reachable through crossings. The number is set before
// the loop, so a line is never visited twice and the recursion ends. The vector must not grow
// meanwhile, as the calls hold references into it.
void JoinCrossingLines(std::vector<MatchedLine>& lines, MatchedLine& line, int groupId) {
    line.GroupId = groupId;
    for (MatchedLine& other : lines) {
        if (other.GroupId < 0 && line.Intersects(other)) JoinCrossingLines(lines, other, groupId);
    }
}

// Lines that cross, directly or through others, get one group; groups are numbered by their first line.
std::vector<MatchedLine> Grouped(std::vector<MatchedLine> lines) {
    int groupCount = 0;
    for (MatchedLine& line : lines) {
        // If A crosses B and C stands apart, A and B get 0 and C gets 1. A negative GroupId means
        // not yet grouped.
        if (line.GroupId < 0) JoinCrossingLines(lines, line, groupCount++);
    }
    return lines;
}

// The order of the tests ranks the shapes: a run of five wins even when another line crosses it,
// and a crossing wins over a run of four.
MatchType ShapeOf(std::span<const MatchedLine> group) {
    if (std::ranges::any_of(group, [](const MatchedLine& line) { return line.GetLength() >= 5; })) {
        return MatchType::Match5l;
    }
    if (group.size() > 1) return MatchType::MatchCross;
    return group[0].GetLength() == 4 ? MatchType::Match4 : MatchType::Match3;
}

MatchInfo MatchOf(std::span<const MatchedLine> group, const MatchReasonBase& reason) {
    MatchInfo match{ShapeOf(group), group[0].MatchingValue, {}, IPoint::NaN, reason};
    for (const MatchedLine& line : group) {
        for (const IPoint point : line.GetPoints()) {
            // A point met for the second time is where two lines cross. A row from (0,0) to (2,0)
            // and a column from (1,0) to (1,2) give five points, with (1,0) as the main one. With
            // several crossings the last one found stays.
            if (std::ranges::count(match.Points, point) > 0) {
                match.MainPoint = point;
            } else {
                match.Points.push_back(point);
            }
        }
    }

    // A single line has no crossing, so the chip that moved last decides. Points must be filled by
    // now.
    if (group.size() == 1) match.MainPoint = MatchInfo::GetLastMovedPoint(match.Points);
    return match;
}

}  // namespace

bool CheckMatchesConditionBase::ShouldCheck() const {
    return !MustHaveLanded || !MustHaveLanded->States.Falling.Exists();
}

// Steps right or down until End is met, so End must lie in that direction from Start or the walk
// would not stop.
std::vector<IPoint> MatchedLine::GetPoints() const {
    std::vector<IPoint> points{Start};
    while (points.back() != End) points.push_back(points.back() + (IsVertical() ? IPoint::Down : IPoint::RIGHT));
    return points;
}

bool MatchedLine::Intersects(const MatchedLine& other) const {
    if (IsVertical() == other.IsVertical()) return false;

    // The only candidate takes X from the vertical line and Y from the other. A column at x=2 and
    // a row at y=1 can only meet in (2,1), which both must contain.
    const IPoint crossing = IsVertical() ? IPoint{Start.X, other.Start.Y} : IPoint{other.Start.X, Start.Y};
    return ContainsPoint(crossing) && other.ContainsPoint(crossing);
}

// Needs at least one point, and a chip in each of them.
IPoint MatchInfo::GetLastMovedPoint(std::span<const IPoint> points) {
    return *std::ranges::max_element(points, {},
                                     [](IPoint pos) { return Core().Grid->GetChip(pos)->LastTimeChangePos; });
}

MatchHandleStrategy MatchInfo::GetHandleStrategy() const {
    return Common::IsVioletType(MatchingValue) ? MatchHandleStrategy::VIOLET_EXPLODE : MatchHandleStrategy::NORMAL;
}

// Starts with one automatic request, so the first Update searches the board without being asked.
MatchManager::MatchManager(const Grid& grid, AB_MatchMode mode)
    : NeedCheckMatchReasons{MatchReason_AutoMatch()}, _grid(grid), _mode(mode) {}

void MatchManager::Update() {
    _wasAutoMatchIncrementedThisUpdate = false;

    const auto served = std::ranges::find_if(
        NeedCheckMatchReasons, [](const MatchReasonBase& reason) { return reason.Condition.ShouldCheck(); });
    if (served != NeedCheckMatchReasons.end()) {
        // All matches of this update carry this request as their reason, whichever cell they are
        // found in.
        _realReason = *served;

        if (_mode == AB_MatchMode::Groups) {
            // The swapped cells go first. This search leaves fall groups out of account, while the
            // search of the whole board after it ends a run at a chip whose group is still
            // falling.
            HandleSwappedPoints();
            HandleWholeBoard(true);
        } else if (const Match3ProcessManager& steps = *Core().ProcessManager;
                   steps.ProcessExists<FallChip_LogicProcess>() || steps.ProcessExists<BornChip_LogicProcess>()) {
            // While chips fall or are born, this mode looks at the swapped cells only.
            HandleSwappedPoints();
        } else {
            HandleWholeBoard(false);
        }
    }
    // Also drops requests that were added while matches were being handled.
    NeedCheckMatchReasons.clear();
}

void MatchManager::HandleSwappedPoints() {
    for (size_t i = 0; i < NeedCheckMatchReasons.size(); ++i) {
        // An index and a copy, so that a request added by a handled match cannot invalidate the
        // loop.
        const MatchReasonBase reason = NeedCheckMatchReasons[i];
        if (reason.Kind != MatchReasonKind::Manual) continue;

        for (const IPoint pos : {reason.Pos1, reason.Pos2}) {
            // Searched afresh for each cell, so the second search sees the board as the first
            // one's matches left it.
            for (const MatchInfo& match : GetMatchesInPoint(pos)) HandleMatch(match);
        }
    }
}

void MatchManager::HandleWholeBoard(bool checkGroups) {
    // The full list is built before the first match is handled, so handling does not disturb the
    // search.
    for (const MatchInfo& match : BuildMatches(Grouped(FindLines(checkGroups)))) HandleMatch(match);
}

std::vector<MatchedLine> MatchManager::FindMatchedLines() const {
    return FindLines(false);
}

std::vector<MatchInfo> MatchManager::GetAllMatchesOnGrid() const {
    return BuildMatches(Grouped(FindLines(false)));
}

std::vector<MatchInfo> MatchManager::GetMatchesInPoint(IPoint pos) const {
    std::vector<MatchedLine> lines = Grouped(FindLines(false));
    // Removed only after grouping, so the numbers may have gaps. At most a row and a column
    // through the cell remain.
    std::erase_if(lines, [pos](const MatchedLine& line) { return !line.ContainsPoint(pos); });
    return BuildMatches(std::move(lines));
}

std::vector<MatchedLine> MatchManager::FindLines(bool checkGroups) const {
    std::vector<MatchedLine> lines;

    for (int y = 0; y < _grid.Height; ++y) {
        for (int x = 0; x + ShortestMatch <= _grid.Width; ++x) {
            const int length = CountRun({x, y}, IPoint::RIGHT, checkGroups);
            if (length < ShortestMatch) continue;

            lines.push_back({_grid.GetChip({x, y})->GetMatchingValue(), {x, y}, {x + length - 1, y}});
            // Together with the loop's own step this lands just past the run: a run of 4 from x=1
            // continues at x=5.
            x += length - 1;
        }
    }

    for (int x = 0; x < _grid.Width; ++x) {
        for (int y = 0; y + ShortestMatch <= _grid.Height; ++y) {
            const int length = CountRun({x, y}, IPoint::Down, checkGroups);
            // A pair is let through here, since a busy chip of the same colour above may still
            // complete it.
            if (length < ShortestMatch - 1) continue;

            const int value = _grid.GetChip({x, y})->GetMatchingValue();
            const Chip* above = _grid.GetChip({x, y - 1});
            // The chip above could match in principle but not at this moment. A run of three or
            // more is marked as well, so it waits to become longer.
            const bool isWaiting =
                above && above->GetMatchingValue() == value && above->IsMatchable() && !above->CanBeMatchedNow();
            if (length < ShortestMatch && !isWaiting) continue;

            lines.push_back({value, {x, y}, {x, y + length - 1}, isWaiting});
            y += length - 1;
        }
    }
    return lines;
}

// The number of equal chips from `start` on that can be matched now. A chip on its own may count as none.
int MatchManager::CountRun(IPoint start, IPoint step, bool checkGroups) const {
    const Chip* first = _grid.GetChip(start);
    const Chip* second = _grid.GetChip(start + step);

    // Colours first: they rule out most cells without a question to the models.
    if (!first || !second || first->GetMatchingValue() != second->GetMatchingValue()) return 0;

    int length = 0;
    for (IPoint pos = start;; pos = pos + step, ++length) {
        const Chip* chip = _grid.GetChip(pos);
        // A gap, another colour or a busy chip ends the run. If the first chip is busy, the length
        // is 0.
        if (!chip || chip->GetMatchingValue() != first->GetMatchingValue() || !chip->CanBeMatchedNow()) return length;

        const int group = chip->Properties.FallGroupId;
        // Group 0 means no group. Otherwise one falling chip holds back all chips of its group,
        // even those that have landed.
        if (checkGroups && group != 0 && Core().FallManager->HasFallingChipsInGroup(group)) return length;
    }
}

std::vector<MatchInfo> MatchManager::BuildMatches(std::vector<MatchedLine> lines) const {
    // upper_bound below needs sorted numbers: 0, 1, 0 becomes 0, 0, 1 and gives two spans. The
    // stable sort keeps rows before columns within a group.
    std::ranges::stable_sort(lines, {}, &MatchedLine::GroupId);

    std::vector<MatchInfo> matches;
    for (auto first = lines.begin(); first != lines.end();) {
        const auto last = std::ranges::upper_bound(first, lines.end(), first->GroupId, {}, &MatchedLine::GroupId);
        const std::span<const MatchedLine> group(first, last);
        // One waiting line holds back its whole group, including the complete lines that cross it.
        if (std::ranges::none_of(group, &MatchedLine::ContainsWaitingChip))
            matches.push_back(MatchOf(group, _realReason));
        first = last;
    }
    return matches;
}

void MatchManager::HandleMatch(const MatchInfo& match) {
    // Violet matches leave early, so they reach neither the goals nor the statistics and do not
    // change the cascade.
    if (match.GetHandleStrategy() == MatchHandleStrategy::VIOLET_EXPLODE) {
        Start<VioletExplode_LogicProcess>(match);
        PlayBoardSound(match.Points.size() > ShortestMatch ? SoundIds::VioletRemove2 : SoundIds::VioletRemove1);
        return;
    }

    Core().LevelTasksProgress->OnMatch(match);
    if (match.Type == MatchType::Match3) {
        Start<HandleMatch3_LogicProcess>(match);
    } else {
        Start<HandleMatchMerge_LogicProcess>(match);
    }
    CountAndSoundMatch(match);
}

void MatchManager::CountAndSoundMatch(const MatchInfo& match) {
    Match3GameStatistics& statistics = *Core().GameStatistics;
    const int chipCount = static_cast<int>(match.Points.size());
    const MatchReasonKind kind = match.Reason.Kind;

    if (kind == MatchReasonKind::AutoMatch || kind == MatchReasonKind::ToadSwap) {
        // exchange returns the old flag, so two automatic matches in one update raise the cascade
        // by one, yet AutoMatchCount by two.
        if (!std::exchange(_wasAutoMatchIncrementedThisUpdate, true)) ++_lastAutoMatchesCount;
        PlayRisingSound(CascadeSounds, _lastAutoMatchesCount - 1);
        ++statistics.AutoMatchCount;
        statistics.ChipsInAutoMatchCount += chipCount;
        return;
    }

    if (kind == MatchReasonKind::Manual) {
        // A move by hand ends the cascade, so the next automatic match plays the first cascade
        // sound again. A trick is counted below but leaves the cascade alone.
        _lastAutoMatchesCount = 0;
        PlayRisingSound(ManualSounds, chipCount - ShortestMatch);
    }
    ++statistics.ManualMatchCount;
}

}  // namespace Kavro::Match3
