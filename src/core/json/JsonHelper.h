// The one gateway between the game's objects and JSON text. Safe on any thread; failures are JsonExceptions.
#pragma once

#include <string>
#include <string_view>

#include "core/json/JsonFields.h"

namespace Kavro::JsonHelper {

// Reads into an object that already exists, for classes that need constructor arguments or cannot be moved.
template <class T>
void Populate(std::string_view json, T& value) {
    const JsonValue document = JsonValue::Parse(json);
    // A bare null would otherwise pass for a valid document that holds nothing but defaults.
    if (document.IsNull() && !Json::IsAbsent(value)) document.ThrowUnexpected();
    Json::Read(document, value);
}

template <class T>
T Deserialize(std::string_view json) {
    T value = T();
    Populate(json, value);
    return value;
}

template <class T>
std::string SerializeToString(const T& value, JsonForm form = JsonForm::Default) {
    JsonWriter writer(true);
    Json::Write(writer, value, form);
    return writer.Take();
}

template <class T>
std::string SerializeToStringNoFormatting(const T& value, JsonForm form = JsonForm::Default) {
    JsonWriter writer(false);
    Json::Write(writer, value, form);
    return writer.Take();
}

// One line, written as a `Declared`: the root carries "$type" when its class is another.
template <class Declared>
std::string TypedSerializeToStringToFormatting(const std::type_identity_t<Declared>& value) {
    return SerializeToStringNoFormatting(value);
}

// These look at the first and the last character only.
inline bool IsValidJsonObjectData(std::string_view data) {
    return data.starts_with('{') && data.ends_with('}');
}
inline bool IsValidJsonArrayOrObjectData(std::string_view data) {
    return IsValidJsonObjectData(data) || (data.starts_with('[') && data.ends_with(']'));
}

}  // namespace Kavro::JsonHelper
