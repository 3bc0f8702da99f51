/*
 * Builds the server folder for an entry type and id. Special events, the new town and
 * single-bundle offers have roots of their own, and any other type, known or not, goes under
 * feature/offer.
 */
#include "server/manifest/ManifestConfig.h"

#include <algorithm>
#include <array>

namespace Kavro::ManifestConfig {

bool IsTypeSingleBundle(std::string_view type) {
    using namespace ManifestConstants;
    static constexpr std::array<std::string_view, 9> single = {CO, LO, MCO, SBO, TOA, TO_BONUSES, TO_COLORS, TOM, TRO};
    return std::ranges::find(single, type) != single.end();
}

std::string GetRemoteDir(std::string_view type, std::string_view id) {
    using namespace ManifestConstants;
    const std::string name(id);
    if (type == SE || type == MARATHON) return "special_events/" + name + "/";
    if (type == NT) return std::string("feature/") + NT + "/" + name + "/";
    // The type is left out of this path: lantern_offer with id x7 gives feature/single_bundle/x7/.
    if (IsTypeSingleBundle(type)) return "feature/single_bundle/" + name + "/";
    return "feature/offer/" + std::string(type) + "/" + name + "/";
}

}  // namespace Kavro::ManifestConfig
