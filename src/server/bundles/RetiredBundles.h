// The bundles of offers and events that later clients no longer show: older saves' caches drop them, so that content
// of the same name is downloaded afresh.
#pragma once

#include <vector>

#include "progress/save/MigrateCommand.h"

namespace Kavro::RetiredBundles {

// The save migration's steps that clear them, each at its version.
std::vector<MigrationStep> MigrationSteps();

}  // namespace Kavro::RetiredBundles
