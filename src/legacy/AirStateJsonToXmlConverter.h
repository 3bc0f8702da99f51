// Writes a state of the older client, given as JSON under that client's field names, as the text of its save document.
#pragma once

#include <string>
#include <string_view>

namespace Kavro::AirStateJsonToXmlConverter {

// The whole document; throws std::invalid_argument for a text that is not a JSON object, or a value of the wrong kind.
std::string GetStateXML(std::string_view stateJson);

}  // namespace Kavro::AirStateJsonToXmlConverter
