/*
 * Keeps one hooks object, built on first use; the reset assigns over it, so references stay valid.
 */
#include "town/screen/LevelScreenHooks.h"

#include "platform/base/Reset.h"

namespace Kavro {
namespace {

const ResetRegistration reset(ResetPhase::Game, [] { LevelScreenHooks::Instance() = {}; });

}  // namespace

LevelScreenHooks& LevelScreenHooks::Instance() {
    static LevelScreenHooks hooks;
    return hooks;
}

}  // namespace Kavro
