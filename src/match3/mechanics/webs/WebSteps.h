// The steps in which webs take over the pieces beside them.
#pragma once

#include <vector>

#include "match3/engine/processes/LogicProcess.h"

namespace Kavro::Match3 {

class Chip;

// Turns one piece into a web. Takes no time when there is none to take.
class GrowSimpleSpiderWeb_LogicProcess final : public LogicProcessTimedBase {
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    Chip* _newWeb = nullptr;
};

// Adds two units of metal, each a new web or the thickening of an old one.
class GrowMetalSpiderWeb_LogicProcess final : public LogicProcessTimedBase {
public:
    GrowMetalSpiderWeb_LogicProcess();

private:
    void DoOnEnter() override;
    void DoOnExit() override;
    VisualProcessBase* GetVisualProcess() override;

    std::vector<Chip*> _newWebs;
};

}  // namespace Kavro::Match3
