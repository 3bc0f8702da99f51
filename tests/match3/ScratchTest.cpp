/*
 * Plays one fixed board with views on and saves a screenshot at set frames while three hammer hits
 * overlap; it checks nothing itself.
 */
#include "match3/support/BoardTest.h"
#include "platform/window/Screen.h"
namespace Kavro::Match3 {
TEST_F(BoardTest, Scratch) {
    withViews = true;
    Play("colors 7\nkey a = red blast\nkey b = blue star\nkey l = green lightning\nboard\n# # . . . . . # #\n# . . . . . . . #\n. . . . . . . . .\n. . a . # . b . .\n. . . # # # . . .\n. . . . # . . . .\n. . l . . . . . .\n. . . . . . . # .\n# . . . . . . . #\n\ntop\n.\n.\n. . . _ | \n");
    Step(150);
    Screenshot("a");
    int n=0;
    for (IPoint p : {IPoint{2,6}, IPoint{6,3}, IPoint{2,3}}) {
      Start<HitCell_LogicProcess>(Core().Grid->GetCell(p), *New<HitReasonTrickHammer>(HitReasonBase::HitId(), p));
      // The first hit gets 9 frames and the others 5, so each later hit starts before the board
      // has settled.
      Step(n==0?9:5); Screenshot(fmt::format("b{}", n++)); 
    }
    Step(14);Screenshot("c");
    Settle();
    for (int i=0;i<10;i++) MakeAnyMove();
}
}
