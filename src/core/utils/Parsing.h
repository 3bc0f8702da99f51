// Text to numbers and truth values. The decimal point is "." whatever the locale, and white space around is allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kavro {

namespace Parsing {

std::optional<bool> TryBool(std::string_view text);
std::optional<int> TryInt(std::string_view text);
std::optional<std::uint32_t> TryUInt(std::string_view text);
std::optional<std::int64_t> TryLong(std::string_view text);
std::optional<float> TryFloat(std::string_view text);
std::optional<double> TryDouble(std::string_view text);

}  // namespace Parsing

namespace CommonUtils {

// The strict forms throw std::invalid_argument ("Can't parse: x to int!"). GetInt and GetLong read "NaN" as 0.
bool GetBool(std::string_view text);
int GetInt(std::string_view text);
std::int64_t GetLong(std::string_view text);
float GetFloat(std::string_view text);

bool GetBoolSafe(std::string_view text, bool defaultVal = false);
int GetIntSafe(std::string_view text, int defaultVal = 0);
std::int64_t GetLongSafe(std::string_view text, std::int64_t defaultVal = 0);
// Also takes "," for the point and a sign at the end, but no exponent.
float GetFloatSafe(std::string_view text, float defaultVal = 0);

bool CanParseToInt(std::string_view text);

template <class Map>
int GetIntSafe(const Map& dictionary, const typename Map::key_type& key, int defaultVal) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? defaultVal : GetIntSafe(found->second, defaultVal);
}

template <class Map>
float GetFloatSafe(const Map& dictionary, const typename Map::key_type& key, float defaultVal) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? defaultVal : GetFloatSafe(found->second, defaultVal);
}

}  // namespace CommonUtils
}  // namespace Kavro
