// One element of an XML template, with its styles, frames and includes already worked in.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Enum.h"
#include "platform/base/Math.h"

namespace Kavro {

// The message starts with the file and line.
struct TemplateError : std::runtime_error {
    using runtime_error::runtime_error;
};

// The forms of attribute values. Add an overload beside a type of your own to make it readable.
bool ParseAttribute(std::string_view text, std::string& value);
bool ParseAttribute(std::string_view text, bool& value);
bool ParseAttribute(std::string_view text, int& value);
bool ParseAttribute(std::string_view text, float& value);
bool ParseAttribute(std::string_view text, Vec2& value);    // "x y", or one number for both
bool ParseAttribute(std::string_view text, Vec3& value);    // "x y z", or "x y"
bool ParseAttribute(std::string_view text, Color& value);   // "#rgb", "#rrggbb" or "#rrggbbaa"
bool ParseAttribute(std::string_view text, Insets& value);  // "all", "across down" or "left top right bottom"
bool ParseAttribute(std::string_view text, std::vector<float>& value);
bool ParseAttribute(std::string_view text, std::vector<std::string>& value);

template <NamedEnum E>
bool ParseAttribute(std::string_view text, E& value) {
    const auto parsed = ParseEnum<E>(text, true);
    value = parsed.value_or(value);
    return parsed.has_value();
}

template <class T>
bool ParseAttribute(std::string_view text, std::optional<T>& value) {
    return ParseAttribute(text, value.emplace());
}

// An attribute that no component has asked for is an error, and so is a child element that is neither a node nor
// taken with Children().
class TemplateElement {
public:
    const std::string& Tag() const { return _tag; }
    const std::string& File() const { return _file; }
    // "Prefabs/UI/Example.xml:12"
    std::string Where() const;
    // The text between the tags.
    const std::string& Text() const { return _text; }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Leaves the value alone, and returns false, when the attribute is absent.
    template <class T>
    bool Read(std::string_view name, T& value) const {
        const std::string* text = Find(name);
        if (text && !ParseAttribute(*text, value)) FailAttribute(name, *text);
        return text != nullptr;
    }

    template <class T>
    T Get(std::string_view name, T fallback = {}) const {
        Read(name, fallback);
        return fallback;
    }

    template <class T>
    T Require(std::string_view name) const {
        T value{};
        if (!Read(name, value)) Fail("<" + _tag + "> needs the attribute \"" + std::string(name) + "\"");
        return value;
    }

    // For elements whose attribute names are data, such as keyframes.
    std::vector<std::pair<std::string, std::string>> AllAttributes() const;

    // Takes the child elements with that tag as data; no nodes are built from them. They live as long as this
    // element does, which is at least as long as any node built from it.
    std::vector<const TemplateElement*> Children(std::string_view tag) const;
    // The same for every child element.
    std::vector<const TemplateElement*> AllChildren() const;

    [[noreturn]] void Fail(std::string_view message) const;

private:
    friend class TemplateBuilder;
    friend class TemplateLoader;

    struct Attribute {
        std::string name, value;
        std::optional<std::string> landscape;
        mutable bool used = false;
    };

    const std::string* Find(std::string_view name) const;
    [[noreturn]] void FailAttribute(std::string_view name, std::string_view text) const;

    std::string _tag, _file, _text;
    int _line = 0;
    std::vector<Attribute> _attributes;
    std::vector<std::shared_ptr<TemplateElement>> _children;
    mutable bool _takenAsData = false;
};

}  // namespace Kavro
