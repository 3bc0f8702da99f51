# Every format that the local services keep and later hand to a game (a sync record, a progress's lives, a clan
# profile, a clan, a chat line, a message, a board row) is described once, in assets/Data/stored-formats.json: each
# field with its type and its bound. The description is turned into constant tables here, at configure time, as
# core/StoredFormats.h beside core/CountBounds.h, so that the services' check and the game's reader walk the same
# tables. A field without its bound, or a bound that is not one, stops the configuration.
#
# A field is {"type": ..., bounds}:
#   "integer", "number"  "min" and "max" (a number, or the name of a count bound, with "-" before it for its negative);
#                        or "ahead" (a count bound in seconds) for a moment that lies at most that far past now, with
#                        "unit": "ms" for one in milliseconds
#   "bool"               none
#   "text"               "max" code points, and "min" (0 when left out)
#   "numbers"            a text of whole numbers parted by commas: "entries", and "of" (an integer) for each
#   "list", "map"        "entries", and "of" for each entry; a map's keys are texts of at most 128 code points
#   "object"             "format": the name of another format of the file
# An entry of a list or map may be "nullable"; a field of an object may always be null, which the game reads as absent.
#
# Each format also has "$bytes", its ceiling as a whole: the most bytes that one value of it may take, written compact.
# The header proves at compile time that the largest value that each format allows (its fields' bounds, or its
# ceiling where that is less) stays well under what the game reads of one reply. A format with "$open": true (a whole
# save) holds parts that this file does not describe, kept as they come: its ceiling alone bounds it.

set(KAVRO_STORED_FORMATS_FILE ${CMAKE_SOURCE_DIR}/assets/Data/stored-formats.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KAVRO_STORED_FORMATS_FILE})
file(READ ${KAVRO_STORED_FORMATS_FILE} stored_formats_json)

function(stored_formats_fail where message)
    message(FATAL_ERROR "${KAVRO_STORED_FORMATS_FILE}: ${where}: ${message}")
endfunction()

# A bound's number: a whole number, or a count bound of count-bounds.json by name, negated by a leading "-".
function(stored_formats_number where text result)
    set(sign "")
    set(name "${text}")
    if(name MATCHES "^-(.+)$")
        set(sign "-")
        set(name "${CMAKE_MATCH_1}")
    endif()
    if(name MATCHES "^[0-9]+$")
        set(${result} "${sign}${name}" PARENT_SCOPE)
        return()
    endif()
    string(JSON value ERROR_VARIABLE error GET "${count_bounds_json}" "${name}")
    if(error OR NOT value MATCHES "^[0-9]+$")
        stored_formats_fail("${where}" "\"${text}\" is neither a whole number nor a count bound")
    endif()
    set(${result} "${sign}${value}" PARENT_SCOPE)
endfunction()

function(stored_formats_member spec key result)
    string(JSON value ERROR_VARIABLE error GET "${spec}" ${key})
    if(error)
        set(value "")
    endif()
    set(${result} "${value}" PARENT_SCOPE)
endfunction()

