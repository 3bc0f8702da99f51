/*
 * Keeps reset functions sorted by phase and runs them guarded, so that one that throws is logged
 * and the rest still run.
 */
#include "platform/base/Reset.h"

#include <map>

#include "platform/base/Log.h"

namespace Kavro {
namespace {

auto& Resets() {
    // Built on first use, whichever file registers first.
    static std::multimap<ResetPhase, void (*)()> resets;
    return resets;
}

}  // namespace

ResetRegistration::ResetRegistration(ResetPhase phase, void (*reset)()) {
    Resets().emplace(phase, reset);
}

void ResetGame() {
    for (const auto& [phase, reset] : Resets()) {
        if (phase == ResetPhase::Game) Guarded(reset);
    }
}

void ResetProcess() {
    for (const auto& [phase, reset] : Resets()) Guarded(reset);
}

}  // namespace Kavro
