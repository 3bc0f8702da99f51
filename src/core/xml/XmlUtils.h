// Tolerant readers for old documents: a missing element or a malformed value gives false, 0 or nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/xml/Xml.h"

namespace Kavro::XmlUtils {

// The child readers take the first element of that name at any depth.
XmlElement GetChildNode(const XmlElement& parentNode, std::string_view key);
std::optional<std::string> GetChildNodeValue(const XmlElement& parentNode, std::string_view key);
// As GetChildNodeValue, with an empty text for a missing element.
std::string GetChildNodeString(const XmlElement& parentNode, std::string_view key);
bool GetChildNodeBool(const XmlElement& parentNode, std::string_view key);
int GetChildNodeInt(const XmlElement& parentNode, std::string_view key);
std::uint32_t GetChildNodeUInt(const XmlElement& parentNode, std::string_view key);
std::int64_t GetChildNodeLong(const XmlElement& parentNode, std::string_view key);

std::string GetAttributeString(const XmlElement& node, std::string_view key);
bool GetAttributeBool(const XmlElement& node, std::string_view key);
int GetAttributeInt(const XmlElement& node, std::string_view key);
std::int64_t GetAttributeLong(const XmlElement& node, std::string_view key);
// A number that the invariant reader refuses is read again as the device's culture writes numbers; "NaN" reads as 0.
float GetAttributeFloat(const XmlElement& node, std::string_view key);
double GetAttributeDouble(const XmlElement& node, std::string_view key);

}  // namespace Kavro::XmlUtils