# The C++ of one bound: Bound{Kind, Min, Max, AheadSeconds, Scale, Entries, Format, Nullable}.
function(stored_formats_bound where spec allow_entries result)
    stored_formats_member("${spec}" type type)
    stored_formats_member("${spec}" min min)
    stored_formats_member("${spec}" max max)
    stored_formats_member("${spec}" ahead ahead)
    stored_formats_member("${spec}" unit unit)
    stored_formats_member("${spec}" entries entries)
    stored_formats_member("${spec}" format format)
    stored_formats_member("${spec}" nullable nullable)
    set(low 0)
    set(high 0)
    set(ahead_seconds 0)
    set(scale 1)
    set(count 0)
    set(kind "")
    if(type STREQUAL "integer" OR type STREQUAL "number")
        if(type STREQUAL "integer")
            set(kind Integer)
        else()
            set(kind Number)
        endif()
        if(min STREQUAL "")
            stored_formats_fail("${where}" "a number without \"min\"")
        endif()
        stored_formats_number("${where}" "${min}" low)
        if(NOT ahead STREQUAL "")
            stored_formats_number("${where}" "${ahead}" ahead_seconds)
            if(unit STREQUAL "ms")
                set(scale 1000)
            elseif(NOT unit STREQUAL "")
                stored_formats_fail("${where}" "\"unit\" is \"ms\" or left out")
            endif()
        elseif(max STREQUAL "")
            stored_formats_fail("${where}" "a number without \"max\" or \"ahead\"")
        else()
            stored_formats_number("${where}" "${max}" high)
        endif()
    elseif(type STREQUAL "bool")
        set(kind Bool)
    elseif(type STREQUAL "text")
        set(kind Text)
        if(max STREQUAL "")
            stored_formats_fail("${where}" "a text without \"max\"")
        endif()
        if(NOT min STREQUAL "")
            stored_formats_number("${where}" "${min}" low)
        endif()
        stored_formats_number("${where}" "${max}" high)
    elseif(type STREQUAL "object")
        set(kind Object)
        string(JSON known ERROR_VARIABLE error GET "${stored_formats_json}" "${format}")
        if(format STREQUAL "" OR error)
            stored_formats_fail("${where}" "an object names no format of the file")
        endif()
    elseif(allow_entries AND (type STREQUAL "numbers" OR type STREQUAL "list" OR type STREQUAL "map"))
        if(type STREQUAL "numbers")
            set(kind Numbers)
        elseif(type STREQUAL "list")
            set(kind List)
        else()
            set(kind Map)
        endif()
        if(entries STREQUAL "")
            stored_formats_fail("${where}" "a ${type} without \"entries\"")
        endif()
        stored_formats_number("${where}" "${entries}" count)
    else()
        stored_formats_fail("${where}" "no type \"${type}\" here")
    endif()
    if(nullable STREQUAL "ON")
        set(nullable true)
    else()
        set(nullable false)
    endif()
    set(${result}
        "Bound{Kind::${kind}, ${low}, ${high}, ${ahead_seconds}, ${scale}, ${count}, \"${format}\", ${nullable}}"
        PARENT_SCOPE)
endfunction()

set(stored_formats_lines "")
set(stored_formats_table "")
string(JSON format_count LENGTH "${stored_formats_json}")
math(EXPR last_format "${format_count} - 1")
foreach(format_index RANGE ${last_format})
    string(JSON format MEMBER "${stored_formats_json}" ${format_index})
    if(NOT format MATCHES "^[A-Za-z][A-Za-z0-9]*$")
        stored_formats_fail("${format}" "a format's name is a plain name")
    endif()
    string(JSON fields GET "${stored_formats_json}" ${format})
    string(JSON member_count LENGTH "${fields}")
    string(JSON ceiling ERROR_VARIABLE error GET "${fields}" "$bytes")
    if(error OR NOT ceiling MATCHES "^[1-9][0-9]*$")
        stored_formats_fail("${format}" "a format without its ceiling \"$bytes\", a whole number of bytes")
    endif()
    string(JSON open ERROR_VARIABLE error GET "${fields}" "$open")
    if(error)
        set(open false)
    elseif(open STREQUAL "ON")
        set(open true)
    else()
        stored_formats_fail("${format}" "\"$open\" is true or left out")
    endif()
    set(entries "")
    set(field_count 0)
    math(EXPR last_field "${member_count} - 1")
    foreach(field_index RANGE ${last_field})
        string(JSON field MEMBER "${fields}" ${field_index})
        if(field STREQUAL "$bytes" OR field STREQUAL "$open")
            continue()
        endif()
        math(EXPR field_count "${field_count} + 1")
        string(JSON spec GET "${fields}" ${field})
        stored_formats_bound("${format}.${field}" "${spec}" TRUE bound)
        set(of "Bound{}")
        if(bound MATCHES "Kind::(Numbers|List|Map)")
            string(JSON of_spec ERROR_VARIABLE error GET "${spec}" of)
            if(error)
                stored_formats_fail("${format}.${field}" "a list without \"of\"")
            endif()
            stored_formats_bound("${format}.${field} entry" "${of_spec}" FALSE of)
            if(bound MATCHES "Kind::Numbers" AND NOT of MATCHES "Kind::Integer")
                stored_formats_fail("${format}.${field}" "a text of numbers holds integers")
            endif()
        endif()
        string(APPEND entries "    Field{\"${field}\", ${bound}, ${of}},\n")
    endforeach()
    string(APPEND stored_formats_lines
           "inline constexpr std::array<Field, ${field_count}> ${format}{{\n${entries}}};\n\n")
    string(APPEND stored_formats_table "    Format{\"${format}\", ${format}, ${ceiling}, ${open}},\n")
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core/StoredFormats.h CONTENT
"// Made by the build from assets/Data/stored-formats.json: edit that file, not this one.
//
// What the local services keep and later hand to a game, described once: each format's fields, each with its type
// and bound. The services check what they are sent against these tables, and the game reads what it is handed
// against the same ones. A field that a format does not name is no field of it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace Kavro::StoredFormats {

