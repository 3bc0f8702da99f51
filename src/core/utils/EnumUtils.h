// Enumerations read from and written to data, and sets of flags.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/utils/Parsing.h"
#include "core/utils/Strings.h"
#include "platform/base/Ascii.h"
#include "platform/base/Enum.h"
#include "platform/base/EnumNumbers.h"

namespace Kavro {

namespace CommonUtils {

// A name in any letter case, or the number of a member. Throws std::invalid_argument for anything else, a number that
// names no member among it.
template <NamedEnum E>
E GetEnumFromString(std::string_view value) {
    const std::string_view name = Strings::Trim(value);
    if (const auto exact = ParseEnum<E>(name)) return *exact;
    if (const auto loose = ParseEnum<E>(name, true)) return *loose;
    if (const auto number = Parsing::TryInt(name))
        if (const auto member = EnumFromNumber<E>(*number)) return *member;
    throw std::invalid_argument("Requested value '" + std::string(value) + "' was not found.");
}

}  // namespace CommonUtils

namespace EnumExtensions {

template <NamedEnum E>
std::string ToLowerString(E value) {
    return Ascii::ToLower(EnumName(value));
}

}  // namespace EnumExtensions

namespace FlagsHelper {

template <class E>
constexpr void Set(E& value, E flag) {
    using Bits = std::underlying_type_t<E>;
    value = static_cast<E>(static_cast<Bits>(value) | static_cast<Bits>(flag));
}

// Whether any bit of the flag is set.
template <class E>
constexpr bool IsSet(E flags, E flag) {
    using Bits = std::underlying_type_t<E>;
    return (static_cast<Bits>(flags) & static_cast<Bits>(flag)) != 0;
}

}  // namespace FlagsHelper
}  // namespace Kavro
