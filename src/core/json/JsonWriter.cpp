/*
 * Appends JSON to one string as the calls come in, keeping only a depth and two flags. Keys and
 * values pass through BeginItem, which decides on the comma and the line break before them. The
 * writer relies on its caller for the order: a Key before each member's value, and an End for each
 * Begin. Take moves the text out, so it comes last.
 */
#include "core/json/JsonWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/json/JsonValue.h"
#include "platform/device/Unicode.h"

namespace Kavro {
namespace {

constexpr int IndentWidth = 2;

// Plain bytes go out as they are; the others need an escape, or a look at the UTF-8 that they are part of.
constexpr std::array<bool, 256> PlainBytes = [] {
    std::array<bool, 256> plain{};
    // 0x7F counts as plain, since JSON asks for escapes only below a space.
    for (int c = ' '; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool IsPlain(std::string_view text) {
    // Eight bytes at a time while they last: none at or above 0x80, none below a space, no quote and no backslash.
    constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
    // Subtracts `below` from each byte; a smaller byte borrows and gets its high bit set: 0x1F -
    // 0x20 gives 0xFF, 0x20 - 0x20 gives 0. A borrow can mark the next byte too, but only when a
    // real match lies beneath it, so the yes or no stays right.
    const auto hasByteBelow = [](std::uint64_t word, std::uint64_t below) {
        return (word - below * Ones) & ~word & Highs;
    };
    // The XOR turns a matching byte into 0, the only value below 1.
    const auto hasByte = [&](std::uint64_t word, char c) {
        return hasByteBelow(word ^ (static_cast<std::uint64_t>(c) * Ones), 1);
    };
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        // The text need not be aligned for a 64-bit read, so the bytes are copied. Their order in
        // the word does not matter to the tests.
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & Highs) || hasByteBelow(word, ' ') || hasByte(word, '"') || hasByte(word, '\\')) return false;
    }
    // The last seven bytes at most. A plain char may be negative, hence the cast before it serves
    // as an index.
    return std::all_of(text.begin() + at, text.end(), [](char c) { return PlainBytes[static_cast<unsigned char>(c)]; });
}

void AppendEscape(std::string& text, unsigned char c) {
    switch (c) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default: text += fmt::format("\\u{:04x}", c);
    }
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
    BeginItem();
    AppendQuoted(name);
    _text += _indented ? std::string_view(": ") : std::string_view(":");
    // Makes the next BeginItem add nothing, so that the value follows its key directly.
    _afterKey = true;
}

void JsonWriter::Null() {
    BeginItem();
    _text += "null";
}

void JsonWriter::Bool(bool value) {
    BeginItem();
    _text += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeginItem();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    _text.append(digits, std::to_chars(digits, std::end(digits), value).ptr - digits);
}

// Kept apart from the double overload so that 0.1f is written as 0.1 and not with the digits that
// widening would add.
void JsonWriter::Number(float value) {
    AppendFloat(value);
}

void JsonWriter::Number(double value) {
    AppendFloat(value);
}

void JsonWriter::String(std::string_view text) {
    BeginItem();
    AppendQuoted(text);
}

// Calls itself for elements and members, so the stack it needs grows with the depth of the tree.
void JsonWriter::Value(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: Null(); break;
        case JsonValue::Kind::Boolean: Bool(value.AsBool()); break;
        case JsonValue::Kind::Integer: Integer(value.AsLong()); break;
        case JsonValue::Kind::Float: Number(value.AsDouble()); break;
        case JsonValue::Kind::String: String(value.AsString()); break;
        case JsonValue::Kind::Array:
            BeginArray();
            for (const JsonValue& element : value.AsArray()) Value(element);
            EndArray();
            break;
        case JsonValue::Kind::Object:
            BeginObject();
            for (const auto& [key, member] : value.AsObject()) {
                Key(key);
                Value(member);
            }
            EndObject();
            break;
    }
}

// The comma and indent belong to the parent's level, so they are written before the depth goes up.
void JsonWriter::Open(char bracket) {
    BeginItem();
    _text += bracket;
    ++_depth;
    _hasItems = false;
}

// The depth drops first, which lines the bracket up with the line that opened it. An empty
// container gets no line break and stays "{}". One flag serves all levels: the container just
// closed is itself an item of its parent, so the flag must be true again.
void JsonWriter::Close(char bracket) {
    --_depth;
    if (_hasItems) NewLine();
    _text += bracket;
    _hasItems = true;
}

// For {"a":1,"b":2}: "a" gets no comma, 1 follows its key untouched, and "b" finds an item before
// it and gets one. At depth 0 there is no line break, so the text does not start with one.
void JsonWriter::BeginItem() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_hasItems) _text += ',';
    if (_depth > 0) NewLine();
    _hasItems = true;
}

void JsonWriter::NewLine() {
    if (!_indented) return;
    _text += '\n';
    _text.append(_depth * IndentWidth, ' ');
}

void JsonWriter::AppendQuoted(std::string_view text) {
    // Keys and most values are plain ASCII, which a save holds tens of thousands of: they need neither the check of
    // their UTF-8 nor a search for escapes.
    if (IsPlain(text)) {
        _text += '"';
        _text += text;
        _text += '"';
        return;
    }

    // Owns the repaired bytes that `text` then views, so it has to live until the end of the
    // method.
    std::string repaired;
    if (!Unicode::IsValid(text)) text = repaired = Unicode::MakeValid(text);

    _text += '"';
    // Stretches without escapes are copied whole. For a"b the loop appends a, then the escaped
    // quote, and the line after the loop appends b. Bytes from 0x80 up pass unescaped, as part of
    // valid UTF-8.
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* at = run; at != end; ++at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c >= ' ' && c != '"' && c != '\\') continue;

        _text.append(run, at - run);
        AppendEscape(_text, c);
        run = at + 1;
    }
    _text.append(run, end - run);
    _text += '"';
}

template <class T>
void JsonWriter::AppendFloat(T value) {
    // JSON has no numbers for these; as texts they still read back.
    if (std::isnan(value)) return String("NaN");
    if (std::isinf(value)) return String(value > 0 ? "Infinity" : "-Infinity");

    BeginItem();
    const std::string digits = fmt::to_string(value);
    _text += digits;
    // Keeps a whole number a float when read back: 5 becomes 5.0, which the parser does not take
    // for an integer. Digits with an exponent already read as a float.
    if (digits.find_first_of(".e") == std::string::npos) _text += ".0";
}

}  // namespace Kavro
