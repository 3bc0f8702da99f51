/*
 * Passes the steps of the pass's introduction to hooks kept in one shared struct. With a hook set,
 * the helper moves the callback into it and leaves the call to the hook; with none, the helper
 * calls it, so a chain of steps goes on.
 */
#include "battlepass/map/BPTutorialSteps.h"

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

// Assigning an empty struct drops every hook, and with them what they captured, so they have to be
// set again after a game reset.
const ResetRegistration reset(ResetPhase::Game, [] { BPTutorialSteps::Instance() = {}; });

}  // namespace

BPTutorialSteps& BPTutorialSteps::Instance() {
    static BPTutorialSteps steps;
    return steps;
}

void BPTutorialSteps::ShowFirstReward(GameSession& session, BPModel& model, Node& target, Action done) const {
    if (FirstReward) return FirstReward(session, model, target, std::move(done));
    if (done) done();
}

void BPTutorialSteps::ShowLastReward(GameSession& session, BPModel& model, Node& freeTarget, Node& goldTarget,
                                     Action done) const {
    if (LastReward) return LastReward(session, model, freeTarget, goldTarget, std::move(done));
    if (done) done();
}

void BPTutorialSteps::Run(const Step& step, GameSession& session, BPModel& model, Action done) {
    if (step) return step(session, model, std::move(done));
    if (done) done();
}

}  // namespace Kavro
