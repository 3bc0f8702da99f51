// The least version of a bundle that this client's windows can be built from. A cached copy of an older version, which
// a save made by an earlier client keeps until the next manifest, lacks parts of the windows that the code now asks
// for: such a copy is not used, and the feature waits for the newer one as for any bundle still to come.
#pragma once

#include <span>
#include <string_view>

namespace Kavro::OlderBundles {

struct Row {
    std::string_view BundleId;
    int LeastVersion = 1;
};

// Raised together with the calendar's version when the code comes to read what only the new version holds.
std::span<const Row> Rows();
// 1 for a bundle that no row names.
int LeastVersion(std::string_view bundleId);

}  // namespace Kavro::OlderBundles
