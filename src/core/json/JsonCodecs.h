// How each kind of field is read and written. Part of JsonFields.h; include that instead.
#pragma once

#include "core/json/JsonFields.h"

#include <limits>

namespace Kavro::Json {

// The lines of a list cell without their line ends. Blank lines are dropped.
std::vector<std::string_view> SplitLines(std::string_view cell);
// A list cell of whole numbers. Unlike in other lists, an empty line is an error.
std::vector<int> ParseIntLines(std::string_view cell);
// The elements of an array, also of one wrapped in an object with "$values".
const JsonValue::Array& ElementsOf(const JsonValue& json);
// The registered subclass of `base` that the object's "$type" names; null when it has no "$type".
void* CreateNamedType(const std::type_info& base, const JsonValue& object);
[[noreturn]] void ThrowNoForm(const std::type_info& type, std::string_view form);
// A whole number within [low, high]. One beyond them is held at the nearer bound, and the loss logged and noted to the
// coercion watch: a count past its field's limit costs that count, not the document. Anything that is no whole number
// throws.
std::int64_t BoundedInteger(const JsonValue& json, std::int64_t low, std::int64_t high, const std::type_info& type);
// A number in single precision. One past its range is held at the nearer end, and the change noted.
float ReadSingle(const JsonValue& json);
// A flag, also from 0 or 1, or from its text. Any other number is taken for true, and the change noted.
bool ReadFlag(const JsonValue& json);

// Whether a number read for an enumeration stands: one that names a member, or the -1 that states keep beside their
// members for "none yet". Any other is logged as dropped.
bool EnumNumberStands(const EnumTable& table, std::int64_t number, const std::type_info& type);

// Vectors and colours, which travel as objects of their components.
template <class T>
concept Components = !Described<T> && (
                                          requires(T v) { v.x + v.y; } || requires(T c) { c.r + c.g + c.b; });

template <class T>
concept LineEntry = std::same_as<T, int> || std::same_as<T, std::string> || std::is_enum_v<T> || Cell<T>;

template <class T>
void DescribeFields(JsonFields& fields, T& value) {
    if constexpr (Described<T>) {
        value.Describe(fields);
    } else if constexpr (requires { value.x; }) {
        fields.Add("x", value.x);
        fields.Add("y", value.y);
        if constexpr (requires { value.z; }) fields.Add("z", value.z);
    } else {
        fields.Add("r", value.r);
        fields.Add("g", value.g);
        fields.Add("b", value.b);
        fields.Add("a", value.a);
    }
}

template <class T>
T FromText(std::string_view text) {
    if constexpr (std::is_enum_v<T>) {
        return CommonUtils::GetEnumFromString<T>(text);
    } else if constexpr (Cell<T>) {
        return T::FromCell(text);
    } else {
        return T(text);
    }
}

// An enumeration read by one of its names or by number. A number that does not stand gives none: it costs that value,
// or that entry of a list or map, and no more. Text that is neither throws.
template <class T>
std::optional<T> SavedEnum(std::int64_t number) {
    if (!EnumNumberStands(EnumTableOf<T>(), number, typeid(T))) return std::nullopt;
    return static_cast<T>(number);
}

template <class T>
std::optional<T> SavedEnum(std::string_view text) {
    if (const auto number = Parsing::TryInt(Strings::Trim(text))) return SavedEnum<T>(std::int64_t{*number});
    return FromText<T>(text);
}

template <class T>
std::optional<T> SavedEnum(const JsonValue& json) {
    return json.IsString() ? SavedEnum<T>(std::string_view(json.AsString())) : SavedEnum<T>(json.AsLong());
}

template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return EnumName(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::same_as<T, std::string>) {
        return value;
    } else if constexpr (requires { value.ToCell(); }) {
        return value.ToCell();
    } else {
        ThrowNoForm(typeid(T), "text");
    }
}

template <class List>
void ReadLines(const JsonValue& json, List& list) {
    using Entry = typename List::value_type;
    const std::string cell = json.AsString();

    list.clear();
    try {
        if constexpr (std::same_as<Entry, int>) {
            for (const int number : ParseIntLines(cell)) list.insert(list.end(), number);
        } else if constexpr (std::is_enum_v<Entry>) {
            for (const std::string_view line : SplitLines(cell)) {
                if (const auto entry = SavedEnum<Entry>(line)) list.insert(list.end(), *entry);
            }
        } else {
            for (const std::string_view line : SplitLines(cell)) list.insert(list.end(), FromText<Entry>(line));
        }
    } catch (const std::exception&) {
        RethrowAsBadCell(typeid(List), json);
    }
}

