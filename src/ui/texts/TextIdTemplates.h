// Filling a key template: every occurrence of a marker is replaced by its value, and a value put in is never searched
// again for a marker.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Kavro::TextId {

std::string FillTemplate(std::string_view keyTemplate,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> markers);

inline std::string FillTemplate(std::string_view keyTemplate, std::string_view marker, std::string_view value) {
    return FillTemplate(keyTemplate, {{marker, value}});
}

}  // namespace Kavro::TextId
