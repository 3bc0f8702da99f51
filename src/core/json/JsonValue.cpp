/*
 * Holds one JSON value in a variant and reads, edits and prints it. The scalar readers try the
 * stored type first, then the conversions they allow, and end in ThrowUnexpected when none fits.
 * Printing goes through JsonWriter, which calls the readers back for the kind it finds; AsString
 * uses the same path to turn numbers and booleans into text.
 */
#include "core/json/JsonValue.h"

#include <fmt/format.h>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/json/JsonWriter.h"
#include "core/utils/Parsing.h"

namespace Kavro {

// The variant's first alternative is the empty one, so a default value is a JSON null.
JsonValue::JsonValue() = default;
JsonValue::JsonValue(bool value) : _value(value) {}
JsonValue::JsonValue(std::int64_t value) : _value(value) {}
JsonValue::JsonValue(double value) : _value(value) {}
JsonValue::JsonValue(std::string value) : _value(std::move(value)) {}
JsonValue::JsonValue(std::string_view value) : _value(std::string(value)) {}
// Without this overload a string literal would turn into a bool, which the language prefers to
// building a std::string.
JsonValue::JsonValue(const char* value) : _value(std::string(value)) {}
JsonValue::JsonValue(Array value) : _value(std::move(value)) {}
JsonValue::JsonValue(Object value) : _value(std::move(value)) {}

JsonValue::JsonValue(const JsonValue&) = default;
// Being `noexcept` lets a growing vector move its elements instead of copying whole subtrees.
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

bool JsonValue::AsBool() const {
    if (const auto* value = std::get_if<bool>(&_value)) return *value;
    if (const auto* number = std::get_if<std::int64_t>(&_value)) return *number != 0;
    if (const auto* text = std::get_if<std::string>(&_value)) {
        if (const auto value = Parsing::TryBool(*text)) return *value;
    }
    ThrowUnexpected();
}

// Takes whatever AsLong takes, then checks the range: 3000000000 passes there and throws here.
int JsonValue::AsInt() const {
    const std::int64_t value = AsLong();
    if (!std::in_range<int>(value)) ThrowUnexpected();
    return static_cast<int>(value);
}

std::int64_t JsonValue::AsLong() const {
    if (const auto* value = std::get_if<std::int64_t>(&_value)) return *value;
    if (const auto* number = std::get_if<double>(&_value)) {
        // 5.0 gives 5, while 5.5 throws. NaN fails the first test and infinity the second; casting
        // either to an integer would be undefined.
        if (*number == std::trunc(*number) && std::abs(*number) < 0x1p63) return static_cast<std::int64_t>(*number);
    }
    if (const auto* text = std::get_if<std::string>(&_value)) {
        if (const auto value = Parsing::TryLong(*text)) return *value;
    }
    ThrowUnexpected();
}

double JsonValue::AsDouble() const {
    if (const auto* value = std::get_if<double>(&_value)) return *value;
    if (const auto* number = std::get_if<std::int64_t>(&_value)) return static_cast<double>(*number);
    if (const auto* text = std::get_if<std::string>(&_value)) {
        if (const auto value = Parsing::TryDouble(*text)) return *value;
    }
    ThrowUnexpected();
}

std::string JsonValue::AsString() const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    // The writer's form is the text: true gives "true" and 5.0 gives "5.0".
    if (IsBool() || IsNumber()) return ToJson();
    ThrowUnexpected();
}

const JsonValue::Array& JsonValue::AsArray() const {
    if (!IsArray()) ThrowUnexpected();
    return std::get<Array>(_value);
}

const JsonValue::Object& JsonValue::AsObject() const {
    if (!IsObject()) ThrowUnexpected();
    return std::get<Object>(_value);
}

// Walks the members in order and gives the first match, so the cost grows with the size of the
// object.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const Member& member : AsObject()) {
        if (member.Key == key) return &member.Value;
    }
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    // Takes off only the const that `as_const` put on.
    return const_cast<JsonValue*>(std::as_const(*this).Find(key));
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // One shared null that outlives every call. In `value["a"]["b"]` a missing "a" gives this
    // null, whose own look-up gives it again.
    static const JsonValue null;
    const JsonValue* member = Find(key);
    return member ? *member : null;
}

// A replaced member keeps its place and a new one goes last. Returns this object, not the member,
// so that calls chain.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    if (IsNull()) _value = Object();
    if (!IsObject()) ThrowUnexpected();

    if (JsonValue* member = Find(key)) {
        *member = std::move(value);
    } else {
        std::get<Object>(_value).push_back({std::string(key), std::move(value)});
    }
    return *this;
}

// Does nothing on a value that is no object, where Set would throw.
void JsonValue::Remove(std::string_view key) {
    if (auto* members = std::get_if<Object>(&_value)) {
        std::erase_if(*members, [key](const Member& member) { return member.Key == key; });
    }
}

JsonValue& JsonValue::Append(JsonValue value) {
    if (IsNull()) _value = Array();
    if (!IsArray()) ThrowUnexpected();

    std::get<Array>(_value).push_back(std::move(value));
    return *this;
}

std::string JsonValue::ToJson(bool indented) const {
    JsonWriter writer(indented);
    writer.Value(*this);
    return writer.Take();
}

void JsonValue::ThrowUnexpected() const {
    // Indexed by the variant's index, so the names must follow the order of its alternatives, as
    // Kind does.
    constexpr std::array kinds = {"Null", "Boolean", "Integer", "Float", "String", "StartArray", "StartObject"};
    // AsString throws through this method for nulls, arrays and objects, so calling it for them
    // would recurse without end.
    const bool isScalar = !IsNull() && !IsArray() && !IsObject();
    throw JsonException(fmt::format("Unexpected token or value when parsing. Token: {}, Value: {}",
                                    kinds[_value.index()], isScalar ? AsString() : ""));
}

// The kinds must match as well: integer 5 is not equal to 5.0. Objects compare member by member in
// order, so the same members in another order are unequal.
bool JsonValue::operator==(const JsonValue& other) const {
    return _value == other._value;
}

}  // namespace Kavro
