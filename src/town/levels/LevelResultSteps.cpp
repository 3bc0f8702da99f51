#include "town/levels/LevelResultSteps.h"

#include <deque>

#include "platform/base/Reset.h"

namespace Kavro {

namespace {

// A deque, so that a step that adds another while the steps run leaves the others where they are.
std::deque<LevelResultStep> steps;

const ResetRegistration reset(ResetPhase::Game, [] { steps.clear(); });

}  // namespace

bool RunsOnlyAfterWin(LevelResultStage stage) {
    return stage != LevelResultStage::Counters && stage != LevelResultStage::PrizePiece;
}

void LevelResultSteps::Add(LevelResultStage stage, std::string name, LevelResultStep::Run apply) {
    steps.push_back({stage, std::move(name), std::move(apply)});
}

std::vector<const LevelResultStep*> LevelResultSteps::Of(LevelResultStage stage) {
    std::vector<const LevelResultStep*> ofStage;
    for (const LevelResultStep& step : steps) {
        if (step.Stage == stage) ofStage.push_back(&step);
    }
    return ofStage;
}

}  // namespace Kavro
