// Comparison by an operator that comes from data, and ranges of time stamps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/base/Enum.h"

namespace Kavro {

KAVRO_ENUM(CompareOperatorType, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual)

namespace MathUtils {

template <class T>
bool CompareValuesByOperator(const T& value1, CompareOperatorType operatorType, const T& value2) {
    switch (operatorType) {
        case CompareOperatorType::Less: return value1 < value2;
        case CompareOperatorType::LessOrEqual: return value1 <= value2;
        case CompareOperatorType::Greater: return value1 > value2;
        case CompareOperatorType::GreaterOrEqual: return value1 >= value2;
        case CompareOperatorType::Equal: return value1 == value2;
        case CompareOperatorType::NotEqual: return value1 != value2;
    }
    throw std::invalid_argument("Invalid compare operator type");
}

// Whether the value satisfies every (operator, bound) pair.
template <class T, class Bounds>
bool IsValueInRange(const T& value, const Bounds& range) {
    return std::ranges::all_of(
        range, [&](const auto& bound) { return CompareValuesByOperator<T>(value, bound.first, bound.second); });
}

}  // namespace MathUtils

// An inclusive range of epoch seconds.
struct RangeData {
    std::int64_t From = -1;
    std::int64_t To = -1;

    bool IsInRange(std::int64_t value) const { return From <= value && value <= To; }
    // Ranges that only touch do not intersect.
    bool IntersectWithRange(const RangeData& range) const { return range.From < To && From < range.To; }
    bool ContainsRange(const RangeData& range) const { return From <= range.From && range.To <= To; }

    std::optional<RangeData> GetIntersectionWithRange(const RangeData& range) const {
        if (!IntersectWithRange(range)) return std::nullopt;
        return RangeData{std::max(From, range.From), std::min(To, range.To)};
    }
};

}  // namespace Kavro
