// Small helpers over texts, numbers and containers that the readers of data and many features share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/EnumUtils.h"
#include "core/utils/Parsing.h"
#include "core/utils/Version.h"

namespace Kavro {
namespace CommonUtils {

Version GetVersion(std::string_view text);
// The client version that wrote a save, found without parsing the save.
std::optional<Version> ExtractPPVersion(std::string_view playerProgressJson);
// The minimum client version of one-line design data, found without parsing it.
std::optional<Version> ExtractGDVersion(std::string_view gd);

std::string GetMD5OfString(std::string_view text);
// The hash that seeds a generator from a text. It runs over UTF-16 units, and saved games depend on it.
std::int32_t GetTextHash(std::string_view text);

// Removes every blank, then splits and drops the empty pieces.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::vector<std::string> Split(std::string_view text, char separator);

std::string AddSpacesToSentence(std::string_view text);
std::string FirstCharToUpper(std::string_view input);
std::string ToReadableString(std::string_view text);
std::string ReplaceZWSP(std::string_view text);

// The element at an index that came from outside (a save, a download), or null where the list has none.
template <class List>
auto* ElementAt(List& list, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

// Most significant first; none for 0 and below.
std::vector<int> IntToSeperateDigits(int val);
// Rounds up to a multiple of `f`, forgiving a remainder of 0.0001 or less.
float RoundToCeilRemValue(float orig, float f);
float RoundToFloorRemValue(float orig, float f);

int GetYears(std::int64_t seconds);
int GetMonths(std::int64_t seconds);

template <class T>
std::optional<T> NullIfDefault(T value, T defaultValue = T()) {
    return value == defaultValue ? std::nullopt : std::optional(value);
}

template <class Range, class T>
bool Contains(const Range& range, const T& value) {
    return std::ranges::find(range, value) != std::ranges::end(range);
}

template <class Map>
typename Map::mapped_type GetValueSafe(const Map& dictionary, const typename Map::key_type& key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? typename Map::mapped_type() : found->second;
}

// A grid is any range of rows.

template <class Grid, class T>
void SetAllEntriesToValue(Grid& grid, const T& value) {
    for (auto& row : grid) std::ranges::fill(row, value);
}

template <class Grid>
int CountSafe(const Grid& grid, int value) {
    int count = 0;
    for (const auto& row : grid) count += static_cast<int>(std::ranges::count(row, value));
    return count;
}

template <class Grid>
bool ContainsSafe(const Grid& grid, int value) {
    return CountSafe(grid, value) > 0;
}

}  // namespace CommonUtils

// Orders texts by the number that their digits make, so that "level2" comes before "level10".
struct SemiNumericComparer {
    static int Compare(std::string_view s1, std::string_view s2);
    bool operator()(std::string_view s1, std::string_view s2) const { return Compare(s1, s2) < 0; }
};

}  // namespace Kavro
