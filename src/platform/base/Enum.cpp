/*
 * Splits a declaration's text into names and values once, for lookups that scan in order, so the
 * first of several names with one value is returned.
 */
#include "platform/base/Enum.h"

#include "platform/base/Ascii.h"

namespace Kavro {

EnumTable::EnumTable(std::string_view declaration) {
    int next = 0;
    for (const std::string_view item : Ascii::Words(declaration, ",")) {
        const auto sides = Ascii::Words(item, " =");
        if (sides.empty()) continue;
        // Base 0 also accepts hexadecimal. An item without a number follows the one before:
        // Unknown = -1, Fog, Sun = 4 gives -1, 0, 4.
        if (sides.size() > 1) next = std::stoi(std::string(sides[1]), nullptr, 0);
        _entries.push_back({sides[0], next++});
    }
}

std::string_view EnumTable::NameOf(int value) const {
    for (const Entry& entry : _entries) {
        if (entry.value == value) return entry.name;
    }
    return {};
}

std::optional<int> EnumTable::ValueOf(std::string_view name, bool ignoreCase) const {
    for (const Entry& entry : _entries) {
        if (ignoreCase ? Ascii::EqualsIgnoreCase(entry.name, name) : entry.name == name) return entry.value;
    }
    return std::nullopt;
}

}  // namespace Kavro
