/*
 * Fetches text from an element or attribute and turns it into a plain value. The typed readers go
 * through GetChildNodeString or GetAttributeString, which give an empty string when there is
 * nothing to read, so absent and malformed values take the same path through the parsers. Only the
 * two floating-point readers try twice, the second time in the notation of the device's culture.
 */
#include "core/xml/XmlUtils.h"

#include <cmath>

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "platform/device/Cultures.h"
#include "platform/device/Device.h"

namespace Kavro::XmlUtils {
namespace {

template <class T>
T NumberOrZero(std::optional<T> value) {
    // NaN is a value as far as the optional is concerned, so value_or(0) would let it through into
    // the caller's arithmetic.
    return value && !std::isnan(*value) ? *value : 0;
}

// The number as the device's culture writes it, in the form the invariant reader takes: without the culture's group
// separators and with "." for its decimal one.
std::string InvariantForm(std::string_view text) {
    const Culture& culture = Cultures::Find(Device::CultureName("LC_NUMERIC"));
    if (culture.DecimalSeparator == ".") return std::string(text);
    // Group separators must go first. Where "." groups and "," is decimal, "1.234,5" becomes
    // "1234,5" and then "1234.5"; the other way round the new "." would be stripped too, giving
    // "12345".
    return Strings::Replace(Strings::Replace(text, culture.GroupSeparator, ""), culture.DecimalSeparator, ".");
}

}  // namespace

XmlElement GetChildNode(const XmlElement& parentNode, std::string_view key) {
    return parentNode.Descendant(key);
}

std::optional<std::string> GetChildNodeValue(const XmlElement& parentNode, std::string_view key) {
    const XmlElement child = GetChildNode(parentNode, key);
    // Keeps apart what GetChildNodeString merges: an empty element gives an empty string, a
    // missing one gives nullopt.
    return child ? std::optional(child.InnerText()) : std::nullopt;
}

std::string GetChildNodeString(const XmlElement& parentNode, std::string_view key) {
    return GetChildNode(parentNode, key).InnerText();
}

bool GetChildNodeBool(const XmlElement& parentNode, std::string_view key) {
    return CommonUtils::GetBoolSafe(GetChildNodeString(parentNode, key));
}

int GetChildNodeInt(const XmlElement& parentNode, std::string_view key) {
    return CommonUtils::GetIntSafe(GetChildNodeString(parentNode, key));
}

std::uint32_t GetChildNodeUInt(const XmlElement& parentNode, std::string_view key) {
    return Parsing::TryUInt(GetChildNodeString(parentNode, key)).value_or(0);
}

std::int64_t GetChildNodeLong(const XmlElement& parentNode, std::string_view key) {
    return CommonUtils::GetLongSafe(GetChildNodeString(parentNode, key));
}

std::string GetAttributeString(const XmlElement& node, std::string_view key) {
    return std::string(node.Attribute(key).value_or(""));
}

bool GetAttributeBool(const XmlElement& node, std::string_view key) {
    return CommonUtils::GetBoolSafe(GetAttributeString(node, key));
}

int GetAttributeInt(const XmlElement& node, std::string_view key) {
    return CommonUtils::GetIntSafe(GetAttributeString(node, key));
}

std::int64_t GetAttributeLong(const XmlElement& node, std::string_view key) {
    return CommonUtils::GetLongSafe(GetAttributeString(node, key));
}

float GetAttributeFloat(const XmlElement& node, std::string_view key) {
    const std::string text = GetAttributeString(node, key);
    // The invariant reading has to win, since "1.5" put through InvariantForm would become "15"
    // where "." groups digits.
    if (const std::optional<float> number = Parsing::TryFloat(text)) return NumberOrZero(number);
    return NumberOrZero(Parsing::TryFloat(InvariantForm(text)));
}

double GetAttributeDouble(const XmlElement& node, std::string_view key) {
    const std::string text = GetAttributeString(node, key);
    if (const std::optional<double> number = Parsing::TryDouble(text)) return NumberOrZero(number);
    return NumberOrZero(Parsing::TryDouble(InvariantForm(text)));
}

}  // namespace Kavro::XmlUtils
