// The fixed links of the end-of-move chain.
#pragma once

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class DisableInput_LogicProcess final : public ImmediateProcessBase {
    void DoOnEnter() override;
};

class EnableInput_LogicProcess final : public ImmediateProcessBase {
    void DoOnEnter() override;
};

// Reshuffles a board that has no move left, as its child.
class CheckNeedReshuffle_LogicProcess final : public ImmediateProcessBase {
    void DoOnEnter() override;
};

// The last link: shows the hint, ends the move, looks for defeat and victory, and gives the input back.
class PostGridStableProcess final : public ImmediateProcessBase {
    void DoOnEnter() override;
};

}  // namespace Kavro::Match3
