// Manifest entries for the tests, read from the element that the manifest lists them with.
#pragma once

#include <pugixml.hpp>

#include <stdexcept>
#include <string>

#include "progress/offers/ManifestEntry.h"

namespace Kavro {

// `xml` is one <entry> element; XML that does not read is the test's own fault.
inline ManifestEntry ReadManifestEntry(const std::string& xml) {
    pugi::xml_document document;
    if (!document.load_string(xml.c_str())) throw std::invalid_argument("not an entry element: " + xml);
    ManifestEntry entry;
    entry.InitFromXml(document.first_child());
    return entry;
}

}  // namespace Kavro
