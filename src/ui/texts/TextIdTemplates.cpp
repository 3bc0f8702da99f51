/*
 * Builds a key in one pass from left to right, copying characters and putting values in place of
 * markers.
 */
#include "ui/texts/TextIdTemplates.h"

namespace Kavro::TextId {

std::string FillTemplate(std::string_view keyTemplate,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> markers) {
    std::string key;
    std::size_t at = 0;
    while (at < keyTemplate.size()) {
        const auto rest = keyTemplate.substr(at);
        bool filled = false;
        // The first marker that fits wins, so one that is the beginning of another must come after
        // it in the list.
        for (const auto& [marker, value] : markers) {
            // An empty marker would fit everywhere without moving the position on, and the loop
            // would never end.
            if (marker.empty() || !rest.starts_with(marker)) continue;
            key.append(value);
            at += marker.size();
            filled = true;
            break;
        }
        if (!filled) key.push_back(keyTemplate[at++]);
    }
    return key;
}

}  // namespace Kavro::TextId
