// A field converter for lists whose elements say their class in a "Type" member instead of "$type".
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/json/JsonFields.h"

namespace Kavro {

// Used as `fields.Add("Actions", Actions, SomeConverter())` on a list of unique or shared pointers to `Base`.
template <class Base>
class JsonDerivedClassConverter {
public:
    virtual ~JsonDerivedClassConverter() = default;

    template <class List>
    void Read(const JsonValue& json, List& list) const {
        list.clear();
        if (json.IsObject()) list.push_back(ReadElement(json));
        if (!json.IsArray()) return;

        for (const JsonValue& element : json.AsArray()) list.push_back(ReadElement(element));
    }

    template <class List>
    void Write(JsonWriter& writer, const List& list) const {
        writer.BeginArray();
        for (const auto& element : list) {
            writer.BeginObject();
            writer.Key("Type");
            writer.String(GetTypeName(*element));
            JsonFields fields(writer);
            element->Describe(fields);
            writer.EndObject();
        }
        writer.EndArray();
    }

protected:
    // A blank element of the named class; null for a name that is not known, which fails the read.
    virtual std::unique_ptr<Base> Create(std::string_view typeName) const = 0;
    virtual std::string_view GetTypeName(const Base& element) const = 0;

private:
    std::unique_ptr<Base> ReadElement(const JsonValue& json) const {
        const std::string typeName = json["Type"].AsString();
        std::unique_ptr<Base> element = Create(typeName);
        if (!element) throw JsonException("Unknown \"Type\": " + typeName);

        Json::Read(json, *element);
        return element;
    }
};

}  // namespace Kavro