template <class List>
void ReadList(const JsonValue& json, List& list) {
    using Entry = typename List::value_type;
    constexpr bool canGrow = requires {
        list.clear();
    };

    if constexpr (canGrow && LineEntry<Entry>) {
        if (json.IsString()) return ReadLines(json, list);
    }

    const JsonValue::Array& elements = ElementsOf(json);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        try {
            if constexpr (canGrow) {
                // Nothing in the game expects a hole in a list of objects.
                if (Pointer<Entry> && elements[i].IsNull()) continue;
                if constexpr (std::is_enum_v<Entry>) {
                    if (const auto entry = SavedEnum<Entry>(elements[i])) list.insert(list.end(), *entry);
                    continue;
                }

                Entry entry = Entry();
                Read(elements[i], entry);
                list.insert(list.end(), std::move(entry));
            } else if (i < list.size()) {
                Read(elements[i], list[i]);
            }
        } catch (const std::exception&) {
            RethrowAt(std::to_string(i));
        }
    }
}

template <class List>
void WriteList(JsonWriter& writer, const List& list, JsonForm form) {
    using Entry = typename List::value_type;

    if constexpr (LineEntry<Entry>) {
        constexpr bool linesByDefault = !std::is_enum_v<Entry> && std::same_as<List, std::vector<Entry>>;
        if (form == JsonForm::Lines || (form == JsonForm::Default && linesByDefault)) {
            // Empty entries are left out. A text entry is followed by a line feed unless it is the list's last, so a
            // list that ends in empty entries ends in a line feed, which reading ignores.
            std::string cell;
            std::size_t index = 0;
            for (const Entry& entry : list) {
                const bool isLast = ++index == std::size(list);
                const std::string text = ToText(entry);
                if (text.empty()) continue;
                if constexpr (std::same_as<Entry, std::string>) {
                    cell += text;
                    if (!isLast) cell += '\n';
                } else {
                    if (!cell.empty()) cell += '\n';
                    cell += text;
                }
            }
            return writer.String(cell);
        }
    }

    writer.BeginArray();
    for (const Entry& entry : list) Write(writer, entry);
    writer.EndArray();
}

template <class T>
void ReadMap(const JsonValue& json, T& map) {
    map.clear();
    const auto readEntry = [&map](const JsonValue& jsonKey, const JsonValue& jsonValue) {
        typename T::key_type key{};
        if constexpr (std::is_enum_v<typename T::key_type>) {
            const auto named = SavedEnum<typename T::key_type>(jsonKey);
            if (!named) return;
            key = *named;
        } else {
            Read(jsonKey, key);
        }
        // A null keeps a field's default, but an entry is no field: a count of null is no count of 0, and one read so
        // would be taken for a value that nobody gave.
        if constexpr (std::is_arithmetic_v<typename T::mapped_type>) {
            if (jsonValue.IsNull()) jsonValue.ThrowUnexpected();
        }
        Read(jsonValue, map[key]);
    };

    if (json.IsObject() && !json.Find("$values")) {
        for (const auto& [key, value] : json.AsObject()) readEntry(key, value);
        return;
    }
    for (const JsonValue& pair : ElementsOf(json)) {
        if (!pair.Find("Key")) pair.ThrowUnexpected();
        readEntry(pair["Key"], pair["Value"]);
    }
}

template <class T>
void WriteMap(JsonWriter& writer, const T& map, JsonForm form) {
    if (form == JsonForm::Object) {
        writer.BeginObject();
        for (const auto& [key, value] : map) {
            writer.Key(ToText(key));
            Write(writer, value);
        }
        return writer.EndObject();
    }

    writer.BeginArray();
    for (const auto& [key, value] : map) {
        writer.BeginObject();
        writer.Key("Key");
        Write(writer, key);
        writer.Key("Value");
        Write(writer, value);
        writer.EndObject();
    }
    writer.EndArray();
}

template <class T>
void ReadPointer(const JsonValue& json, T& pointer) {
    using Declared = typename T::element_type;
    using Target = std::remove_const_t<Declared>;

    // An object behind a const pointer is never filled in place.
    std::unique_ptr<Target> created;
    if constexpr (std::is_polymorphic_v<Target>)
        created.reset(static_cast<Target*>(CreateNamedType(typeid(Target), json)));
    if constexpr (!std::is_const_v<Declared>) {
        if (!created && pointer) return Read(json, *pointer);
    }
    if constexpr (std::is_default_constructible_v<Target>) {
        if (!created) created = std::make_unique<Target>();
    }
    if (!created) ThrowNoForm(typeid(Target), "concrete");

    Read(json, *created);
    pointer = std::move(created);
}