enum class Kind : std::uint8_t { Integer, Number, Bool, Text, Numbers, List, Map, Object };

// One value's type and bound. A number lies within Min..Max; a moment (AheadSeconds above 0) within Min and now plus
// AheadSeconds, both times Scale (1000 for one in milliseconds). A text holds Min..Max code points. A list, a map or
// a text of numbers holds at most Entries. An object is of the format named Format.
struct Bound {
    Kind Type = Kind::Bool;
    std::int64_t Min = 0, Max = 0;
    std::int64_t AheadSeconds = 0;
    std::int64_t Scale = 1;
    std::int64_t Entries = 0;
    std::string_view Format;
    bool Nullable = false;
};

// A field of a format, and for a list, a map or a text of numbers, the bound of each entry.
struct Field {
    std::string_view Name;
    Bound Value;
    Bound Of;
};

// The longest key of a map, in code points.
inline constexpr std::int64_t MaxKeyLength = 128;

// The code points of a text, or -1 when it is not UTF-8: a byte that starts no character (a stray continuation byte
// among them), a character cut short, an overlong form, a surrogate or a code point past U+10FFFF. The services and
// the game count a text with this alone, so that both take and refuse the same texts.
constexpr std::int64_t CodePoints(std::string_view text) {
    std::int64_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, point = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, point = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, point = lead & 0x07u, least = 0x10000;
        } else {
            return -1;
        }
        if (text.size() - at < length) return -1;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) return -1;
            point = point << 6 | (next & 0x3Fu);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
        at += length;
    }
    return count;
}

@stored_formats_lines@struct Format {
    std::string_view Name;
    std::span<const Field> Fields;
    // The most bytes that one value of the format may take, written as compact JSON.
    std::int64_t MaxBytes;
    // It holds parts that its fields do not describe, which are kept as they come.
    bool Open;
};

inline constexpr std::array<Format, ${format_count}> Formats{{
@stored_formats_table@}};

// The fields of a format by its name; none for a name that the file does not have.
constexpr std::span<const Field> FieldsOf(std::string_view format) {
    for (const Format& known : Formats) {
        if (known.Name == format) return known.Fields;
    }
    return {};
}

// The format whose fields these are; none for fields of no format of the file.
constexpr const Format* FormatOf(std::span<const Field> fields) {
    for (const Format& known : Formats) {
        if (known.Fields.data() == fields.data()) return &known;
    }
    return nullptr;
}

// The ceiling of the format whose fields these are; 0 for fields of no format of the file.
constexpr std::int64_t MaxBytesOf(std::span<const Field> fields) {
    const Format* format = FormatOf(fields);
    return format ? format->MaxBytes : 0;
}

