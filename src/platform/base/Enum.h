// Enumerations that know their names, from one declaration:
//     KAVRO_ENUM(Weather, Unknown = -1, Fog, Sun = 4)
// A value is an integer literal or left out. Use it at namespace scope; inside a class use KAVRO_NESTED_ENUM.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define KAVRO_ENUM(Name, ...)                                      \
    enum class Name { __VA_ARGS__ };                               \
    [[maybe_unused]] constexpr const char* EnumDeclaration(Name) { \
        return #__VA_ARGS__;                                       \
    }

#define KAVRO_NESTED_ENUM(Name, ...)                     \
    enum class Name { __VA_ARGS__ };                     \
    friend constexpr const char* EnumDeclaration(Name) { \
        return #__VA_ARGS__;                             \
    }

namespace Kavro {

template <class E>
concept NamedEnum = requires(E value) {
    EnumDeclaration(value);
};

// The names and values of one enumeration, in the order of its declaration.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int value;
    };

    explicit EnumTable(std::string_view declaration);

    const std::vector<Entry>& Entries() const { return _entries; }
    // Empty for a value that has no name.
    std::string_view NameOf(int value) const;
    std::optional<int> ValueOf(std::string_view name, bool ignoreCase = false) const;

private:
    std::vector<Entry> _entries;
};

template <NamedEnum E>
const EnumTable& EnumTableOf() {
    static const EnumTable table(EnumDeclaration(E{}));
    return table;
}

// The value's name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    const std::string_view name = EnumTableOf<E>().NameOf(static_cast<int>(value));
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    if (const auto value = EnumTableOf<E>().ValueOf(name, ignoreCase)) return static_cast<E>(*value);
    return std::nullopt;
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf<E>().Entries()) values.push_back(static_cast<E>(entry.value));
    return values;
}

}  // namespace Kavro

template <Kavro::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<fmt::string_view> {
    template <class Context>
    auto format(E value, Context& context) const {
        return fmt::formatter<fmt::string_view>::format(Kavro::EnumName(value), context);
    }
};
