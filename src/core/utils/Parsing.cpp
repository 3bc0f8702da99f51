/*
 * Turns text into numbers and truth values in layers. The Try forms trim the text and give nullopt
 * unless all of it fits. The strict forms below them throw instead, and the Safe forms fall back
 * to a default. The rules for numbers sit in one template, so a change there reaches every numeric
 * type.
 */
#include "core/utils/Parsing.h"

#include <fmt/format.h>
#include <charconv>
#include <stdexcept>

#include "core/utils/Strings.h"
#include "platform/base/Ascii.h"

namespace Kavro {
namespace {

template <class T>
std::optional<T> TryNumber(std::string_view text) {
    text = Strings::Trim(text);
    // Without the second test "+-5" would lose its plus and be read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);

    T value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An out-of-range number sets the error, and "12px" stops before the end; both are refused,
    // not cut short.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

template <class T>
T Require(std::optional<T> value, std::string_view text, std::string_view typeName) {
    if (!value) throw std::invalid_argument(fmt::format("Can't parse: {} to {}!", text, typeName));
    return *value;
}

}  // namespace

namespace Parsing {

std::optional<bool> TryBool(std::string_view text) {
    text = Strings::Trim(text);
    if (Ascii::EqualsIgnoreCase(text, "true")) return true;
    if (Ascii::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> TryInt(std::string_view text) {
    return TryNumber<int>(text);
}
std::optional<std::uint32_t> TryUInt(std::string_view text) {
    return TryNumber<std::uint32_t>(text);
}
std::optional<std::int64_t> TryLong(std::string_view text) {
    return TryNumber<std::int64_t>(text);
}
std::optional<float> TryFloat(std::string_view text) {
    return TryNumber<float>(text);
}
std::optional<double> TryDouble(std::string_view text) {
    return TryNumber<double>(text);
}

}  // namespace Parsing

namespace CommonUtils {

using namespace Parsing;

bool GetBool(std::string_view text) {
    return Require(TryBool(text), text, "bool");
}
// "NaN" is matched before trimming and in this letter case only, so " NaN" throws.
int GetInt(std::string_view text) {
    return text == "NaN" ? 0 : Require(TryInt(text), text, "int");
}
std::int64_t GetLong(std::string_view text) {
    return text == "NaN" ? 0 : Require(TryLong(text), text, "long");
}
float GetFloat(std::string_view text) {
    return Require(TryFloat(text), text, "float");
}

bool GetBoolSafe(std::string_view text, bool defaultVal) {
    return TryBool(text).value_or(defaultVal);
}
int GetIntSafe(std::string_view text, int defaultVal) {
    return TryInt(text).value_or(defaultVal);
}
std::int64_t GetLongSafe(std::string_view text, std::int64_t defaultVal) {
    return TryLong(text).value_or(defaultVal);
}

// "1,5" gives 1.5 and "5-" gives -5, while "1,234.5" ends up with two points and gives the
// default.
float GetFloatSafe(std::string_view text, float defaultVal) {
    std::string number = Strings::Replace(Strings::Trim(text), ",", ".");
    // Keeps out "1e5", "nan" and "inf", which from_chars would accept.
    if (number.find_first_not_of("+-.0123456789") != std::string::npos) return defaultVal;

    if (number.ends_with('-') || number.ends_with('+')) number = number.back() + number.substr(0, number.size() - 1);
    return TryFloat(number).value_or(defaultVal);
}

bool CanParseToInt(std::string_view text) {
    return TryInt(text).has_value();
}

}  // namespace CommonUtils
}  // namespace Kavro
