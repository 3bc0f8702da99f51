// A read-only XML document, for level sets, old saves and server replies.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace Kavro {

class XmlException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An element, which keeps its document alive. A missing element tests false and answers everything with nothing.
class XmlElement {
public:
    XmlElement() = default;

    // The root element of the text. Throws an XmlException that gives line and column.
    static XmlElement Parse(std::string_view text);

    explicit operator bool() const { return _node != nullptr; }

    std::string_view Name() const;
    // The text of the element and of all its descendants.
    std::string InnerText() const;
    std::string OuterXml() const;

    std::optional<std::string_view> Attribute(std::string_view name) const;
    // Names and values, in document order.
    std::vector<std::pair<std::string_view, std::string_view>> Attributes() const;

    // The first direct child of that name.
    XmlElement Child(std::string_view name) const;
    // The direct children of that name, or all of them.
    std::vector<XmlElement> Children(std::string_view name = {}) const;
    // False when a direct child is text beside or in place of elements.
    bool HasOnlyElementChildren() const;

    // The first element of that name at any depth below, in document order.
    XmlElement Descendant(std::string_view name) const;
    std::vector<XmlElement> Descendants(std::string_view name) const;

private:
    XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
        : _document(std::move(document)), _node(node) {}

    std::shared_ptr<const pugi::xml_document> _document;
    pugi::xml_node_struct* _node = nullptr;
};

}  // namespace Kavro
