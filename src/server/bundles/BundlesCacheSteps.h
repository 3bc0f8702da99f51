// What start-up does to the bundle cache before the texts load.
#pragma once

namespace Kavro {

class GameSession;

namespace BundlesCacheSteps {

inline constexpr long long EXPIRATION_DELAY = 5184000;

// Drops bundles unused for sixty days, sets that delay for new ones, and drops the bundles of finished offers that
// don't share them. A step that fails is logged and the others still run.
void Run(GameSession& session);

}  // namespace BundlesCacheSteps
}  // namespace Kavro
