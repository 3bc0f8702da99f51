/*
 * Keeps one replaceable predicate in a function-local static, which the app assigns and IsTown()
 * consults.
 */
#include "server/client/TownEntry.h"

namespace Kavro::TownEntry {

std::function<bool(const GameStateBase*)>& IsTownState() {
    static std::function<bool(const GameStateBase*)> isTown;
    return isTown;
}

bool IsTown(const GameStateBase* state) {
    const auto& isTown = IsTownState();
    return isTown && isTown(state);
}

}  // namespace Kavro::TownEntry
