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

// An offer of `type` from the bundle `bundleId`, distributed as `distribution` from the epoch to the year 2100; `extra`
// goes into the distribution element as it stands, as a duration does.
inline ManifestEntry OfferEntry(const std::string& id, const std::string& bundleId, const std::string& type,
                                const std::string& distribution = "fixed", const std::string& extra = "") {
    return ReadManifestEntry("<entry id=\"" + id + "\" bundleId=\"" + bundleId + "\" type=\"" + type +
                             "\" version=\"1\" url=\"http://x/" + bundleId + "\"><distribution type=\"" + distribution +
                             "\" from=\"0\" till=\"4102444800000\"" + (extra.empty() ? "" : " " + extra) +
                             "/></entry>");
}

}  // namespace Kavro
