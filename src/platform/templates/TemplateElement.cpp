/*
 * Turns attribute text into typed values and answers lookups on a parsed element. The typed
 * readers in the header fetch text through Find, which marks the attribute as used and picks the
 * value for the current orientation, then hand it to a ParseAttribute overload. An overload that
 * returns false leads to a TemplateError with the element's file and line. The marks left by Find
 * and Children are what the builder later checks for leftover attributes and children.
 */
#include "platform/templates/TemplateElement.h"

#include <charconv>

#include "platform/base/Ascii.h"
#include "platform/window/Screen.h"

namespace Kavro {
namespace {

// The whole text must be the number: "12px" fails because end stops at the "p". from_chars also
// accepts "inf" and "nan" for floats, hence the finite check.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end() && std::isfinite(value);
}

}  // namespace

bool ParseAttribute(std::string_view text, std::string& value) {
    value = text;
    return true;
}

bool ParseAttribute(std::string_view text, bool& value) {
    // Any text other than the two exact words fails, and leaves the value false.
    value = text == "true";
    return value || text == "false";
}

bool ParseAttribute(std::string_view text, int& value) {
    return ParseNumber(text, value);
}

bool ParseAttribute(std::string_view text, float& value) {
    return ParseNumber(text, value);
}

// Empty text succeeds with an empty list, so callers check the count themselves.
bool ParseAttribute(std::string_view text, std::vector<float>& value) {
    value.clear();
    for (const std::string_view word : Ascii::Words(text, " ,\t\r\n")) {
        if (!ParseNumber(word, value.emplace_back())) return false;
    }
    return true;
}

bool ParseAttribute(std::string_view text, std::vector<std::string>& value) {
    const auto words = Ascii::Words(text);
    value.assign(words.size(), {});
    std::ranges::copy(words, value.begin());
    return true;
}

bool ParseAttribute(std::string_view text, Vec2& value) {
    std::vector<float> numbers;
    if (!ParseAttribute(text, numbers) || numbers.empty() || numbers.size() > 2) return false;
    // With one number, front and back are the same element, so "2" gives (2, 2).
    value = {numbers.front(), numbers.back()};
    return true;
}

bool ParseAttribute(std::string_view text, Vec3& value) {
    std::vector<float> numbers;
    if (!ParseAttribute(text, numbers) || numbers.size() < 2 || numbers.size() > 3) return false;
    // A missing z is filled with 0.
    numbers.resize(3);
    value = {numbers[0], numbers[1], numbers[2]};
    return true;
}

bool ParseAttribute(std::string_view text, Color& value) {
    const auto color = Color::Parse(text);
    // A failed parse keeps the colour that was there.
    value = color.value_or(value);
    return color.has_value();
}

bool ParseAttribute(std::string_view text, Insets& value) {
    std::vector<float> numbers;
    // Allows 1, 2 or 4 numbers. The empty check comes first, as it prevents a division by zero.
    if (!ParseAttribute(text, numbers) || numbers.empty() || 4 % numbers.size() != 0) return false;
    // Wraps round the list: "10 20" gives 10, 20, 10, 20.
    const auto side = [&](size_t index) { return numbers[index % numbers.size()]; };
    value = {side(0), side(1), side(2), side(3)};
    return true;
}

std::string TemplateElement::Where() const {
    return fmt::format("{}:{}", _file, _line);
}

// The orientation is looked up on each call, so the same name can give another text after a turn.
// The pointer is valid while the attribute list is unchanged.
const std::string* TemplateElement::Find(std::string_view name) const {
    for (const Attribute& attribute : _attributes) {
        if (attribute.name != name) continue;
        attribute.used = true;
        return attribute.landscape && Screen::IsLandscape() ? &*attribute.landscape : &attribute.value;
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> TemplateElement::AllAttributes() const {
    std::vector<std::pair<std::string, std::string>> all;
    // Going through Find marks each attribute as used and applies the orientation.
    for (const Attribute& attribute : _attributes) all.emplace_back(attribute.name, *Find(attribute.name));
    return all;
}

// An empty tag matches every child. Marking happens even though the element is const, and the
// builder then skips those children.
std::vector<const TemplateElement*> TemplateElement::Children(std::string_view tag) const {
    std::vector<const TemplateElement*> taken;
    for (const auto& child : _children) {
        if (!tag.empty() && child->_tag != tag) continue;
        child->_takenAsData = true;
        taken.push_back(child.get());
    }
    return taken;
}

std::vector<const TemplateElement*> TemplateElement::AllChildren() const {
    return Children("");
}

void TemplateElement::Fail(std::string_view message) const {
    throw TemplateError(fmt::format("{}: {}", Where(), message));
}

void TemplateElement::FailAttribute(std::string_view name, std::string_view text) const {
    Fail(fmt::format("bad value in {}=\"{}\"", name, text));
}

}  // namespace Kavro
