// Streams JSON straight into a string. The save is written after every change, so no tree is built on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Kavro {

class JsonValue;

class JsonWriter {
public:
    explicit JsonWriter(bool indented) : _indented(indented) {}

    /// Room for a text of about this size, such as the one written last time, so that it is not copied as it grows.
    void Reserve(std::size_t bytes) { _text.reserve(bytes); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    void Number(float value);
    void Number(double value);
    // Bytes that are not UTF-8 become U+FFFD: whatever is written can be read back.
    void String(std::string_view text);
    void Value(const JsonValue& value);

    std::string Take() { return std::move(_text); }

private:
    void Open(char bracket);
    void Close(char bracket);
    void BeginItem();
    void NewLine();
    void AppendQuoted(std::string_view text);
    template <class T>
    void AppendFloat(T value);

    std::string _text;
    bool _indented;
    int _depth = 0;
    bool _hasItems = false;
    bool _afterKey = false;
};

}  // namespace Kavro
