// Enumerations from numbers that come from outside.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/Enum.h"

namespace Kavro {

// The member that the number stands for; none for a number that the declaration does not name, so that a number read
// from outside never becomes a value that no code handles.
template <NamedEnum E>
std::optional<E> EnumFromNumber(std::int64_t number) {
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    if (EnumTableOf<E>().NameOf(static_cast<int>(number)).empty()) return std::nullopt;
    return static_cast<E>(number);
}

}  // namespace Kavro