// A field of a format; one that the format lacks does not compile where it is looked up as a constant.
constexpr const Field& FieldOf(std::span<const Field> fields, std::string_view name) {
    for (const Field& field : fields) {
        if (field.Name == name) return field;
    }
    throw std::out_of_range(\"no such field of the format\");
}

// The most that a value of the bound may be at `nowSeconds`.
constexpr std::int64_t Highest(const Bound& bound, std::int64_t nowSeconds) {
    if (bound.AheadSeconds == 0) return bound.Max;
    constexpr std::int64_t most = INT64_MAX;
    const std::int64_t seconds = nowSeconds > most - bound.AheadSeconds ? most : nowSeconds + bound.AheadSeconds;
    return seconds > most / bound.Scale ? most : seconds * bound.Scale;
}

// What the game reads of one reply at most (the limit of its web client), and the most that the largest value of any
// format may take of it, which leaves room for what an answer carries around it.
inline constexpr std::int64_t GameReadsBytes = 16 << 20;
inline constexpr std::int64_t LargestValueBytes = GameReadsBytes / 4;

namespace Largest {

// The bytes of a whole number as written, its sign included.
constexpr std::int64_t Digits(std::int64_t number) {
    std::uint64_t rest = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::int64_t bytes = number < 0 ? 2 : 1;
    for (; rest >= 10; rest /= 10) ++bytes;
    return bytes;
}

// A text of that many code points: a control character, written as six bytes, is the longest that one can take.
constexpr std::int64_t Text(std::int64_t points) {
    return 2 + 6 * points;
}

constexpr std::int64_t Object(std::span<const Field> fields);

constexpr std::int64_t Value(const Bound& bound, const Bound& of) {
    std::int64_t bytes = 4;
    switch (bound.Type) {
        case Kind::Integer:
            // A moment's most moves with the clock: as long as any whole number of 64 bits.
            bytes = bound.AheadSeconds > 0 ? 20 : std::max(Digits(bound.Min), Digits(bound.Max));
            break;
        // 17 significant digits, a point, a sign and an exponent.
        case Kind::Number: bytes = 24; break;
        case Kind::Bool: bytes = 5; break;
        case Kind::Text: bytes = Text(bound.Max); break;
        case Kind::Numbers: bytes = 2 + bound.Entries * (std::max(Digits(of.Min), Digits(of.Max)) + 1); break;
        case Kind::List: bytes = 2 + bound.Entries * (Value(of, {}) + 1); break;
        case Kind::Map: bytes = 2 + bound.Entries * (Text(MaxKeyLength) + 1 + Value(of, {}) + 1); break;
        case Kind::Object: bytes = Object(FieldsOf(bound.Format)); break;
    }
    return bound.Nullable ? std::max<std::int64_t>(bytes, 4) : bytes;
}

// The largest value of a format: what its fields' bounds allow, or its ceiling where that is less or where the format
// holds what its fields do not describe.
constexpr std::int64_t Object(std::span<const Field> fields) {
    const Format* format = FormatOf(fields);
    if (format && format->Open) return format->MaxBytes;
    std::int64_t bytes = 2;
    for (const Field& field : fields)
        bytes += static_cast<std::int64_t>(field.Name.size()) + 4 + Value(field.Value, field.Of);
    const std::int64_t ceiling = MaxBytesOf(fields);
    return ceiling > 0 && ceiling < bytes ? ceiling : bytes;
}

}  // namespace Largest

// Every format's largest value is well within what the game reads of one reply.
constexpr bool EachFormatIsReadWhole() {
    for (const Format& format : Formats) {
        if (Largest::Object(format.Fields) > LargestValueBytes) return false;
    }
    return true;
}
static_assert(EachFormatIsReadWhole(), \"a format allows values that the game can't read in one reply\");

}  // namespace Kavro::StoredFormats
")
