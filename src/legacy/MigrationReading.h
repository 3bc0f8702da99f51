// How the conversion steps read the old save: an element "below" another is its first descendant of that name, and
// whatever is missing or malformed reads as false, 0 or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/Xml.h"
#include "core/xml/XmlUtils.h"

namespace Kavro::MigrationReading {

inline XmlElement Below(const XmlElement& element, std::string_view name) {
    return element ? XmlUtils::GetChildNode(element, name) : XmlElement();
}

inline std::optional<std::string> Text(const XmlElement& element, std::string_view name) {
    return element ? XmlUtils::GetChildNodeValue(element, name) : std::nullopt;
}

inline bool Bool(const XmlElement& element, std::string_view name) {
    return element && XmlUtils::GetChildNodeBool(element, name);
}

inline int Int(const XmlElement& element, std::string_view name) {
    return element ? XmlUtils::GetChildNodeInt(element, name) : 0;
}

inline std::int64_t Long(const XmlElement& element, std::string_view name) {
    return element ? XmlUtils::GetChildNodeLong(element, name) : 0;
}

// The bag of item counts: "b:Uints" below "consumables".
inline XmlElement Consumables(const XmlElement& root) {
    return Below(Below(root, "consumables"), "b:Uints");
}

// The records of a list element: all of its children, which must all be elements. Text among them means the document
// is not one the older client wrote, and the step that walks the list fails.
inline std::vector<XmlElement> RecordsOf(const XmlElement& list, std::string_view listName) {
    if (!list) return {};
    if (!list.HasOnlyElementChildren())
        throw std::runtime_error("A child of " + std::string(listName) + " is no element");
    return list.Children();
}

// The records of the list below the element, which is empty when missing.
inline std::vector<XmlElement> Records(const XmlElement& root, std::string_view listName) {
    return RecordsOf(Below(root, listName), listName);
}

// Logs that one record of a step was left out, and why.
void SkipRecord(std::string_view step, std::string_view record, std::string_view reason);

// The longest id of a service account, profile or clan that the old save may hold; they go into requests.
constexpr std::size_t MaxIdLength = 128;

// An id below the element, or nothing when the text is longer than any id: such a value costs only itself.
inline std::optional<std::string> Id(const XmlElement& element, std::string_view name, std::string_view step) {
    std::optional<std::string> id = Text(element, name);
    if (id && id->size() > MaxIdLength) {
        SkipRecord(step, name, "an id of " + std::to_string(id->size()) + " bytes");
        id.reset();
    }
    return id;
}

}  // namespace Kavro::MigrationReading
