/*
 * Renames premium airship items between the two clients' ids by plain text replacement; an id
 * without the searched prefix comes back unchanged.
 */
#include "legacy/AirshipsHelper.h"

namespace Kavro::AirshipsHelper {
namespace {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(from, at);
        // After the last match, found is npos, so the length is larger than what is left and
        // substr stops at the end of the text.
        result.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return result;
        result.append(to);
        at = found + from.size();
    }
}

}  // namespace

std::string ConvertItemIdAirToVelqor(std::string_view itemId) {
    return ReplaceAll(itemId, "premium_airship_", "premium_");
}

std::string ConvertItemIdVelqorToAir(std::string_view itemId) {
    return ReplaceAll(itemId, "premium_", "premium_airship_");
}

}  // namespace Kavro::AirshipsHelper
