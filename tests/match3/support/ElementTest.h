// A small stage for testing one element at a time:
//
//     R R G R      a ready move, whose match covers (0, 0) to (2, 0)
//     . . . #      the row beside that match
//     # # # #
//     . . . . . .  six rows that the match does not touch, from y = 3 on
#pragma once

#include "match3/support/BoardTest.h"

namespace Kavro::Match3 {

class ElementTest : public BoardTest {
protected:
    // The settings put elements on the stage with "at" lines.
    void PlayStage(const std::string& settings) {
        Play("colors 7\nblocking-holes\n" + settings + R"(
            board
            R R G R # #
            . . . # # #
            # # # # # #
            . . . . . .
            . . . . . .
            . . . . . .
            . . . . . .
            . . . . . .
            . . . . . .
        )");
    }

    void MatchRed() { Swap({2, 0}, {3, 0}); }

    // Does not settle, so that several hits can share a frame.
    template <class Reason = HitReasonTrickHammer>
    static void BeginHit(IPoint pos, int id = HitReasonBase::HitId()) {
        Start<HitCell_LogicProcess>(Core().Grid->GetCell(pos), *New<Reason>(id, pos));
    }

    static int CountChips(bool ChipProperties::*flag) {
        return Core().Grid->CountChipsByFunc([flag](const Chip& chip) { return chip.Properties.*flag; });
    }

    // What a level with these settings is refused for; empty if it loads.
    std::string RefusalOf(const std::string& settings) {
        try {
            Load(settings);
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }
};

}  // namespace Kavro::Match3
