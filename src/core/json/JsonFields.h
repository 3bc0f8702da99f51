// The visitor to which a class lists its fields once, for reading and writing alike:
//
//     void ExampleState::Describe(JsonFields& fields) {
//         fields.Add("Level", Level);
//         fields.Add("_seenIds", _seenIds, JsonForm::Lines);
//     }
//
// A field may be a number, bool, string, KAVRO_ENUM, JsonValue, vector or colour; a class with `Describe`; a class with
// a text-cell form (`static T FromCell(std::string_view)`, and `std::string ToCell() const` if it is ever written); or
// an optional, unique_ptr, shared_ptr, list, set, std::array or map of these. Subclasses behind a pointer need a
// virtual `Describe` and a JsonSubclass.
//
// An empty optional or pointer is left out. A missing key or a null leaves the field as the constructor made it.
// Objects are filled in place and a JSON array is appended to its list; cells and maps replace the value.
//
// Headers only need `class JsonFields;`.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/JsonTypes.h"
#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"
#include "core/utils/EnumUtils.h"

namespace Kavro {

// How a field is written. Reading accepts every form. A form reaches through optionals and pointers, not into elements.
enum class JsonForm {
    // Lines for a list of int, of text or of a cell class; Array for other lists; Pairs for a map; a name for an enum.
    Default,
    // A list as one text, an entry a line.
    Lines,
    // A list as a JSON array.
    Array,
    // A map as an array of "Key"/"Value" objects.
    Pairs,
    // A map with text keys as a JSON object.
    Object,
    // An enumeration as its number.
    Number,
    // An enumeration by its name alone: a number, even one in a text, is no value of the field.
    Name,
    // A class that also has `Describe`, as its text cell.
    Cell,
};

class JsonFields;

// Hears, on its own thread while it lives, of every value that reading had to change to take it: a number held at its
// bound, an enumeration's number that names no member dropped, a flag of neither 0 nor 1 taken for true. What was read
// so is not what the game wrote, and its file is worth keeping as it was. Watches nest: what an inner one hears, the
// outer one hears too.
class JsonCoercionWatch {
public:
    JsonCoercionWatch();
    ~JsonCoercionWatch();
    JsonCoercionWatch(const JsonCoercionWatch&) = delete;
    JsonCoercionWatch& operator=(const JsonCoercionWatch&) = delete;

    int Count() const { return _count; }
    // The first change heard, in words; empty while none.
    const std::string& First() const { return _first; }

    // Tells the innermost watch of this thread, if any, of a change.
    static void Note(std::string_view what);

private:
    JsonCoercionWatch* _outer;
    int _count = 0;
    std::string _first;
};

namespace Json {

template <class T>
void Read(const JsonValue& json, T& value);
template <class T>
void Write(JsonWriter& writer, const T& value, JsonForm form = JsonForm::Default);
template <class T>
void ReadName(const JsonValue& json, T& value);

template <class T>
concept Described = requires(T& value, JsonFields& fields) {
    value.Describe(fields);
};
template <class T>
concept Cell = requires(std::string_view text) {
    T::FromCell(text);
};
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept Pointer = requires(T& pointer) {
    pointer.reset(static_cast<typename T::element_type*>(nullptr));
};
template <class T>
concept Map = requires {
    typename T::mapped_type;
};

template <class T>
bool IsAbsent(const T& value) {
    if constexpr (Optional<T> || Pointer<T>) return !value;
    if constexpr (std::same_as<T, JsonValue>) return value.IsNull();
    return false;
}

// Rethrows the exception in flight with `step` put in front of the path that it names.
[[noreturn]] void RethrowAt(std::string_view step);
// Rethrows the exception in flight as the failure to read `json` as a cell of `type`.
[[noreturn]] void RethrowAsBadCell(const std::type_info& type, const JsonValue& json);

template <class T, class Parse>
void ReadCell(const JsonValue& json, T& value, const Parse& parse) {
    if (!json.IsString() && !json.IsArray()) json.ThrowUnexpected();
    try {
        value = parse(json.AsString());
    } catch (const std::exception&) {
        RethrowAsBadCell(typeid(T), json);
    }
}

}  // namespace Json

class JsonFields {
public:
    explicit JsonFields(JsonWriter& writer) : _writer(&writer) {}
    explicit JsonFields(const JsonValue& object) : _members(&object.AsObject()) {}

    bool IsReading() const { return _writer == nullptr; }

    template <class T>
    void Add(std::string_view name, T& value, JsonForm form = JsonForm::Default) {
        if (IsReading()) {
            if constexpr (std::is_enum_v<T>) {
                if (form == JsonForm::Name)
                    return ReadMember(name, &value, [](const JsonValue& json, void* field) {
                        Json::ReadName(json, *static_cast<T*>(field));
                    });
            }
            ReadMember(name, &value,
                       [](const JsonValue& json, void* field) { Json::Read(json, *static_cast<T*>(field)); });
        } else if (!Json::IsAbsent(value)) {
            _writer->Key(name);
            Json::Write(*_writer, value, form);
        }
    }

    // A field with a converter of its own: `Read(const JsonValue&, T&)` and `Write(JsonWriter&, const T&)`.
    template <class T, class Converter>
    requires std::is_class_v<Converter>
    void Add(std::string_view name, T& value, const Converter& converter) {
        if (IsReading()) {
            auto read = [&](const JsonValue& json) { converter.Read(json, value); };
            ReadMember(name, &read,
                       [](const JsonValue& json, void* call) { (*static_cast<decltype(read)*>(call))(json); });
        } else if (!Json::IsAbsent(value)) {
            _writer->Key(name);
            converter.Write(*_writer, value);
        }
    }

    // A field that is one text with a grammar of its own: `parse(text)` gives the value and `print(value)` the text.
    // Without `print` the field is only read.
    template <class T, class Parse, class Print = std::nullptr_t>
    void AddCell(std::string_view name, T& value, Parse parse, Print print = nullptr) {
        struct Converter {
            Parse& ParseCell;
            Print& PrintCell;

            void Read(const JsonValue& json, T& field) const { Json::ReadCell(json, field, ParseCell); }
            void Write(JsonWriter& writer, const T& field) const {
                if constexpr (!std::is_null_pointer_v<Print>) writer.String(std::invoke(PrintCell, field));
            }
        };
        if (IsReading() || !std::is_null_pointer_v<Print>) Add(name, value, Converter{parse, print});
    }

    // While reading, the member of that name as it stands; null when it is missing, and while writing.
    const JsonValue* Find(std::string_view name);

private:
    void ReadMember(std::string_view name, void* target, void (*read)(const JsonValue&, void*));

    JsonWriter* _writer = nullptr;
    const JsonValue::Object* _members = nullptr;
    // Keys mostly come in the order they were written in, so each search starts after the last hit.
    std::size_t _next = 0;
};

}  // namespace Kavro

#include "core/json/JsonCodecs.h"
