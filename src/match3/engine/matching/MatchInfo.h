// Runs of equal chips, the matches that they form, and the requests that make the board look for them.
#pragma once

#include <span>
#include <vector>

#include "match3/engine/grid/IPoint.h"

namespace Kavro::Match3 {

class Chip;

enum class MatchType { None, Match3, Match4, MatchCross, Match5l };
enum class MatchHandleStrategy { NORMAL, VIOLET_EXPLODE };

// When a request for a match check may be served.
struct CheckMatchesConditionBase {
    bool ShouldCheck() const;

    const Chip* MustHaveLanded = nullptr;
};

inline CheckMatchesConditionBase CheckMatchesCondition_True() {
    return {};
}
inline CheckMatchesConditionBase CheckMatchesCondition_ChipNotFalling(const Chip* chip) {
    return {chip};
}

enum class MatchReasonKind { None, Manual, AutoMatch, ToadSwap, Trick };

// A request for a match check, made by one of the four functions below.
struct MatchReasonBase {
    MatchReasonKind Kind = MatchReasonKind::None;
    CheckMatchesConditionBase Condition = {};
    IPoint Pos1 = IPoint::NaN;  // The swapped cells of a manual request, which are searched first.
    IPoint Pos2 = IPoint::NaN;
};

inline MatchReasonBase MatchReason_Manual(IPoint pos1, IPoint pos2) {
    return {MatchReasonKind::Manual, {}, pos1, pos2};
}
inline MatchReasonBase MatchReason_ToadSwap() {
    return {MatchReasonKind::ToadSwap};
}
inline MatchReasonBase MatchReason_Trick() {
    return {MatchReasonKind::Trick};
}

inline MatchReasonBase MatchReason_AutoMatch(CheckMatchesConditionBase condition = CheckMatchesCondition_True()) {
    return {MatchReasonKind::AutoMatch, condition};
}

// One straight run, from its top or left end to the other.
struct MatchedLine {
    bool IsVertical() const { return Start.X == End.X; }
    int GetLength() const { return End.X - Start.X + End.Y - Start.Y + 1; }
    std::vector<IPoint> GetPoints() const;

    bool ContainsPoint(IPoint pos) const {
        return pos.X >= Start.X && pos.X <= End.X && pos.Y >= Start.Y && pos.Y <= End.Y;
    }

    bool Intersects(const MatchedLine& other) const;

    int MatchingValue = -1;
    IPoint Start;
    IPoint End;
    bool ContainsWaitingChip = false;  // A busy chip of the same colour is directly above: the match waits for it.
    int GroupId = -1;
};

struct MatchInfo {
    // The place of the chip that moved last; the first of them in a tie.
    static IPoint GetLastMovedPoint(std::span<const IPoint> points);

    MatchHandleStrategy GetHandleStrategy() const;

    MatchType Type = MatchType::None;
    int MatchingValue = -1;
    std::vector<IPoint> Points;
    IPoint MainPoint = IPoint::NaN;  // Where the bonus appears: the crossing, or the chip that moved last.
    MatchReasonBase Reason;
};

}  // namespace Kavro::Match3
