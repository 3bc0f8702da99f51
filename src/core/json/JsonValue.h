// A free-form JSON value, for documents whose shape no class describes.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Kavro {

// Malformed text, or a value that does not fit its field.
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    struct Member;
    using Array = std::vector<JsonValue>;
    // Members keep the order of the document.
    using Object = std::vector<Member>;

    enum class Kind { Null, Boolean, Integer, Float, String, Array, Object };

    JsonValue();
    JsonValue(bool value);
    JsonValue(std::int64_t value);
    template <std::integral T>
    JsonValue(T value) : JsonValue(static_cast<std::int64_t>(value)) {}
    JsonValue(double value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    JsonValue(const char* value);
    JsonValue(Array value);
    JsonValue(Object value);

    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    // The most that the game reads of a JSON text: a tree is copied, written and freed by recursion, and a save, a
    // reply or a download is far shorter.
    static constexpr std::size_t MaxDepth = 128;
    static constexpr std::size_t MaxBytes = 32 << 20;

    // Throws a JsonException that gives line and column.
    static JsonValue Parse(std::string_view text);
    // Throws a JsonException when the text is longer than MaxBytes or nests deeper than MaxDepth, for the few readers
    // that hand a text to the JSON library themselves. A text that passes may still not be JSON.
    static void CheckBounds(std::string_view text);

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Boolean; }
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Float; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Servers are loose about quoting, so scalars convert into one another where that loses nothing: "5" is a number
    // and 5 is a text. Anything else throws a JsonException.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsLong() const;
    double AsDouble() const;
    std::string AsString() const;
    const Array& AsArray() const;
    const Object& AsObject() const;

    // The member of that name; null when there is none or this is no object.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    // The member of that name, or a JSON null, so that look-ups chain.
    const JsonValue& operator[](std::string_view key) const;

    // Adds or replaces a member. A null value becomes an object first.
    JsonValue& Set(std::string_view key, JsonValue value);
    void Remove(std::string_view key);
    // Adds an element. A null value becomes an array first.
    JsonValue& Append(JsonValue value);

    std::string ToJson(bool indented = false) const;

    // Reports this value as being of the wrong kind for its place.
    [[noreturn]] void ThrowUnexpected() const;

    bool operator==(const JsonValue& other) const;

private:
    friend class JsonTreeBuilder;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> _value;
};

struct JsonValue::Member {
    std::string Key;
    JsonValue Value;

    bool operator==(const Member&) const = default;
};

}  // namespace Kavro
