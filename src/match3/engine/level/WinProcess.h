// The last step of a won level.
#pragma once

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

// Skipped while a goal remains.
class WinProcess final : public ImmediateProcessBase {
private:
    bool CheckPreconditions() override;
    void DoOnEnter() override;
};

}  // namespace Kavro::Match3
