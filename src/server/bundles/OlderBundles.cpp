#include "server/bundles/OlderBundles.h"

#include <algorithm>

namespace Kavro::OlderBundles {
namespace {

constexpr Row Table[] = {
    // The pass's rewards road scrolls, a task shows its bubble, and the season's rewards fly in from their chest.
    {"battle_pass", 5},
    // The market's packs turn sold by their own animation.
    {"bf_midnight_market", 2},
    // The marathon's rules, change of stage and chests, each stage's welcome story, and each stage's own map.
    {"mr_lanterns", 5},
    // The staged events' maps, under the names the events read them by.
    {"se_harvest", 3},
    {"se_ferry", 3},
    {"se_orchard", 3},
    // The train race's final station places its slots by groups of places.
    {"train_offer", 2},
};

}  // namespace

std::span<const Row> Rows() {
    return Table;
}

int LeastVersion(std::string_view bundleId) {
    const auto* row = std::ranges::find(Table, bundleId, &Row::BundleId);
    return row == std::end(Table) ? 1 : row->LeastVersion;
}

}  // namespace Kavro::OlderBundles