template <class T>
void ReadObject(const JsonValue& json, T& value) {
    JsonFields fields(json);
    DescribeFields(fields, value);
}

// An object whose class differs from `T` gets a "$type".
template <class T>
void WriteObject(JsonWriter& writer, const T& value) {
    writer.BeginObject();
    if (typeid(value) != typeid(T)) {
        writer.Key("$type");
        writer.String(JsonTypes::NameOf(typeid(value)));
    }

    // Describe is not const because it also serves for reading; a writing visitor changes nothing.
    JsonFields fields(writer);
    DescribeFields(fields, const_cast<T&>(value));
    writer.EndObject();
}

template <class T>
void Read(const JsonValue& json, T& value) {
    if (json.IsNull()) return;

    if constexpr (std::same_as<T, JsonValue>) {
        value = json;
    } else if constexpr (std::same_as<T, bool>) {
        value = ReadFlag(json);
    } else if constexpr (std::is_integral_v<T>) {
        constexpr std::int64_t low = std::is_signed_v<T> ? static_cast<std::int64_t>(std::numeric_limits<T>::min()) : 0;
        constexpr std::int64_t high = std::in_range<std::int64_t>(std::numeric_limits<T>::max())
                                          ? static_cast<std::int64_t>(std::numeric_limits<T>::max())
                                          : std::numeric_limits<std::int64_t>::max();
        value = static_cast<T>(BoundedInteger(json, low, high, typeid(T)));
    } else if constexpr (std::same_as<T, float>) {
        value = ReadSingle(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(json.AsDouble());
    } else if constexpr (std::same_as<T, std::string>) {
        value = json.AsString();
    } else if constexpr (std::is_enum_v<T>) {
        if (const auto named = SavedEnum<T>(json)) value = *named;
    } else if constexpr (Optional<T>) {
        Read(json, value ? *value : value.emplace());
    } else if constexpr (Pointer<T>) {
        ReadPointer(json, value);
    } else if constexpr (Cell<T> && Described<T>) {
        json.IsObject() ? ReadObject(json, value) : ReadCell(json, value, FromText<T>);
    } else if constexpr (Cell<T>) {
        ReadCell(json, value, FromText<T>);
    } else if constexpr (Described<T> || Components<T>) {
        ReadObject(json, value);
    } else if constexpr (Map<T>) {
        ReadMap(json, value);
    } else {
        static_assert(std::ranges::range<T>, "This type has no JSON form: give it Describe(JsonFields&) or FromCell");
        ReadList(json, value);
    }
}

template <class T>
void ReadName(const JsonValue& json, T& value) {
    if (json.IsNull()) return;
    if (!json.IsString()) json.ThrowUnexpected();
    const std::string text = json.AsString();
    const std::string_view name = Strings::Trim(text);
    if (const auto exact = ParseEnum<T>(name)) {
        value = *exact;
    } else if (const auto loose = ParseEnum<T>(name, true)) {
        value = *loose;
    } else {
        throw std::invalid_argument("Requested value '" + std::string(name) + "' was not found.");
    }
}

template <class T>
void Write(JsonWriter& writer, const T& value, [[maybe_unused]] JsonForm form) {
    if constexpr (std::same_as<T, JsonValue>) {
        writer.Value(value);
    } else if constexpr (std::same_as<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_integral_v<T>) {
        writer.Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        writer.Number(value);
    } else if constexpr (std::same_as<T, std::string>) {
        writer.String(value);
    } else if constexpr (std::is_enum_v<T>) {
        const std::string_view name = form == JsonForm::Number ? "" : EnumTableOf<T>().NameOf(static_cast<int>(value));
        name.empty() ? writer.Integer(static_cast<std::int64_t>(value)) : writer.String(name);
    } else if constexpr (Optional<T> || Pointer<T>) {
        value ? Write(writer, *value, form) : writer.Null();
    } else if constexpr (Cell<T> && Described<T>) {
        form == JsonForm::Cell ? writer.String(ToText(value)) : WriteObject(writer, value);
    } else if constexpr (Cell<T>) {
        writer.String(ToText(value));
    } else if constexpr (Described<T> || Components<T>) {
        WriteObject(writer, value);
    } else if constexpr (Map<T>) {
        WriteMap(writer, value, form);
    } else {
        WriteList(writer, value, form);
    }
}

}  // namespace Kavro::Json
